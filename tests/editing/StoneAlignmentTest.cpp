/*
 * Checks how stones are put onto curves: moved there when they lie close enough, replaced by an
 * even row, or, when only stones are selected, spread along a temporary curve through them. The
 * order of that curve comes from NearestNeighbourChain, which is first compared with a plain
 * search over all points. The spacing is the length of the path divided by the number of stones
 * less one, and the line-end options change that number by one. A single undo has to restore the
 * drawing, and a refused host call must leave it as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "EditFixture.h"
#include "editing/EditEntries.h"
#include "editing/StoneAlignment.h"
#include "editing/StoneChain.h"
#include "shapes/SelectionReader.h"

using namespace glimra;
using namespace glimra::editing;
using test::EditHost;

namespace {

// Greedy chain used as the measure for the fast one: it starts at index 0 and goes on to the
// nearest point not yet used, in quadratic time. An empty input gives an empty order.
std::vector<int> PairwiseChain(const std::vector<shapes::TNodeSimple>& p) {
    std::vector<int> order;
    std::vector<bool> used(p.size(), false);
    int current = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        order.push_back(current);
        used[static_cast<std::size_t>(current)] = true;
        int next = -1;
        double best = 0.0;
        for (std::size_t j = 0; j < p.size(); ++j) {
            if (used[j]) continue;
            const double d = shapes::PointDistance(p[current].X, p[current].Y, p[j].X, p[j].Y, true);
            // The strict comparison keeps the lower index on a tie; next < 0 lets the first free
            // point in whatever its distance.
            if (next < 0 || d < best) {
                best = d;
                next = static_cast<int>(j);
            }
        }
        // After the last point nothing is free and current becomes -1, but the loop ends before it
        // is used as an index.
        current = next;
    }
    return order;
}

TEST(StoneChain, NearestUnusedStoneFirstLowerIndexOnATie) {
    EXPECT_EQ(NearestNeighbourChain({{0, 0}, {3, 0}, {1, 0}}), (std::vector<int>{0, 2, 1}));
    // Indices 1, 2 and 3 are all 1 away from the start, so 1 wins; from there the other two are
    // both 2 away, so 2 comes before 3.
    EXPECT_EQ(NearestNeighbourChain({{0, 0}, {-1, 0}, {1, 0}, {1, 0}}), (std::vector<int>{0, 1, 2, 3}));
    std::mt19937 random(3);
    for (int round = 0; round < 30; ++round) {
        std::vector<shapes::TNodeSimple> points;
        // From 1 point up to 1 + 29 * 37 = 1074. The grid has 51 * 11 = 561 places, so the largest
        // grid round must contain points that coincide.
        const int n = 1 + round * 37;
        std::uniform_real_distribution<double> x(0.0, round % 3 == 0 ? 0.0 : 50.0), y(0.0, 50.0);
        for (int i = 0; i < n; ++i) {
            // Grid points give many ties; a flat set a degenerate box.
            if (round % 2) points.push_back({std::round(x(random)), std::round(y(random) / 5) * 5});
            else points.push_back({x(random), y(random)});
        }
        ASSERT_EQ(NearestNeighbourChain(points), PairwiseChain(points)) << "round " << round;
    }
}

// Makes one curve with a sub-path for each list of points. n nodes have n - 1 segments, so a path
// needs at least one point.
drawhost::CurveData Polylines(std::initializer_list<std::initializer_list<drawhost::Point>> paths) {
    drawhost::CurveData curve;
    for (const auto& points : paths) {
        drawhost::SubPathData subPath;
        for (const drawhost::Point& p : points) subPath.nodes.push_back({p});
        subPath.segments.resize(subPath.nodes.size() - 1);
        curve.subPaths.push_back(subPath);
    }
    return curve;
}

class StoneAlignment : public ::testing::Test {
protected:
    // Called again for each case of a loop, so that stones of the previous case cannot lie near
    // the next curve.
    void SetUp() override {
        host.doc = host.app->NewDocument();
        host.messages.Clear();
    }
    static std::vector<double> Xs(const drawhost::ShapeList& stones) {
        std::vector<double> xs;
        for (const drawhost::ShapePtr& s : stones) xs.push_back(EditHost::Centre(s).x);
        return xs;
    }
    std::vector<test::FoundStone> StonesByX() const { return EditHost::ByPosition(host.Stones()); }
    EditHost host;
};

TEST_F(StoneAlignment, PlacingMovesStonesWithinTheirRadiusOntoTheCurve) {
    const drawhost::ShapePtr line = host.Curve(Polylines({{{0, 0}, {50, 0}}}));
    // 2 mm stones: 0.5 and 0.9 mm off are taken, exactly 1 mm off and far ones not.
    const drawhost::ShapeList stones =
        host.UserStones({{7, {5, 0.5}}, {7, {10, 1.0}}, {7, {20, -0.9}}, {7, {30, 5}}, {8, {60, 0.2}}});
    // Only one of the stones is selected, yet the one at x = 20 moves too: with a curve selected,
    // unselected stones near it are taken as well.
    host.Before({line, stones[0]});

    StartAlignStones({PlaceOnCurve}, {});

    // The stone at x = 60 is only 0.2 off the line's direction but 10 beyond its end, so its
    // radius of 1.5 does not reach the curve.
    const drawhost::Point expected[] = {{5, 0}, {10, 1.0}, {20, 0}, {30, 5}, {60, 0.2}};
    for (std::size_t i = 0; i < stones.size(); ++i) {
        ASSERT_TRUE(stones[i]->Alive());
        EXPECT_NEAR(EditHost::Centre(stones[i]).x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(EditHost::Centre(stones[i]).y, expected[i].y, 1e-9) << i;
    }
    EXPECT_EQ(host.doc->Selection(), drawhost::ShapeList{line});
    EXPECT_TRUE(host.FrameRestored());
    host.Undo();
    EXPECT_EQ(host.Svg(), host.svgBefore);
}

// The two paths of one curve are counted apart. Three stones on 50 mm stand 50 / 2 = 25 apart,
// four stand 50 / 3 apart, and two stand at the ends. A single stone goes to the beginning of its
// path.
TEST_F(StoneAlignment, DistributingReplacesTheTakenStonesByAnEvenRow) {
    struct Case {
        const char* what;
        TEditOps lineEnd;
        std::vector<double> lower;  // stone centres on the lower path, by X
        std::vector<double> upper;  // on the upper path (one stone)
    };
    // Lower path 50 mm with three 2 mm stones; upper path 40 mm with one.
    const Case cases[] = {
        {"as they are", {}, {0, 25, 50}, {0}},
        {"a stone more at the beginning", {AddStoneAtBeginning}, {0, 50.0 / 3, 100.0 / 3, 50}, {0, 40}},
        {"a stone less, the lone stone kept", {RemoveFirstStone}, {0, 50}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const drawhost::ShapePtr curve = host.Curve(Polylines({{{0, 0}, {50, 0}}, {{0, 20}, {40, 20}}}));
        const drawhost::ShapeList stones =
            host.UserStones({{7, {3, 0.2}}, {7, {4, -0.2}}, {7, {20, 0}}, {7, {30, 20.5}}, {7, {30, 10}}});
        host.Before({curve});

        StartAlignStones({DistributeAlongCurve}, c.lineEnd);

        for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(stones[i]->Alive());
        EXPECT_TRUE(stones[4]->Alive());  // far from both paths
        std::vector<double> lower, upper;
        // Sorted by X, so both lists come out in the order of the expected values. The stone at y
        // = 10 falls into neither.
        for (const test::FoundStone& s : StonesByX()) {
            EXPECT_EQ(s.ID, 7);
            if (std::fabs(s.Y) < 1e-9) lower.push_back(s.X);
            else if (std::fabs(s.Y - 20) < 1e-9) upper.push_back(s.X);
        }
        ASSERT_EQ(lower.size(), c.lower.size());
        for (std::size_t i = 0; i < lower.size(); ++i) EXPECT_NEAR(lower[i], c.lower[i], 1e-6);
        ASSERT_EQ(upper.size(), c.upper.size());
        for (std::size_t i = 0; i < upper.size(); ++i) EXPECT_NEAR(upper[i], c.upper[i], 1e-6);
        EXPECT_EQ(host.doc->Selection(), drawhost::ShapeList{curve});
        EXPECT_TRUE(host.FrameRestored());
        host.Undo();
        EXPECT_EQ(host.Svg(), host.svgBefore);
    }
}

TEST_F(StoneAlignment, TwoPickedNodesBoundOnlyTheirOwnPath) {
    drawhost::CurveData data = Polylines({{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}, {{0, 20}, {40, 20}}});
    // Nodes 1 and 3 stand at x = 10 and 30, so the two lower stones go to these places. The upper
    // path has no picked node and is used over its whole length, with stones at 0 and 40.
    data.subPaths[0].nodes[1].picked = true;
    data.subPaths[0].nodes[3].picked = true;
    const drawhost::ShapePtr curve = host.Curve(data);
    host.UserStones({{7, {12, 0}}, {7, {15, 0.3}}, {7, {5, 20}}, {7, {6, 20}}});
    host.Before({curve});

    StartAlignStones({DistributeBetweenNodes}, {});

    const std::vector<test::FoundStone> stones = StonesByX();
    ASSERT_EQ(stones.size(), 4u);
    const double expected[][2] = {{0, 20}, {10, 0}, {30, 0}, {40, 20}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(stones[i].X, expected[i][0], 1e-6);
        EXPECT_NEAR(stones[i].Y, expected[i][1], 1e-6);
    }
    EXPECT_TRUE(host.FrameRestored());

    // Without two picked nodes the command is refused.
    host.doc->SetSelection({host.Curve(Polylines({{{0, 40}, {10, 40}}}))});
    StartAlignStones({DistributeBetweenNodes}, {});
    EXPECT_TRUE(host.Shown(SelectTwoNodesText));
    host.Select({});
    StartAlignStones({PlaceOnCurve}, {});
    EXPECT_TRUE(host.Shown(shapes::SelectShapesText));
    // A refusal must not leave redrawing suspended.
    EXPECT_FALSE(host.app->Session().redrawSuspended);
}

TEST_F(StoneAlignment, OnlyStonesSelectedAreSpreadAlongACurveThroughThem) {
    struct Case {
        const char* what;
        std::vector<double> xs;  // 1 mm stones on the X axis, in selection order
        TEditOps lineEnd;
        std::vector<double> expected;  // centres afterwards, of the stones by selection order (NAN: erased)
    };
    // In path order the second case is 0, 0.1, 0.5, 0.6, 1.2, and 1.2 / 4 gives steps of 0.3. With
    // one less, the stone at 0 goes and the stone at 1 takes the beginning. With one more, four
    // stones stand 3 / 3 = 1 apart and a copy takes 0.
    const Case cases[] = {
        {"the chain runs 0, 1, 3", {0, 3, 1}, {}, {0, 3, 1.5}},
        {"closer than 1 mm apart", {0, 1.2, 0.1, 0.5, 0.6}, {}, {0, 1.2, 0.3, 0.6, 0.9}},
        {"a stone less at the beginning", {0, 3, 1}, {RemoveFirstStone}, {NAN, 3, 0}},
        {"a stone more at the beginning", {0, 3, 1}, {AddStoneAtBeginning}, {1, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        drawhost::ShapeList stones;
        // One call for each stone gives each its own step in the user's history, which the command
        // must not take back.
        for (double x : c.xs) stones.push_back(host.UserStones({{9, {x, 5}}}).front());
        const std::size_t shapes = host.doc->AllShapes().size();
        const std::size_t history = host.doc->HistoryCount();
        host.Before(stones);

        StartAlignStones({PlaceOnCurve}, c.lineEnd);

        std::size_t alive = 0;
        for (std::size_t i = 0; i < stones.size(); ++i) {
            // NAN does not compare equal even to itself, so the erased stone has to be found with
            // isnan.
            if (std::isnan(c.expected[i])) {
                EXPECT_FALSE(stones[i]->Alive());
                continue;
            }
            ++alive;
            ASSERT_TRUE(stones[i]->Alive()) << i;  // moved, not made anew
            EXPECT_NEAR(EditHost::Centre(stones[i]).x, c.expected[i], 1e-6) << i;
            EXPECT_NEAR(EditHost::Centre(stones[i]).y, 5.0, 1e-6) << i;
        }
        const std::size_t copies = c.lineEnd.Has(AddStoneAtBeginning) ? 1 : 0;
        // The erased stone is taken off and the copy added; a temporary curve left behind would
        // make the count one too high.
        EXPECT_EQ(host.doc->AllShapes().size(), shapes - (stones.size() - alive) + copies);  // no curve left
        EXPECT_EQ(host.doc->Selection().size(), alive + copies);
        for (const drawhost::ShapePtr& shape : host.doc->Selection()) {
            if (std::find(stones.begin(), stones.end(), shape) == stones.end()) {
                EXPECT_NEAR(EditHost::Centre(shape).x, 0.0, 1e-6);  // the copy, at the beginning
            }
        }
        EXPECT_TRUE(host.FrameRestored());
        host.Undo();
        EXPECT_EQ(host.Svg(), host.svgBefore);
        EXPECT_GE(host.doc->HistoryCount(), history);  // no step of the user's undone
    }
}

TEST_F(StoneAlignment, HostFailuresLeaveTheStonesWhereTheyWere) {
    struct Case {
        const char* what;
        const char* operation;
        int skip;  // successful calls before the failure
        bool onlyStones;
        TEditOps ops;
    };
    // The first case lets one new stone be made before the second is refused, so that one has to
    // be taken back too. The last two fail when the temporary curve already exists, so it has to
    // disappear as well.
    const Case cases[] = {
        {"a new stone of the row", "IVGLayer.NewCircleShape", 1, false, {DistributeAlongCurve}},
        {"reading the curves", "IVGShape.TurnIntoCurve", 0, false, {DistributeAlongCurve}},
        {"the temporary curve", "IVGLayer.NewCurveShape", 0, true, {PlaceOnCurve}},
        {"shaping the temporary curve", "IVGSegment.TangentDirectionSet", 0, true, {PlaceOnCurve}},
        {"moving the stones", "IVGShape.XPosSet", 0, true, {PlaceOnCurve}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const drawhost::ShapePtr line = host.Curve(Polylines({{{0, 0}, {50, 0}}}));
        // All three lie within their 0.5 mm radius of the line, so they are taken when the line is
        // selected and also serve when selected alone.
        const drawhost::ShapeList stones = host.UserStones({{9, {3, 0.2}}, {9, {4, 0.1}}, {9, {20, 0}}});
        host.Before(c.onlyStones ? stones : drawhost::ShapeList{line});
        host.app->Session().diagnostics.FailOperation(c.operation, "refused", c.skip);
        StartAlignStones(c.ops, {});
        host.app->Session().diagnostics.ClearFailures();
        EXPECT_EQ(host.Svg(), host.svgBefore);
        EXPECT_TRUE(host.FrameRestored());
    }
}

}  // namespace
