/*
 * Traces centre lines of closed shapes and letters and examines the shapes that were added. A test
 * draws its shapes, lists in kept those that are not results, and calls Trace, which selects,
 * clears the history, takes a snapshot and runs the command. Made then returns whatever is in the
 * document but not in kept. So kept must be right before Made is called, or old shapes count as
 * new lines.
 */
#include <gtest/gtest.h>

#include "EditingFixture.h"
#include "editing/EditEntries.h"
#include "editing/EditState.h"

using namespace glimra;
using namespace glimra::editing;

namespace {

class CenterLine : public ::testing::Test {
protected:
    void Trace(const drawhost::ShapeList& selection) {
        host.Select(selection);
        // Clears the history left by drawing, so the history counts in the tests are the command's
        // own steps. The snapshot must follow it to match the state an undo returns to.
        host.Ready();
        before = host.FullSnapshot();
        shapesBefore = host.doc->AllShapes().size();
        StartEditTools({CenterLineOp}, 0.0);
    }
    drawhost::ShapeList Made() const {
        drawhost::ShapeList made;
        for (const auto& shape : host.doc->AllShapes())
            if (std::find(kept.begin(), kept.end(), shape) == kept.end()) made.push_back(shape);
        return made;
    }
    test::EditingHost host;
    drawhost::ShapeList kept;
    std::string before;
    std::size_t shapesBefore = 0;
};

TEST_F(CenterLine, ABarGivesOneLineAlongItsMiddle) {
    const auto bar = host.Polygon({{10, 10}, {50, 10}, {50, 16}, {10, 16}});
    kept = {bar};
    Trace({bar});
    const drawhost::ShapeList made = Made();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(host.doc->Selection(), made);
    const drawhost::Box box = made[0]->Bounds();
    // The bar spans y 10 to 16, so its middle is at 13. The line may stop short of the ends, hence
    // more than 30 of the 40 mm is enough.
    EXPECT_NEAR(box.Centre().y, 13, 0.5);
    EXPECT_LT(box.Height(), 1.5);
    EXPECT_GT(box.Width(), 30);
    EXPECT_GE(box.left, 10);
    EXPECT_LE(box.right, 50);
    host.ExpectFrameClosed();
    EXPECT_EQ(host.doc->HistoryCount(), 1u);
    host.doc->StepsBack(1);
    EXPECT_EQ(host.FullSnapshot(), before);
}

TEST_F(CenterLine, LettersGiveLinesInsideThemAndOpenCurvesNone) {
    shapes::ConnectHost();
    // Set so that the text position 10, 10 is in millimetres like the other shapes; Trace later
    // switches the unit to inches.
    host.doc->MeasureUnitSet(hostapi::UnitMillimetre);
    const auto letters =
        test::CommandHost::Model(host.Layer().NewText(10, 10, L"TL", 2057, -1, L"DejaVu Sans", 96, 0, 0, 0, 1));
    const auto open = host.Polygon({{0, 0}, {5, 5}, {10, 0}}, false);
    kept = {letters, open};
    Trace({letters, open});
    const drawhost::ShapeList made = Made();
    ASSERT_GE(made.size(), 1u);
    const drawhost::Box outline = letters->Bounds();
    // The open curve lies below the text, so a line traced from it would fall outside these
    // bounds.
    for (const auto& line : made) {
        const drawhost::Box box = line->Bounds();
        EXPECT_GE(box.left, outline.left);
        EXPECT_LE(box.right, outline.right);
        EXPECT_GE(box.bottom, outline.bottom);
        EXPECT_LE(box.top, outline.top);
    }
    // The command works from the letters without turning them into curves.
    EXPECT_EQ(letters->State().kind, hostapi::ShapeText);

    // Open curves alone: nothing new, the selection as it was.
    kept = host.doc->AllShapes();
    Trace({open});
    EXPECT_TRUE(Made().empty());
    EXPECT_EQ(host.doc->Selection(), drawhost::ShapeList{open});
    host.ExpectFrameClosed();
}

TEST_F(CenterLine, NothingSelectedLeavesNoStep) {
    host.Polygon({{10, 10}, {50, 10}, {50, 16}, {10, 16}});
    kept = host.doc->AllShapes();
    Trace({});
    EXPECT_TRUE(Made().empty());
    EXPECT_EQ(host.doc->HistoryCount(), 0u);
    host.ExpectFrameClosed();
}

TEST_F(CenterLine, AFailureWhileWritingClosesTheFrame) {
    const auto bar = host.Polygon({{10, 10}, {50, 10}, {50, 16}, {10, 16}});
    kept = {bar};
    // Injected after the bar is drawn, so that drawing it cannot be what fails.
    host.app->Diagnostics().FailOperation("IVGLayer.NewCurveShape", "injected");
    Trace({bar});
    host.app->Diagnostics().ClearFailures();
    EXPECT_TRUE(Made().empty());
    host.ExpectFrameClosed();
    EXPECT_EQ(host.doc->Selection(), drawhost::ShapeList{bar});
}

}  // namespace
