// Spur pruning and junction merging (stages 7 and 8).
#include <gtest/gtest.h>

#include "TracerFixture.h"

namespace glimra::centerline::test {
namespace {

CenterLineTracer BandTracer() {
    CenterLineTracer t = TracerOnGrid(60);
    FillRaster(t, 10, 5, 16, 55);  // rows 10..16: radius 3.1 on row 13
    WholeBox(t);
    return t;
}

void SetPoints(CenterLineTracer& t, std::vector<Cell> points, std::vector<int> kinds, std::vector<PointPair> edges) {
    t.SkelPoints = std::move(points);
    t.SkelEdges = std::move(edges);
    for (size_t i = 0; i < t.SkelPoints.size(); ++i) t.SetKind(t.SkelPoints[i], kinds[i]);
}

TEST(PruneCornerSpurs, LeavesOffOrdinaryPointsGoAndTheRestIsRenumbered) {
    CenterLineTracer t = BandTracer();
    SetPoints(t, {{13, 10}, {13, 20}, {13, 30}, {13, 40}}, {2, 2, 2, 2}, {{0, 1}, {1, 2}, {2, 3}});
    t.PruneCornerSpurs();
    ASSERT_EQ(t.SkelPoints.size(), 2u);
    EXPECT_EQ(t.SkelPoints[0], (Cell{13, 20}));
    EXPECT_EQ(t.SkelPoints[1], (Cell{13, 30}));
    ASSERT_EQ(t.SkelEdges.size(), 1u);
    EXPECT_EQ(t.SkelEdges[0].first, 0);
    EXPECT_EQ(t.SkelEdges[0].last, 1);
    EXPECT_EQ(t.KindAt(13, 10), 0);
}

TEST(PruneCornerSpurs, AnIsolatedShortLineOfTipsStays) {
    CenterLineTracer t = BandTracer();
    SetPoints(t, {{13, 10}, {13, 14}}, {6, 6}, {{0, 1}});
    t.PruneCornerSpurs();
    EXPECT_EQ(t.SkelPoints.size(), 2u);
    EXPECT_EQ(t.SkelEdges.size(), 1u);
    // Tip kinds are renamed to ordinary ones.
    EXPECT_EQ(t.KindAt(13, 10), KindLinkedPoint);
}

TEST(PruneCornerSpurs, AStraightGrowingRunOfTipsBeforeALongBodyIsRemoved) {
    CenterLineTracer t = TracerOnGrid(80);
    // A wedge widening to the right: the radius grows along row 30.
    for (int c = 5; c <= 75; ++c) {
        const int half = std::min(10, 1 + (c - 5) / 3);
        FillRaster(t, 30 - half, c, 30 + half, c);
    }
    WholeBox(t);
    // Leaf 0 and tips 1, 2 run into ordinary points 3..6.
    SetPoints(t, {{30, 8}, {30, 11}, {30, 14}, {30, 20}, {30, 30}, {30, 40}, {30, 50}}, {6, 6, 6, 2, 2, 2, 2},
              {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
    std::vector<double> radii;
    for (int i = 0; i < 4; ++i) radii.push_back(t.InscribedRadius(t.SkelPoints[i]));
    ASSERT_LT(radii[0], radii[1]);
    ASSERT_LT(radii[1], radii[2]);
    t.PruneCornerSpurs();
    // The spur is gone; of the body only the far leaf went as well.
    ASSERT_FALSE(t.SkelPoints.empty());
    EXPECT_EQ(t.SkelPoints[0], (Cell{30, 20}));
    EXPECT_EQ(t.KindAt(30, 8), 0);
    EXPECT_EQ(t.KindAt(30, 11), 0);
}

TEST(PruneCornerSpurs, AStraightRunOfTipsWhoseRadiusStaysFlatForTwoStepsStays) {
    // On the band every radius is 3.1: the second flat step in a row ends the
    // walk without growth, so the run stays. The body's far leaf, hanging off
    // an ordinary point, still goes alone.
    CenterLineTracer t = BandTracer();
    SetPoints(t, {{13, 10}, {13, 13}, {13, 16}, {13, 19}, {13, 25}, {13, 35}, {13, 45}}, {6, 6, 6, 6, 2, 2, 2},
              {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
    t.PruneCornerSpurs();
    ASSERT_EQ(t.SkelPoints.size(), 6u);
    EXPECT_EQ(t.SkelPoints[0], (Cell{13, 10}));
    EXPECT_EQ(t.KindAt(13, 10), KindLinkedPoint);
    EXPECT_EQ(t.KindAt(13, 45), 0);
    EXPECT_EQ(t.SkelEdges.size(), 5u);
}

TEST(MergeJunctions, CloseDegreeThreeJunctionsMergeIntoTheirMidpoint) {
    CenterLineTracer t = BandTracer();
    // Junctions 0 (13,20) and 1 (13,25), each with two more neighbours.
    SetPoints(t, {{13, 20}, {13, 25}, {13, 12}, {11, 16}, {13, 33}, {11, 29}}, {2, 2, 2, 2, 2, 2},
              {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}});
    ASSERT_DOUBLE_EQ(t.InscribedRadius({13, 20}), 3.1);
    t.MergeJunctions();
    EXPECT_EQ(t.KindAt(13, 22), KindJunction);
    EXPECT_EQ(t.KindAt(13, 20), 0);
    EXPECT_EQ(t.KindAt(13, 25), 0);
    EXPECT_EQ(t.KindAt(13, 12), KindPoint);  // leaves stay
}

TEST(MergeJunctions, JunctionsTooFarForTheirReachMergeOverAWideRidgeBetweenThem) {
    // Radius 3.1 everywhere on row 13: beyond 0.9 x 6.2 cells the first merge
    // leaves the pair alone; the second merges it when a cell between them
    // reaches both within 1.2 x its radius.
    struct Case {
        int apart;
        bool merged;
    };
    for (const Case& c : {Case{6, true}, Case{8, false}}) {
        SCOPED_TRACE(c.apart);
        CenterLineTracer t = BandTracer();
        const int k = 20 + c.apart;
        SetPoints(t, {{13, 20}, {13, k}, {13, 12}, {11, 16}, {13, k + 8}, {11, k + 4}}, {2, 2, 2, 2, 2, 2},
                  {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}});
        t.MergeJunctions();
        if (c.merged) {
            EXPECT_EQ(t.KindAt(13, 20 + c.apart / 2), KindJunction);
            EXPECT_EQ(t.KindAt(13, 20), 0);
            EXPECT_EQ(t.KindAt(13, k), 0);
        } else {
            EXPECT_EQ(t.KindAt(13, 20), KindPoint);
            EXPECT_EQ(t.KindAt(13, k), KindPoint);
            EXPECT_EQ(t.KindAt(13, 20 + c.apart / 2), 0);
        }
    }
}

TEST(MergeJunctions, ALoneDegreeThreeJunctionClearsItsNeighbourhoodAndKeepsKindOne) {
    CenterLineTracer t = BandTracer();
    // Junction 0 with a non-leaf neighbour 2 cells away (inside sqrt(0.75) x 3.1)
    // and a leaf 2 cells away on the other side.
    SetPoints(t, {{13, 20}, {13, 22}, {13, 30}, {13, 18}, {11, 20}}, {2, 2, 2, 2, 2},
              {{0, 1}, {1, 2}, {0, 3}, {0, 4}});
    t.MergeJunctions();
    EXPECT_EQ(t.KindAt(13, 20), KindPoint);
    EXPECT_EQ(t.KindAt(13, 22), 0);
    EXPECT_EQ(t.KindAt(13, 18), KindPoint);
    EXPECT_EQ(t.KindAt(13, 30), KindPoint);
    EXPECT_EQ(t.SkelPoints.size(), 5u);  // points and edges wait for the next graph
}

}  // namespace
}  // namespace glimra::centerline::test
