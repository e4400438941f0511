// The guide printout on the stand-in host: numbered copies of every stone
// type, grouped and placed beside the design as one undo step.
#include <gtest/gtest.h>

#include <map>

#include "Artifacts.h"
#include "ProductionFixture.h"
#include "editing/EditEntries.h"
#include "editing/EditState.h"
#include "editing/GuidePrintout.h"
#include "editing/StencilParams.h"
#include "hostapi/HostConstants.h"

namespace glimra::editing {
namespace {

// Adds up the nodes of all subpaths. Number texts end up as plain curves, so this count is what
// the tests compare to tell which number a copy carries.
std::size_t NodeCount(const drawhost::Shape& shape) {
    std::size_t n = 0;
    for (const drawhost::SubPathData& sub : shape.State().outline->subPaths) n += sub.nodes.size();
    return n;
}

// Starts each test with eight stones of three types placed, filed by type and all selected, so a
// test can run the command at once.
class GuidePrintout : public ::testing::Test {
protected:
    GuidePrintout() {
        // Types 11 (four stones), 13 (one) and 21 (three), mixed.
        const int ids[] = {21, 11, 21, 13, 11, 21, 11, 11};
        // Stones stand 6 apart and alternate between heights 10 and 14, with the types
        // interleaved. For i = 3, type 13 lands at (28, 14).
        for (int i = 0; i < 8; ++i) {
            const drawhost::ShapePtr stone = host.PlaceStone(ids[i], 10.0 + 6 * i, 10.0 + (i % 2) * 4);
            stones[ids[i]].push_back(stone);
        }
        host.Select(host.Layer().Shapes());
        host.Ready();
    }
    // The stone type list is not held by the fixture and can still be filled after a command, so
    // it is cleared before the next test.
    ~GuidePrintout() override { ClearStencilState(); }

    // The selection's width in millimetres, as the printout reads it.
    double SelectionWidth() {
        drawhost::Box box;
        for (const drawhost::ShapePtr& shape : host.doc->Selection()) box.Add(shape->Bounds());
        return box.Width();
    }
    static drawhost::Box BoxOf(const drawhost::ShapeList& shapes) {
        drawhost::Box box;
        for (const drawhost::ShapePtr& shape : shapes) box.Add(shape->Bounds());
        return box;
    }
    // The numbered copies inside one printed group.
    static drawhost::ShapeList Copies(const drawhost::ShapePtr& group) {
        // A type with a single stone, such as 13 here, yields the bare copy instead of a group, so
        // the shape itself is the only copy.
        if (group->State().kind == hostapi::ShapeGroup) return group->Members();
        return {group};
    }
    // The outline of the number text k, as the printout makes it.
    std::size_t NumberNodes(int k) {
        // Builds a real text in the document, converts it to a curve, counts and erases it. That
        // touches the document, so call it only after the history and snapshot checks.
        hostapi::IVGShapePtr text = CreateNumberText(0, 0, std::to_string(k), 12.0f, "Arial");
        text->TurnIntoCurve();
        const std::size_t n = NodeCount(*test::CommandHost::Model(text));
        text->Erase();
        return n;
    }

    test::ProductionHost host;
    std::map<int, drawhost::ShapeList> stones;
};

TEST_F(GuidePrintout, NumbersAndPlacesEveryStoneTypeAsOneUndoStep) {
    const std::string before = host.FullSnapshot();
    // Must be read before the command runs, because afterwards the selection holds the printed
    // groups instead of the stones.
    const double w = SelectionWidth();
    StartEditTools({GuidePrintoutOp}, 0.0);
    EXPECT_TRUE(host.messages.Shown().empty());
    test::SaveArtifact(*host.doc, "guide_printout");

    // Each entry is type, count and price, sorted by type although the stones were placed mixed.
    // The price is 0 even though the host prices 11 at 0.5 and 21 at 0.25.
    EXPECT_EQ(StencilStoneTypes, (TCatalogItemArr{{11, 4, 0.0}, {13, 1, 0.0}, {21, 3, 0.0}}));
    // The groups, and only they, end selected, in type order.
    const drawhost::ShapeList groups = host.doc->Selection();
    ASSERT_EQ(groups.size(), 3u);
    const int types[] = {11, 13, 21};
    std::vector<std::size_t> numberNodes;
    for (std::size_t g = 0; g < 3; ++g) {
        SCOPED_TRACE(types[g]);
        const drawhost::ShapeList copies = Copies(groups[g]);
        ASSERT_EQ(copies.size(), stones[types[g]].size());
        // Placed by the group's centre: 2 W + 80 to the right, at height W + 60.
        const drawhost::Box from = BoxOf(stones[types[g]]), to = groups[g]->Bounds();
        // The shift starts from each type's own centre, while the height is the same for all. With
        // W = 50, a type centred at x = 28 goes to x = 208 and height 110.
        EXPECT_NEAR(to.Centre().x, from.Centre().x + 2 * w + 80, 1e-6);
        EXPECT_NEAR(to.Centre().y, w + 60, 1e-6);
        EXPECT_NEAR(to.Width(), from.Width(), 1e-6);
        for (const drawhost::ShapePtr& copy : copies) {
            EXPECT_EQ(copy->State().kind, hostapi::ShapeCurve);
            EXPECT_EQ(copy->State().label, stones[types[g]].front()->State().label);
            EXPECT_TRUE(copy->State().style.outlined);
            EXPECT_EQ(copy->State().style.outline, (drawhost::Rgb{0, 0, 0}));
            // The outline is 0.003 inch, converted to 0.0762 mm.
            EXPECT_NEAR(copy->State().style.outlineWidth, 0.003 * 25.4, 1e-9);
            // The number lies inside the copy as its clip content. The size is asserted first
            // because front() needs an element.
            ASSERT_EQ(copy->ClipContents().size(), 1u);
            const drawhost::ShapePtr& number = copy->ClipContents().front();
            EXPECT_EQ(number->State().kind, hostapi::ShapeCurve);
            EXPECT_EQ(number->State().style.fill, (drawhost::Rgb{0, 0, 0}));
            EXPECT_FALSE(number->State().style.outlined);
            // The larger relative side is 60 % of the stone, centred in it.
            const drawhost::Box n = number->Bounds(), c = copy->Bounds();
            // For a stone 4 by 4 and a number 1.2 by 2.4 the ratios are 0.3 and 0.6, and the
            // larger one counts.
            EXPECT_NEAR(std::max(n.Width() / c.Width(), n.Height() / c.Height()), 0.6, 1e-6);
            EXPECT_NEAR(n.Centre().x, c.Centre().x, 1e-6);
            EXPECT_NEAR(n.Centre().y, c.Centre().y, 1e-6);
            // Collected now, in type order, because the undo below takes the copies away before
            // the numbers are compared.
            numberNodes.push_back(NodeCount(*number));
        }
    }
    drawhost::Box all;
    for (const drawhost::ShapePtr& shape : host.Layer().Shapes()) all.Add(shape->Bounds());
    // Crops the drawing that SaveArtifact wrote above, so it has to come after that call. The box
    // spans the originals and the groups together.
    EXPECT_TRUE(test::SaveCroppedDrawing(std::filesystem::path(GLIMRA_ARTIFACT_DIR) / "commands" / "guide_printout.svg",
                                         all, "guide_printout_design_and_groups"));
    EXPECT_TRUE(test::SaveCroppedDrawing(std::filesystem::path(GLIMRA_ARTIFACT_DIR) / "commands" / "guide_printout.svg",
                                         BoxOf(groups), "guide_printout_groups"));
    // The originals stay where they were.
    for (const auto& [id, list] : stones)
        for (const drawhost::ShapePtr& stone : list) EXPECT_TRUE(stone->Alive());

    host.ExpectFrameClosed();
    // Checked before stepping back and before NumberNodes adds texts of its own, so the count
    // covers the command alone.
    ASSERT_EQ(host.doc->HistoryCount(), 1u);
    host.doc->StepsBack(1);
    EXPECT_EQ(host.FullSnapshot(), before);

    // Every copy of type k carries the number k.
    host.doc->MeasureUnitSet(hostapi::UnitMillimetre);
    const std::size_t expected[] = {NumberNodes(1), NumberNodes(2), NumberNodes(3)};
    // Maps a copy's index to its type's position: four copies of 11, one of 13, three of 21. Copy
    // 4 maps to 1 and so must match the outline of "2".
    const std::size_t typeOf[] = {0, 0, 0, 0, 1, 2, 2, 2};
    ASSERT_EQ(numberNodes.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(numberNodes[i], expected[typeOf[i]]) << i;
}

TEST_F(GuidePrintout, NumberIsWhiteOnDarkStonesOnly) {
    // The cases fit a limit on each channel, not on average brightness: grey 180 still gets a
    // white number, while (200, 50, 50), with a lower average, gets a black one. A single channel
    // at 181 is enough for black.
    struct Case {
        drawhost::Rgb fill;
        drawhost::Rgb number;
    } const cases[] = {
        {{100, 100, 100}, {255, 255, 255}},
        {{180, 180, 180}, {255, 255, 255}},
        {{200, 50, 50}, {0, 0, 0}},
        {{0, 0, 181}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Packs the fill into one integer for the failure message; (200, 50, 50) shows as
        // 13120050.
        SCOPED_TRACE(c.fill.red * 65536 + c.fill.green * 256 + c.fill.blue);
        // Type 13 has one stone, so recolouring it changes the whole type, and its print is a bare
        // copy whose clip content can be read directly as groups[1].
        drawhost::ShapeState& state = stones[13].front()->MutableState();
        state.style.filled = true;
        state.style.fill = c.fill;
        host.Ready();
        StartEditTools({GuidePrintoutOp}, 0.0);
        const drawhost::ShapeList groups = host.doc->Selection();
        ASSERT_EQ(groups.size(), 3u);
        ASSERT_EQ(groups[1]->ClipContents().size(), 1u);
        EXPECT_EQ(groups[1]->ClipContents().front()->State().style.fill, c.number);
        // The loop never selects again, so the next pass relies on this undo to remove the prints
        // and bring back the stones as the selection.
        host.doc->StepsBack(1);
    }
}

TEST_F(GuidePrintout, AHostFailureKeepsTheGroupsMadeSoFar) {
    const std::string before = host.FullSnapshot();
    // The second group cannot be merged.
    host.app->Diagnostics().FailOperation("IVGShapeRange.MergeToOne", "refused", 1, 1);
    StartEditTools({GuidePrintoutOp}, 0.0);
    const drawhost::ShapeList groups = host.doc->Selection();
    ASSERT_EQ(groups.size(), 1u);
    // Four copies identify the survivor as type 11, the first in order and the only type with four
    // stones.
    EXPECT_EQ(Copies(groups[0]).size(), 4u);
    // The failure must still close the frame and leave one undo step, so that stepping back also
    // removes the group that was finished.
    host.ExpectFrameClosed();
    ASSERT_EQ(host.doc->HistoryCount(), 1u);
    host.doc->StepsBack(1);
    EXPECT_EQ(host.FullSnapshot(), before);
}

TEST_F(GuidePrintout, WithoutSelectedStonesSaysSoAndChangesNothing) {
    // A plain curve gives the second pass a selection that is not empty but holds no stones; both
    // passes must end the same way.
    const drawhost::ShapePtr curve = host.Polygon({{0, 0}, {10, 0}, {10, 10}});
    for (const drawhost::ShapeList& selection : {drawhost::ShapeList{}, drawhost::ShapeList{curve}}) {
        host.Select(selection);
        host.Ready();
        // Drops the previous pass's message, so that at(0) below is the one from this run.
        host.messages.Clear();
        const std::string before = host.FullSnapshot();
        StartEditTools({GuidePrintoutOp}, 0.0);
        EXPECT_TRUE(host.Shown(SelectStonesInDocumentText));
        EXPECT_EQ(host.messages.Shown().at(0).icon, platform::MessageIcon::Information);
        EXPECT_EQ(host.doc->HistoryCount(), 0u);
        EXPECT_EQ(host.FullSnapshot(), before);
        EXPECT_TRUE(StencilStoneTypes.empty());
    }
}

}  // namespace
}  // namespace glimra::editing
