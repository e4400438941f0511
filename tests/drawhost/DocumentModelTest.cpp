// Units, anchors, bounds, the selection shape, collections and ranges,
// diagnostics of the stand-in host.
#include "ModelFixture.h"

#include <cmath>

namespace glimra::drawhost::test {
namespace {

using namespace hostapi;

// GoogleTest builds a new fixture object for each TEST_F. The tests share its application,
// document and helper for square shapes.
class DocumentModel : public ModelFixture {};

TEST_F(DocumentModel, PositionsFollowTheUnitAndTheAnchorMode) {
    // Box 10..30 x 20..60 millimetres.
    IVGShapePtr shape = Square(10, 20, 20);
    shape->GeometryGet()->SubPathListGet()->ItemAt(1);
    // The helper makes squares only, so two of side 20 are stacked and merged. Unequal width and
    // height let the table tell the x and y anchors apart.
    IVGShapeRangePtr stretch = app->NewShapeRange();
    IVGShapePtr tall = Square(10, 40, 20);
    stretch->Append(shape);
    stretch->Append(tall);
    shape = stretch->MergeToOne();

    struct Case {
        int anchor;
        double x, y;
    } cases[] = {
        {AnchorTopRight, 30, 60},   {AnchorTopMiddle, 20, 60},   {AnchorTopLeft, 10, 60},
        {AnchorMiddleLeft, 10, 40}, {AnchorBottomLeft, 10, 20},  {AnchorBottomMiddle, 20, 20},
        {AnchorBottomRight, 30, 20}, {AnchorMiddleRight, 30, 40}, {AnchorCentre, 20, 40},
    };
    for (const Case& c : cases) {
        doc->AnchorModeSet(c.anchor);
        EXPECT_DOUBLE_EQ(shape->XPosGet(), c.x) << c.anchor;
        EXPECT_DOUBLE_EQ(shape->YPosGet(), c.y) << c.anchor;
    }
    doc->AnchorModeSet(AnchorBottomLeft);
    doc->MeasureUnitSet(UnitInch);
    // The same box is now read in inches: the 10 mm edge becomes 10 / 25.4. Changing the unit
    // converts readings and leaves the geometry alone.
    EXPECT_DOUBLE_EQ(shape->XPosGet(), 10 / 25.4);
    EXPECT_DOUBLE_EQ(shape->HeightGet(), 40 / 25.4);
    // Inches are in force for this call, and the anchor is the bottom left corner, so the box
    // moves to 25.4 and 50.8 mm and keeps its size.
    shape->PosSet(1.0, 2.0);
    doc->MeasureUnitSet(UnitMillimetre);
    EXPECT_DOUBLE_EQ(shape->BoundsLeftGet(), 25.4);
    EXPECT_DOUBLE_EQ(shape->BoundsBottomGet(), 50.8);
    EXPECT_DOUBLE_EQ(shape->WidthGet(), 20.0);
    EXPECT_THROW(doc->MeasureUnitSet(0), HostError);
    EXPECT_THROW(doc->AnchorModeSet(10), HostError);
}

TEST_F(DocumentModel, BoundsOfBezierSegmentsAreExact) {
    IVGCurvePtr curve = app->NewCurveObject(doc);
    // The end point (10, 0) comes first, then the handles (0, 10) and (10, 10). The height is 30 x
    // t x (1 - t), which peaks at t = 0.5 with 7.5.
    curve->NewSubPathAt(0, 0)->BezierTo(10, 0, 0, 10, 10, 10, 0);
    IVGShapePtr arch = doc->CurrentLayerGet()->NewCurveShape(curve);
    EXPECT_DOUBLE_EQ(arch->BoundsTopGet(), 7.5);  // the peak, below the control points
    EXPECT_DOUBLE_EQ(arch->BoundsBottomGet(), 0.0);
    IVGSubPathPtr path = arch->GeometryGet()->SubPathListGet()->ItemAt(1);
    EXPECT_DOUBLE_EQ(path->BoxHeightGet(), 7.5);
    EXPECT_DOUBLE_EQ(path->BoxXGet(), 0.0);
    EXPECT_EQ(path->IsClosedGet(), HostFalse);
    IVGSegmentPtr segment = path->SegmentListGet()->ItemAt(1);
    EXPECT_EQ(segment->KindGet(), SegmentCurve);
    EXPECT_DOUBLE_EQ(segment->Handle1YGet(), 10.0);
    EXPECT_DOUBLE_EQ(segment->TailNodeGet()->XGet(), 10.0);
    // An open path does not wrap around: its last segment has no following neighbour, and the
    // result is null, not an error.
    EXPECT_EQ(segment->NeighbourGet(1), nullptr);
}

TEST_F(DocumentModel, ClosedSubPathsListTheirClosingSegment) {
    IVGShapePtr shape = Square(0, 0, 10);
    IVGSubPathPtr path = shape->GeometryGet()->SubPathListGet()->ItemAt(1);
    EXPECT_EQ(path->IsClosedGet(), HostTrue);
    EXPECT_EQ(path->NodeListGet()->CountGet(), 4);
    IVGSegmentsPtr segments = path->SegmentListGet();
    ASSERT_EQ(segments->CountGet(), 4);
    // Four nodes give four segments when the path is closed. The last one runs from the fourth
    // node at (0, 10) back to the first at (0, 0), and its next neighbour is the first segment
    // again.
    IVGSegmentPtr closing = segments->ItemAt(4);
    EXPECT_DOUBLE_EQ(closing->HeadNodeGet()->YGet(), 10.0);
    EXPECT_DOUBLE_EQ(closing->TailNodeGet()->YGet(), 0.0);
    EXPECT_DOUBLE_EQ(closing->NeighbourGet(1)->HeadNodeGet()->XGet(), 0.0);
    // Collections count from 1, so both 0 and count + 1 raise an error.
    EXPECT_THROW(segments->ItemAt(0), HostError);
    EXPECT_THROW(segments->ItemAt(5), HostError);
    // A closed path has no free end, so adding a line to it is refused.
    EXPECT_THROW(path->LineTo(1, 1, 0), HostError);

    // Node flags and picks as the model stores them, read through the interface.
    {
        // The inner block ends the change scope before the values are read back through the
        // interface.
        Document::ChangeScope scope(*doc);
        // The model counts from 0 and the interface from 1, so nodes[2] here is ItemAt(3) below.
        NodeData& node = AsModelShape(shape)->MutableOutline().subPaths[0].nodes[2];
        node.flags = 0x12;
        node.picked = true;
    }
    IVGNodePtr third = path->NodeListGet()->ItemAt(3);
    EXPECT_EQ(third->FlagByteGet(), 0x12);
    EXPECT_EQ(third->IsPickedGet(), HostTrue);
    EXPECT_EQ(path->NodeListGet()->ItemAt(2)->IsPickedGet(), HostFalse);
}

TEST_F(DocumentModel, TheSelectionShapeActsOnTheWholeSelection) {
    IVGShapePtr a = Square(0, 0, 10, L"a");
    IVGShapePtr b = Square(30, 10, 10, L"b");
    Square(100, 100, 10, L"unselected");
    // b goes in first although a was created first, which makes selection order differ from
    // stacking order. The second add of a must not create a duplicate.
    b->SelectionAdd();
    a->SelectionAdd();
    a->SelectionAdd();
    IVGShapePtr selection = app->SelectionAsShapeGet();
    IVGShapesPtr children = selection->ChildShapesGet();
    ASSERT_EQ(children->CountGet(), 2);
    EXPECT_EQ(children->ItemAt(1), b);  // selection order
    // a covers 0..10 and b covers 30..40 across, 0..10 and 10..20 upwards, so the common box is 40
    // x 20.
    EXPECT_DOUBLE_EQ(selection->WidthGet(), 40.0);
    EXPECT_DOUBLE_EQ(selection->HeightGet(), 20.0);

    doc->AnchorModeSet(AnchorCentre);
    // The common centre (20, 10) moves to the origin, and each member shifts by the same (-20,
    // -10): a starts at -20 and b ends at 20 - 10 = 10.
    selection->PosSet(0, 0);
    EXPECT_DOUBLE_EQ(a->BoundsLeftGet(), -20.0);
    EXPECT_DOUBLE_EQ(b->BoundsTopGet(), 10.0);
    selection->MoveBy(20, 10);
    EXPECT_DOUBLE_EQ(selection->XPosGet(), 20.0);
    EXPECT_DOUBLE_EQ(selection->YPosGet(), 10.0);

    a->SelectionRemove();
    EXPECT_EQ(app->SelectionAsRangeGet()->CountGet(), 1);
    // Erasing a selected shape also takes it out of the selection, leaving an empty shape list
    // instead of an error.
    b->Erase();
    EXPECT_EQ(app->SelectionAsShapeGet()->ChildShapesGet()->CountGet(), 0);
}

TEST_F(DocumentModel, SearchAllReachesEveryDepth) {
    IVGShapePtr a = Square(0, 0, 10, L"a");
    ShapeState rectangle;
    rectangle.kind = ShapeRectangle;
    rectangle.label = L"r";
    rectangle.outline = std::make_shared<CurveData>(RectangleOutline(0, 0, 1, 1));
    IVGShapePtr r = doc->ActiveLayer()->AddShape(rectangle);
    IVGShapeRangePtr inner = app->NewShapeRange();
    inner->Append(a);
    inner->Append(r);
    // With a rectangle among its members the range becomes a group. Squares alone are merged into
    // one outline, so the rectangle is needed to build nested levels.
    IVGShapePtr group = inner->MergeToOne();
    group->LabelSet(L"inner");
    IVGShapeRangePtr outer = app->NewShapeRange();
    outer->Append(group);
    outer->Append(Square(0, 0, 1, L"b"));
    outer->Append(doc->ActiveLayer()->AddShape(rectangle));
    IVGShapePtr top = outer->MergeToOne();
    top->LabelSet(L"outer");

    IVGShapeRangePtr all = doc->SearchShapesGet()->SearchAll(L"", 0, -1, L"");
    std::vector<std::wstring> names;
    for (int i = 1; i <= all->CountGet(); ++i) names.push_back(all->ItemAt(i)->LabelGet());
    // A group is listed before its members, and a nested group is finished before its next
    // sibling. The document's own shape count below covers the top level alone.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"outer", L"inner", L"a", L"r", L"b", L"r"}));
    EXPECT_EQ(doc->SearchShapesGet()->CountGet(), 1);
    // Through a range of the shape itself, as the selection reader does.
    IVGShapeRangePtr range = app->NewShapeRange();
    range->Append(group);
    // The group counts as a result along with its two members, giving 3.
    EXPECT_EQ(range->MemberShapesGet()->SearchAll(L"", 0, -1, L"")->CountGet(), 3);
}

TEST_F(DocumentModel, CopiesLieAboveTheirOriginalAndMergeSplitRoundTrips) {
    IVGShapePtr a = Square(0, 0, 10, L"a");
    IVGShapePtr b = Square(0, 0, 10, L"b");
    IVGShapePtr copy = a->CopyWithOffset(5, 0);
    EXPECT_EQ(copy->LabelGet(), L"a");
    EXPECT_DOUBLE_EQ(copy->BoundsLeftGet(), 5.0);
    EXPECT_DOUBLE_EQ(a->BoundsLeftGet(), 0.0);
    // OrderCompare is true when the shape it is called on lies below its argument. The stacking is
    // now a, copy, b, not a, b, copy.
    EXPECT_EQ(a->OrderCompare(copy), HostTrue);
    EXPECT_EQ(copy->OrderCompare(b), HostTrue);
    EXPECT_EQ(app->CurrentShapeGet(), copy);

    IVGShapeRangePtr range = app->NewShapeRange();
    range->Append(a);
    range->Append(copy);
    IVGShapePtr merged = range->MergeToOne();
    EXPECT_EQ(merged->GeometryGet()->SubPathListGet()->CountGet(), 2);
    // Three shapes become two by merging, and splitting brings the count back to three. The pieces
    // keep the order of the sub-paths, so the second is the shifted copy.
    EXPECT_EQ(TopLevelCount(), 2);
    IVGShapeRangePtr pieces = merged->SplitIntoPieces();
    ASSERT_EQ(pieces->CountGet(), 2);
    EXPECT_DOUBLE_EQ(pieces->ItemAt(2)->BoundsLeftGet(), 5.0);
    EXPECT_EQ(TopLevelCount(), 3);

    IVGShapeRangePtr copies = pieces->CopyWithOffset(0, 20);
    EXPECT_EQ(copies->CountGet(), 2);
    // The range returned by the copy carries its offsets: A holds the horizontal one, B the
    // vertical one.
    EXPECT_DOUBLE_EQ(copies->ValueBGet(), 20.0);
    EXPECT_DOUBLE_EQ(copies->ValueAGet(), 0.0);
    copies->EraseAll();
    EXPECT_EQ(TopLevelCount(), 3);
    // Merging an empty range is an error, not a null result.
    EXPECT_THROW(app->NewShapeRange()->MergeToOne(), HostError);
}

TEST_F(DocumentModel, AGroupTakesItsFirstMembersPlaceInTheStacking) {
    auto rectangle = [&](const wchar_t* name) {
        ShapeState state;
        state.kind = ShapeRectangle;
        state.label = name;
        state.outline = std::make_shared<CurveData>(RectangleOutline(0, 0, 1, 1));
        return doc->ActiveLayer()->AddShape(state);
    };
    ShapePtr r1 = rectangle(L"r1"), r2 = rectangle(L"r2"), r3 = rectangle(L"r3"), r4 = rectangle(L"r4");
    IVGShapeRangePtr range = app->NewShapeRange();
    // r3 is appended before r1, although it lies higher. The group ends up between r2 and r4, so
    // the first member appended decides the place; going by the lowest member would put the group
    // below r2.
    range->Append(r3);
    range->Append(r1);
    IVGShapePtr group = range->MergeToOne();
    group->LabelSet(L"group");
    EXPECT_EQ(TopLevelNames(), (std::vector<std::wstring>{L"r2", L"group", L"r4"}));
}

TEST_F(DocumentModel, OrderCompareFollowsTheStackingAcrossGroupsLayersAndEdits) {
    IVGShapePtr a = Square(0, 0, 1, L"a");
    IVGShapePtr b = Square(0, 0, 1, L"b");
    IVGShapePtr c = Square(0, 0, 1, L"c");
    IVGShapePtr d = Square(0, 0, 1, L"d");
    ShapeState box;
    box.kind = ShapeRectangle;
    box.outline = std::make_shared<CurveData>(RectangleOutline(0, 0, 1, 1));
    IVGShapeRangePtr pair = app->NewShapeRange();
    pair->Append(b);
    pair->Append(doc->ActiveLayer()->AddShape(box));
    IVGShapePtr group = pair->MergeToOne();  // a, group(b, box), c, d
    doc->SetActiveLayer(doc->AddLayer(L"Top"));
    IVGShapePtr e = Square(0, 0, 1, L"e");
    // The copy goes next to a in the lower layer although the new layer is active, so it must
    // compare as lower than e.
    IVGShapePtr copyOfA = a->CopyWithOffset(0, 0);  // right above a
    // Erasing a after the copy was made checks that the order stays right once a neighbour is
    // gone.
    a->Erase();

    // Bottom to top.
    std::vector<IVGShapePtr> order{copyOfA, group, b, c, d, e};
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (std::size_t j = 0; j < order.size(); ++j) {
            if (i == j) continue;
            // Each pair is tested both ways round, so an answer that ignores the direction fails.
            EXPECT_EQ(order[i]->OrderCompare(order[j]), ToHostBool(i < j))
                << order[i]->LabelGet() << " / " << order[j]->LabelGet();
        }
    }
    // An erased shape has no place in the stacking, and comparing it raises an error.
    EXPECT_THROW(a->OrderCompare(b), HostError);
}

TEST_F(DocumentModel, ColoursFillsAndOutlines) {
    IVGShapePtr shape = Square(0, 0, 10);
    IVGFillPtr fill = shape->FillObjectGet();
    // A shape without a fill has no paint colour to return until SolidPaint sets one.
    EXPECT_THROW(fill->PaintColourGet(), HostError);
    fill->SolidPaint(app->NewRGBColour(1, 2, 3));
    IVGColorPtr read = app->NewRGBColour(0, 0, 0);
    // The colour is copied into a separate object first, and the conversion to RGB is then applied
    // to that object.
    read->CopyFrom(fill->PaintColourGet());
    read->ToRGBModel();
    // Each channel has its own byte in the sum, 197121, so swapped channels give a different
    // number.
    EXPECT_EQ(read->RedGet() + read->GreenGet() * 256 + read->BlueGet() * 65536, 1 + 2 * 256 + 3 * 65536);

    IVGOutlinePtr outline = shape->OutlineObjectGet();
    outline->NoLine();
    EXPECT_EQ(outline->HasLineGet(), HostFalse);
    // The colour object is tied to the outline: storing a colour in it brings back the line that
    // NoLine removed.
    outline->LineColourGet()->RGBStore(255, 0, 0);
    EXPECT_EQ(outline->HasLineGet(), HostTrue);
    doc->MeasureUnitSet(UnitInch);
    outline->LineWidthSet(0.003);
    doc->MeasureUnitSet(UnitMillimetre);
    // Line width follows the document's unit as positions do: 0.003 inch is 0.0762 mm.
    EXPECT_NEAR(outline->LineWidthGet(), 0.0762, 1e-12);
    EXPECT_THROW(app->NewRGBColour(256, 0, 0), HostError);
}

TEST_F(DocumentModel, FreeCurvesWorkInTheDocumentsUnit) {
    doc->MeasureUnitSet(UnitInch);
    IVGCurvePtr curve = doc->NewCurveObject();
    // A curve that belongs to no shape yet still reads its coordinates in the unit of the
    // document, so length 1 is one inch.
    curve->NewSubPathAt(0, 0)->LineTo(1, 0, 0);
    IVGShapePtr line = doc->CurrentLayerGet()->NewCurveShape(curve);
    doc->MeasureUnitSet(UnitMillimetre);
    EXPECT_DOUBLE_EQ(line->WidthGet(), 25.4);
    // The shape took a copy.
    curve->NewSubPathAt(5, 5);
    EXPECT_EQ(line->GeometryGet()->SubPathListGet()->CountGet(), 1);
    EXPECT_EQ(curve->CopyGet()->SubPathListGet()->CountGet(), 2);
}

TEST_F(DocumentModel, InjectedFailuresRaiseTheGivenText) {
    IVGShapePtr shape = Square(0, 0, 10);
    // With these arguments one call passes, the next one fails and later ones pass again.
    app->Diagnostics().FailOperation("IVGShape.MoveBy", "disk full", 1, 1);
    EXPECT_NO_THROW(shape->MoveBy(1, 0));
    try {
        shape->MoveBy(1, 0);
        FAIL() << "no failure";
    } catch (const HostError& error) {
        EXPECT_STREQ(error.what(), "disk full");
    }
    EXPECT_NO_THROW(shape->MoveBy(1, 0));
    // Only the two successful calls moved the shape; the failed one raised its error before
    // changing the position.
    EXPECT_DOUBLE_EQ(shape->BoundsLeftGet(), 2.0);
}

TEST_F(DocumentModel, GroupsRedrawsAndTheViewAreRecorded) {
    doc->UndoGroupOpen(L"Glimra3");
    app->SuspendRedrawSet(HostTrue);
    app->CurrentWindowGet()->Redraw();
    app->SuspendRedrawSet(HostFalse);
    doc->UndoGroupOpen(L"Inner");
    doc->StepsBack(1);
    doc->UndoGroupClose();
    doc->UndoGroupClose();
    app->CurrentWindowGet()->Redraw();
    const HostDiagnostics& record = app->Diagnostics();
    // Two openings, one step back and two closings make five entries. Each holds the depth after
    // the event, so the inner opening shows 2 and the last closing 0.
    ASSERT_EQ(record.groups.size(), 5u);
    EXPECT_EQ(record.groups[1].name, L"Inner");
    EXPECT_EQ(record.groups[1].depth, 2);
    EXPECT_EQ(record.groups[2].kind, GroupEvent::StepsBack);
    EXPECT_EQ(record.groups[4].depth, 0);
    // A redraw requested during suspension is recorded too, marked as suspended, so the record
    // shows requests and not just effective redraws.
    ASSERT_EQ(record.redraws.size(), 2u);
    EXPECT_TRUE(record.redraws[0].suspended);
    EXPECT_FALSE(record.redraws[1].suspended);

    // The box is given by its corners in millimetres, while VisibleRect returns origin and size in
    // the current unit: 100 x 200 mm reads as 10 x 20 cm.
    doc->SetVisibleArea(Box{10, 20, 110, 220});
    doc->MeasureUnitSet(UnitCentimetre);
    double x, y, w, h;
    app->CurrentWindowGet()->ViewGet()->VisibleRect(x, y, w, h);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 2.0);
    EXPECT_DOUBLE_EQ(w, 10.0);
    EXPECT_DOUBLE_EQ(h, 20.0);
}

TEST_F(DocumentModel, WithoutADocumentTheApplicationRefusesDocumentWork) {
    // With no document open, asking for the document gives null, while calls that need one raise
    // an error.
    app->CloseDocument(doc);
    EXPECT_EQ(app->CurrentDocumentGet(), nullptr);
    EXPECT_THROW(app->SelectionAsShapeGet(), HostError);
    EXPECT_THROW(app->CurrentLayerGet(), HostError);
}

}  // namespace
}  // namespace glimra::drawhost::test
