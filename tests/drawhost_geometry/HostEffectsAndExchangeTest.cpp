/*
 * Drives the host's drawing objects through the shared fixture and checks the geometry, pixels or
 * answers that come back. Contours and blends are made as effects, split into ordinary shapes and
 * then measured, while the container tests check what moves in and out of the top level. The
 * export tests select shapes first, because the selection's box is what gets mapped onto the
 * bitmap, and then read single pixels from the written file. Shapes stay on the layer until they
 * are erased, undone or put in a container, so the top-level counts depend on the order of calls
 * within a test.
 */
#include "HostFixture.h"

#include "drawhost/HostDiagnostics.h"
#include "drawhost/HostGeometryWaits.h"
#include "drawhost/SvgReader.h"
#include "drawhost/geometry/Raster.h"
#include "glimra/build_config.h"
#include "support/TempDir.h"

#include <QImage>

#include <filesystem>
#include <fstream>

namespace glimra::drawhost {
namespace {

using namespace hostapi;
using testing::ExpectBox;

class HostContours : public testing::HostFixture {
protected:
    // Direction 1 grows the shape and 0 shrinks it. The value of corners indexes the table
    // directly, so it must be 0, 1 or 2.
    HostEffectPtr Contour(const IVGShapePtr& shape, int direction, double d, int steps, int corners) {
        static const int values[3][2] = {{2, 4}, {0, 0}, {1, 2}};  // Sharp, Bevel, Round
        IVGColorPtr black = app->NewRGBColour(0, 0, 0);
        return shape->NewContour(direction, d, steps, 0, black, black, black, 0, 0, values[corners][0],
                                 values[corners][1], 0.0);
    }
};

TEST_F(HostContours, OutsideAndInsideByCornerOption) {
    struct Case {
        int direction, corners;
        Box box;
        // Only whether this is zero matters to the test. The amounts are what a 1 mm corner loses:
        // half of it to a bevel, 1 - pi/4 to a quarter circle.
        double cornerArea;  // of the contour's square corner region left out
    };
    // A 10 mm square at the origin, contour 1 mm away.
    const Case cases[] = {
        {1, 0, {-1, -1, 11, 11}, 0.0},
        {1, 1, {-1, -1, 11, 11}, 0.5},
        {1, 2, {-1, -1, 11, 11}, 1 - M_PI / 4},
        {0, 0, {1, 1, 9, 9}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corners);
        IVGShapePtr square = Square(0, 0, 10);
        HostEffectPtr effect = Contour(square, c.direction, 1.0, 1, c.corners);
        // Stops here if no contour was made, since the split and ItemAt below need one.
        ASSERT_TRUE(effect->ContourObjectGet());
        IVGShapeRangePtr split = effect->SplitToShapes();
        ASSERT_EQ(split->CountGet(), 1);
        IVGShapePtr contour = split->ItemAt(1);
        EXPECT_EQ(contour->KindGet(), ShapeCurve);
        ExpectBox(BoundsOf(contour), c.box.left, c.box.bottom, c.box.right, c.box.top, 1e-4);
        // The corner style shows in whether the corner point is hit.
        const int expectHit = c.cornerArea == 0.0 ? 1 : 0;
        // The probe is the box's top right corner with a tolerance of 0.01. A sharp contour passes
        // through it; at (11, 11) a bevel stays about 0.71 away and a round corner about 0.41, so
        // neither is hit.
        EXPECT_EQ(contour->HitTest(c.box.right, c.box.top, 0.01), expectHit);
        // The square and its split contour. Both are erased below so that the next case counts
        // from an empty layer.
        EXPECT_EQ(TopLevelCount(), 2);
        split->EraseAll();
        square->Erase();
    }
}

TEST_F(HostContours, ChainsStepsAndVanishing) {
    IVGShapePtr square = Square(0, 0, 10);
    // An inset of 6 mm exceeds the square's half width of 5 mm, so nothing is left: the effect
    // comes back without a contour object and the layer gains no shape.
    EXPECT_FALSE(Contour(square, 0, 6.0, 1, 0)->ContourObjectGet());
    EXPECT_EQ(TopLevelCount(), 1);
    // Three steps: rings at 1, 2 and 3 mm; an inside chain stops where it closes up.
    IVGShapeRangePtr rings = Contour(square, 1, 1.0, 3, 2)->SplitToShapes();
    ASSERT_EQ(rings->CountGet(), 3);
    // Each ring adds its distance on both sides, giving widths of 12, 14 and 16 mm. ItemAt counts
    // from 1.
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(rings->ItemAt(i)->WidthGet(), 10 + 2 * i, 1e-4);
    // Insets of 2 and 4 mm leave squares of 6 and 2 mm; the third would need 6 mm, so two of the
    // ten requested steps exist.
    EXPECT_EQ(Contour(square, 0, 2.0, 10, 0)->SplitToShapes()->CountGet(), 2);
    // An end of -1 means the last item, so this takes rings 2 and 3. A start of 0 is rejected
    // because positions begin at 1.
    IVGShapeRangePtr sub = rings->SubRangeGet(2, -1);
    EXPECT_EQ(sub->CountGet(), 2);
    EXPECT_THROW(rings->SubRangeGet(0, 1), HostError);
    // A chain of successive contours, each made from the last.
    IVGShapePtr step = layer->NewCircleShape(0, 0, 0.01, 0, 0, 360, 0);
    // Fifty offsets of 0.5 mm add 25 mm to the starting radius of 0.01, hence a width of 2 *
    // 25.01. Feeding each result into the next call lets small errors build up where the final
    // width shows them.
    for (int i = 0; i < 50; ++i) step = Contour(step, 1, 0.5, 1, 0)->SplitToShapes()->ItemAt(1);
    EXPECT_NEAR(step->WidthGet(), 2 * 25.01, 0.02);
    // The calls are wrapped so that each runs inside EXPECT_THROW. They cover an unknown
    // direction, a zero distance, zero steps and coordinates far too large for the geometry.
    const std::function<void()> bad[] = {
        [&] { Contour(square, 2, 1.0, 1, 0); },
        [&] { Contour(square, 1, 0.0, 1, 0); },
        [&] { Contour(square, 1, 1.0, 0, 0); },
        [&] { Contour(Square(1e14, 0, 10), 1, 1.0, 1, 0); },
    };
    for (const auto& call : bad) EXPECT_THROW(call(), HostError);
}

TEST_F(HostContours, UndoRemovesTheContour) {
    IVGShapePtr square = Square(0, 0, 10);
    // Making the contour and splitting it both fall inside one undo group, so the single step back
    // below must remove both rings and leave the square: 3 shapes become 1.
    doc->UndoGroupOpen(L"Glimra3");
    Contour(square, 1, 1.0, 2, 0)->SplitToShapes();
    doc->UndoGroupClose();
    EXPECT_EQ(TopLevelCount(), 3);
    doc->StepsBack(1);
    EXPECT_EQ(TopLevelCount(), 1);
}

TEST_F(HostContours, ClipGuidesWithTheArea) {
    // A 20 mm frame with a 10 mm hole, and a row through the middle.
    IVGShapePtr outer = Square(0, 0, 20);
    IVGShapePtr hole = Square(5, 5, 10);
    IVGShapeRangePtr both = app->NewShapeRange();
    both->Append(outer);
    both->Append(hole);
    IVGShapePtr frame = both->MergeToOne();
    IVGShapePtr row = layer->NewLineShape(-5, 10, 25, 10);
    IVGShapePtr clipped = frame->ClipShapeMake(row, HostTrue, HostTrue);
    const CurveData& pieces = CurveOf(clipped);
    // The row runs from x = -5 to 25 at y = 10. The frame keeps 0 to 5 and 15 to 20, as the hole
    // takes the middle and the ends lie outside.
    ASSERT_EQ(pieces.subPaths.size(), 2u);
    EXPECT_EQ(pieces.subPaths[0].nodes.front().at, (Point{0, 10}));
    EXPECT_EQ(pieces.subPaths[0].nodes.back().at, (Point{5, 10}));
    EXPECT_EQ(pieces.subPaths[1].nodes.front().at, (Point{15, 10}));
    // The frame, the row and the clip result; the two squares merged into the frame no longer
    // count.
    EXPECT_EQ(TopLevelCount(), 3);
    // Only the last argument differs from the call above, and it decides whether the clipped row
    // is kept.
    frame->ClipShapeMake(row, HostTrue, HostFalse);
    EXPECT_EQ(TopLevelCount(), 3);  // the row went, a new clip came
}

TEST_F(HostContours, BlendMakesIntermediatesBetweenTwoCurves) {
    IVGShapePtr from = layer->NewLineShape(0, 0, 10, 0);
    IVGShapePtr to = layer->NewLineShape(0, 10, 10, 10);
    HostEffectPtr blend = from->NewBlendTo(to, 4, 0, 0, 10.0, 0.0, 0, nullptr, 0, 0, 0, 0);
    ASSERT_TRUE(blend->BlendObjectGet());
    EXPECT_FALSE(blend->ContourObjectGet());
    IVGShapeRangePtr steps = blend->SplitToShapes();
    ASSERT_EQ(steps->CountGet(), 4);
    // The split yields only the shapes in between, not the two end lines. Four steps divide the 10
    // mm gap into five parts, so they lie at y = 2, 4, 6 and 8.
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(steps->ItemAt(i)->BoundsTopGet(), 2.0 * i, 1e-9);
    EXPECT_THROW(from->NewBlendTo(to, 0, 0, 0, 10.0, 0.0, 0, nullptr, 0, 0, 0, 0), HostError);
    EXPECT_THROW(from->NewBlendTo(nullptr, 2, 0, 0, 10.0, 0.0, 0, nullptr, 0, 0, 0, 0), HostError);
}

class HostClipContainers : public testing::HostFixture {};

TEST_F(HostClipContainers, PlaceInsideCentresAndTakeOutReturns) {
    IVGShapePtr frame = Square(0, 0, 20);
    IVGShapePtr label = Square(50, 50, 4);
    EXPECT_FALSE(frame->ClipContainerGet());
    label->PlaceInsideContainer(frame, HostTrue);
    // The label moves from (50, 50) so that its centre meets the frame's at (10, 10); half its 4
    // mm side each way gives 8 to 12. It then leaves the top level and is reached through the
    // frame.
    ExpectBox(BoundsOf(label), 8, 8, 12, 12);
    EXPECT_EQ(TopLevelCount(), 1);
    IVGPowerClipPtr clip = frame->ClipContainerGet();
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->ContentsGet()->CountGet(), 1);
    EXPECT_EQ(clip->ContentsGet()->ItemAt(1), label);
    // The label is already inside the frame, so the reverse placement would make a container hold
    // itself.
    EXPECT_THROW(frame->PlaceInsideContainer(label, HostTrue), HostError);
    IVGShapeRangePtr out = clip->ContentsTakeOut();
    EXPECT_EQ(out->CountGet(), 1);
    // Taking the contents out puts the label back at the top level and also ends the frame's role
    // as a container.
    EXPECT_EQ(TopLevelCount(), 2);
    EXPECT_FALSE(frame->ClipContainerGet());
}

TEST_F(HostClipContainers, ContentsTakeNoPartInContoursBlendsOrClips) {
    IVGShapePtr frame = Square(0, 0, 10);
    // The picture covers -20 to 30 both ways, well past the frame. If contents counted, the
    // contour's box would be -21 to 31 and the clipped row 50 mm long rather than 10.
    IVGShapePtr picture = Square(-20, -20, 50);
    picture->PlaceInsideContainer(frame, HostTrue);
    IVGColorPtr black = app->NewRGBColour(0, 0, 0);
    IVGShapePtr contour =
        frame->NewContour(1, 1.0, 1, 0, black, black, black, 0, 0, 2, 4, 0.0)->SplitToShapes()->ItemAt(1);
    ExpectBox(BoundsOf(contour), -1, -1, 11, 11, 1e-4);
    IVGShapePtr row = layer->NewLineShape(-30, 5, 40, 5);
    const CurveData& inside = CurveOf(frame->ClipShapeMake(row, HostTrue, HostTrue));
    ASSERT_EQ(inside.subPaths.size(), 1u);
    EXPECT_NEAR(inside.subPaths[0].nodes.front().at.x, 0.0, 1e-9);
    EXPECT_NEAR(inside.subPaths[0].nodes.back().at.x, 10.0, 1e-9);
}

class HostExchange : public testing::HostFixture {
protected:
    // GoogleTest builds a new fixture object for each test, so files written here are not shared
    // between tests.
    glimra::test::TempDir dir;

    // Exports the selection as a Windows bitmap and reads the file back.
    std::optional<QImage> ExportSelection(const char* name, int width, int height) {
        // The caller must set the selection beforehand. The export object needs Complete() before
        // the file is read back, and an empty result means the reading failed, so callers assert
        // on it.
        const std::string file = (dir / name).string();
        doc->BitmapFileExport(QString::fromStdString(file).toStdWString(), 769, 2, 4, width, height, 300, 300, 1,
                              HostFalse, HostFalse, HostTrue, HostFalse, 0, app->NewExportSettings(), nullptr)
            ->Complete();
        return geometry::ReadBmpByContent(file);
    }
};

TEST_F(HostExchange, ExportMapsTheSelectionBoxOntoTheBitmap) {
    // Selection box 0..20 x 0..10; a black square in its top-left quarter.
    IVGShapePtr square = Square(0, 5, 5);
    square->FillObjectGet()->SolidPaint(app->NewRGBColour(0, 0, 0));
    IVGShapePtr frame = layer->NewRectangle(0, 10, 20, 0, 0, 0, 0, 0);
    // The frame is there to widen the selection box to 20 by 10 mm; without its line it leaves no
    // ink that could darken the probed pixels.
    frame->OutlineObjectGet()->NoLine();
    doc->DeselectAll();
    square->SelectionAdd();
    frame->SelectionAdd();
    const auto image = ExportSelection("export.bmp", 200, 100);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 200);
    EXPECT_EQ(image->height(), 100);
    // The scale is 10 pixels per mm and the image's y runs downwards, so the square at x 0 to 5, y
    // 5 to 10 fills pixels 0 to 50 both ways. The other two probes lie to its right and below it.
    EXPECT_EQ(qGray(image->pixel(25, 25)), 0);
    EXPECT_EQ(qGray(image->pixel(60, 25)), 255);
    EXPECT_EQ(qGray(image->pixel(25, 75)), 255);
    // The first call asks for a width of zero; the second passes 802 where the helper passes 769.
    EXPECT_THROW(doc->BitmapFileExport(L"x.bmp", 769, 2, 4, 0, 10, 300, 300, 1, 0, 0, -1, 0, 0, nullptr, nullptr),
                 HostError);
    EXPECT_THROW(doc->BitmapFileExport(L"x.png", 802, 2, 4, 10, 10, 300, 300, 1, 0, 0, -1, 0, 0, nullptr, nullptr),
                 HostError);
}

TEST_F(HostExchange, ExportShowsContainerContentsOnlyInsideTheContainer) {
    // A 10 mm frame at the left of the box holds a black picture twice its
    // size, as a texture is put into its curve.
    IVGShapePtr frame = Square(0, 0, 10);
    frame->OutlineObjectGet()->NoLine();
    QImage black(8, 8, QImage::Format_RGB32);
    black.fill(Qt::black);
    const std::string texture = (dir / "texture.png").string();
    ASSERT_TRUE(geometry::WriteBmp24(black, texture));
    layer->FileImport(QString::fromStdString(texture).toStdWString(), 769, app->NewImportSettings());
    // The import returns no shape here; the new picture is fetched as the current shape.
    IVGShapePtr picture = app->CurrentShapeGet();
    picture->ResizeTo(20, 20);
    picture->PlaceInsideContainer(frame, HostTrue);
    IVGShapePtr right = layer->NewRectangle(10, 10, 20, 0, 0, 0, 0, 0);
    right->OutlineObjectGet()->NoLine();
    doc->DeselectAll();
    frame->SelectionAdd();
    right->SelectionAdd();
    const auto image = ExportSelection("clipped.bmp", 200, 100);
    ASSERT_TRUE(image);
    // At 10 pixels per mm this is (5, 5) inside the frame. The next probe is at x = 12, which the
    // 20 mm picture, centred on x = 5, would cover if it were not clipped.
    EXPECT_EQ(qGray(image->pixel(50, 50)), 0);
    EXPECT_EQ(qGray(image->pixel(120, 50)), 255);  // the picture reaches to 15 mm
}

TEST_F(HostExchange, ExportFillsAndClipsAsTheWindowDraws) {
    // Two frames of two squares wound the same way, the first filled nonzero
    // (the inner square too), the second even-odd (a hole); then a square
    // whose clip path keeps only its left half.
    ReadSvgText("<svg width='30mm' height='10mm' viewBox='0 0 30 10'>"
                "<clipPath id='left'><rect x='20' y='0' width='5' height='10'/></clipPath>"
                "<path d='M0 0H10V10H0Z M2 2H8V8H2Z' fill='black'/>"
                "<path d='M10 0H20V10H10Z M12 2H18V8H12Z' fill='black' fill-rule='evenodd'/>"
                "<rect x='20' y='0' width='10' height='10' fill='black' clip-path='url(#left)'/>"
                "</svg>",
                *doc);
    doc->DeselectAll();
    for (const ShapePtr& shape : doc->AllShapes()) shape->SelectionAdd();
    // The drawing is 30 by 10 mm, again 10 pixels per mm, so each shape takes 100 pixels of width.
    // The probe at (150, 10) lies 1 mm below the top edge, in the solid band around the even-odd
    // hole, and shows that the second frame is filled at all.
    const auto image = ExportSelection("rules.bmp", 300, 100);
    ASSERT_TRUE(image);
    EXPECT_EQ(qGray(image->pixel(50, 50)), 0);     // nonzero: the inner square is filled
    EXPECT_EQ(qGray(image->pixel(150, 50)), 255);  // even-odd: it is a hole
    EXPECT_EQ(qGray(image->pixel(150, 10)), 0);
    EXPECT_EQ(qGray(image->pixel(225, 50)), 0);    // inside the clip path
    EXPECT_EQ(qGray(image->pixel(275, 50)), 255);  // clipped away
}

TEST_F(HostExchange, ExportDrawsTextAsItsGlyphs) {
    // A full stop: only the bottom of its box is ink.
    IVGShapePtr dot = layer->NewText(0, 0, L".", 2057, -1, L"DejaVu Sans", 72, 0, 0, 0, 1);
    doc->DeselectAll();
    dot->SelectionAdd();
    const auto image = ExportSelection("text.bmp", 50, 100);
    ASSERT_TRUE(image);
    int ink = 0;
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) ink += qGray(image->pixel(x, y)) < 128;
    // The upper limit is a quarter of the 5000 pixels, 1250, so filling the whole text box instead
    // of drawing the glyph would fail, as would ink near the top.
    EXPECT_GT(ink, 0);
    EXPECT_LT(ink, image->width() * image->height() / 4);
    EXPECT_EQ(qGray(image->pixel(25, 5)), 255);
}

TEST_F(HostExchange, ImportReadsBitmapsByContentAndDrawings) {
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.setDotsPerMeterX(10000);  // 10 pixels per mm
    picture.setDotsPerMeterY(10000);
    const std::string bmpUnderPng = (dir / "temp.png").string();
    // Bitmap bytes go under a .png name, so the import below succeeds only if it goes by content
    // and not by extension.
    ASSERT_TRUE(geometry::WriteBmp24(picture, bmpUnderPng));
    layer->FileImport(QString::fromStdString(bmpUnderPng).toStdWString(), 769, app->NewImportSettings());
    IVGShapePtr bitmap = app->CurrentShapeGet();
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->KindGet(), ShapeBitmap);
    // An import replaces the selection with what it brought in.
    EXPECT_EQ(doc->Selection().size(), 1u);
    EXPECT_EQ(doc->Selection().front(), bitmap);

    const std::string drawing = (dir / "temp.ai").string();
    // The stream is a temporary, closed at the end of this statement, so the whole drawing is on
    // disk before the import opens it. It is SVG text under an .ai name.
    std::ofstream(drawing) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20mm" height="10mm" viewBox="0 0 20 10">)"
                              R"(<path d="M1 1 L5 1 L5 5 Z"/><circle cx="10" cy="5" r="2"/></svg>)";
    layer->FileImport(QString::fromStdString(drawing).toStdWString(), 1305, app->NewImportSettings());
    // One shape for the path and one for the circle; the last of them becomes the current shape.
    EXPECT_EQ(doc->Selection().size(), 2u);
    EXPECT_EQ(app->CurrentShapeGet(), doc->Selection().back());

    // Every model drawing of the factory library imports as curves.
    for (const auto& model : std::filesystem::directory_iterator(std::string(GLIMRA_SOURCE_DIR) + "/resources/models")) {
        // Passing null for the settings is accepted here.
        layer->FileImport(model.path().wstring(), 1305, nullptr);
        ASSERT_FALSE(doc->Selection().empty()) << model.path();
        for (const ShapePtr& s : doc->Selection()) EXPECT_TRUE(s->Bounds().Width() > 0) << model.path();
    }

    // Three ways to fail: a drawing imported with the number used for bitmaps, a file that does
    // not exist, and an unsupported number.
    EXPECT_THROW(layer->FileImport(QString::fromStdString(drawing).toStdWString(), 769, nullptr), HostError);
    EXPECT_THROW(layer->FileImport(L"missing.bmp", 769, nullptr), HostError);
    EXPECT_THROW(layer->FileImport(QString::fromStdString(drawing).toStdWString(), 5, nullptr), HostError);
}

TEST_F(HostExchange, WaitsAreAnsweredByScriptWindowOrTimeOut) {
    double x = 0, y = 0;
    int shift = 0;
    // With no queued click and no answerer set, the wait ends as timed out.
    EXPECT_EQ(doc->ClickWait(x, y, shift, 10, HostFalse, 301), ClickTimedOut);
    app->Diagnostics().clicks.push_back(ScriptedClick{ClickDone, 12.5, 7.0, 1});
    EXPECT_EQ(doc->ClickWait(x, y, shift, 10, HostFalse, 301), ClickDone);
    EXPECT_EQ(x, 12.5);
    EXPECT_EQ(shift, 1);
    // The queued click was used up by the call above, so this answerer is now asked. It gives its
    // point in millimetres, and the wait converts to the document's unit: 30 mm becomes 3.0 once
    // centimetres are set.
    SetClickAnswerer([](Document&, Point& at, int& s, int) {
        at = {30, 40};
        s = 0;
        return static_cast<int>(ClickDone);
    });
    doc->MeasureUnitSet(UnitCentimetre);
    EXPECT_EQ(doc->ClickWait(x, y, shift, 10, HostFalse, 301), ClickDone);
    EXPECT_NEAR(x, 3.0, 1e-12);
    // The answerer is set through a free function and not on app, so it is cleared here to keep it
    // out of later tests.
    SetClickAnswerer(nullptr);

    IVGColorPtr colour = app->NewColourForPicker(0);
    // Starts as true so that the check proves the call wrote false when no pick was queued.
    HostBool accepted = HostTrue;
    colour->PickByUser(0, accepted);
    EXPECT_EQ(accepted, HostFalse);
    app->Diagnostics().colourPicks.push_back(ScriptedColourPick{true, 10, 20, 30});
    colour->PickByUser(0, accepted);
    EXPECT_EQ(accepted, HostTrue);
    colour->ToRGBModel();
    EXPECT_EQ(colour->GreenGet(), 20);
}

}  // namespace
}  // namespace glimra::drawhost
