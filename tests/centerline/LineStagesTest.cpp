// Line building, the line routines, junction repair, end snapping and
// simplification (stages 11 to 13).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "TracerFixture.h"

namespace glimra::centerline::test {
namespace {

int MembersOf(const CenterLineTracer& t, int line) { return t.CountLinePoints(line); }

CenterLineTracer GraphOn(std::vector<Cell> points, std::vector<int> kinds, std::vector<PointPair> edges) {
    CenterLineTracer t = TracerOnGrid(60);
    FillRaster(t, 2, 2, 57, 57);
    WholeBox(t);
    t.SkelPoints = std::move(points);
    t.SkelEdges = std::move(edges);
    for (size_t i = 0; i < t.SkelPoints.size(); ++i) t.SetKind(t.SkelPoints[i], kinds[i]);
    return t;
}

TEST(BuildLines, StraightEdgesThroughAnOrdinaryPointBecomeOneLine) {
    CenterLineTracer t = GraphOn({{10, 10}, {10, 15}, {10, 20}}, {2, 2, 2}, {{0, 1}, {1, 2}});
    t.BuildLines();
    ASSERT_EQ(t.SkelLines.size(), 1u);
    EXPECT_EQ(MembersOf(t, 0), 3);
    const PointPair l = t.SkelLines[0];
    EXPECT_EQ(std::min(l.first, l.last), 0);
    EXPECT_EQ(std::max(l.first, l.last), 2);
}

TEST(BuildLines, JunctionsAndBendsStopTheMerging) {
    struct Case {
        const char* name;
        int centreKind;
        Cell third;
        size_t lines;
    };
    const Case cases[] = {
        {"three edges at a linked junction", KindLinkedJunction, {20, 15}, 3},
        {"three edges at an ordinary point", KindLinkedPoint, {20, 15}, 2},
        {"a sharp bend", KindLinkedPoint, {-1, -1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Cell> points{{10, 10}, {10, 15}, {10, 20}};
        std::vector<PointPair> edges{{0, 1}, {1, 2}};
        if (c.third.row >= 0) {
            points.push_back(c.third);
            edges.push_back({1, 3});
        } else {
            points[2] = {4, 10};  // 0 -> 1 -> back up-left: members 2+ cells off the chord
        }
        CenterLineTracer t = GraphOn(points, std::vector<int>(points.size(), 2), edges);
        t.SetKind(points[1], c.centreKind);
        t.BuildLines();
        EXPECT_EQ(t.SkelLines.size(), c.lines);
        EXPECT_EQ(t.LineMembers.size(), 2 * edges.size() - (edges.size() - c.lines));
    }
}

TEST(LineRoutines, NextStraightVertexPicksTheStraightestContinuation) {
    CenterLineTracer t = GraphOn({{10, 10}, {10, 20}, {10, 30}, {20, 20}, {0, 25}}, {2, 2, 2, 2, 2}, {});
    t.SkelLines = {{0, 1}, {1, 3}, {1, 2}, {4, 1}};
    EXPECT_EQ(t.NextStraightVertex(0, 1), 2);
    EXPECT_EQ(t.NextStraightVertex(3, 1), 4);
    EXPECT_EQ(t.NextStraightVertex(1, 2), 2);  // 2 ends one line only
    t.SkelLines = {{0, 1}, {1, 0}};
    EXPECT_EQ(t.NextStraightVertex(0, 1), 1);  // no qualifying line: the point itself
}

TEST(LineRoutines, SpanAndClamp) {
    const Cell a{0, 0}, b{10, 4};
    EXPECT_TRUE(CenterLineTracer::IsInsideSpan(5, 100, a, b));
    EXPECT_FALSE(CenterLineTracer::IsInsideSpan(10, 2, a, b));
    EXPECT_FALSE(CenterLineTracer::IsInsideSpan(3, 3, a, a));
    struct Case {
        double x, y;
        int moved;
        double ex, ey;
    };
    const Case cases[] = {{5, 2, 0, 5, 2}, {-2, 1, 5, 0, 0}, {13, 4, 9, 10, 4}, {0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        double x = c.x, y = c.y;
        EXPECT_EQ(CenterLineTracer::ClampToSegment(x, y, a, b), c.moved);
        EXPECT_DOUBLE_EQ(x, c.ex);
        EXPECT_DOUBLE_EQ(y, c.ey);
    }
}

// A T of strokes 5 cells wide (radius 2.1 on their middle lines): a bar along
// row 20 and a stem down column 20. The junction point sits 3 rows off the bar.
CenterLineTracer TJunction(Cell junction, Cell stemEnd) {
    CenterLineTracer t = TracerOnGrid(60);
    FillRaster(t, 18, 3, 22, 40);
    FillRaster(t, 18, 18, 48, 22);
    WholeBox(t);
    t.SkelPoints = {junction, {20, 12}, {20, 5}, {20, 28}, {20, 35}, stemEnd, {45, 20}};
    for (const Cell& p : t.SkelPoints) t.SetKind(p, KindLinkedPoint);
    t.SkelEdges = {{0, 1}, {1, 2}, {0, 3}, {3, 4}, {0, 5}, {5, 6}};
    t.SkelLines = {{0, 2}, {0, 4}, {0, 5}, {5, 6}};
    t.LineMembers = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 3}, {1, 4}, {2, 0}, {2, 5}, {3, 5}, {3, 6}};
    return t;
}

TEST(RepairJunctions, TJunctionMovesOntoTheBarWhereTheStemMeetsIt) {
    CenterLineTracer t = TJunction({23, 20}, {32, 20});
    EXPECT_EQ(t.RepairJunctions(), 1);
    EXPECT_EQ(t.SkelPoints[0], (Cell{20, 20}));
    EXPECT_EQ(t.KindAt(20, 20), KindPoint);
    EXPECT_EQ(t.KindAt(23, 20), 0);
}

TEST(RepairJunctions, BranchesThatDoNotSurroundTheJunctionLeaveItInPlace) {
    // The stem leaves upward-left, so all three anchors lie on one side.
    CenterLineTracer t = TJunction({23, 20}, {21, 8});
    t.SkelPoints[6] = {21, 4};
    EXPECT_EQ(t.RepairJunctions(), 0);
    EXPECT_EQ(t.SkelPoints[0], (Cell{23, 20}));
}

TEST(RepairJunctions, APositionOutsideTheAnchorTriangleMovesToItsNearestCornerOrSide) {
    const Cell p0{20, 10}, p1{1, 30}, p2{30, 30};
    struct Case {
        const char* name;
        Cell at, expected;
    };
    const Case cases[] = {
        {"strictly inside stays", {20, 25}, {20, 25}},
        {"on a side is not inside", {15, 30}, {15, 30}},
        {"beyond a corner", {35, 36}, {30, 30}},
        {"beyond a side goes to the stored foot", {10, 12}, {14, 16}},
        // The exact foot lies just within side p0-p1, but the stored one is
        // truncated onto p0's column and so no longer within the side.
        {"a stored foot on the side's end is no candidate", {18, 10}, {20, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CenterLineTracer::PlaceInsideTriangle(c.at, p0, p1, p2), c.expected);
    }
}

TEST(RepairJunctions, FourEndsWithAStraightPairSplitOffAJunctionOnTheirLine) {
    // Branches 0 and 1 end at (20,10) and (20,50) and go on straight along
    // row 20; branches 2 and 3 lie below. The split point is the foot of the
    // junction on row 20, created only when it is at least sqrt(98) away.
    struct Case {
        Cell junction;
        bool split;
    };
    for (const Case& c : {Case{{35, 30}, true}, Case{{26, 30}, false}}) {
        SCOPED_TRACE(c.junction.row);
        CenterLineTracer t = TracerOnGrid(60);
        FillRaster(t, 15, 1, 25, 59);
        FillRaster(t, 15, 15, 50, 45);
        WholeBox(t);
        t.SkelPoints = {c.junction, {20, 10}, {20, 50}, {45, 20}, {45, 40}, {20, 2}, {20, 58}};
        for (const Cell& p : t.SkelPoints) t.SetKind(p, KindLinkedPoint);
        t.SkelLines = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 5}, {2, 6}};
        t.RepairJunctions();
        if (c.split) {
            ASSERT_EQ(t.SkelPoints.size(), 8u);
            EXPECT_EQ(t.SkelPoints[7], (Cell{20, 30}));
            EXPECT_EQ(t.KindAt(20, 30), KindLinkedPoint);
            EXPECT_EQ(t.SkelLines[0].first, 7);
            EXPECT_EQ(t.SkelLines[1].first, 7);
            ASSERT_EQ(t.SkelLines.size(), 7u);
            EXPECT_EQ(t.SkelLines[6].first, 7);
            EXPECT_EQ(t.SkelLines[6].last, 0);
            ASSERT_EQ(t.SkelEdges.size(), 1u);
        } else {
            EXPECT_EQ(t.SkelPoints.size(), 7u);
            EXPECT_EQ(t.SkelLines.size(), 6u);
            EXPECT_EQ(t.SkelPoints[0], c.junction);
        }
    }
}

TEST(RepairJunctions, FourEndsWithBranchesOnBothSidesOfAStraightPairMoveToTheWidestPoint) {
    // A cross of strokes 11 cells wide: the bar along row 20, the post down
    // column 30. Branches 0 and 1 run straight on along the bar; the post's
    // branches lie on both sides of it, so the junction moves to the widest
    // cell between the bar's two branch ends, in the middle of the crossing.
    CenterLineTracer t = TracerOnGrid(60);
    FillRaster(t, 15, 1, 25, 58);
    FillRaster(t, 1, 25, 58, 35);
    WholeBox(t);
    t.SkelPoints = {{22, 31}, {20, 10}, {20, 50}, {5, 30}, {50, 30}, {20, 2}, {20, 57}};
    for (const Cell& p : t.SkelPoints) t.SetKind(p, KindLinkedPoint);
    t.SkelLines = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 5}, {2, 6}};
    t.RepairJunctions();
    // Columns 28 to 32 of row 20 share the largest radius; the first is taken.
    EXPECT_EQ(t.SkelPoints[0], (Cell{20, 28}));
    EXPECT_EQ(t.KindAt(20, 28), KindLinkedPoint);
    EXPECT_EQ(t.KindAt(22, 31), 0);
    EXPECT_EQ(t.SkelPoints.size(), 7u);
    EXPECT_EQ(t.SkelLines.size(), 6u);
}

TEST(SnapNearLineEnds, GathersEndsCloserThanSevenCells) {
    struct Case {
        int distance;
        bool gathered;
    };
    for (const Case& c : {Case{6, true}, Case{7, false}}) {
        SCOPED_TRACE(c.distance);
        CenterLineTracer t = GraphOn({{10, 10}, {10, 30}, {10, 50}, {10 + c.distance, 10}, {30, 10}}, {2, 2, 2, 2, 2}, {});
        t.SkelLines = {{0, 1}, {1, 2}, {3, 4}};
        t.SnapNearLineEnds();
        EXPECT_EQ(t.SkelLines[2].first, c.gathered ? 0 : 3);
        EXPECT_EQ(t.SkelPoints[1], (Cell{10, 30}));
    }
}

TEST(SnapNearLineEnds, ShortEndLinePullsItsFarEndHalfwayOn) {
    CenterLineTracer t = GraphOn({{10, 10}, {10, 15}, {10, 40}}, {2, 2, 2}, {});
    t.SkelLines = {{0, 1}, {1, 2}};
    t.SnapNearLineEnds();
    EXPECT_EQ(t.SkelPoints[1], (Cell{10, 27}));
    // A far end that continues into two lines is left alone.
    CenterLineTracer fork = GraphOn({{10, 10}, {10, 15}, {10, 40}, {30, 15}}, {2, 2, 2, 2}, {});
    fork.SkelLines = {{0, 1}, {1, 2}, {1, 3}};
    fork.SnapNearLineEnds();
    EXPECT_EQ(fork.SkelPoints[1], (Cell{10, 15}));
}

struct JoinCase {
    const char* name;
    std::vector<PointPair> lines;
    size_t expected;
};

TEST(SimplifyLines, StraightJoinsFollowTheLineOrder) {
    // p(0) q(1) r(2) s(3) on one row, 10 cells apart; t(4) below q.
    const JoinCase cases[] = {
        {"middle line first absorbs both", {{1, 2}, {0, 1}, {2, 3}}, 1},
        {"absorbed line still counts at its far end", {{0, 1}, {1, 2}, {2, 3}}, 2},
        {"a T is never joined", {{0, 1}, {1, 2}, {1, 4}}, 3},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        CenterLineTracer t = GraphOn({{30, 10}, {30, 20}, {30, 30}, {30, 40}, {45, 20}}, {2, 2, 2, 2, 2}, {});
        t.SkelLines = c.lines;
        for (size_t k = 0; k < c.lines.size(); ++k) {
            t.LineMembers.push_back({static_cast<int>(k), c.lines[k].first});
            t.LineMembers.push_back({static_cast<int>(k), c.lines[k].last});
        }
        t.SimplifyLines();
        EXPECT_EQ(t.SkelLines.size(), c.expected);
        for (const LineMember& m : t.LineMembers) EXPECT_LT(m.line, static_cast<int>(t.SkelLines.size()));
    }
}

TEST(SimplifyLines, RemovesACornerSpurLeadingIntoACorner) {
    // A filled square: the spur runs diagonally from the middle (radius 20.1)
    // toward a corner (radius 14.1), as long as the radii fall off.
    CenterLineTracer t = TracerOnGrid(60);
    FillRaster(t, 10, 10, 50, 50);
    t.CellBox = TCellBox{50, 50, 10, 10};
    t.SkelPoints = {{24, 24}, {30, 30}, {30, 45}};
    t.SkelLines = {{0, 1}, {1, 2}};
    t.LineMembers = {{0, 0}, {0, 1}, {1, 1}, {1, 2}};
    t.SimplifyLines();
    ASSERT_EQ(t.SkelLines.size(), 1u);
    EXPECT_EQ(t.SkelLines[0].first, 1);
    EXPECT_EQ(t.SkelLines[0].last, 2);
    // The spur's members name no line any more.
    EXPECT_GE(t.LineMembers[0].line, 1);
    EXPECT_EQ(t.LineMembers[2].line, 0);
}

TEST(SimplifyLines, ShortLinesRoundACornerGiveWayToTheLongLinesMeeting) {
    // An L-shaped stroke: a long line along row 30, two short lines round the
    // corner, a long line down column 30. The long lines are extended to meet
    // at (30,30) and the short ones go to the first long line.
    CenterLineTracer t = TracerOnGrid(70);
    FillRaster(t, 26, 1, 34, 34);
    FillRaster(t, 26, 26, 64, 34);
    WholeBox(t);
    t.SkelPoints = {{30, 5}, {30, 25}, {31, 28}, {33, 30}, {60, 30}};
    t.SkelLines = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
    t.LineMembers = {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}, {3, 4}};
    t.SimplifyLines();
    ASSERT_EQ(t.SkelLines.size(), 2u);
    EXPECT_EQ(t.SkelPoints[1], (Cell{30, 30}));
    EXPECT_EQ(t.SkelPoints[3], (Cell{30, 30}));
    const std::vector<int> lines{0, 0, 0, 0, 0, 0, 1, 1};
    for (size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(t.LineMembers[k].line, lines[k]) << k;
}


TEST(SimplifyLines, ShortLinesRoundABendWhoseCornerLiesOutsideTheShapeGiveWayToABridge) {
    // A stroke 15 cells wide: an arm along row 24 going right, a quarter ring
    // round (55, 55) and an arm down column 24. The long lines of the two arms
    // meet at (24, 24), outside the shape, so the short lines along the ring
    // are replaced by one bridge between the ridge cells nearest that corner.
    CenterLineTracer t = TracerOnGrid(100);
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 100; ++c) {
            const double d = std::hypot(r - 55.0, c - 55.0);
            const bool ring = r <= 55 && c <= 55 && d >= 23.5 && d <= 38.5;
            const bool across = r >= 17 && r <= 31 && c >= 55 && c <= 95;
            const bool down = c >= 17 && c <= 31 && r >= 55 && r <= 95;
            if (ring || across || down) t.GridRaster[r * 100 + c] = 1;
        }
    WholeBox(t);
    t.SkelPoints = {{24, 75}, {24, 55}};
    for (int k = 1; k <= 4; ++k) {
        const double a = k * std::numbers::pi / 10;
        t.SkelPoints.push_back({static_cast<int>(55 - 31 * std::cos(a)), static_cast<int>(55 - 31 * std::sin(a))});
    }
    t.SkelPoints.push_back({55, 24});
    t.SkelPoints.push_back({75, 24});
    for (int k = 0; k + 1 < 8; ++k) {
        t.SkelLines.push_back({k, k + 1});
        t.LineMembers.push_back({k, k});
        t.LineMembers.push_back({k, k + 1});
    }
    const std::vector<Cell> before = t.SkelPoints;
    t.SimplifyLines();
    // The walk's line 0 (from (24, 55)) becomes the bridge; the ends it joins
    // move onto the ridge cells found from the corner, where the radius stops
    // growing; the other short lines are given to it.
    ASSERT_EQ(t.SkelLines.size(), 3u);
    EXPECT_EQ(std::make_pair(t.SkelLines[0].first, t.SkelLines[0].last), std::make_pair(0, 1));
    EXPECT_EQ(std::make_pair(t.SkelLines[1].first, t.SkelLines[1].last), std::make_pair(1, 6));
    EXPECT_EQ(std::make_pair(t.SkelLines[2].first, t.SkelLines[2].last), std::make_pair(6, 7));
    EXPECT_EQ(t.SkelPoints[1], (Cell{24, 41}));
    EXPECT_EQ(t.SkelPoints[6], (Cell{41, 24}));
    for (int k = 2; k <= 5; ++k) EXPECT_EQ(t.SkelPoints[k], before[k]) << k;
    const std::vector<int> lines{0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2};
    ASSERT_EQ(t.LineMembers.size(), lines.size());
    for (size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(t.LineMembers[k].line, lines[k]) << k;
}

}  // namespace
}  // namespace glimra::centerline::test
