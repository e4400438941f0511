/*
 * Checks the handling of stones that stand too close to an earlier one, first on plain
 * OverlapStone arrays and then through StartFixIntersections on a drawing. A slow walk over all
 * pairs is the measure for DisableOverlappingStones, which has to give the same flags and exactly
 * the same centres. The tests on the drawing cover the three modes, the cases that change nothing,
 * a refused erase and the undo.
 */
#include <gtest/gtest.h>

#include <random>

#include "EditFixture.h"
#include "editing/EditEntries.h"
#include "editing/OverlapSelection.h"

using namespace glimra;
using namespace glimra::editing;
using test::FoundStone;

namespace {

// The walk over all pairs, as the command describes it.
void PairwiseWalk(std::vector<OverlapStone>& s, double minGap, bool move) {
    // The bound is written as i + 1 < size() because size() - 1 would wrap around for an empty
    // array.
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        for (std::size_t j = i + 1; j < s.size(); ++j) {
            if (!s[i].Enabled || !s[j].Enabled) continue;
            // The gap is measured from rim to rim and the comparison is strict: centres 2.5 apart
            // with radius 1 leave 0.5, which passes a minimum of 0.5.
            if (std::hypot(s[i].X - s[j].X, s[i].Y - s[j].Y) - s[i].R - s[j].R < minGap) {
                s[j].Enabled = false;
                if (move) {
                    // The moved centre counts at once for the stones still to come in the inner
                    // loop, so the result depends on the order of the pairs.
                    s[i].X = (s[i].X + s[j].X) / 2;
                    s[i].Y = (s[i].Y + s[j].Y) / 2;
                }
            }
        }
}

std::vector<bool> EnabledOf(const std::vector<OverlapStone>& s) {
    std::vector<bool> enabled;
    for (const OverlapStone& stone : s) enabled.push_back(stone.Enabled);
    return enabled;
}

TEST(OverlapSelection, SmallCasesOfTheWalk) {
    struct Case {
        const char* what;
        std::vector<double> xs;  // centres on the X axis, radius 1
        double minGap;
        std::vector<bool> enabled;
    };
    // In the chain 2.1 - 2 = 0.1 is below 0.2, so the second stone goes; the third is 4.2 - 2 =
    // 2.2 from the first and stays. With -0.3 the first pair overlaps by 0.5 and loses a stone,
    // the last pair overlaps by only 0.2 and keeps both.
    const Case cases[] = {
        {"gap equal to the distance is accepted", {0.0, 2.5}, 0.5, {true, true}},
        {"gap just below the distance", {0.0, 2.5}, 0.5000001, {true, false}},
        {"a chain: the third is compared with the first only", {0.0, 2.1, 4.2}, 0.2, {true, false, true}},
        {"a negative distance removes only deeper overlaps", {0.0, 1.5, 4.0, 5.8}, -0.3, {true, false, true, true}},
        {"one stone", {0.0}, 10.0, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<OverlapStone> stones;
        for (double x : c.xs) stones.push_back({x, 0.0, 1.0, true});
        DisableOverlappingStones(stones, c.minGap, false);
        EXPECT_EQ(EnabledOf(stones), c.enabled);
    }
}

TEST(OverlapSelection, SameResultAsThePairwiseWalkOnDenseRandomStones) {
    // The fixed seed repeats the same stones from run to run, so a failing round can be
    // reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> position(0.0, 40.0), radius(0.5, 2.0), gap(-1.0, 1.5);
    for (int round = 0; round < 20; ++round) {
        std::vector<OverlapStone> stones;
        for (int i = 0; i < 600; ++i) stones.push_back({position(random), position(random), radius(random), true});
        const double minGap = gap(random);
        for (bool move : {false, true}) {
            std::vector<OverlapStone> fast = stones, slow = stones;
            DisableOverlappingStones(fast, minGap, move);
            PairwiseWalk(slow, minGap, move);
            ASSERT_EQ(EnabledOf(fast), EnabledOf(slow)) << "round " << round << " move " << move;
            for (std::size_t i = 0; i < fast.size(); ++i) {
                // Compared exactly, not with a tolerance: merging the same stones in another order
                // would give other centres.
                EXPECT_EQ(fast[i].X, slow[i].X);
                EXPECT_EQ(fast[i].Y, slow[i].Y);
            }
        }
    }
}

class OverlapFixing : public ::testing::Test {
protected:
    void SetUp() override { host.OpenEditing("stones.svg"); }
    // The four stones of the row, in drawing order (back to front).
    drawhost::ShapeList Row() const {
        drawhost::ShapeList row;
        // Stones inside a group have a parent and are left out.
        for (const drawhost::ShapePtr& stone : host.AllStoneShapes())
            if (stone->ParentShape() == nullptr) row.push_back(stone);
        return row;
    }
    test::EditHost host;
};

TEST_F(OverlapFixing, DeleteShiftOrSelectTheStoneTooCloseToAnEarlierOne) {
    struct Case {
        int mode;
        std::size_t stonesLeft;
        double firstX;       // offset of the kept stone from its old centre
        std::size_t selected;  // stones selected afterwards
    };
    // 1.025 is half of the 2.05 between the first two centres, as the kept stone moves to the
    // midpoint.
    for (const Case c : {Case{DeleteOverlapping, 3, 0.0, 3}, Case{DeleteOverlappingAndShift, 3, 1.025, 3},
                         Case{SelectOverlapping, 4, 0.0, 1}}) {
      // Selected front to back, or in no order: the stone further back wins.
      for (const bool reversed : {true, false}) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(reversed);
        SetUp();
        drawhost::ShapeList row = Row();
        ASSERT_EQ(row.size(), 4u);
        drawhost::ShapeList selection =
            reversed ? drawhost::ShapeList(row.rbegin(), row.rend()) : drawhost::ShapeList{row[2], row[1], row[3], row[0]};
        host.Before(selection);
        const double x0 = host.Stones()[0].X;

        StartFixIntersections({c.mode}, 0.1);

        std::size_t left = 0;
        // The row keeps its pointers after the command, so an erased stone can still be asked
        // whether it is alive.
        for (const drawhost::ShapePtr& stone : row) left += stone->Alive() ? 1 : 0;
        EXPECT_EQ(left, c.stonesLeft);
        EXPECT_TRUE(row[0]->Alive());
        EXPECT_EQ(row[1]->Alive(), c.mode == SelectOverlapping);
        const drawhost::Box box = row[0]->Bounds();
        EXPECT_NEAR((box.left + box.right) / 2 - x0, c.firstX, 1e-9);
        EXPECT_EQ(host.doc->Selection().size(), c.selected);
        if (c.mode == SelectOverlapping) {
            EXPECT_TRUE(row[1]->Selected());
        }
        EXPECT_TRUE(host.FrameRestored());

        // A single step has to take back the whole command, the shift included.
        host.Undo();
        EXPECT_EQ(host.Svg(), host.svgBefore);
      }
    }
}

TEST_F(OverlapFixing, FewerThanTwoStonesOrNoneTooCloseLeaveTheDocumentAlone) {
    drawhost::ShapeList row = Row();
    host.Before({row[0], host.One("red-circle")});
    StartFixIntersections({DeleteOverlapping}, 0.1);
    EXPECT_EQ(host.Svg(), host.svgBefore);
    EXPECT_EQ(host.doc->Selection().size(), 2u);

    // The same row loses a stone at 0.1, so its narrowest gap lies between 0.01 and 0.1.
    host.Before(row);
    StartFixIntersections({DeleteOverlapping}, 0.01);
    EXPECT_EQ(host.Svg(), host.svgBefore);
    EXPECT_TRUE(host.FrameRestored());
}

TEST_F(OverlapFixing, AFailingEraseEndsTheStepButClosesTheFrame) {
    drawhost::ShapeList row = Row();
    host.Before(row);
    // The very first erase is refused, so no stone may be missing and the drawing's text stays the
    // same.
    host.app->Session().diagnostics.FailOperation("IVGShape.Erase", "refused");
    StartFixIntersections({DeleteOverlapping}, 0.1);
    host.app->Session().diagnostics.ClearFailures();
    for (const drawhost::ShapePtr& stone : row) EXPECT_TRUE(stone->Alive());
    EXPECT_TRUE(host.FrameRestored());
    EXPECT_EQ(host.Svg(), host.svgBefore);
}

}  // namespace
