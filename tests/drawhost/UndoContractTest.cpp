// The undo contract every operation of the plug-in leans on.
#include "ModelFixture.h"

namespace glimra::drawhost::test {
namespace {

using namespace hostapi;
using Names = std::vector<std::wstring>;

class UndoContract : public ModelFixture {};

// Only the close that brings the nesting back to zero writes to the history, and it does so even
// for a group that changed nothing. Callers can therefore count one step for each outermost group
// without looking at what it did.
TEST_F(UndoContract, OnlyTheOutermostCloseAddsAStepEvenWhenNothingChanged) {
    doc->UndoGroupOpen(L"Outer");
    doc->UndoGroupOpen(L"Inner");
    Square(0, 0, 10, L"a");
    // Closing Inner leaves Outer open, so the square is so far only part of an unfinished step and
    // the history is still empty.
    doc->UndoGroupClose();
    EXPECT_EQ(doc->HistoryCount(), 0u);
    doc->UndoGroupClose();
    EXPECT_EQ(doc->HistoryNames(), std::vector<HostString>{L"Outer"});

    doc->UndoGroupOpen(L"Empty");
    doc->UndoGroupClose();
    doc->UndoGroupOpen(L"SelectionOnly");
    // ItemAt counts from 1, so this is square "a", the only shape in the drawing.
    doc->SearchShapesGet()->ItemAt(1)->SelectionAdd();
    doc->UndoGroupClose();
    EXPECT_EQ(doc->HistoryNames(), (std::vector<HostString>{L"Outer", L"Empty", L"SelectionOnly"}));

    // The selection-only step gives the selection back when undone.
    doc->StepsBack(1);
    EXPECT_EQ(app->SelectionAsShapeGet()->ChildShapesGet()->CountGet(), 0);
    EXPECT_EQ(TopLevelNames(), Names{L"a"});
    // Opens and closes have been balanced up to here, so one more close has no group to end and
    // must throw.
    EXPECT_THROW(doc->UndoGroupClose(), HostError);
}

TEST_F(UndoContract, StepsBackInsideAGroupUndoesItsLastSubSteps) {
    doc->UndoGroupOpen(L"Command");
    Square(0, 0, 10, L"direct");
    // Each Part closes while Command is still open, so it becomes one sub-step of Command. The
    // square named "direct" was drawn in Command itself and belongs to no sub-step.
    for (const wchar_t* name : {L"first", L"second", L"third"}) {
        doc->UndoGroupOpen(L"Part");
        Square(20, 0, 10, name);
        doc->UndoGroupClose();
    }
    // Inside an open group the count means its closed sub-steps, the latest first: "third" and
    // "second" go and "first" stays.
    doc->StepsBack(2);
    EXPECT_EQ(TopLevelNames(), (Names{L"direct", L"first"}));
    // More than there are: only this group's sub-steps go, never its own
    // direct changes.
    doc->StepsBack(5);
    EXPECT_EQ(TopLevelNames(), Names{L"direct"});
    doc->UndoGroupClose();
    EXPECT_EQ(doc->HistoryCount(), 1u);
    // Once Command is closed its sub-steps no longer count singly. One step back takes the whole
    // group away, the direct square included.
    doc->StepsBack(1);
    EXPECT_EQ(TopLevelCount(), 0);
}

TEST_F(UndoContract, StepsBackInANestedGroupStaysInsideIt) {
    doc->UndoGroupOpen(L"Command");
    doc->UndoGroupOpen(L"Earlier");
    Square(0, 0, 10, L"earlier");
    doc->UndoGroupClose();
    doc->UndoGroupOpen(L"Reader");
    doc->UndoGroupOpen(L"Inner");
    Square(0, 0, 10, L"temporary");
    doc->UndoGroupClose();
    // Reader has one closed sub-step, Inner, yet three are asked for. The two left over must not
    // reach Earlier, which is a sub-step of the enclosing Command and not of Reader.
    doc->StepsBack(3);
    doc->UndoGroupClose();
    EXPECT_EQ(TopLevelNames(), Names{L"earlier"});
    doc->UndoGroupClose();
}

TEST_F(UndoContract, ChangesOutsideGroupsAreStepsOfTheirOwnButSelectionAndSettingsAreNot) {
    IVGShapePtr shape = Square(0, 0, 10);  // the shape and its sub-path edits: one step each call
    // Taken after the square is drawn, because drawing it outside a group already adds steps. The
    // checks below compare with this count instead of a fixed number.
    std::size_t before = doc->HistoryCount();
    shape->MoveBy(5, 0);
    shape->LabelSet(L"moved");
    EXPECT_EQ(doc->HistoryCount(), before + 2);

    // With no group open, selecting adds no step, whereas a group holding just a selection does
    // add one, as the first test shows.
    shape->SelectionAdd();
    doc->DeselectAll();
    shape->SelectionAdd();
    doc->MeasureUnitSet(UnitInch);
    doc->AnchorModeSet(AnchorBottomLeft);
    app->SuspendRedrawSet(HostTrue);
    EXPECT_EQ(doc->HistoryCount(), before + 2);

    doc->StepsBack(2);
    doc->MeasureUnitSet(UnitMillimetre);
    EXPECT_EQ(shape->LabelGet(), L"");
    EXPECT_DOUBLE_EQ(shape->BoundsLeftGet(), 0.0);
    EXPECT_EQ(doc->MeasureUnitGet(), UnitMillimetre);
    // The anchor mode and the redraw suspension were set after the move and the label, and both
    // outlast undoing them: outside a group, settings are not part of the history.
    EXPECT_EQ(doc->AnchorModeGet(), AnchorBottomLeft);
    EXPECT_EQ(app->SuspendRedrawGet(), HostTrue);
}

TEST_F(UndoContract, UndoRestoresEverythingAndKeepsShapeIdentity) {
    IVGShapePtr back = Square(0, 0, 10, L"back");
    IVGShapePtr middle = Square(20, 0, 10, L"middle");
    IVGShapePtr front = Square(40, 0, 10, L"front");
    middle->FillObjectGet()->SolidPaint(app->NewRGBColour(10, 20, 30));
    IVGShapeRangePtr pair = app->NewShapeRange();
    // The order of appending matters: the merge result is the very object "back", which was
    // appended first, and "middle" disappears into it as a second sub-path.
    pair->Append(back);
    pair->Append(middle);
    IVGShapePtr group = pair->MergeToOne();  // curves combine into "back"
    ASSERT_EQ(group, back);
    front->SelectionAdd();
    doc->BeginUserCommand();

    doc->UndoGroupOpen(L"Everything");
    front->Erase();
    back->MoveBy(3, 4);
    back->LabelSet(L"renamed");
    back->OutlineObjectGet()->LineWidthSet(1.5);
    back->OutlineObjectGet()->LineColourGet()->RGBStore(255, 0, 0);
    back->FillObjectGet()->NoFill();
    // The merged curve holds two separate squares, so it splits into two pieces. The second piece
    // is a new shape that exists only as long as this step is not undone.
    IVGShapeRangePtr pieces = back->SplitIntoPieces();
    ASSERT_EQ(pieces->CountGet(), 2);
    pieces->ItemAt(2)->LabelSet(L"piece");
    IVGShapePtr extra = Square(60, 0, 10, L"extra");
    extra->SelectionAdd();
    doc->UndoGroupClose();
    EXPECT_THROW(front->KindGet(), HostError);

    // All the edits since "Everything" was opened form one step, so a single step back must
    // reverse the deletion, move, label, outline, fill, split and new square together.
    doc->StepsBack(1);
    EXPECT_EQ(TopLevelNames(), (Names{L"back", L"front"}));
    // These compare object pointers, not labels: undo has to bring back the same objects, so that
    // references held by callers go on working.
    EXPECT_EQ(doc->SearchShapesGet()->ItemAt(1), back);
    EXPECT_EQ(doc->SearchShapesGet()->ItemAt(2), front);
    EXPECT_EQ(back->GeometryGet()->SubPathListGet()->CountGet(), 2);
    EXPECT_DOUBLE_EQ(back->BoundsLeftGet(), 0.0);
    EXPECT_DOUBLE_EQ(back->BoundsBottomGet(), 0.0);
    EXPECT_DOUBLE_EQ(back->OutlineObjectGet()->LineWidthGet(), 0.2);
    EXPECT_EQ(back->OutlineObjectGet()->LineColourGet()->RedGet(), 0);
    EXPECT_EQ(back->FillObjectGet()->IsUniformGet(), HostFalse);
    ShapeList selection = doc->Selection();
    // "front" was selected before the group, then erased, and "extra" was selected in its place.
    // Undo restores the earlier selection exactly, so one entry is left.
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection.front(), front);
    EXPECT_EQ(front->OrderCompare(back), HostFalse);
    EXPECT_EQ(back->OrderCompare(front), HostTrue);
    // What the undone step made is gone for good.
    EXPECT_THROW(extra->LabelGet(), HostError);
    EXPECT_THROW(pieces->ItemAt(2)->LabelGet(), HostError);
}

TEST_F(UndoContract, ContainmentComesBackWithUndo) {
    IVGShapePtr a = Square(0, 0, 10, L"a");
    IVGShapePtr b = Square(20, 0, 10, L"b");
    std::shared_ptr<Layer> layer = doc->ActiveLayer();
    // A group made by the model directly: members of different kinds.
    ShapeState rectangle;
    rectangle.kind = ShapeRectangle;
    rectangle.outline = std::make_shared<CurveData>(RectangleOutline(0, 20, 5, 25));
    rectangle.label = L"r";
    IVGShapePtr r = layer->AddShape(rectangle);
    IVGShapeRangePtr range = app->NewShapeRange();
    range->Append(a);
    range->Append(r);
    IVGShapePtr group = range->MergeToOne();
    EXPECT_EQ(group->KindGet(), ShapeGroup);
    EXPECT_EQ(group->ChildShapesGet()->CountGet(), 2);
    doc->BeginUserCommand();

    doc->UndoGroupOpen(L"Ungroup");
    IVGShapeRangePtr pieces = group->SplitIntoPieces();
    EXPECT_EQ(pieces->CountGet(), 2);
    doc->UndoGroupClose();
    // The pieces take the place of the group in the stacking order, in the order of its members.
    // That puts "r" before "b", although it was added to the layer after it.
    EXPECT_EQ(TopLevelNames(), (Names{L"a", L"r", L"b"}));

    doc->StepsBack(1);
    EXPECT_EQ(TopLevelCount(), 2);
    EXPECT_EQ(doc->SearchShapesGet()->ItemAt(1), group);
    EXPECT_EQ(group->ChildShapesGet()->ItemAt(1), a);
    EXPECT_EQ(group->ChildShapesGet()->ItemAt(2), r);
    // OrderCompare is true when the caller comes before its argument in the top-level list. The
    // group is back at its place ahead of "b", so asking from "b" gives false.
    EXPECT_EQ(b->OrderCompare(group), HostFalse);
}

TEST_F(UndoContract, StepsBackCannotUndoTheUsersEarlierWork) {
    Square(0, 0, 10, L"user's");
    doc->BeginUserCommand();
    doc->UndoGroupOpen(L"Phase 1");
    Square(20, 0, 10, L"temporary");
    doc->UndoGroupClose();
    doc->UndoGroupOpen(L"Phase 2");
    doc->UndoGroupClose();
    // The command has made two steps, Phase 1 and Phase 2. The third one asked for would be the
    // user's square, and the count stops short of it.
    doc->StepsBack(3);
    EXPECT_EQ(TopLevelNames(), Names{L"user's"});
    // The floor holds for the rest of the command.
    doc->StepsBack(1);
    EXPECT_EQ(TopLevelNames(), Names{L"user's"});
    // A new command may take back the previous one, not further.
    doc->BeginUserCommand();
    doc->UndoGroupOpen(L"Next");
    doc->UndoGroupClose();
    doc->StepsBack(2);
    EXPECT_EQ(TopLevelNames(), Names{L"user's"});
}

TEST_F(UndoContract, ReferencesTakenEarlierStayValidAcrossUndo) {
    IVGShapePtr shape = Square(0, 0, 10, L"kept");
    IVGCurvePtr geometry = shape->GeometryGet();
    doc->BeginUserCommand();
    doc->UndoGroupOpen(L"Erase");
    shape->Erase();
    doc->UndoGroupClose();
    // A move by nothing serves as a probe: it would leave a living shape where it is, so the throw
    // can only come from the shape being erased.
    EXPECT_THROW(shape->MoveBy(0, 0), HostError);
    EXPECT_THROW(geometry->SubPathListGet(), HostError);
    doc->StepsBack(1);
    EXPECT_NO_THROW(shape->MoveBy(0, 0));
    // The curve reference was taken before the deletion and is not fetched again. Reading the
    // square's four segments shows that it reaches the restored shape.
    EXPECT_EQ(geometry->SubPathListGet()->ItemAt(1)->SegmentListGet()->CountGet(), 4);
}

}  // namespace
}  // namespace glimra::drawhost::test
