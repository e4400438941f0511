/*
 * Exercises the preview widget by comparing pixels of the picture it draws. A test sets Shapes,
 * lets ReCalculateConst fit the zoom and calls DrawShapes; after that, mouse events or direct
 * changes to zoom (PrKoeff) and pan (PrSP) alter the view. Positions are given in document units
 * and mapped with GetCanvasCoordinate, so the checks follow the current zoom and pan. The widget
 * is not shown, since the picture can be read without it being on screen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "PreviewContent.h"
#include "controls/VortaPreviewImage.h"

using namespace glimra::controls;
using glimra::test::CirclePath;
using glimra::test::ContentOf;
using glimra::test::PolylinePath;
using glimra::test::SendMouse;
using glimra::test::ShapeOf;

namespace {

constexpr int Red = 0x0000FF;   // red in the low byte
constexpr int Blue = 0xFF0000;

class PreviewImage : public ::testing::Test {
protected:
    void SetUp() override {
        image.resize(401, 301);  // last pixel 400 x 300
        // One 100 x 50 outline in black, a red stone that is enabled and a blue one that is not.
        image.Shapes = ContentOf({
            ShapeOf({PolylinePath({{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}, 0, 2), CirclePath(20, 25, 10, Red),
                     CirclePath(80, 25, 10, Blue, false)}),
        });
        // The order matters: the fit reads Shapes and the widget's size, and drawing uses the
        // fitted zoom.
        image.ReCalculateConst();
        image.DrawShapes();
    }

    QColor PixelAt(double x, double y) {
        const QPoint p = image.GetCanvasCoordinate(x, y);
        return image.Picture().pixelColor(p);
    }

    TVortaPreviewImage image;
};

TEST_F(PreviewImage, DrawsEnabledStonesInTheirColourOnWhite) {
    EXPECT_TRUE(image.PrKoeffCalculated);
    // The path's 100 x 50 (the circles lie inside); the width decides.
    EXPECT_DOUBLE_EQ(image.PrKoeff, (400.0 - 12) / 100);
    // This gives 3.88; the height alone would allow (300 - 12) / 50 = 5.76.
    EXPECT_EQ(PixelAt(20, 25), QColor(Qt::red));
    EXPECT_EQ(PixelAt(80, 25), QColor(Qt::white));  // disabled
    EXPECT_EQ(PixelAt(50, 40), QColor(Qt::white));
    EXPECT_EQ(image.Picture().pixelColor(0, 150), QColor(Qt::black));  // frame
    EXPECT_EQ(image.Picture().pixelColor(400, 0), QColor(Qt::black));
    // The path's edge is drawn in its own pen.
    const QPoint edge = image.GetCanvasCoordinate(50, 0);
    EXPECT_LT(image.Picture().pixelColor(edge).lightness(), 128);
    // Disabled stones are left out of the count as well as out of the picture.
    EXPECT_EQ(image.DrawnCircleCount(), 1);
}

TEST_F(PreviewImage, StonesOutsideThePictureAndContentWithoutBoundsDrawNothing) {
    // Zoomed deep into one corner: the far stone is culled, far-out
    // coordinates stay harmless.
    image.PrKoeff = MaxPreviewZoom;
    // Moves the content far beyond the picture, so that the enabled stone is culled too.
    image.PrSP = {-1e6, 1e6};
    image.DrawShapes();
    EXPECT_EQ(image.DrawnCircleCount(), 0);

    image.Shapes = ContentOf({ShapeOf({})});
    image.ReCalculateConst();
    EXPECT_FALSE(image.SRectExists);
    EXPECT_DOUBLE_EQ(image.PrKoeff, MaxPreviewZoom);  // no fit without bounds
    image.DrawShapes();
    // Without bounds the picture is still cleared to white and given its frame.
    EXPECT_EQ(image.Picture().pixelColor(200, 150), QColor(Qt::white));
    EXPECT_EQ(image.Picture().pixelColor(0, 0), QColor(Qt::black));
}

TEST_F(PreviewImage, DragPansByTheMouseAndOnlyAMovedDragRedraws) {
    const QPoint before = image.GetCanvasCoordinate(20, 25);
    // The marker serves as a telltale: it lasts until the stones are drawn again, so finding it
    // after a press and release without movement proves that nothing was redrawn.
    image.DrawMarker(20, 25, 9);  // white on the red stone until the next redraw
    EXPECT_EQ(PixelAt(20, 25), QColor(Qt::white));
    SendMouse(&image, QEvent::MouseButtonPress, {100, 100});
    SendMouse(&image, QEvent::MouseButtonRelease, {100, 100});
    EXPECT_EQ(PixelAt(20, 25), QColor(Qt::white));
    EXPECT_EQ(image.GetCanvasCoordinate(20, 25), before);

    SendMouse(&image, QEvent::MouseButtonPress, {100, 100});
    SendMouse(&image, QEvent::MouseMove, {130, 120}, Qt::LeftButton);
    EXPECT_TRUE(image.PrDrawBound);
    // Where the red stone will lie once the drag has moved it by (30, 20).
    const QPoint dragged = before + QPoint(30, 20);
    EXPECT_EQ(image.Picture().pixelColor(dragged), QColor(Qt::white));  // no stones while dragging
    SendMouse(&image, QEvent::MouseButtonRelease, {130, 120});
    EXPECT_FALSE(image.PrStartM);
    const QPoint after = image.GetCanvasCoordinate(20, 25);
    // The pan is kept in document units, so going back to whole pixels may be off by one.
    EXPECT_NEAR(after.x() - before.x(), 30, 1);
    EXPECT_NEAR(after.y() - before.y(), 20, 1);
    EXPECT_EQ(image.Picture().pixelColor(after), QColor(Qt::red));

    // A drag along a straight line moves the picture while it runs.
    const QPoint leftEdge = image.GetCanvasCoordinate(0, 25);
    // White before the drag, so a dark pixel at the same place later can only come from the left
    // edge having moved 30 pixels.
    EXPECT_EQ(image.Picture().pixelColor(leftEdge + QPoint(30, 0)), QColor(Qt::white));
    SendMouse(&image, QEvent::MouseButtonPress, {100, 100});
    SendMouse(&image, QEvent::MouseMove, {130, 100}, Qt::LeftButton);
    EXPECT_LT(image.Picture().pixelColor(leftEdge + QPoint(30, 0)).lightness(), 128);
    SendMouse(&image, QEvent::MouseButtonRelease, {130, 100});
    const QPoint afterLine = image.GetCanvasCoordinate(20, 25);
    EXPECT_NEAR(afterLine.x() - after.x(), 30, 1);
    // The mouse did not move vertically, so no rounding is allowed for here.
    EXPECT_EQ(afterLine.y(), after.y());

    // A press with Ctrl starts no drag.
    SendMouse(&image, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::ControlModifier);
    SendMouse(&image, QEvent::MouseMove, {60, 60}, Qt::LeftButton);
    SendMouse(&image, QEvent::MouseButtonRelease, {60, 60});
    EXPECT_EQ(image.GetCanvasCoordinate(20, 25), afterLine);
}

TEST_F(PreviewImage, TheMouseGivesThePointUnderItAndTheShapeNearIt) {
    const QPoint corner = image.GetCanvasCoordinate(100, 50);
    SendMouse(&image, QEvent::MouseMove, corner + QPoint(1, 2), Qt::NoButton);
    // The size of one pixel in document units, about 0.26 at zoom 3.88. Two pixels down means a
    // smaller y in the document. The tolerance is one pixel, plus one percent for floating-point
    // error.
    const double pixel = 1.0 / image.PrKoeff;
    EXPECT_NEAR(image.RealPointCoordinates.x, 100 + pixel, 1.01 * pixel);
    EXPECT_NEAR(image.RealPointCoordinates.y, 50 - 2 * pixel, 1.01 * pixel);
    // Takes no position: the point from the last mouse move is used. The corner is on the outline,
    // whereas (50, 25) below is 25 units from the nearest edge.
    EXPECT_EQ(image.GetSelectedShape(5), 0);
    SendMouse(&image, QEvent::MouseMove, image.GetCanvasCoordinate(50, 25), Qt::NoButton);
    EXPECT_EQ(image.GetSelectedShape(5), -1);
}

TEST_F(PreviewImage, WheelZoomsOnlyThroughTheOwner) {
    QWidget owner;
    auto* layout = new QVBoxLayout(&owner);
    TVortaPreviewImage* inner = new TVortaPreviewImage(&owner);
    layout->addWidget(inner);
    owner.resize(300, 200);
    inner->Shapes = image.Shapes;
    inner->ReCalculateConst();
    // Read from the widget and not computed, so the test does not depend on the size the layout
    // gives it.
    const double fitted = inner->PrKoeff;
    // Its own wheel events pass through untouched.
    glimra::test::SendWheelEvent(inner, {50, 50}, -120);
    EXPECT_DOUBLE_EQ(inner->PrKoeff, fitted);
    // The owner's forwarding: nothing while the mouse is elsewhere, then one
    // step per notch, partial notches adding up.
    inner->ForwardWheel(120);
    EXPECT_DOUBLE_EQ(inner->PrKoeff, fitted);
    // Set by hand in place of a real mouse entering the widget; ForwardWheel ignores the wheel
    // without it.
    inner->prMouseIn = true;
    inner->ForwardWheel(120);
    EXPECT_DOUBLE_EQ(inner->PrKoeff, fitted * 1.5);
    // Half a notch is kept and not yet applied. The second half completes -120 and takes the zoom
    // back by one step of 1.5.
    inner->ForwardWheel(-60);
    EXPECT_DOUBLE_EQ(inner->PrKoeff, fitted * 1.5);
    inner->ForwardWheel(-60);
    EXPECT_DOUBLE_EQ(inner->PrKoeff, fitted);
}

TEST_F(PreviewImage, ToolPanelFitsAndZooms) {
    image.ToolPanelDraw = true;
    SendMouse(&image, QEvent::MouseMove, {30, 10}, Qt::NoButton);
    EXPECT_EQ(image.Picture().pixelColor(58, 18), QColor(0xC0, 0xC0, 0xC0));
    const double fitted = image.PrKoeff;
    // The clicks build on one another: in to 1.5, in to 2.25, out to 1.5, then fit. The click at
    // 70 leaves the zoom as it is.
    struct Case {
        int x;
        double zoom;
    } cases[] = {{30, fitted * 1.5}, {30, fitted * 2.25}, {50, fitted * 1.5}, {10, fitted}, {70, fitted}};
    for (const Case& c : cases) {
        SendMouse(&image, QEvent::MouseButtonPress, {c.x, 10});
        SendMouse(&image, QEvent::MouseButtonRelease, {c.x, 10});
        EXPECT_DOUBLE_EQ(image.PrKoeff, c.zoom) << c.x;
    }
    image.PrKoeff = MaxPreviewZoom;
    SendMouse(&image, QEvent::MouseButtonPress, {30, 10});
    SendMouse(&image, QEvent::MouseButtonRelease, {30, 10});
    EXPECT_DOUBLE_EQ(image.PrKoeff, MaxPreviewZoom);
}

TEST_F(PreviewImage, BitmapIsStretchedIntoItsBoxAndAMissingFileIsSkipped) {
    QTemporaryDir dir;
    const QString file = dir.filePath("picture.png");
    QImage green(4, 2, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(file));
    TVortaPreviewPath bitmap;
    bitmap.Enabled = true;
    bitmap.type_ = PreviewBitmap;
    bitmap.BitMapFileName = file.toStdString();
    // Left, top, right, bottom, with y growing upwards. The 4 x 2 image has to fill 20 x 10 units,
    // so the check at (41, 44), close to a corner, shows that it was stretched.
    bitmap.BitMapBoundBox = {40, 45, 60, 35};
    TVortaPreviewPath missing = bitmap;
    missing.BitMapFileName = dir.filePath("gone.png").toStdString();
    missing.BitMapBoundBox = {70, 45, 90, 35};
    image.Shapes.Shape[0].Path.push_back(bitmap);
    image.Shapes.Shape[0].Path.push_back(missing);
    // The count has to cover the two added paths. No new fit is needed, because bitmaps do not
    // take part in the bounds.
    image.Shapes.Shape[0].PathCount += 2;
    image.DrawShapes();
    EXPECT_EQ(PixelAt(50, 40), QColor(Qt::green));
    EXPECT_EQ(PixelAt(41, 44), QColor(Qt::green));
    EXPECT_EQ(PixelAt(80, 40), QColor(Qt::white));
    EXPECT_EQ(PixelAt(50, 30), QColor(Qt::white));
}

TEST_F(PreviewImage, ALongPathIsDrawnToItsEnd) {
    TVortaPreviewPath zigzag;
    zigzag.Enabled = true;
    zigzag.PenWidth = 3;
    // 600 segments make 1801 points, which are drawn in two chunks. The break is after segment
    // 500, at x = 83.3.
    for (int i = 0; i < 600; ++i) zigzag.Segment.push_back(glimra::test::LineSegment(i / 6.0, 0, (i + 1) / 6.0, 0));
    zigzag.SegmentsCount = 600;
    image.Shapes = ContentOf({ShapeOf({zigzag, CirclePath(50, 20, 1, Red)})});
    image.ReCalculateConst();
    image.DrawShapes();
    // 1 and 60 lie in the first chunk and 99.5 in the second, so a lost remainder would show up at
    // the last value.
    for (const double x : {1.0, 60.0, 99.5}) EXPECT_LT(PixelAt(x, 0).lightness(), 128) << x;
}

}  // namespace
