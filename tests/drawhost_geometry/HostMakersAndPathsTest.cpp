/*
 * Drives the host interface as a client would and checks the result twice over: through the host's
 * getters and, where those say too little, in the model's nodes and handles. One group of tests
 * makes shapes and turns them into curves, one measures, splits and opens paths, and one resizes,
 * mirrors, turns and undoes. Lists in the host interface count from 1, whereas the model's vectors
 * count from 0. Expected numbers are in millimetres unless a test changes the document's unit.
 */
#include "HostFixture.h"

#include "drawhost/CurveObjects.h"

#include <cmath>

namespace glimra::drawhost {
namespace {

using namespace hostapi;
using testing::ExpectBox;

class HostMakers : public testing::HostFixture {};

TEST_F(HostMakers, MakeShapesOfTheAskedKindAndBox) {
    struct Case {
        const char* name;
        std::function<IVGShapePtr(IVGLayer&)> make;
        int kind;
        Box box;
    };
    // NewRectangle takes left, top, right, bottom, while a Box lists left, bottom, right, top; so
    // the arguments 10, 20, 30, 5 are expected back as {10, 5, 30, 20}. A circle is given by
    // centre and radius: 5, 5 with radius 2 spans 3 to 7 both ways.
    const Case cases[] = {
        {"rectangle", [](IVGLayer& l) { return l.NewRectangle(10, 20, 30, 5, 0, 0, 0, 0); }, ShapeRectangle, {10, 5, 30, 20}},
        {"rounded rectangle", [](IVGLayer& l) { return l.NewRectangle(10, 20, 30, 5, 50, 50, 0, 100); }, ShapeRectangle, {10, 5, 30, 20}},
        {"circle", [](IVGLayer& l) { return l.NewCircleShape(5, 5, 2, 0, 0, 360, 0); }, ShapeEllipse, {3, 3, 7, 7}},
        {"half circle", [](IVGLayer& l) { return l.NewCircleShape(0, 0, 1, 0, 0, 180, 1); }, ShapeEllipse, {-1, 0, 1, 1}},
        {"line", [](IVGLayer& l) { return l.NewLineShape(1, 2, 4, -2); }, ShapeCurve, {1, -2, 4, 2}},
        {"spiral", [](IVGLayer& l) { return l.NewSpiralShape(-10, 10, 10, -10, 3, 0, 100); }, ShapeCurve, {-10, -10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IVGShapePtr shape = c.make(*layer);
        EXPECT_EQ(shape->KindGet(), c.kind);
        const Box box = BoundsOf(shape);
        if (std::string(c.name) == "spiral") {
            // The spiral touches the right side and stays inside the box.
            EXPECT_NEAR(box.right, 10.0, 1e-6);
            EXPECT_GE(box.left, -10.0);
            EXPECT_LE(box.top, 10.0);
        } else {
            ExpectBox(box, c.box.left, c.box.bottom, c.box.right, c.box.top, 1e-6);
        }
        // A maker also has to leave its new shape as the application's current one.
        EXPECT_EQ(app->CurrentShapeGet(), shape);
    }
}

TEST_F(HostMakers, WorkInTheDocumentUnit) {
    doc->MeasureUnitSet(UnitCentimetre);
    IVGShapePtr r = layer->NewRectangle(0, 2, 1, 0, 0, 0, 0, 0);
    // The model stays in millimetres whatever the unit: a side of 1 cm is 10 in the model and 1
    // through the host.
    EXPECT_NEAR(AsModelShape(r)->Bounds().Width(), 10.0, 1e-9);
    EXPECT_NEAR(r->WidthGet(), 1.0, 1e-9);
}

// The rows cover arguments that are not finite, a radius of zero or less, a spiral without turns,
// a spiral in an empty box and a font size of zero. The count at the end shows that a refused call
// leaves no shape behind.
TEST_F(HostMakers, RejectBadArguments) {
    const std::function<void()> calls[] = {
        [&] { layer->NewRectangle(NAN, 1, 2, 0, 0, 0, 0, 0); },
        [&] { layer->NewCircleShape(0, 0, 0, 0, 0, 360, 0); },
        [&] { layer->NewCircleShape(0, 0, -1, 0, 0, 360, 0); },
        [&] { layer->NewSpiralShape(0, 1, 1, 0, 0, 0, 100); },
        [&] { layer->NewSpiralShape(0, 0, 0, 0, 2, 0, 100); },
        [&] { layer->NewText(0, 0, L"A", 2057, -1, L"DejaVu Sans", 0, 0, 0, 0, 1); },
        [&] { layer->NewLineShape(0, 0, INFINITY, 1); },
    };
    for (const auto& call : calls) EXPECT_THROW(call(), HostError);
    EXPECT_EQ(TopLevelCount(), 0);
}

TEST_F(HostMakers, TextHasAFontExtentAndTurnsIntoGlyphs) {
    IVGShapePtr text = layer->NewText(10, 20, L"Hello", 2057, -1, L"DejaVu Sans", 36, 0, 0, 0, 1);
    EXPECT_EQ(text->KindGet(), ShapeText);
    const Box box = BoundsOf(text);
    // 36 pt is 12.7 mm; the line starts at X and the box straddles the baseline.
    EXPECT_NEAR(box.left, 10.0, 1e-9);
    // The limits are loose multiples of the 12.7 mm em, so that they hold without knowing the
    // font's exact widths.
    EXPECT_GT(box.Width(), 2 * 12.7);
    EXPECT_LT(box.bottom, 20.0);
    EXPECT_GT(box.top, 20.0 + 0.6 * 12.7);
    text->TurnIntoCurve();
    EXPECT_EQ(text->KindGet(), ShapeCurve);
    EXPECT_GE(CurveOf(text).subPaths.size(), 5u);  // H e l l o, and the hole of the o and e
    const Box glyphs = BoundsOf(text);
    EXPECT_GE(glyphs.left, box.left - 1e-6);
    EXPECT_LE(glyphs.right, box.right + 1e-6);
    EXPECT_NEAR(glyphs.bottom, 20.0 - 0.0, 0.3);  // "Hello" has no descender
}

TEST_F(HostMakers, TurnedOrMirroredTextBecomesGlyphsWhereItLies) {
    struct Case {
        const char* name;
        double turn;
        bool mirror;
    };
    const Case cases[] = {{"turned 45", 45, false}, {"turned 90", 90, false}, {"mirrored", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IVGShapePtr text = layer->NewText(10, 20, L"Wave", 2057, -1, L"DejaVu Sans", 36, 0, 0, 0, 1);
        const Box upright = BoundsOf(text);
        const Point centre = upright.Centre();
        // No pivot is set, so the range turns and mirrors about the centre of its box. That keeps
        // the centre measured on the upright text valid for the checks after the change.
        IVGShapeRangePtr range = app->NewShapeRange();
        range->Append(text);
        if (c.turn != 0) range->TurnBy(c.turn);
        if (c.mirror) range->Mirror(1);
        text->TurnIntoCurve();
        // Taken back into the upright frame, every glyph node lies in the text's box.
        const double a = -c.turn * M_PI / 180;
        // Each node is taken relative to the centre, mirrored back if need be, and turned by the
        // opposite angle. With a turn of 90, a node 5 above the centre has x = 0, y = 5 and comes
        // back as ux = 5, uy = 0, which is on the line's right half.
        for (const SubPathData& sub : CurveOf(text).subPaths)
            for (const NodeData& node : sub.nodes) {
                double x = node.at.x - centre.x, y = node.at.y - centre.y;
                if (c.mirror) x = -x;
                const double ux = x * std::cos(a) - y * std::sin(a), uy = x * std::sin(a) + y * std::cos(a);
                EXPECT_LE(std::abs(ux), upright.Width() / 2 + 0.01);
                EXPECT_LE(std::abs(uy), upright.Height() / 2 + 0.01);
            }
        // The first letter, the W, goes with the start of the line.
        const SubPathData& first = CurveOf(text).subPaths.at(0);
        // The mean of the nodes stands for the letter's position. The box test alone would also
        // accept glyphs laid out from the wrong end of the line, because the box is symmetrical
        // about its centre.
        double meanX = 0, meanY = 0;
        for (const NodeData& node : first.nodes) {
            meanX += node.at.x / first.nodes.size();
            meanY += node.at.y / first.nodes.size();
        }
        if (c.mirror) {
            EXPECT_GT(meanX, centre.x);
        }
        // Turned a quarter to the left, the line starts at the bottom.
        if (c.turn == 90) {
            EXPECT_LT(meanY, centre.y - 0.2 * upright.Width());
        }
        text->Erase();
    }
}

TEST_F(HostMakers, TurnIntoCurveKeepsTheOutlineAndLeavesBitmapsAlone) {
    IVGShapePtr rect = layer->NewRectangle(0, 10, 20, 0, 0, 0, 0, 0);
    IVGShapePtr circle = layer->NewCircleShape(5, 5, 2, 0, 0, 360, 0);
    IVGShapeRangePtr both = app->NewShapeRange();
    both->Append(rect);
    both->Append(circle);
    IVGShapePtr group = both->MergeToOne();
    // Converting the group has to reach its members, and the handles taken before grouping must
    // still show the change.
    group->TurnIntoCurve();
    EXPECT_EQ(rect->KindGet(), ShapeCurve);
    EXPECT_EQ(circle->KindGet(), ShapeCurve);
    ExpectBox(BoundsOf(circle), 3, 3, 7, 7);

    // The bitmap is added straight to the model as a state with a kind and an outline, which
    // spares the test an image file. Converting it must neither throw nor change its kind.
    ShapeState bitmap;
    bitmap.kind = ShapeBitmap;
    bitmap.outline = std::make_shared<CurveData>(RectangleOutline(0, 0, 5, 5));
    IVGShapePtr picture = doc->ActiveLayer()->AddShape(bitmap);
    EXPECT_NO_THROW(picture->TurnIntoCurve());
    EXPECT_EQ(picture->KindGet(), ShapeBitmap);
}

class HostPaths : public testing::HostFixture {};

TEST_F(HostPaths, LengthsAndCrossings) {
    IVGShapePtr a = layer->NewCircleShape(0, 0, 10, 0, 0, 360, 0);
    IVGShapePtr b = layer->NewCircleShape(10, 0, 10, 0, 0, 360, 0);
    IVGSubPathPtr pa = a->GeometryGet()->SubPathListGet()->ItemAt(1);
    IVGSubPathPtr pb = b->GeometryGet()->SubPathListGet()->ItemAt(1);
    EXPECT_NEAR(pa->LengthGet(), 2 * M_PI * 10, 0.01);
    HostCrossPointListPtr crossings = pa->CrossingsWith(pb, 1);
    // Two circles of radius 10 with centres 10 apart meet at x = 5, y = ±sqrt(100 - 25), about
    // ±8.66. The loop compares the absolute y, so the order of the two crossings does not matter.
    ASSERT_EQ(crossings->CountGet(), 2);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_NEAR(crossings->ItemAt(i)->PositionXGet(), 5.0, 0.01);
        EXPECT_NEAR(std::abs(crossings->ItemAt(i)->PositionYGet()), std::sqrt(75.0), 0.01);
    }
    // A figure eight crosses itself between its first and third segment.
    IVGShapePtr eight = Polygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    IVGSegmentsPtr segments = eight->GeometryGet()->SubPathListGet()->ItemAt(1)->SegmentListGet();
    // The first segment runs along y = x and the third along y = 10 - x, so they meet once, at (5,
    // 5).
    HostCrossPointListPtr self = segments->ItemAt(1)->CrossingsWith(segments->ItemAt(3), 1);
    ASSERT_EQ(self->CountGet(), 1);
    EXPECT_NEAR(self->ItemAt(1)->PositionXGet(), 5.0, 1e-9);
    EXPECT_EQ(segments->ItemAt(1)->CrossingsWith(segments->ItemAt(2), 1)->CountGet(), 1);  // the shared node
    doc->MeasureUnitSet(UnitCentimetre);
    // The sub-path was fetched before the unit changed, yet its length must now read in
    // centimetres: 62.83 mm becomes 6.283.
    EXPECT_NEAR(pa->LengthGet(), 2 * M_PI, 0.001);
}

TEST_F(HostPaths, SplitOpenAndEditNodes) {
    IVGShapePtr square = Square(0, 0, 10);
    IVGCurvePtr curve = square->GeometryGet();
    double t = -1;
    // The point lies 0.05 above the middle of the bottom side, within the reach of 0.1, so t comes
    // back as 0.5. The square's centre is 5 from every side and finds nothing.
    IVGSegmentPtr near = curve->SegmentNearPoint(5, 0.05, 0.1, t);
    ASSERT_TRUE(near);
    EXPECT_NEAR(t, 0.5, 1e-9);
    EXPECT_FALSE(curve->SegmentNearPoint(5, 5, 0.1, t));
    // A parameter beyond 1 is refused before anything changes; the count of 5 nodes below, four
    // corners and one split, would otherwise be off.
    EXPECT_THROW(near->SplitAtParam(1.5, 2), HostError);
    IVGNodePtr node = near->SplitAtParam(0.5, 2);
    EXPECT_NEAR(node->XGet(), 5.0, 1e-12);
    EXPECT_EQ(CurveOf(square).subPaths[0].nodes.size(), 5u);
    node->OpenPathHere();
    // Opening doubles the node: five nodes become six, the path begins and ends at (5, 0), and the
    // five segments remain. Use this reference only until the next edit; the later checks fetch
    // the curve again.
    const SubPathData& opened = CurveOf(square).subPaths[0];
    EXPECT_FALSE(opened.closed);
    EXPECT_EQ(opened.nodes.front().at, (Point{5, 0}));
    EXPECT_EQ(opened.nodes.back().at, (Point{5, 0}));
    EXPECT_EQ(opened.SegmentCount(), 5);
    // Opening an open path in the middle gives two sub-paths; at its end nothing.
    curve->SubPathListGet()->ItemAt(1)->NodeListGet()->ItemAt(3)->OpenPathHere();
    EXPECT_EQ(CurveOf(square).subPaths.size(), 2u);
    curve->SubPathListGet()->ItemAt(1)->NodeListGet()->ItemAt(1)->OpenPathHere();
    EXPECT_EQ(CurveOf(square).subPaths.size(), 2u);
    // Pieces: one shape per sub-path.
    IVGShapeRangePtr pieces = square->PiecesRangeGet();
    // Two shapes at the top level, not three, means that the pieces replace the square instead of
    // joining it.
    EXPECT_EQ(pieces->CountGet(), 2);
    EXPECT_EQ(TopLevelCount(), 2);
}

TEST_F(HostPaths, SegmentKindsNodeKindsAndTangents) {
    IVGShapePtr line = Polygon({{0, 0}, {9, 0}, {9, 9}}, false);
    IVGSegmentsPtr segments = line->GeometryGet()->SubPathListGet()->ItemAt(1)->SegmentListGet();
    segments->ItemAt(1)->KindSet(SegmentCurve);
    segments->ItemAt(2)->KindSet(SegmentCurve);
    EXPECT_THROW(segments->ItemAt(1)->KindSet(7), HostError);
    EXPECT_EQ(segments->ItemAt(1)->KindGet(), SegmentCurve);
    // A straight segment turned into a curve gets its handles at the thirds, here 3 and 6 on the
    // way from 0 to 9, so its form does not change.
    EXPECT_NEAR(segments->ItemAt(1)->Handle1XGet(), 3.0, 1e-12);
    EXPECT_NEAR(segments->ItemAt(1)->Handle2XGet(), 6.0, 1e-12);
    IVGNodePtr corner = segments->ItemAt(2)->HeadNodeGet();
    corner->NodeKindSet(NodeSmooth);
    EXPECT_THROW(corner->NodeKindSet(5), HostError);
    // The handles now lie on one line through the node, at 45 degrees.
    const SubPathData& data = CurveOf(line).subPaths[0];
    const Point in = data.segments[0].control2, out = data.segments[1].control1;
    // The cross product of the two handle directions is zero only if they lie on one line. Before
    // smoothing, the handles at (6, 0) and (9, 3) would give -3 * 3 - 0 * 0 = -9.
    EXPECT_NEAR((in.x - 9) * (out.y - 0) - (in.y - 0) * (out.x - 9), 0.0, 1e-9);
    // Setting the second segment's direction must also swing the handle on the far side of the
    // smooth node: one handle then points straight up from (9, 0) and the other straight down.
    segments->ItemAt(2)->TangentDirectionSet(90.0);
    EXPECT_NEAR(CurveOf(line).subPaths[0].segments[1].control1.x, 9.0, 1e-9);
    EXPECT_NEAR(CurveOf(line).subPaths[0].segments[0].control2.x, 9.0, 1e-9);
    EXPECT_LT(CurveOf(line).subPaths[0].segments[0].control2.y, 0.0);
}

TEST_F(HostPaths, HitTestFollowsFillAndOutline) {
    IVGShapePtr square = Square(0, 0, 10);
    struct Case {
        double x, y;
        int hit;
    };
    // Without a fill only the outline can be hit, so the middle misses. The tolerance of -1 leaves
    // the reach to the host: 0.4 outside the edge still hits, 1 outside does not.
    const Case outlineOnly[] = {{5, 5, 0}, {0.2, 5, 1}, {11, 5, 0}, {10.4, 5, 1}};
    for (const Case& c : outlineOnly) EXPECT_EQ(square->HitTest(c.x, c.y, -1), c.hit) << c.x << "," << c.y;
    // With a fill the inside counts as well. The explicit tolerance of 0.1 now shuts out the point
    // 0.4 beyond the edge.
    square->FillObjectGet()->SolidPaint(app->NewRGBColour(255, 0, 0));
    EXPECT_EQ(square->HitTest(5, 5, 0.1), 1);
    EXPECT_EQ(square->HitTest(10.4, 5, 0.1), 0);
}

TEST_F(HostPaths, AClickThatHitsACurveFindsItsSegment) {
    IVGShapePtr square = Square(0, 0, 10);
    IVGCurvePtr curve = square->GeometryGet();
    struct Case {
        double x, y;
        int segment;  // the side found (1 bottom, 2 right, 3 top), 0 for none
    };
    const Point heads[] = {{0, 0}, {10, 0}, {10, 10}};
    const Case cases[] = {{5, 0.3, 1}, {10.4, 5, 2}, {5, 9.6, 3}, {5, 5, 0}, {5, -0.8, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        // The hit test and the segment search must agree for the same point, or a click could be
        // accepted on a curve and then yield no segment.
        EXPECT_EQ(square->HitTest(c.x, c.y, -1.0), c.segment ? 1 : 0);
        double t = -1;
        IVGSegmentPtr segment = curve->SegmentAtPoint(c.x, c.y, t);
        ASSERT_EQ(static_cast<bool>(segment), c.segment != 0);
        if (!segment) continue;
        EXPECT_EQ(segment->HeadNodeGet()->XGet(), heads[c.segment - 1].x);
        EXPECT_EQ(segment->HeadNodeGet()->YGet(), heads[c.segment - 1].y);
    }
}

class HostTransforms : public testing::HostFixture {};

TEST_F(HostTransforms, ResizeKeepsTheAnchor) {
    struct Case {
        int anchor;
        Box expected;
    };
    // The anchor point of the old box stays put. From the centre (5, 5), a size of 20 by 5 reaches
    // 5 ± 10 and 5 ± 2.5; from the top right corner (10, 10) it reaches back to -10 and down to 5.
    const Case cases[] = {
        {AnchorCentre, {-5, 2.5, 15, 7.5}},
        {AnchorBottomLeft, {0, 0, 20, 5}},
        {AnchorTopRight, {-10, 5, 10, 10}},
    };
    for (const Case& c : cases) {
        IVGShapePtr square = Square(0, 0, 10);
        doc->AnchorModeSet(c.anchor);
        square->ResizeTo(20, 5);
        ExpectBox(BoundsOf(square), c.expected.left, c.expected.bottom, c.expected.right, c.expected.top);
        square->Erase();
    }
    IVGShapePtr square = Square(0, 0, 10);
    EXPECT_THROW(square->ResizeTo(-1, 5), HostError);
    // The whole selection about its common box.
    IVGShapePtr other = Square(20, 0, 10);
    doc->DeselectAll();
    square->SelectionAdd();
    other->SelectionAdd();
    doc->AnchorModeSet(AnchorBottomLeft);
    // The common box is 30 by 10, so 15 by 5 halves everything about (0, 0), the gap included: the
    // second square moves from 20..30 to 10..15.
    app->SelectionAsShapeGet()->ResizeTo(15, 5);
    ExpectBox(BoundsOf(square), 0, 0, 5, 5);
    ExpectBox(BoundsOf(other), 10, 0, 15, 5);
}

TEST_F(HostTransforms, MirrorTurnAndPlaceAboutThePivot) {
    IVGShapePtr shape = Polygon({{0, 0}, {4, 0}, {0, 2}});
    IVGShapeRangePtr range = app->NewShapeRange();
    range->Append(shape);
    range->PivotXSet(10);
    range->PivotYSet(0);
    // Mirroring left to right about x = 10 sends 0 to 20 and 4 to 16, while the heights stay.
    range->Mirror(1);
    ExpectBox(BoundsOf(shape), 16, 0, 20, 2);
    EXPECT_THROW(range->Mirror(3), HostError);
    // A quarter turn to the left sends (x, y) to (10 - y, x - 10), so 16..20 by 0..2 becomes 8..10
    // by 6..10.
    range->TurnBy(90);  // about (10, 0)
    ExpectBox(BoundsOf(shape), 8, 6, 10, 10);
    EXPECT_NEAR(shape->AngleGet(), 90.0, 1e-9);
    range->PlaceAt(0, 0);  // the pivot goes to the point
    ExpectBox(BoundsOf(shape), -2, 6, 0, 10);
    EXPECT_NEAR(range->PivotXGet(), 0.0, 1e-12);
}

TEST_F(HostTransforms, UndoTakesTheEditsBack) {
    IVGShapePtr square = Square(0, 0, 10);
    // The group binds the resize, the split and the new circle into a single step. One step back
    // must therefore undo all three and still keep the square, which was drawn before the group
    // opened.
    doc->UndoGroupOpen(L"Glimra3");
    square->ResizeTo(20, 20);
    square->GeometryGet()->SubPathListGet()->ItemAt(1)->SegmentListGet()->ItemAt(1)->SplitAtParam(0.25, 2);
    layer->NewCircleShape(0, 0, 5, 0, 0, 360, 0);
    doc->UndoGroupClose();
    EXPECT_EQ(TopLevelCount(), 2);
    doc->StepsBack(1);
    EXPECT_EQ(TopLevelCount(), 1);
    ExpectBox(BoundsOf(square), 0, 0, 10, 10);
    EXPECT_EQ(CurveOf(square).subPaths[0].nodes.size(), 4u);
}

TEST_F(HostMakers, MergingCurvesThatHoldClipContentsGroupsThemAndKeepsTheContents) {
    IVGShapePtr first = layer->NewRectangle(0, 10, 10, 0, 0, 0, 0, 0);
    IVGShapePtr second = layer->NewRectangle(20, 10, 30, 0, 0, 0, 0, 0);
    IVGShapePtr inside = layer->NewCircleShape(25, 5, 1, 0, 0, 360, 0);
    for (const IVGShapePtr& shape : {first, second, inside}) shape->TurnIntoCurve();
    inside->PlaceInsideContainer(second, HostTrue);
    IVGShapeRangePtr both = app->NewShapeRange();
    both->Append(first);
    both->Append(second);
    // A single merged curve would have no place for the circle that second holds, so the merge has
    // to give a group in which second lives on as a container.
    IVGShapePtr merged = both->MergeToOne();
    EXPECT_EQ(merged->KindGet(), ShapeGroup);
    ASSERT_NE(second->ClipContainerGet(), nullptr);
    EXPECT_EQ(second->ClipContainerGet()->ContentsGet()->CountGet(), 1);
}

}  // namespace
}  // namespace glimra::drawhost
