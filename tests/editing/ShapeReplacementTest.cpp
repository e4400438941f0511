/*
 * Runs the replacement of selected shapes by the nearest stone of the filter or by copies of a
 * master shape, and checks that the new shapes stand at the old centres and in the old order of
 * the selection. The filter and the master are global state: SetUp fills the filter, the host
 * clears the master at both ends of its life, and SetMaster has to run before ReplaceWithMaster.
 * Refusals leave the drawing untouched, while a failure in mid-run keeps the shapes already
 * replaced.
 */
#include <gtest/gtest.h>

#include "EditFixture.h"
#include "editing/EditEntries.h"
#include "editing/ShapeReplacement.h"

using namespace glimra;
using namespace glimra::editing;
using test::FoundStone;

namespace {

using test::EditHost;
constexpr auto Centre = &EditHost::Centre;

class ShapeReplacement : public ::testing::Test {
protected:
    // Some tests empty the global filter or call this again inside a loop, so the drawing and the
    // filter are both set anew here.
    void SetUp() override {
        host.OpenEditing("stones.svg");
        shapes::StoneFilter = test::FilterOf({test::Stone1mm, test::Stone2mm, test::Stone3mm});
    }
    // The order counts: centres and expected stones are matched to these shapes by index.
    drawhost::ShapeList Placeholders() const {
        return {host.One("red-circle"), host.One("green-square"), host.One("bare-line")};
    }
    test::EditHost host;
};

TEST_F(ShapeReplacement, EachShapeBecomesTheNearestChosenStoneAtItsCentre) {
    const drawhost::ShapeList placeholders = Placeholders();
    std::vector<drawhost::Point> centres;
    for (const drawhost::ShapePtr& shape : placeholders) centres.push_back(Centre(shape));
    const std::size_t stonesBefore = host.Stones().size();
    host.Before(placeholders);

    StartReplaceShapes({ReplaceWithStones});

    // 3 mm circle: the 3 mm stone; 4 mm square: the 3 mm stone; a 3 x 0 mm
    // line (1.5 mm) lies as near the 1 mm as the 2 mm stone: the first wins.
    const int expected[] = {8, 8, 9};
    for (const drawhost::ShapePtr& shape : placeholders) EXPECT_FALSE(shape->Alive());
    ASSERT_EQ(host.Stones().size(), stonesBefore + 3);
    ASSERT_EQ(host.doc->Selection().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // The selection holds the new stones in the order of the shapes they replaced.
        const drawhost::ShapePtr& stone = host.doc->Selection()[i];
        EXPECT_TRUE(test::CommandHost::IsStone(*stone));
        // Number 8 is the 3 mm stone and 9 the 1 mm stone. The square's 4 mm are 3, 2 and 1 away
        // from the three sizes, so the last wins; the line's 1.5 mm are 0.5 away from both 1 and
        // 2.
        EXPECT_EQ(stone->State().label, std::wstring(L"QX-000") + std::to_wstring(expected[i]) + L"03");
        EXPECT_NEAR(Centre(stone).x, centres[i].x, 1e-9);
        EXPECT_NEAR(Centre(stone).y, centres[i].y, 1e-9);
    }
    EXPECT_TRUE(host.FrameRestored());
    host.Undo();
    EXPECT_EQ(host.Svg(), host.svgBefore);
}

TEST_F(ShapeReplacement, TheShapesOfARealDrawingBecomeStones) {
    host.Open("matplotlib-hand.svg");
    const drawhost::ShapeList shapes = host.DrawingShapes();
    ASSERT_FALSE(shapes.empty());
    std::vector<drawhost::Point> centres;
    for (const drawhost::ShapePtr& shape : shapes) centres.push_back(Centre(shape));
    host.Before(shapes);
    StartReplaceShapes({ReplaceWithStones});
    ASSERT_EQ(host.doc->Selection().size(), shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        EXPECT_FALSE(shapes[i]->Alive());
        const drawhost::ShapePtr& stone = host.doc->Selection()[i];
        EXPECT_TRUE(test::CommandHost::IsStone(*stone));
        EXPECT_NEAR(Centre(stone).x, centres[i].x, 1e-6);
        EXPECT_NEAR(Centre(stone).y, centres[i].y, 1e-6);
    }
    EXPECT_TRUE(host.FrameRestored());
    host.Undo();
    EXPECT_EQ(host.Svg(), host.svgBefore);
}

TEST_F(ShapeReplacement, RefusalsChangeNothing) {
    host.Before(Placeholders());
    shapes::StoneFilter = test::FilterOf({});
    StartReplaceShapes({ReplaceWithStones});
    EXPECT_TRUE(host.Shown(SelectStoneFromFilterText));

    StartReplaceShapes({ReplaceWithMaster});  // no master was set
    EXPECT_TRUE(host.Shown(SetMasterShapeFirstText));

    // No master is set here either, yet the message is about the selection, so the selection is
    // checked first.
    host.Select({});
    StartReplaceShapes({ReplaceWithMaster});
    EXPECT_TRUE(host.Shown(SelectShapesToReplaceText));
    EXPECT_EQ(host.Svg(), host.svgBefore);
    // The refusals come before a group is opened, so they leave the user nothing to undo.
    EXPECT_TRUE(host.app->Session().diagnostics.groups.empty());
}

TEST_F(ShapeReplacement, AFailedStoneLeavesItsShapeAndEndsTheRun) {
    for (const char* operation : {"IVGLayer.NewCircleShape", "IVGShape.Erase"}) {
        SCOPED_TRACE(operation);
        SetUp();
        const drawhost::ShapeList placeholders = Placeholders();
        const std::size_t stonesBefore = host.Stones().size();
        host.Before(placeholders);
        // The first call succeeds and the second is refused, so the run stops at the second of
        // three shapes.
        host.app->Session().diagnostics.FailOperation(operation, "refused", 1, 1);
        StartReplaceShapes({ReplaceWithStones});
        host.app->Session().diagnostics.ClearFailures();

        EXPECT_FALSE(placeholders[0]->Alive());
        EXPECT_TRUE(placeholders[1]->Alive());
        EXPECT_TRUE(placeholders[2]->Alive());
        // If a stone was already made for the shape that could not be erased, it must go again, or
        // the count would be 2 higher.
        EXPECT_EQ(host.Stones().size(), stonesBefore + 1);  // no stone without its shape gone
        EXPECT_TRUE(host.FrameRestored());
        // The part that did succeed is still one undo step.
        host.Undo();
        EXPECT_EQ(host.Svg(), host.svgBefore);
    }
}

TEST_F(ShapeReplacement, CopiesOfTheMasterTakeTheShapesPlaces) {
    const drawhost::ShapePtr master = host.One("green-square");
    host.Select({master, host.One("red-circle")});
    StartReplaceShapes({SetMaster});
    EXPECT_TRUE(host.Shown(SelectOneShapeText));
    EXPECT_FALSE(EditMasterShape);

    host.Select({master});
    StartReplaceShapes({SetMaster});
    EXPECT_EQ(EditMasterShape, master);
    host.Select({host.One("frame"), master});
    StartReplaceShapes({SetMaster});  // two shapes: the master stays
    EXPECT_EQ(EditMasterShape, master);

    const drawhost::ShapePtr circle = host.One("red-circle"), line = host.One("bare-line");
    const drawhost::Point circleAt = Centre(circle), lineAt = Centre(line);
    const std::size_t shapes = host.doc->AllShapes().size();
    // The master stands among the shapes to replace; it keeps its place at index 1 and only its
    // two neighbours are replaced.
    host.Before({circle, master, line});
    StartReplaceShapes({ReplaceWithMaster});

    EXPECT_FALSE(circle->Alive());
    EXPECT_FALSE(line->Alive());
    EXPECT_TRUE(master->Alive());
    EXPECT_EQ(host.doc->AllShapes().size(), shapes);
    // Copies carry the master's name, so the search finds the master and both copies.
    const drawhost::ShapeList copies = host.Named("green-square");
    ASSERT_EQ(copies.size(), 3u);
    ASSERT_EQ(host.doc->Selection().size(), 3u);
    EXPECT_EQ(host.doc->Selection()[1], master);
    for (std::size_t i : {0u, 2u}) {
        const drawhost::ShapePtr& copy = host.doc->Selection()[i];
        const drawhost::Point want = i == 0 ? circleAt : lineAt;
        EXPECT_NEAR(Centre(copy).x, want.x, 1e-9);
        EXPECT_NEAR(Centre(copy).y, want.y, 1e-9);
        // A copy keeps the master's width and is not scaled to the shape it replaces.
        EXPECT_NEAR(copy->Bounds().right - copy->Bounds().left, master->Bounds().right - master->Bounds().left, 1e-9);
    }
    EXPECT_TRUE(host.FrameRestored());
    host.Undo();
    EXPECT_EQ(host.Svg(), host.svgBefore);
}

TEST_F(ShapeReplacement, AMasterDeletedOrOfAnotherDocumentIsRefused) {
    host.Select({host.One("green-square")});
    StartReplaceShapes({SetMaster});
    ASSERT_TRUE(EditMasterShape);
    // The global pointer still refers to the erased shape, so a set pointer alone does not mean
    // that the master can be used.
    host.One("green-square")->Erase();
    host.Before({host.One("red-circle")});
    StartReplaceShapes({ReplaceWithMaster});
    EXPECT_TRUE(host.Shown(SetMasterShapeFirstText));
    EXPECT_EQ(host.Svg(), host.svgBefore);

    // A master of a document that is no longer the active one.
    host.Select({host.One("red-circle")});
    StartReplaceShapes({SetMaster});
    const std::string first = host.Svg();
    const auto other = host.doc;
    host.doc = host.app->NewDocument();
    // Without a selected shape in the new document the refusal would be about the selection.
    host.Curve(drawhost::CurveData{})->SelectionAdd();
    // The same text was shown earlier in this test and would satisfy the next check.
    host.messages.Clear();
    StartReplaceShapes({ReplaceWithMaster});
    EXPECT_TRUE(host.Shown(SetMasterShapeFirstText));
    EXPECT_EQ(drawhost::WriteSvgText(*other), first);
}

}  // namespace
