// Raster geometry and the pixel graph of stages 5, 6, 9 and 10.
#include <gtest/gtest.h>

#include "TracerFixture.h"

namespace glimra::centerline::test {
namespace {

// The angle is taken at the middle cell v, in degrees, between the directions to a and to b. A
// straight pass gives 180, two cells on the same side of v give 0, and so does a cell that
// coincides with v, where one direction has no length.
TEST(RasterGeometry, VertexAngles) {
    struct Case {
        Cell a, v, b;
        double expected;
    };
    const Case cases[] = {
        {{0, 0}, {0, 5}, {0, 10}, 180}, {{0, 10}, {0, 5}, {0, 20}, 0}, {{0, 0}, {0, 5}, {5, 5}, 90},
        {{0, 5}, {0, 5}, {3, 3}, 0},    {{2, 2}, {0, 0}, {0, 4}, 45},
    };
    for (const Case& c : cases) EXPECT_NEAR(CenterLineTracer::VertexAngle(c.a, c.v, c.b), c.expected, 1e-9);
}

TEST(RasterGeometry, InscribedRadiusAndSight) {
    CenterLineTracer t = TracerOnGrid(40);
    FillRaster(t, 10, 10, 16, 30);  // 7 rows high: the middle row has radius 3.1
    EXPECT_DOUBLE_EQ(t.InscribedRadius({13, 20}), 3.1);
    // The radius is the count of filled cells to the nearest rim plus 0.1: three rows on each side
    // of row 13 give 3.1, and the rim row itself gives 0.1. An empty cell and a cell off the grid
    // share that lowest value.
    EXPECT_DOUBLE_EQ(t.InscribedRadius({10, 20}), 0.1);
    EXPECT_DOUBLE_EQ(t.InscribedRadius({2, 2}), 0.1);
    EXPECT_DOUBLE_EQ(t.InscribedRadius({-3, 500}), 0.1);
    // A segment of no length yields 0, not the 3.1 of its cell.
    EXPECT_DOUBLE_EQ(t.MinRadiusAlong({13, 20}, {13, 20}), 0);
    // The end cell decides here: row 11 lies one row inside the bar, which gives 1.1, while
    // columns 15 to 25 stay at least five cells from the short sides.
    EXPECT_DOUBLE_EQ(t.MinRadiusAlong({13, 15}, {11, 25}), 1.1);
    EXPECT_TRUE(t.IsSegmentInside({13, 11}, {13, 29}));
    EXPECT_TRUE(t.IsSegmentInside({13, 5}, {13, 6}));  // neighbours are always in sight
    // The bar starts at row 10, so the way up to row 3 leaves the shape.
    EXPECT_FALSE(t.IsSegmentInside({13, 20}, {3, 20}));
}

TEST(CandidateList, KeepsTheSevenNearestAndTheEarlierOfEqualOnes) {
    CandidateList list;
    const int distances[] = {50, 40, 30, 20, 10, 60, 70, 35, 10, 80};
    // The list is not ordered by distance. The first seven offers fill the places in turn; then 35
    // takes the place of 50, which moves to the place of 60, giving 7, 1, 2, 3, 4, 0, 5. Offer 8
    // repeats this from the first place. Entry 4, also at distance 10, is not farther and keeps
    // its place.
    for (int i = 0; i < 10; ++i) list.Offer(i, distances[i]);
    std::vector<int> kept;
    for (const auto& e : list.entries()) kept.push_back(e.point);
    // 7 (35) and 8 (10) come in, each pushing the farther entries one place
    // on; 6 (70) and 5 (60) drop off the end; 9 (80) never enters.
    EXPECT_EQ(kept, (std::vector<int>{8, 7, 2, 3, 4, 1, 0}));
}

TEST(BuildPixelGraph, LinksNearPointsDirectlyAndUnseenPointsWithoutAnEdge) {
    struct Case {
        const char* name;
        Cell second;
        bool wall;
        size_t edges;
    };
    // The first pair is 7 apart, squared distance 49; one row of offset makes it 50, which takes
    // the second pair past the direct link and into the scored one. Both still end with one edge.
    const Case cases[] = {
        {"7 cells apart", {10, 17}, false, 1},
        {"scored link", {11, 17}, false, 1},
        {"out of sight", {10, 25}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CenterLineTracer t = TracerOnGrid(40);
        FillRaster(t, 5, 5, 15, 30);
        // The cleared column 20 runs through the whole grid, so the line from column 10 to column
        // 25 must cross empty cells.
        if (c.wall)
            for (int r = 0; r < 40; ++r) t.GridRaster[r * 40 + 20] = 0;
        t.SetKind(10, 10, KindPoint);
        t.SetKind(c.second, KindTip);
        WholeBox(t);
        ASSERT_EQ(t.BuildPixelGraph(), 1);
        ASSERT_EQ(t.SkelPoints.size(), 2u);
        EXPECT_EQ(t.SkelEdges.size(), c.edges);
        // Both kinds change to their linked form even in the case without an edge, so a linked
        // kind does not prove that the point has a neighbour in the graph.
        EXPECT_EQ(t.KindAt(10, 10), KindLinkedPoint);
        EXPECT_EQ(t.KindAt(c.second), KindLinkedTip);
    }
    CenterLineTracer empty = TracerOnGrid(20);
    WholeBox(empty);
    // With no skeleton cell there is nothing to build; the -1 must also come through the stage
    // runner.
    EXPECT_EQ(empty.BuildPixelGraph(), -1);
    EXPECT_EQ(empty.RunCenterLineStage(6), -1);
}

TEST(BuildPixelGraph, GrowsATreeOverAChainOfPoints) {
    CenterLineTracer t = TracerOnGrid(60);
    FillRaster(t, 5, 5, 25, 55);
    for (int c = 10; c <= 50; c += 5) t.SetKind(15, c, KindPoint);
    // This overwrites the point that the loop set at column 30, so the chain still has nine cells.
    t.SetKind(15, 30, KindJunction);
    WholeBox(t);
    ASSERT_EQ(t.BuildPixelGraph(), 1);
    ASSERT_EQ(t.SkelEdges.size(), 8u);
    // Nine points need eight edges for a tree. A squared length of 25 means each edge joins direct
    // neighbours of the chain; skipping one point would give 100.
    for (const PointPair& e : t.SkelEdges) EXPECT_EQ(CenterLineTracer::CellDistSqr(t.SkelPoints[e.first], t.SkelPoints[e.last]), 25);
    EXPECT_EQ(t.KindAt(15, 30), KindLinkedJunction);
}

TEST(LinkLeafEnds, LinksALeafOnlyToAPointAheadInSight) {
    struct Case {
        const char* name;
        Cell third;  // {-1,-1}: none
        size_t edges;
    };
    // The leaf at (10, 12) looks along its edge, towards higher columns. The cell (16, 22) lies
    // about 31 degrees off that direction, while (18, 9) lies about 111 degrees off. For the other
    // leaf, at (10, 6) and looking the opposite way, (18, 9) is also about 111 degrees off.
    const Case cases[] = {
        {"point straight ahead", {10, 24}, 2},
        {"point within 80 degrees", {16, 22}, 2},
        {"point to the side", {18, 9}, 1},
        {"empty continuation", {-1, -1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CenterLineTracer t = TracerOnGrid(40);
        FillRaster(t, 5, 1, 20, 35);
        t.SkelPoints = {{10, 6}, {10, 12}};
        t.SkelEdges = {{0, 1}};
        if (c.third.row >= 0) t.SkelPoints.push_back(c.third);
        for (const Cell& p : t.SkelPoints) t.SetKind(p, KindLinkedPoint);
        t.LinkLeafEnds();
        ASSERT_EQ(t.SkelEdges.size(), c.edges);
        if (c.edges == 2) {
            // The new edge runs from the leaf to the point it found.
            EXPECT_EQ(t.SkelEdges[1].first, 1);
            EXPECT_EQ(t.SkelEdges[1].last, 2);
        }
    }
}

TEST(LinkLeafEnds, JoinsCloseJunctionsOnlyWithoutAShorterWay) {
    for (bool joinedAlready : {false, true}) {
        SCOPED_TRACE(joinedAlready);
        CenterLineTracer t = TracerOnGrid(40);
        FillRaster(t, 5, 5, 25, 35);
        // Two junctions 6 cells apart, radius 10.1 each; a path of two short
        // edges over a middle point joins them when joinedAlready.
        t.SkelPoints = {{15, 17}, {15, 23}, {12, 20}, {5 + 1, 17}, {6, 23}, {24, 17}, {24, 23}};
        t.SkelEdges = {{0, 3}, {0, 5}, {1, 4}, {1, 6}};
        if (joinedAlready) {
            // The way over point 2 measures about 4.24 + 4.24 = 8.49, longer than the direct 6,
            // yet it is enough to keep the junctions from being joined again.
            t.SkelEdges.push_back({0, 2});
            t.SkelEdges.push_back({2, 1});
        }
        for (const Cell& p : t.SkelPoints) t.SetKind(p, KindLinkedPoint);
        // The junction kinds have to follow the loop, which gives every point the plain linked
        // kind.
        t.SetKind(t.SkelPoints[0], KindLinkedJunction);
        t.SetKind(t.SkelPoints[1], KindLinkedJunction);
        // The outer points 3 to 6 are leaves and may gain links of their own, so the test looks
        // for the pair 0, 1 among the new edges instead of counting them.
        const size_t before = t.SkelEdges.size();
        t.LinkLeafEnds();
        std::vector<std::pair<int, int>> added;
        for (size_t k = before; k < t.SkelEdges.size(); ++k) added.emplace_back(t.SkelEdges[k].first, t.SkelEdges[k].last);
        if (joinedAlready)
            EXPECT_TRUE(std::find(added.begin(), added.end(), std::make_pair(0, 1)) == added.end());
        else
            EXPECT_FALSE(std::find(added.begin(), added.end(), std::make_pair(0, 1)) == added.end());
    }
}

TEST(HasShorterPath, FollowsEdgesWithinTheLimitWithoutSteppingBack) {
    CenterLineTracer t = TracerOnGrid(40);
    t.SkelPoints = {{0, 0}, {0, 3}, {4, 3}, {4, 0}, {10, 10}};
    t.SkelEdges = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
    EXPECT_TRUE(t.HasShorterPath(0, 3, 10.5));   // 3 + 4 + 3
    EXPECT_FALSE(t.HasShorterPath(0, 3, 10.0));  // the way is exactly 10
    EXPECT_TRUE(t.HasShorterPath(0, 1, 3.5));    // a direct edge answers at once
    EXPECT_FALSE(t.HasShorterPath(0, 2, 6.9));
    // The two edges between 1 and 4 form a loop that a search can enter by one and leave by the
    // other. It must still end, and the detour over 4 is about 26.9 long, so it offers no way
    // below 9.
    t.SkelEdges.push_back({1, 4});
    t.SkelEdges.push_back({4, 1});
    EXPECT_FALSE(t.HasShorterPath(0, 3, 9.0));
}

}  // namespace
}  // namespace glimra::centerline::test
