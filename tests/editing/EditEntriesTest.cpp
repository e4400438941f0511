/*
 * Runs the editing commands through their Start functions on a test host and checks what they
 * leave behind: the drawing, the messages, the undo groups and the global operation sets. A Start
 * call also empties sets that belong to other commands, while numeric parameters given to earlier
 * calls stay in force. Several elements in one set run in a fixed order, whatever the order in
 * which they were given.
 */
#include <gtest/gtest.h>

#include "CommandFixture.h"
#include "EditFixture.h"
#include "editing/EditEntries.h"
#include "editing/EditState.h"
#include "editing/EditWindow.h"
#include "shapes/StoneFilter.h"

using namespace glimra;
using namespace glimra::editing;

namespace {

class EditEntries : public ::testing::Test {
protected:
    test::CommandHost host;
};

TEST_F(EditEntries, EmptySetsOpenAndCloseTheWindowAndChangeNothing) {
    host.Open("shapes.svg");
    host.Select(host.DrawingShapes());
    const std::string before = host.DrawingSnapshot();
    const std::size_t shapes = host.doc->AllShapes().size();
    StartConvertStones({});
    StartFixIntersections({}, 0.5);
    StartReplaceShapes({});
    StartAlignStones({}, {});
    StartEditTools({}, 1.0);
    StartSearchStones({}, false, false);
    StartTextureTools({}, 0, 0);
    EXPECT_EQ(host.DrawingSnapshot(), before);
    EXPECT_EQ(host.doc->AllShapes().size(), shapes);
    EXPECT_TRUE(host.messages.Shown().empty());
    EXPECT_TRUE(host.app->Session().diagnostics.groups.empty());
    EXPECT_EQ(CurrentEditWindow(), nullptr);
}

TEST_F(EditEntries, EachEntryEmptiesEverySetButKeepsTheParameters) {
    StartFixIntersections({}, 0.25);
    StartEditTools({}, 1.5);
    StartTextureTools({}, 3, 2);
    // These sets belong to other commands than the one started next, so they are empty afterwards
    // only if that command resets more than its own set.
    IntersectionOps = {0};
    SearchOps = {9};
    AlignOps = {1};
    StartConvertStones({});
    EXPECT_TRUE(IntersectionOps.Empty());
    EXPECT_TRUE(SearchOps.Empty());
    EXPECT_TRUE(AlignOps.Empty());
    EXPECT_DOUBLE_EQ(IntersectionDistance, 0.25);
    EXPECT_DOUBLE_EQ(ConnectSpacing, 1.5);
    EXPECT_EQ(TextureItem, 3);
    EXPECT_EQ(TextureTiling, 2);

    ClearEditOps();
    EXPECT_DOUBLE_EQ(IntersectionDistance, 0.25);
}

TEST_F(EditEntries, OperationSetsKeepOnlyElementsOfTheirWidth) {
    // Bits 0 and 7 give 1 + 128 = 0x81. The elements 8 and -1 lie outside the eight bits of this
    // type and are dropped, while the search set is wide enough for 15.
    const TEditOps ops{0, 7, 8, -1};
    EXPECT_TRUE(ops.Has(0));
    EXPECT_TRUE(ops.Has(7));
    EXPECT_FALSE(ops.Has(8));
    EXPECT_EQ(ops.Bitmask(), 0x81);
    EXPECT_TRUE(TSearchOps{15}.Has(15));
}

TEST_F(EditEntries, MirrorWithNothingSelectedAsksNoClickAndOpensNoWindow) {
    host.Open("shapes.svg");
    host.Select({});
    // A command that waited for a click would take this one from the queue and leave 0 instead of
    // 1.
    host.app->Session().diagnostics.clicks.push_back({0, 1.0, 1.0, 0});
    StartEditTools({MirrorOp}, 0.0);
    ASSERT_EQ(host.messages.Shown().size(), 1u);
    EXPECT_EQ(host.messages.Shown()[0].text, SelectShapesText);
    EXPECT_EQ(host.app->Session().diagnostics.clicks.size(), 1u);  // the click was not waited for
    EXPECT_TRUE(host.app->Session().diagnostics.groups.empty());
}

TEST(EditEntriesOrder, SeveralElementsRunInTheTableOrderEachInItsOwnGroup) {
    test::EditHost host;
    host.doc = host.app->NewDocument();
    const drawhost::ShapeList stones = host.UserStones({{7, {0, 0}}, {7, {10, 0}}});
    host.Before(stones);
    // Given in the other order: circles to stones still runs first, so the
    // stones end as circles.
    StartConvertStones({ConvertStonesToCircles, ConvertCirclesToStones});
    EXPECT_FALSE(shapes::StoneFilter.DrawStones);
    // historyBefore was read after the stones were made, so both steps are the command's own, one
    // for each operation.
    EXPECT_EQ(host.doc->HistoryCount(), host.historyBefore + 2);
    EXPECT_EQ(host.Stones().size(), 2u);
    EXPECT_TRUE(host.FrameRestored());
}

}  // namespace
