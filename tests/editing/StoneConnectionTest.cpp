/*
 * Drives the connecting command through StartEditTools on stones drawn into a fresh document, then
 * reads the stones back from the drawing and checks them by geometry. The tests cover a finished
 * row, the refusals and a host failure in the middle of the row. A case runs in a fixed order: new
 * document, SetUp, draw the stones, host.Before, command, checks. host.Before has to come after
 * the drawing and ahead of the command, because the undo checks compare with the state it records.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EditFixture.h"
#include "editing/EditEntries.h"
#include "editing/StoneConnection.h"

using namespace glimra;
using namespace glimra::editing;
using test::FoundStone;

namespace {

class StoneConnection : public ::testing::Test {
protected:
    // Google Test calls this once per test, so the loops below call it again after swapping the
    // document. Otherwise messages and filter changes of one case would reach the next.
    void SetUp() override {
        shapes::StoneFilter = test::FilterOf({test::Stone2mm});
        host.messages.Clear();
    }
    drawhost::ShapeList UserStones(std::initializer_list<std::pair<int, drawhost::Point>> stones) {
        return host.UserStones(stones);
    }
    test::EditHost host;
};

TEST_F(StoneConnection, ARowOfEvenlySpacedStonesFromTheFirstCentreToTheSecond) {
    struct Case {
        const char* what;
        drawhost::Point a, b;
        double spacing;
        // With spacing 14 the edges are 30 - 2 = 28 mm apart, exactly twice the spacing. That is
        // still accepted, but nothing fits between, so the two end stones are the whole row.
        std::size_t stones;  // in the row, end stones included
    };
    // 30 mm apart, 2 mm stones: the shortened line of 24 mm takes 9 stones
    // 3 mm apart, and the 11 stones are spread 3 mm apart.
    for (const Case c : {Case{"horizontal", {10, 10}, {40, 10}, 1.0, 11}, Case{"leftwards", {40, 10}, {10, 10}, 1.0, 11},
                         Case{"vertical", {10, 40}, {10, 10}, 1.0, 11}, Case{"slanted", {0, 0}, {18, 24}, 1.0, 11},
                         Case{"no room on the shortened line", {10, 10}, {40, 10}, 14.0, 2}}) {
        SCOPED_TRACE(c.what);
        host.doc = host.app->NewDocument();
        SetUp();
        // The ends carry 8 and 9 while the row is made of 7, so a swapped end or an end replaced
        // by a row stone shows up in the IDs.
        const drawhost::ShapeList ends = UserStones({{8, c.a}, {9, c.b}});
        const std::size_t history = host.doc->HistoryCount();
        host.Before(ends);

        StartEditTools({ConnectStonesOp}, c.spacing);

        EXPECT_FALSE(ends[0]->Alive());
        EXPECT_FALSE(ends[1]->Alive());
        std::vector<FoundStone> row = host.Stones();
        ASSERT_EQ(row.size(), c.stones);
        const double length = std::hypot(c.b.x - c.a.x, c.b.y - c.a.y);
        // Sorting by distance from the first centre makes the checks independent of the order in
        // which the stones are found, and of the direction of the line.
        std::sort(row.begin(), row.end(), [&](const FoundStone& p, const FoundStone& q) {
            return std::hypot(p.X - c.a.x, p.Y - c.a.y) < std::hypot(q.X - c.a.x, q.Y - c.a.y);
        });
        EXPECT_EQ(row.front().ID, 8);
        EXPECT_EQ(row.back().ID, 9);
        EXPECT_NEAR(row.front().X, c.a.x, 1e-6);
        EXPECT_NEAR(row.front().Y, c.a.y, 1e-6);
        EXPECT_NEAR(row.back().X, c.b.x, 1e-6);
        EXPECT_NEAR(row.back().Y, c.b.y, 1e-6);
        // Equal gaps between the edges, every stone on the line.
        std::vector<double> gaps;
        for (std::size_t i = 1; i < row.size(); ++i) {
            const double along = std::hypot(row[i].X - c.a.x, row[i].Y - c.a.y);
            // The cross product divided by the length is the signed distance of the stone's centre
            // from the line.
            const double cross = ((row[i].X - c.a.x) * (c.b.y - c.a.y) - (row[i].Y - c.a.y) * (c.b.x - c.a.x)) / length;
            EXPECT_NEAR(cross, 0.0, 1e-6);
            // Distance between neighbouring centres less both radii, for example 3 - (2 + 2) / 2 =
            // 1 mm in the 11 stone rows.
            gaps.push_back(along - std::hypot(row[i - 1].X - c.a.x, row[i - 1].Y - c.a.y) - (row[i].D + row[i - 1].D) / 2);
            if (i + 1 < row.size()) {
                EXPECT_EQ(row[i].ID, 7);
            }
        }
        for (double gap : gaps) EXPECT_NEAR(gap, gaps.front(), 1e-6);
        // The end stones unturned, the row turned as the placement chose.
        EXPECT_EQ(row.front().Angle, 0.0);
        EXPECT_EQ(row.back().Angle, 0.0);
        // Compares with the first inner stone, so any common angle passes. A row of two stones has
        // no inner stone and skips the loop.
        for (std::size_t i = 2; i + 1 < row.size(); ++i) EXPECT_NEAR(row[i].Angle, row[1].Angle, 1e-9);
        EXPECT_TRUE(host.FrameRestored());

        host.Undo();
        EXPECT_EQ(host.Svg(), host.svgBefore);
        EXPECT_EQ(host.doc->HistoryCount(), history);  // no empty step of the reading is left
    }
}

TEST_F(StoneConnection, RefusedWithoutTwoStonesOrWhenTheyAreTooClose) {
    struct Case {
        const char* what;
        std::vector<drawhost::Point> stones;
        double spacing;
        const char* message;  // nullptr: the row is made
    };
    // Centres 6 mm apart leave 4 mm between the edges of 2 mm stones. Twice 2.01 is 4.02 and is
    // refused, twice 2.0 is 4 and is allowed, so the limit itself counts as enough room.
    const Case cases[] = {
        {"one stone", {{10, 10}}, 1.0, SelectTwoStonesText},
        {"three stones", {{10, 10}, {20, 10}, {30, 10}}, 1.0, SelectTwoStonesText},
        {"gap below twice the spacing", {{10, 10}, {16, 10}}, 2.01, StonesTooCloseText},
        {"gap of exactly twice the spacing", {{10, 10}, {16, 10}}, 2.0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.doc = host.app->NewDocument();
        SetUp();
        drawhost::ShapeList stones;
        for (const drawhost::Point& p : c.stones) stones.push_back(UserStones({{7, p}}).front());
        host.Before(stones);
        StartEditTools({ConnectStonesOp}, c.spacing);
        if (c.message) {
            EXPECT_TRUE(host.Shown(c.message));
            EXPECT_EQ(host.Svg(), host.svgBefore);
        } else {
            EXPECT_TRUE(host.messages.Shown().empty());
            EXPECT_EQ(host.Stones().size(), 2u);  // the end stones alone
        }
        EXPECT_TRUE(host.FrameRestored());
    }
}

TEST_F(StoneConnection, AStoneThatCannotBeMadeIsLeftOutAndItsEndStoneStays) {
    for (int failing : {0, 4}) {  // the first end stone, a stone of the row
        SCOPED_TRACE(failing);
        host.doc = host.app->NewDocument();
        SetUp();
        const drawhost::ShapeList ends = UserStones({{7, {10, 10}}, {7, {40, 10}}});
        host.Before(ends);
        // The third argument is how many calls succeed first and the fourth how many then fail: 0
        // hits the first end stone, 4 the fifth stone made.
        host.app->Session().diagnostics.FailOperation("IVGLayer.NewCircleShape", "refused", failing, 1);
        StartEditTools({ConnectStonesOp}, 1.0);
        host.app->Session().diagnostics.ClearFailures();
        // Ten new stones, and the old end stone in place of its failed copy.
        EXPECT_EQ(host.Stones().size(), failing == 0 ? 11u : 10u);
        EXPECT_EQ(ends[0]->Alive(), failing == 0);
        EXPECT_FALSE(ends[1]->Alive());
        EXPECT_TRUE(host.FrameRestored());
        host.Undo();
        EXPECT_EQ(host.Svg(), host.svgBefore);
    }
}

}  // namespace
