/*
 * Checks how a segment is flattened into a short list of nodes and how it takes its geometry from
 * a host segment. In the flattening tests a segment is first given its points, then
 * ApproximateSegment is called, and only then are nodes and length read. Some results are compared
 * with the curve itself, evaluated independently of the flattening, and others with exact node
 * values. A fake host segment with fixed, distinct coordinates shows which host value ends up in
 * which field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "PathTestSupport.h"
#include "hostapi/IVGSegment.h"
#include "shapes/OneSegment.h"

namespace glimra::shapes {
namespace {

using test::FakeNode;

// Evaluates the cubic directly from its four weights, which add up to 1; at t = 0.5 they are 1/8,
// 3/8, 3/8 and 1/8. It takes no part in the grid arithmetic of the flattening, so it can serve as
// the reference.
TNodeSimple BezierPoint(const TOneSegmentNew& s, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * s.StartNode().X + b * s.StartControlNode().X + c * s.EndControlNode().X + d * s.EndNode().X,
            a * s.StartNode().Y + b * s.StartControlNode().Y + c * s.EndControlNode().Y + d * s.EndNode().Y};
}

// Searches around each of 2001 parameters instead of running one search over the whole curve. On a
// loop or a self-crossing curve the distance has several dips, and a single search could settle in
// the wrong one.
double DistanceToCurve(const TOneSegmentNew& s, const TNodeSimple& p) {
    auto at = [&](double t) {
        const TNodeSimple q = BezierPoint(s, t);
        return std::hypot(q.X - p.X, q.Y - p.Y);
    };
    double best = 1e300;
    for (int k = 0; k <= 2000; ++k) {
        // Refine each coarse sample locally by golden-section search.
        double lo = std::max(0.0, (k - 1) / 2000.0), hi = std::min(1.0, (k + 1) / 2000.0);
        // Each round keeps about 0.618 of the window, so 40 rounds shrink it by a factor of
        // roughly 2e8.
        for (int it = 0; it < 40; ++it) {
            const double m1 = lo + (hi - lo) * 0.382, m2 = lo + (hi - lo) * 0.618;
            if (at(m1) < at(m2)) hi = m2;
            else lo = m1;
        }
        // The unrefined sample stays in the comparison because the refinement may slide into the
        // wrong dip when a window holds more than one. The result is thus never worse than the
        // plain scan.
        best = std::min({best, at(lo), at(k / 2000.0)});
    }
    return best;
}

TEST(SegmentFlattening, LineGivesItsEndsAndLength) {
    // The ends differ by 3 and 4, hence the length of 5. A line needs no inner nodes.
    TOneSegmentNew line;
    line.SetAsLine(1, 2, 4, 6);
    line.ApproximateSegment();
    ASSERT_EQ(line.ApproxNodeCount(), 2);
    EXPECT_EQ(line.GetApproxNode(0), (TNodeSimple{1, 2}));
    EXPECT_EQ(line.GetApproxNode(1), (TNodeSimple{4, 6}));
    EXPECT_DOUBLE_EQ(line.ApproxLength(), 5.0);
}

TEST(SegmentFlattening, CurvesStayWithinNodeBoundsAndOnTheCurve) {
    struct Case { TNodeSimple p0, c1, c2, p3; int minNodes, maxNodes; } cases[] = {
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, 4, 4},            // control points on the chord
        {{0, 0}, {0, 10}, {10, 10}, {10, 0}, 4, 34},       // arch
        {{0, 0}, {10, 10}, {-10, 10}, {0, 0}, 4, 34},      // loop back to the start
        {{0, 0}, {30, 20}, {-20, 20}, {10, 0}, 4, 34},     // self-crossing
        {{0, 0}, {0, 0}, {0, 0}, {0, 0}, 4, 4},            // a point
        {{-50, -50}, {-50, 80}, {90, -80}, {60, 40}, 4, 34},
    };
    // The node limits follow from the subdivision: even a flat curve is split once, giving two
    // leaves plus two ends, which is 4 nodes. At depth 5 there are at most 32 leaves, which gives
    // 34.
    for (const Case& c : cases) {
        TOneSegmentNew s;
        s.SetAsCubic(c.p0, c.c1, c.c2, c.p3);
        s.ApproximateSegment();
        const int n = s.ApproxNodeCount();
        EXPECT_GE(n, c.minNodes);
        EXPECT_LE(n, c.maxNodes);
        ASSERT_EQ(static_cast<int>(s.ApproxNodes().size()), n);
        EXPECT_EQ(s.GetApproxNode(0), c.p0);
        EXPECT_EQ(s.GetApproxNode(n - 1), c.p3);
        double length = 0;
        for (int i = 0; i < n; ++i) {
            const TNodeSimple p = s.GetApproxNode(i);
            // This bounds how far each node lies from the curve, not how far the chords between
            // nodes stray from it.
            EXPECT_LT(DistanceToCurve(s, p), 0.002) << i;
            if (i > 0) length += std::hypot(p.X - s.GetApproxNode(i - 1).X, p.Y - s.GetApproxNode(i - 1).Y);
        }
        // The reported length is the sum of the chords between the nodes, not the arc length of
        // the exact curve.
        EXPECT_NEAR(s.ApproxLength(), length, 1e-9);
    }
}

// Each leaf adds one node near its middle, and the two end points are added around them. In the
// first row the curve splits at 1.5, and the middles of its halves are 0.75 and 2.25, so the nodes
// are 0, 0.75, 2.25 and 3.
TEST(SegmentFlattening, ExactNodesOnTheGrid) {
    // Worked through from the subdivision rules: grid points
    // truncated toward zero, integer midpoints, flatness tests from depth 1,
    // leaves at depth 5.
    struct Case { std::vector<TNodeSimple> points, nodes; } cases[] = {
        // control points on the chord: one level, midpoints on the grid
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}},
         {{0.0, 0.0}, {0.75, 0.0}, {2.25, 0.0}, {3.0, 0.0}}},
        // negative odd grid sums: halved toward zero
        {{{0, 0}, {-0.0625, 0}, {-0.125, 0}, {-0.1875, 0}},
         {{0.0, 0.0}, {-0.0468, 0.0}, {-0.117, 0.0}, {-0.1521, 0.0}, {-0.1665, 0.0}, {-0.1725, 0.0}, {-0.1815, 0.0}, {-0.1875, 0.0}}},
        // an arch: 32 leaves at the depth limit
        {{{-1.5, -2.25}, {-1.5, 3.0625}, {4.8125, 3.0625}, {4.8125, -2.25}},
         {{-1.5, -2.25}, {-1.4953, -2.0046}, {-1.4595, -1.5378}, {-1.3903, -1.1019}, {-1.2898, -0.6974}, {-1.1604, -0.3239}, {-1.0045, 0.0183}, {-0.8242, 0.3295}, {-0.6221, 0.6097}, {-0.4003, 0.8587}, {-0.161, 1.0765}, {0.0928, 1.2632}, {0.3596, 1.4188}, {0.6369, 1.5433}, {0.9223, 1.6368}, {1.2135, 1.6992}, {1.5081, 1.7304}, {1.804, 1.7304}, {2.0985, 1.6992}, {2.3897, 1.6368}, {2.6751, 1.5433}, {2.9524, 1.4188}, {3.2193, 1.2632}, {3.4735, 1.0765}, {3.7128, 0.8587}, {3.9346, 0.6097}, {4.1367, 0.3295}, {4.317, 0.0183}, {4.4729, -0.3239}, {4.6023, -0.6974}, {4.7028, -1.1019}, {4.772, -1.5378}, {4.8078, -2.0046}, {4.8125, -2.25}}},
    };
    for (const Case& c : cases) {
        TOneSegmentNew s;
        s.SetAsCubic(c.points[0], c.points[1], c.points[2], c.points[3]);
        s.ApproximateSegment();
        ASSERT_EQ(s.ApproxNodeCount(), static_cast<int>(c.nodes.size())) << c.points[1].X;
        for (std::size_t i = 0; i < c.nodes.size(); ++i) {
            // Compared without tolerance, so a change in rounding, truncation or midpoint order
            // fails here even if the curve looks the same.
            EXPECT_EQ(s.ApproxNodes()[i].X, c.nodes[i].X) << c.points[1].X << " node " << i;
            EXPECT_EQ(s.ApproxNodes()[i].Y, c.nodes[i].Y) << c.points[1].X << " node " << i;
        }
    }
}

TEST(SegmentFlattening, FarFromTheOriginKeepsTheSameShape) {
    // 300 m out: the grid coordinates no longer fit 32 bits.
    const double shift = 300000.0;
    TOneSegmentNew near, far;
    near.SetAsCubic({1, 1}, {1, 11}, {11, 11}, {11, 1});
    far.SetAsCubic({shift + 1, shift + 1}, {shift + 1, shift + 11}, {shift + 11, shift + 11}, {shift + 11, shift + 1});
    near.ApproximateSegment();
    far.ApproximateSegment();
    ASSERT_EQ(near.ApproxNodeCount(), far.ApproxNodeCount());
    for (int i = 0; i < near.ApproxNodeCount(); ++i) {
        // Doubles near 300000 are spaced about 6e-11 apart, so 1e-6 leaves room for rounding noise
        // but not for a different grid point.
        EXPECT_NEAR(far.GetApproxNode(i).X - shift, near.GetApproxNode(i).X, 1e-6);
        EXPECT_NEAR(far.GetApproxNode(i).Y - shift, near.GetApproxNode(i).Y, 1e-6);
    }
}

TEST(SegmentFlattening, CurvesWithPointsOffTheGridAreTakenAsTheirChord) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN is listed beside the huge values because comparisons such as "greater than the limit"
    // are false for it, so a range check has to be written to catch it. Only control points are
    // spoiled; the good ends give the chord of length 10.
    for (const double far : {1e300, -1e300, 1e12, nan, inf, -inf}) {
        TOneSegmentNew s;
        s.SetAsCubic({0, 0}, {far, 10}, {10, far}, {10, 0});
        s.ApproximateSegment();
        ASSERT_EQ(s.ApproxNodeCount(), 2) << far;
        EXPECT_EQ(s.GetApproxNode(0), (TNodeSimple{0, 0}));
        EXPECT_EQ(s.GetApproxNode(1), (TNodeSimple{10, 0}));
        EXPECT_DOUBLE_EQ(s.ApproxLength(), 10.0);
    }
    // The edge of the grid still flattens as a curve.
    const double edge = TOneSegmentNew::MaxCoordinate;
    // A coordinate equal to MaxCoordinate still belongs to the grid, so the limit is inclusive.
    TOneSegmentNew s;
    s.SetAsCubic({edge - 20, edge - 20}, {edge - 20, edge}, {edge, edge}, {edge, edge - 20});
    s.ApproximateSegment();
    EXPECT_GT(s.ApproxNodeCount(), 2);
}

TEST(SegmentFlattening, CopyKeepsTheApproximationAndIsIndependent) {
    TOneSegmentNew s;
    s.SetAsCubic({0, 0}, {0, 10}, {10, 10}, {10, 0});
    s.ApproximateSegment();
    const auto copy = s.GetCopy();
    EXPECT_EQ(copy->ApproxNodeCount(), s.ApproxNodeCount());
    EXPECT_EQ(copy->ApproxLength(), s.ApproxLength());
    for (int i = 0; i < s.ApproxNodeCount(); ++i) EXPECT_EQ(copy->GetApproxNode(i), s.GetApproxNode(i));

    // Node 1 is an inner node of an arch with at least 4 nodes, so the write really lands. An
    // index out of range would be ignored and the check below would prove nothing.
    copy->SetApproxNode(1, {99, 99});
    EXPECT_NE(s.GetApproxNode(1), (TNodeSimple{99, 99}));

    // Here the source is changed after the assignment, the reverse of the check above, so sharing
    // would show in either direction.
    TOneSegmentNew assigned;
    assigned = s;
    s.SetApproxNode(2, {-5, -5});
    EXPECT_NE(assigned.GetApproxNode(2), (TNodeSimple{-5, -5}));
}

TEST(SegmentFlattening, ApproxNodeIndexOutsideChangesNothing) {
    TOneSegmentNew s;
    s.SetAsLine(0, 0, 1, 0);
    s.ApproximateSegment();
    s.SetApproxNode(-1, {5, 5});
    // A line has nodes 0 and 1, so 2 is the first index past the end. Writes there are dropped,
    // and a read out of range gives a default node.
    s.SetApproxNode(2, {5, 5});
    EXPECT_EQ(s.GetApproxNode(0), (TNodeSimple{0, 0}));
    EXPECT_EQ(s.GetApproxNode(1), (TNodeSimple{1, 0}));
    EXPECT_EQ(s.GetApproxNode(7), (TNodeSimple{}));
}

// Returns a different number for each coordinate and node type, so a swap of ends, handles or axes
// shows up in the loaded segment. Operations that loading does not need return null or do nothing.
class FakeSegment : public hostapi::IVGSegment {
public:
    explicit FakeSegment(int kind) : kind(kind) {}
    int kind;
    int KindGet() override { return kind; }
    // Stores what the caller writes, so a test can see whether loading changed the host segment.
    void KindSet(int k) override { kind = k; }
    hostapi::IVGNodePtr HeadNodeGet() override { return std::make_shared<FakeNode>(1, 2, 7); }
    hostapi::IVGNodePtr TailNodeGet() override { return std::make_shared<FakeNode>(9, 8, 3); }
    double handle1X = 3;
    double Handle1XGet() override { return handle1X; }
    double Handle1YGet() override { return 4; }
    double Handle2XGet() override { return 5; }
    double Handle2YGet() override { return 6; }
    hostapi::IVGSegmentPtr NeighbourGet(int) override { return nullptr; }
    void TangentDirectionSet(double) override {}
    hostapi::IVGNodePtr SplitAtParam(double, int) override { return nullptr; }
    hostapi::HostCrossPointListPtr CrossingsWith(const hostapi::IVGSegmentPtr&, int) override { return nullptr; }
};

TEST(SegmentFromHost, AnyNonLineKindIsReadAsBezier) {
    for (int kind : {1, 2, 3}) {
        FakeSegment host(kind);
        TOneSegmentNew s;
        s.LoadFromHostSegment(host);
        // Loading writes to the host as well: kinds 2 and 3 are turned into 1 on the host segment
        // itself, not just in the copy.
        EXPECT_EQ(host.kind, 1);
        EXPECT_EQ(s.Type_(), 1);
        EXPECT_EQ(s.StartNode(), (TNodeSimple{1, 2}));
        EXPECT_EQ(s.EndNode(), (TNodeSimple{9, 8}));
        EXPECT_EQ(s.StartControlNode(), (TNodeSimple{3, 4}));
        EXPECT_EQ(s.EndControlNode(), (TNodeSimple{5, 6}));
        EXPECT_EQ(s.StartNodeType(), 7);
        EXPECT_EQ(s.EndNodeType(), 3);
        // Loading does not flatten; ApproximateSegment has to be called before the nodes are used.
        EXPECT_FALSE(s.Approximated());
    }
    FakeSegment line(0);
    TOneSegmentNew s;
    s.LoadFromHostSegment(line);
    EXPECT_EQ(s.Type_(), 0);
    // The fake offers handles for a line too, yet they must not reach the control nodes.
    EXPECT_EQ(s.StartControlNode(), (TNodeSimple{}));
}

TEST(SegmentFromHost, PointsOffTheGridAreRefused) {
    for (const double far : {1e300, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
        FakeSegment curve(1);
        curve.handle1X = far;
        TOneSegmentNew s;
        // Loading is stricter than SetAsCubic: a host curve with a control point off the grid
        // throws, whereas a curve set directly is accepted and flattened to its chord.
        EXPECT_THROW(s.LoadFromHostSegment(curve), std::range_error) << far;
        // A line does not use its handles.
        FakeSegment line(0);
        line.handle1X = far;
        EXPECT_NO_THROW(s.LoadFromHostSegment(line)) << far;
    }
}

}  // namespace
}  // namespace glimra::shapes
