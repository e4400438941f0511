// Resampling, fitting and chaining into paths (stages 15 to 17).
#include <gtest/gtest.h>

#include <cmath>

#include "TracerFixture.h"

namespace glimra::centerline::test {
namespace {

TEST(ResampleLines, InteriorPointsFollowLengthAndMemberCount) {
    struct Case {
        const char* name;
        Cell end;
        int members;
        // Points expected between the two ends; -1 stands for a line that has to disappear.
        int interior;
    };
    const Case cases[] = {
        {"two members, length 20", {10, 30}, 2, 1},
        {"more members, length 20", {10, 30}, 4, 2},
        {"more members, length 6", {10, 16}, 3, 0},
        {"ends on one cell", {10, 10}, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CenterLineTracer t = TracerOnGrid(40);
        // Points 0 and 1 are the line's ends, 2 and 3 spare ones near the start. The case's member
        // count decides how many of the four belong to the line.
        t.SkelPoints = {{10, 10}, c.end, {11, 12}, {12, 13}};
        t.SetKind(10, 10, KindLinkedJunction);
        t.SkelLines = {{0, 1}};
        for (int m = 0; m < c.members; ++m) t.LineMembers.push_back({0, m});
        t.ResampleLines();
        if (c.interior < 0) {
            EXPECT_TRUE(t.SkelLines.empty());
            continue;
        }
        ASSERT_EQ(t.SkelLines.size(), 1u);
        // The old inner members are replaced, not kept: only the two ends and the new interior
        // points remain. With more than two members, length 20 gives two interior points and
        // length 6 none; with just two members, length 20 gives one.
        EXPECT_EQ(t.SkelPoints.size(), static_cast<size_t>(c.interior + 2));
        EXPECT_EQ(t.LineMembers.size(), static_cast<size_t>(c.interior + 2));
        // One kind per point from now on: the end keeps its cell's kind.
        EXPECT_EQ(t.SkelKinds[t.SkelLines[0].first], KindLinkedJunction);
        // Points that were no member of the line are set aside: two members leave points 2 and 3,
        // four leave none.
        EXPECT_EQ(t.LonePoints.size(), static_cast<size_t>(4 - c.members));
    }
}

TEST(ResampleLines, SharedEndsStaySharedByCell) {
    CenterLineTracer t = TracerOnGrid(40);
    t.SkelPoints = {{10, 10}, {10, 30}, {30, 30}, {10, 30}};  // 3 lies on 1's cell
    // The lines meet at cell (10, 30) but name it by different indices, 1 and 3. Resampling has to
    // give both the same index, because pieces are later joined by index and not by position.
    t.SkelLines = {{0, 1}, {3, 2}};
    t.LineMembers = {{0, 0}, {0, 1}, {1, 3}, {1, 2}};
    t.ResampleLines();
    ASSERT_EQ(t.SkelLines.size(), 2u);
    EXPECT_EQ(t.SkelLines[0].last, t.SkelLines[1].first);
}

TEST(ResampleLines, ALineEndOnAnEarlierInteriorPointUsesThatPoint) {
    // Line 0 (length 24, three members) gets interior points at columns 16,
    // 22 and 28; line 1 starts on the cell of the second of them.
    CenterLineTracer t = TracerOnGrid(40);
    t.SkelPoints = {{10, 10}, {10, 34}, {10, 22}, {30, 22}, {10, 20}};
    t.SkelLines = {{0, 1}, {2, 3}};
    t.LineMembers = {{0, 0}, {0, 4}, {0, 1}, {1, 2}, {1, 3}};
    t.ResampleLines();
    ASSERT_EQ(t.SkelLines.size(), 2u);
    EXPECT_EQ(t.SkelPoints[2], (Cell{10, 22}));
    EXPECT_EQ(t.SkelLines[1].first, 2);
    EXPECT_EQ(t.SkelPoints.size(), 7u);
}

// Samples row = 120 s^2 (1 - s), column = 60 s at n even steps of s; the middle one of nine is
// (15, 30). n must be at least 2 because of the division by n - 1. Rounding to whole cells means
// even a cubic fits only to within small errors, so the test compares with limits and not with
// zero.
std::vector<Cell> CubicSamples(int n) {
    std::vector<Cell> cells;
    for (int i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / (n - 1);
        cells.push_back({static_cast<int>(std::lround(40 * s * s * (1 - s) * 3)), static_cast<int>(std::lround(60 * s))});
    }
    return cells;
}

TEST(FitPolynomial, FitsLinesAndCurvesWithinTheLimits) {
    std::vector<int> indices;
    const auto cells = CubicSamples(9);
    for (int i = 0; i < 9; ++i) indices.push_back(i);
    Polynomial cubic;
    // PolyOrder is read as well as written: it carries the wanted order in, and the fit may lower
    // it.
    cubic.PolyOrder = 3;
    ASSERT_TRUE(CenterLineTracer::FitPolynomial(indices, cells, cubic));
    EXPECT_EQ(cubic.PolyOrder, 3);
    EXPECT_EQ(cubic.p1, 0);
    EXPECT_EQ(cubic.p2, 8);
    EXPECT_LT(cubic.err_all, CenterLineTracer::PolyErrAllLimit);
    EXPECT_LT(cubic.err_max, CenterLineTracer::PolyErrMaxLimit);
    Polynomial straight;
    straight.PolyOrder = 1;
    // An order 1 fit succeeds too, though the samples bulge about 18 rows from the line between
    // their ends. Its larger error is what sets it apart from the cubic.
    ASSERT_TRUE(CenterLineTracer::FitPolynomial(indices, cells, straight));
    EXPECT_GT(straight.err_max, cubic.err_max);

    Polynomial pair;
    pair.PolyOrder = 3;
    // Two points determine no more than a line, so the order drops from 3 to 1 and the error is
    // zero.
    ASSERT_TRUE(CenterLineTracer::FitPolynomial({4, 7}, cells, pair));
    EXPECT_EQ(pair.PolyOrder, 1);
    EXPECT_EQ(pair.err_max, 0);

    // With every sample on one cell there is no extent to fit along, and the call has to report
    // failure.
    const std::vector<Cell> oneCell{{5, 5}, {5, 5}, {5, 5}};
    Polynomial none;
    none.PolyOrder = 3;
    EXPECT_FALSE(CenterLineTracer::FitPolynomial({0, 1, 2}, oneCell, none));
}

// Two lines meeting at point 1 with the given kind, each resampled.
CenterLineTracer TwoLines(int sharedKind, const std::vector<Cell>& cells) {
    CenterLineTracer t = TracerOnGrid(80);
    t.SkelPoints = cells;
    t.SkelKinds.assign(cells.size(), KindLinkedPoint);
    t.SkelKinds[1] = static_cast<uint8_t>(sharedKind);
    t.SkelLines = {{0, 1}, {1, 2}};
    // Members run from start over the inner point to the end: 0, 3, 1 and then 1, 4, 2. Point 1
    // belongs to both lines.
    t.LineMembers = {{0, 0}, {0, 3}, {0, 1}, {1, 1}, {1, 4}, {1, 2}};
    return t;
}

TEST(FitPolynomials, MergesPiecesThatOneCurveFits) {
    // A gentle arc through a junction and through an ordinary point.
    const std::vector<Cell> arc{{10, 10}, {20, 30}, {10, 50}, {16, 20}, {16, 40}};
    CenterLineTracer ordinary = TwoLines(KindLinkedPoint, arc);
    ordinary.FitPolynomials();
    ASSERT_EQ(ordinary.Polys.size(), 1u);
    EXPECT_EQ(ordinary.Polys[0].PolyOrder, 3);

    // Same cells as above; only the kind of the shared point differs, so that alone keeps the
    // pieces apart.
    CenterLineTracer junction = TwoLines(KindLinkedJunction, arc);
    junction.FitPolynomials();
    EXPECT_EQ(junction.Polys.size(), 2u);  // two straight pieces at a junction only merge straight

    const std::vector<Cell> straight{{10, 10}, {10, 30}, {10, 50}, {10, 20}, {10, 40}};
    CenterLineTracer aligned = TwoLines(KindLinkedJunction, straight);
    aligned.FitPolynomials();
    ASSERT_EQ(aligned.Polys.size(), 1u);
    EXPECT_EQ(aligned.Polys[0].PolyOrder, 1);
    // The two lists held six entries with point 1 in both; the merged piece lists each of the five
    // points once.
    EXPECT_EQ(aligned.LineMembers.size(), 5u);
}

TEST(PolynomialsToCurve, OpenChainsStartAtAFreeEndAndRingsClose) {
    CenterLineTracer t = TracerOnGrid(80);
    // Pieces 0 and 1 chain from free end (10,40); pieces 2..4 make a ring.
    t.SkelPoints = {{10, 10}, {10, 40}, {30, 10}, {50, 50}, {60, 20}, {70, 60}};
    // The first two numbers are a piece's end points. Piece 0 joins points 0 and 1, piece 1 joins
    // 2 and 0, so the chain 1, 0, 2 runs against the stored direction of both. The ring 3, 4, 5
    // also needs a piece turned round.
    t.Polys = {{0, 1, {}, {}, 1, 0, 0}, {2, 0, {}, {}, 1, 0, 0}, {3, 4, {}, {}, 1, 0, 0}, {5, 4, {}, {}, 1, 0, 0},
               {3, 5, {}, {}, 1, 0, 0}};
    t.PolynomialsToCurve();
    ASSERT_EQ(t.TraceOutput.size(), 2u);
    const TracedPath& open = t.TraceOutput[0];
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].StartNode.X, 40);  // x is the column
    EXPECT_EQ(open[0].StartNode.Y, 10);
    // The chain ends at point 2, row 30 and column 10, so x is 10 and y is 30.
    EXPECT_EQ(open[1].EndNode.X, 10);
    EXPECT_EQ(open[1].EndNode.Y, 30);
    const TracedPath& ring = t.TraceOutput[1];
    ASSERT_EQ(ring.size(), 3u);
    EXPECT_EQ(ring.front().StartNode.X, ring.back().EndNode.X);
    EXPECT_EQ(ring.front().StartNode.Y, ring.back().EndNode.Y);
}

TEST(PolynomialsToCurve, AQuadraticPieceIsDrawnByItsExactCubic) {
    CenterLineTracer t = TracerOnGrid(80);
    t.SkelPoints = {{0, 0}, {0, 30}};
    // The curve runs from x = 0 to x = 30 with its quadratic control point at x = 15, y = 30. The
    // equal cubic has its control points two thirds of the way from each end to that point: (10,
    // 20) from the start, and (30 - 10, 20) = (20, 20) from the end.
    t.Polys = {{0, 1, {15, 30}, {}, 2, 0, 0}};
    t.PolynomialsToCurve();
    ASSERT_EQ(t.TraceOutput.size(), 1u);
    const TracedSegment& s = t.TraceOutput[0][0];
    EXPECT_DOUBLE_EQ(s.StartControlNode.X, 10);
    EXPECT_DOUBLE_EQ(s.StartControlNode.Y, 20);
    EXPECT_DOUBLE_EQ(s.EndControlNode.X, 20);
    EXPECT_DOUBLE_EQ(s.EndControlNode.Y, 20);
}

}  // namespace
}  // namespace glimra::centerline::test
