/*
 * Converts the stones of a sample drawing between stone pictures and plain circles and checks that
 * just their form changes. The old shapes are erased and new ones take over their ID, position,
 * container and selection. The tests also cover a selection without stones and a host failure at
 * four different steps of the redrawing. SetUp reloads the drawing, so the loops call it per case
 * to start from the same five stones.
 */
#include <gtest/gtest.h>

#include "EditFixture.h"
#include "editing/EditEntries.h"

using namespace glimra;
using namespace glimra::editing;
using test::FoundStone;

namespace {

class StoneConversion : public ::testing::Test {
protected:
    void SetUp() override {
        host.OpenEditing("stones.svg");
        shapes::StoneFilter = test::FilterOf({test::Stone2mm});
    }
    // The stones of the drawing, the one in the clip container among them,
    // and a placeholder that is no stone.
    drawhost::ShapeList StonesAndPlaceholder() const {
        // The placeholder goes into the selection to show that the command passes over it and
        // drops it from the selection afterwards.
        drawhost::ShapeList selection = host.AllStoneShapes();
        selection.push_back(host.One("red-circle"));
        return selection;
    }
    test::EditHost host;
};

TEST_F(StoneConversion, EveryStoneRedrawnInTheAskedFormAtItsPlace) {
    struct Case {
        int op;
        bool drawStones;
        int kind;  // of the new shapes: a stone picture is a curve, a plain circle an ellipse
    };
    for (const Case c : {Case{ConvertCirclesToStones, true, hostapi::ShapeCurve},
                         Case{ConvertStonesToCircles, false, hostapi::ShapeEllipse}}) {
        SCOPED_TRACE(c.op);
        SetUp();
        const drawhost::ShapeList old = host.AllStoneShapes();
        ASSERT_EQ(old.size(), 5u);
        const drawhost::ShapePtr container = host.One("frame");
        ASSERT_TRUE(container);
        // Both lists are put in order of position, so index i means the same stone before and
        // after even though the shapes themselves are replaced.
        const std::vector<FoundStone> before = test::EditHost::ByPosition(host.Stones());
        host.Before(StonesAndPlaceholder());
        // Starts from the opposite form, so the later check passes only if the command itself sets
        // the flag.
        shapes::StoneFilter.DrawStones = !c.drawStones;

        StartConvertStones({c.op});

        EXPECT_EQ(shapes::StoneFilter.DrawStones, c.drawStones);
        const std::vector<FoundStone> after = test::EditHost::ByPosition(host.Stones());
        // Stops the test on a differing count, since the loop below indexes both lists together.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].ID, before[i].ID);
            EXPECT_NEAR(after[i].X, before[i].X, 1e-9);
            EXPECT_NEAR(after[i].Y, before[i].Y, 1e-9);
            EXPECT_EQ(after[i].Angle, 0.0);
        }
        for (const drawhost::ShapePtr& shape : old) EXPECT_FALSE(shape->Alive());
        int inContainer = 0;
        for (const drawhost::ShapePtr& stone : host.AllStoneShapes()) {
            EXPECT_EQ(stone->State().kind, c.kind);
            EXPECT_TRUE(stone->Selected());
            // The stone inside the clip container must be redrawn inside it. A new shape left at
            // the top level would bring the count to 0.
            inContainer += stone->ParentShape() == container ? 1 : 0;
        }
        EXPECT_EQ(inContainer, 1);
        EXPECT_EQ(host.doc->Selection().size(), 5u);  // the placeholder is no longer selected
        EXPECT_TRUE(host.FrameRestored());

        host.Undo();
        EXPECT_EQ(host.Svg(), host.svgBefore);
    }
}

// The drawing form is switched even when there is nothing to convert, while the drawing stays as
// it was and no message appears.
TEST_F(StoneConversion, NoStoneSelectedChangesNothingButTheDrawingForm) {
    host.Before({host.One("red-circle")});
    shapes::StoneFilter.DrawStones = false;
    StartConvertStones({ConvertCirclesToStones});
    EXPECT_TRUE(shapes::StoneFilter.DrawStones);
    EXPECT_EQ(host.Svg(), host.svgBefore);
    EXPECT_TRUE(host.messages.Shown().empty());
    EXPECT_LE(host.app->Session().diagnostics.groups.size(), 2u);  // the stone reader's own frame only
}

TEST_F(StoneConversion, AStoneThatCannotBeRedrawnKeepsItsOldShape) {
    // Which host step fails for the second stone.
    for (const char* operation : {"IVGDocument.ShapeFromObject", "IVGLayer.NewCircleShape", "IVGShape.Erase",
                                  "IVGShape.ContainerShapeGet"}) {
        SCOPED_TRACE(operation);
        SetUp();
        const drawhost::ShapeList old = host.AllStoneShapes();
        host.Before(old);
        // One call is let through and the next one fails, so the first stone converts, the second
        // meets the failure and the remaining three show that the command carries on.
        host.app->Session().diagnostics.FailOperation(operation, "refused", 1, 1);
        StartConvertStones({ConvertStonesToCircles});
        host.app->Session().diagnostics.ClearFailures();

        EXPECT_EQ(host.Stones().size(), old.size());  // none lost, none doubled
        int kept = 0;
        for (const drawhost::ShapePtr& shape : old) kept += shape->Alive() ? 1 : 0;
        // An unchanged total with one old shape alive means four new stones. When erasing the old
        // shape is what fails, its new copy must therefore be gone again, or the stone would be
        // there twice.
        EXPECT_EQ(kept, 1);
        // This covers the kept old shape too: a stone that failed to convert still ends up
        // selected.
        for (const drawhost::ShapePtr& stone : host.AllStoneShapes()) EXPECT_TRUE(stone->Selected());
        EXPECT_TRUE(host.FrameRestored());
        host.Undo();
        EXPECT_EQ(host.Svg(), host.svgBefore);
    }
}

}  // namespace
