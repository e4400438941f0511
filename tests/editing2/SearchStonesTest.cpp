/*
 * Runs the stone search command on a simulated host and checks which stones end up selected or
 * replaced. Modes 0 to 3 select stones by comparing them with a pattern, 4 to 6 replace the
 * selected ones, 7 and 8 look along or inside a shape, and 9 looks between two stones. The pattern
 * is the selected stone or, when searching in the selection, the global StoneFilter, which modes 4
 * to 6 also read. Being global, it keeps its value between tests and has to be set before a
 * command that needs it.
 */
#include <gtest/gtest.h>

#include "EditingFixture.h"
#include "editing/EditEntries.h"
#include "editing/EditState.h"
#include "editing/SearchStones.h"
#include "editing/StoneSearchRules.h"

using namespace glimra;
using namespace glimra::editing;

namespace {

using IDs = std::vector<int>;

// One stone of each catalog stone in a row, 10 mm apart; a second 12.
class SearchFixture : public ::testing::Test {
protected:
    void PlaceRow() {
        double x = 10;
        // x grows before each call, so the first stone stands at 20 and the last at 80. Tests pick
        // stones by index: 0 to 5 are 11, 12, 13, 21, 22 and 31, and 6 is the second 12.
        for (int id : {11, 12, 13, 21, 22, 31, 12}) stones.push_back(host.PlaceStone(id, x += 10, 50));
    }
    test::EditingHost host;
    drawhost::ShapeList stones;
};

TEST_F(SearchFixture, SearchAgainstTheOneSelectedStone) {
    struct Case {
        int mode;
        bool invert;
        IDs selected;
    } const cases[] = {
        {0, false, {11, 12, 12, 13, 21, 22, 31}},
        {0, true, {11, 12, 12, 13, 21, 22, 31}},   // Shift does not matter
        {1, false, {12, 12, 22}},                   // 3 mm of series 1
        {1, true, {11, 13, 21, 31}},                // other sizes, other series too
        {2, false, {11, 12, 12, 13}},               // red
        {2, true, {21, 22, 31}},
        {3, false, {12, 12}},
        {3, true, {21, 31}},                        // both size and colour differ
    };
    PlaceRow();
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.invert ? " inverted" : ""));
        host.Select({stones[1]});  // a 12: red, 3 mm
        host.Ready();
        // The search replaces the old selection: the inverted size search starts from a selected
        // 12 and ends without it. Expected IDs are in rising order and keep duplicates, so {12,
        // 12, 22} means that both 12s were found.
        StartSearchStones({c.mode}, false, c.invert);
        EXPECT_EQ(host.SelectedStoneIDs(), c.selected);
        host.ExpectFrameClosed();
        EXPECT_EQ(host.doc->HistoryCount(), 1u);
        EXPECT_TRUE(host.messages.Shown().empty());
    }
}

TEST_F(SearchFixture, SearchInSelectionTestsTheSelectedStonesAgainstEveryFilterStone) {
    PlaceRow();
    struct Case {
        std::initializer_list<int> filter;
        int mode;
        bool invert;
        IDs selected;
    } const cases[] = {
        {{12}, 1, false, {12, 22}},
        {{11, 13}, 1, false, {11, 13}},
        {{11, 13}, 1, true, {11, 12, 13, 22}},  // each differs from one of the two
        {{21}, 2, false, {22}},
        {{22}, 3, false, {22}},
    };
    for (const Case& c : cases) {
        // Here the filter holds the patterns and the selection limits what can be found, so the
        // unselected 21, 31 and second 12 stay out. A stone is kept if it fits at least one
        // pattern or, inverted, differs from at least one: with {11, 13} the 11 stays because its
        // size is not that of the 13.
        shapes::StoneFilter = test::StoneFilterOf(c.filter);
        host.Select({stones[0], stones[1], stones[2], stones[4]});  // 11, 12, 13, 22
        host.Ready();
        StartSearchStones({c.mode}, true, c.invert);
        EXPECT_EQ(host.SelectedStoneIDs(), c.selected) << "mode " << c.mode;
    }
}

TEST_F(SearchFixture, SearchesWithoutTheirInputAreRefusedBeforeAnyChange) {
    PlaceRow();
    const auto rect = host.Curve(drawhost::RectangleOutline(0, 0, 5, 5));
    // Each row gets a single input wrong, so its message can be traced to one check. Row four has
    // a stone selected but no filter, and row five has a filter but nothing selected.
    struct Case {
        drawhost::ShapeList selection;
        bool inSelection;
        bool emptyFilter;
        int mode;
        const char* message;
    } const cases[] = {
        {{}, false, false, 1, SelectOneStoneText},
        {{rect}, false, false, 2, SelectOneStoneText},
        {{stones[0], stones[1]}, false, false, 3, SelectOneStoneText},
        {{stones[0]}, true, true, 1, SelectStonesFromFilterText},
        {{}, true, false, 1, SelectShapesInDocumentText},
        {{stones[0]}, false, false, 9, SelectTwoStonesInDocumentText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        shapes::StoneFilter = c.emptyFilter ? shapes::TFilterStones{} : test::StoneFilterOf({12});
        host.Select(c.selection);
        host.Ready();
        host.messages.Clear();
        const std::string before = host.FullSnapshot();
        StartSearchStones({c.mode}, c.inSelection, false);
        ASSERT_EQ(host.messages.Shown().size(), 1u);
        EXPECT_EQ(host.messages.Shown()[0].text, c.message);
        EXPECT_EQ(host.FullSnapshot(), before);
        EXPECT_EQ(host.doc->HistoryCount(), 0u);
    }
}

TEST_F(SearchFixture, ReplacingMakesTheFoundCatalogStoneAtTheOldCentreAndOneUndoGivesAllBack) {
    struct Case {
        // Mode 4 takes the chosen stone as it is, 5 keeps the size and takes the chosen colour,
        // and 6 keeps the colour and takes the chosen size. For the 11 this gives 22, 21 and 12.
        int mode;
        IDs after;  // of the 11 and 13 selected, with a green 3 mm stone chosen
    } const cases[] = {
        {4, {22, 22}},
        {5, {13, 21}},  // no green 4 mm: the 13 is made again as it was
        {6, {12, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        test::EditingHost local;
        const auto a = local.PlaceStone(11, 20, 30);
        const auto b = local.PlaceStone(13, 40, 30);
        const auto other = local.PlaceStone(31, 60, 30);
        other->MutableState().angle = 0;
        local.Select({a, b});
        local.Ready();
        shapes::StoneFilter = test::StoneFilterOf({22});
        const std::string before = local.FullSnapshot();
        StartSearchStones({c.mode}, false, false);
        EXPECT_EQ(local.SelectedStoneIDs(), c.after);
        std::vector<test::FoundStone> found = local.Stones();
        // Three stones mean that both old ones were erased. Sorting by X then ties each index to a
        // known place: 20, 40 and 60.
        ASSERT_EQ(found.size(), 3u);
        std::sort(found.begin(), found.end(), [](auto& l, auto& r) { return l.X < r.X; });
        EXPECT_NEAR(found[0].X, 20, 1e-6);
        EXPECT_NEAR(found[1].X, 40, 1e-6);
        EXPECT_NEAR(found[1].Y, 30, 1e-6);
        EXPECT_EQ(found[2].ID, 31);
        for (const auto& s : found) EXPECT_EQ(s.Angle, 0.0);
        local.ExpectFrameClosed();
        EXPECT_EQ(local.doc->HistoryCount(), 1u);
        local.doc->StepsBack(1);
        EXPECT_EQ(local.FullSnapshot(), before);
    }
}

TEST_F(SearchFixture, ReplacingWithoutAChosenStoneIsRefused) {
    PlaceRow();
    host.Select({stones[0]});
    host.Ready();
    shapes::StoneFilter = shapes::TFilterStones{};
    const std::string before = host.FullSnapshot();
    StartSearchStones({4}, false, false);
    ASSERT_EQ(host.messages.Shown().size(), 1u);
    EXPECT_EQ(host.FullSnapshot(), before);
    EXPECT_TRUE(host.app->Diagnostics().groups.empty());
}

TEST_F(SearchFixture, AStoneInAClipContainerIsReplacedInsideIt) {
    const auto frame = host.Curve(drawhost::RectangleOutline(0, 0, 40, 40));
    const auto stone = host.PlaceStone(11, 20, 20);
    shapes::ConnectHost();
    stone->PlaceInsideContainer(frame, hostapi::HostTrue);
    host.Select({stone});
    host.Ready();
    shapes::StoneFilter = test::StoneFilterOf({12});
    StartSearchStones({4}, false, false);
    // A single stone in the container means that the old one is gone and that the new one did not
    // land on the page instead.
    ASSERT_EQ(frame->ClipContents().size(), 1u);
    EXPECT_EQ(frame->ClipContents()[0]->State().label, L"QX-000C03");
}

TEST_F(SearchFixture, BetweenStonesSelectsTheStonesOnTheSegmentOfTheTwoEnds) {
    // The ends give the line y = x. The stone at (31,29) is 2 / sqrt(2) = 1.41 mm off, less than
    // its radius, while (31,25) is 6 / sqrt(2) = 4.24 mm off. Both stones that must be missed are
    // 11s, so a wrong hit would show as a second 11.
    const auto first = host.PlaceStone(11, 10, 10);
    const auto onLine = host.PlaceStone(12, 20, 20);
    const auto nearLine = host.PlaceStone(13, 31, 29);  // 1.4 mm off, radius 2
    host.PlaceStone(11, 31, 25);                        // 4.2 mm off
    host.PlaceStone(11, 55, 55);                        // on the line, beyond the end
    const auto last = host.PlaceStone(21, 40, 40);
    host.Select({first, last});
    host.Ready();
    StartSearchStones({9}, false, false);
    EXPECT_EQ(host.SelectedStoneIDs(), (IDs{11, 12, 13, 21}));
    (void)onLine;
    (void)nearLine;
    host.ExpectFrameClosed();
    EXPECT_EQ(host.doc->HistoryCount(), 1u);
}

// A 30 mm square: stones on its edge, inside and outside.
TEST_F(SearchFixture, UnderOutlineAndUnderShapeSelectTheStonesOnTheEdgeOrInside) {
    struct Case {
        int mode;
        IDs selected;
    } const cases[] = {{7, {11, 12}}, {8, {12, 13}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        test::EditingHost local;
        const auto square = local.Curve(drawhost::RectangleOutline(0, 0, 30, 30));
        // Mode 7 wants the edge to run through the stone, so the two whose centres lie 0.5 mm from
        // a side count. Mode 8 goes by the centre, so the stone at -0.5 is left out although part
        // of it reaches into the square.
        local.PlaceStone(11, -0.5, 15);  // on the left edge, outside
        local.PlaceStone(12, 29.5, 15);  // on the right edge, inside
        local.PlaceStone(13, 15, 15);    // well inside
        local.PlaceStone(21, 50, 15);    // outside
        local.Select({square});
        // These steps stand in for Ready, because the user's step must still be in the history
        // when the command starts. Clearing the recorded groups afterwards keeps the user's group
        // apart from those of the command.
        local.doc->ClearHistory();
        // The user's own step before the command.
        local.doc->UndoGroupOpen(L"User");
        local.doc->MeasureUnitSet(hostapi::UnitInch);
        local.doc->UndoGroupClose();
        local.app->Diagnostics().groups.clear();
        local.UserSettings(hostapi::UnitInch, hostapi::AnchorTopRight);
        StartSearchStones({c.mode}, false, false);
        EXPECT_EQ(local.SelectedStoneIDs(), c.selected);
        local.ExpectFrameClosed();
        // The reading was taken back; the user's step and the selection stay.
        ASSERT_EQ(local.doc->HistoryCount(), 2u);
        EXPECT_EQ(local.doc->HistoryNames()[0], L"User");
        EXPECT_EQ(local.DrawingShapes().size(), 1u);
    }
}

TEST_F(SearchFixture, UnderShapeWithNothingToLookUnderTakesNoStep) {
    PlaceRow();
    host.Select({stones[0]});
    host.Ready();
    const std::string before = host.FullSnapshot();
    StartSearchStones({8}, false, false);
    EXPECT_EQ(host.FullSnapshot(), before);
    EXPECT_EQ(host.doc->HistoryCount(), 0u);
}

TEST_F(SearchFixture, HostFailuresLeaveTheFrameClosed) {
    struct Case {
        int mode;
        const char* operation;
    } const cases[] = {
        {1, "IVGShape.SelectionAdd"}, {4, "IVGDocument.ShapeFromObject"}, {4, "IVGShape.Erase"},
        {9, "IVGShape.SelectionAdd"}, {8, "IVGShape.SelectionAdd"},     {7, "IVGDocument.DeselectAll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " mode " + std::to_string(c.mode));
        test::EditingHost local;
        const auto square = local.Curve(drawhost::RectangleOutline(0, 0, 30, 30));
        const auto a = local.PlaceStone(11, 10, 10);
        const auto b = local.PlaceStone(12, 20, 20);
        // Each mode needs its own input to get as far as the failing operation: a shape for 7 and
        // 8, one stone for 1, two stones for 4 and 9.
        local.Select(c.mode == 7 || c.mode == 8 ? drawhost::ShapeList{square}
                     : c.mode == 1              ? drawhost::ShapeList{a}
                                                : drawhost::ShapeList{a, b});
        local.Ready();
        shapes::StoneFilter = test::StoneFilterOf({22});
        local.app->Diagnostics().FailOperation(c.operation, "injected", 0, 1);
        StartSearchStones({c.mode}, false, false);
        local.app->Diagnostics().ClearFailures();
        local.ExpectFrameClosed();
        // This holds for mode 4 too: when making the new stone or erasing the old one fails,
        // neither a lost stone nor a double may remain.
        EXPECT_EQ(local.Stones().size(), 2u);
        if (c.mode == 4) {
            // The stone that could not be replaced is selected with the new one.
            EXPECT_EQ(local.doc->Selection().size(), 2u);
        }
    }
}

TEST(StoneSearchRules, ReplacementFollowsTheCatalogOrSkipsTheStone) {
    auto lib = test::SearchCatalog();
    struct Case {
        int mode, stone, filter, expected;
    } const cases[] = {
        {4, 11, 31, 31}, {5, 11, 22, 21}, {5, 13, 22, 13}, {6, 13, 21, 11},
        {6, 21, 13, 21},  // no green 4 mm
        {5, 31, 22, 31},  // the other series has no green
    };
    for (const Case& c : cases) {
        // Without a fitting catalog stone the function returns the stone's own ID: 21 in the size
        // of 13 would be a green 4 mm stone, which does not exist, so 21 comes back. The lookup
        // object below is bound to one mode and one filter stone, so its remembered answers hold
        // for those alone.
        EXPECT_EQ(ReplacementStoneID(*lib, c.mode, c.stone, c.filter), c.expected)
            << c.mode << ' ' << c.stone << ' ' << c.filter;
        // Asked twice, the remembered answer is the same.
        ReplacementStoneIDs lookup(*lib, c.mode, c.filter);
        EXPECT_EQ(lookup(c.stone), c.expected);
        EXPECT_EQ(lookup(c.stone), c.expected);
    }
}

}  // namespace
