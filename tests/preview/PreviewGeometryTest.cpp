/*
 * Checks the arithmetic behind the preview without a widget: content bounds, the fitting zoom,
 * zoom steps about a point, conversion between document and pixels, splitting of long paths and
 * the search for the nearest shape. A PreviewView holds picture size, content bounds, zoom and
 * pan; PreviewTransform turns it into conversions in both directions. Pixels are whole numbers, so
 * round trips are compared within one pixel, while zooms are compared as exact doubles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PreviewContent.h"
#include "controls/VortaPreviewGeometry.h"

using namespace glimra::controls;
using glimra::test::BezierCirclePath;
using glimra::test::CirclePath;
using glimra::test::ContentOf;
using glimra::test::PolylinePath;
using glimra::test::ShapeOf;

namespace {

TEST(PreviewGeometry, BoundsAndFitOfFixedContent) {
    TVortaPreviewPath bezier = PolylinePath({{0, 0}, {10, 0}});
    bezier.Segment[0].type_ = 1;  // its control points count too
    bezier.Segment[0].StartControlPointY = 7;
    bezier.Segment[0].EndControlPointY = -3;
    TVortaPreviewPath bitmap;
    bitmap.type_ = PreviewBitmap;
    // Far larger than the other content, yet the expected bounds of the Bezier case do not grow:
    // bitmaps are left out of them.
    bitmap.BitMapBoundBox = {-100, 100, 100, -100};
    // The fit takes 12 pixels off each dimension, here leaving 200 x 100, and uses the smaller
    // ratio. For the one circle, 4 x 4 in size, that is min(200 / 4, 100 / 4) = 25. Bounds are
    // listed as left, right, bottom, top.
    struct Case {
        const char* name;
        TVortaPreviewShapes content;
        TVortaPreviewDRect bounds;
        double zoom;  // in a picture of last pixel 212 x 112
    } cases[] = {
        // A whole diameter on each side of the centre.
        {"one circle", ContentOf({ShapeOf({CirclePath(5, 5, 2, 0)})}), {3, 7, 3, 7}, 25.0},
        // Zero width counts as 1.
        {"vertical line", ContentOf({ShapeOf({PolylinePath({{2, 0}, {2, 50}})})}), {2, 2, 0, 50}, 2.0},
        {"bezier with controls", ContentOf({ShapeOf({bezier, bitmap})}), {0, 10, -3, 7}, 10.0},
        {"disabled items count", ContentOf({ShapeOf({CirclePath(0, 0, 1, 0, false)})}), {-1, 1, -1, 1}, 50.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bounds = ContentBounds(c.content);
        ASSERT_TRUE(bounds.has_value());
        EXPECT_DOUBLE_EQ(bounds->Left, c.bounds.Left);
        EXPECT_DOUBLE_EQ(bounds->Right, c.bounds.Right);
        EXPECT_DOUBLE_EQ(bounds->Bottom, c.bounds.Bottom);
        EXPECT_DOUBLE_EQ(bounds->Top, c.bounds.Top);
        EXPECT_DOUBLE_EQ(FitZoom(*bounds, 212, 112), c.zoom);
    }
    // Only bitmaps, or counts beyond the arrays: no bounds, no crash.
    TVortaPreviewShapes bitmapsOnly = ContentOf({ShapeOf({bitmap})});
    EXPECT_FALSE(ContentBounds(bitmapsOnly).has_value());
    TVortaPreviewShapes wrongCounts = ContentOf({ShapeOf({})});
    wrongCounts.Count = 5;
    wrongCounts.Shape[0].PathCount = 3;
    EXPECT_FALSE(ContentBounds(wrongCounts).has_value());
}

TEST(PreviewGeometry, ZoomStaysWithinLimits) {
    EXPECT_DOUBLE_EQ(FitZoom({0, 0.001, 0, 0.001}, 2000, 2000), MaxPreviewZoom);  // 1988 for a side counted as 1
    // 488 pixels for 1e9 units is about 4.9e-7, which is raised to the minimum.
    EXPECT_DOUBLE_EQ(FitZoom({0, 1e9, 0, 1e9}, 500, 500), MinPreviewZoom);
    EXPECT_DOUBLE_EQ(FitZoom({0, 10, 0, 10}, 5, 5), MinPreviewZoom);  // a picture smaller than its margins
    // NaN fails every ordered comparison, so a clamp made of plain comparisons could let it
    // through.
    EXPECT_DOUBLE_EQ(ClampPreviewZoom(std::numeric_limits<double>::quiet_NaN()), MinPreviewZoom);

    PreviewView view{400, 300, {0, 10, 0, 10}, 1.0, {}};
    // Forty steps of 1.5 multiply the zoom by about 1.1e7, more than enough to run into the upper
    // limit. The pan is left alone here, so the check below compares with an unchanged value.
    for (int i = 0; i < 40; ++i) view.Zoom = ZoomAbout(view, false, 10, 10).Zoom;
    EXPECT_DOUBLE_EQ(view.Zoom, MaxPreviewZoom);
    // At a limit a further step changes neither zoom nor pan.
    const PreviewZoom atLimit = ZoomAbout(view, false, 10, 10);
    EXPECT_DOUBLE_EQ(atLimit.Zoom, MaxPreviewZoom);
    EXPECT_DOUBLE_EQ(atLimit.Pan.x, view.Pan.x);
    EXPECT_DOUBLE_EQ(atLimit.Pan.y, view.Pan.y);
    for (int i = 0; i < 60; ++i) view.Zoom = ZoomAbout(view, true, 10, 10).Zoom;
    EXPECT_DOUBLE_EQ(view.Zoom, MinPreviewZoom);
}

TEST(PreviewGeometry, ZoomStepIsOneAndAHalfAboutTheMousePoint) {
    const PreviewView start{560, 495, {-20, 35, 4, 61}, 3.0, {1.5, -2.0}};
    // Near two corners and at the centre of the picture. At the centre a zoom needs hardly any
    // change of pan, so the outer points are the ones that test the pan correction.
    const QPoint mice[] = {{10, 20}, {280, 247}, {555, 490}};
    for (const bool out : {false, true}) {
        for (const QPoint& mouse : mice) {
            SCOPED_TRACE(testing::Message() << (out ? "out " : "in ") << mouse.x() << ',' << mouse.y());
            // The document point under the mouse is taken before the step and has to come out
            // under the mouse again afterwards.
            const TVortaPreviewBezierNode under = PreviewTransform(start).ToDocument(mouse.x(), mouse.y());
            const PreviewZoom step = ZoomAbout(start, out, mouse.x(), mouse.y());
            EXPECT_DOUBLE_EQ(step.Zoom, out ? 2.0 : 4.5);
            PreviewView after = start;
            after.Zoom = step.Zoom;
            after.Pan = step.Pan;
            const PreviewPixel pixel = PreviewTransform(after).ToPixel(under.x, under.y);
            EXPECT_NEAR(pixel.x, mouse.x(), 1.0);
            EXPECT_NEAR(pixel.y, mouse.y(), 1.0);
        }
    }
}

TEST(PreviewGeometry, PixelsAndDocumentPointsConvertBothWays) {
    const PreviewView view{300, 200, {10, 40, 5, 25}, 8.0, {0.5, -1.25}};
    const PreviewTransform transform(view);
    // The content's centre lands on the picture's centre, shifted by the pan.
    const PreviewPixel centre = transform.ToPixel(25 - 0.5, 15 + 1.25);
    EXPECT_NEAR(centre.x, 150, 1);
    EXPECT_NEAR(centre.y, 100, 1);
    // Y grows upwards in the document, downwards in pixels.
    EXPECT_LT(transform.ToPixel(20, 20).y, transform.ToPixel(20, 10).y);
    // The last point is outside the picture, at about pixel (-70, -570). Conversion does not clip
    // to the picture, and the tolerance of 1/8 is one pixel at zoom 8.
    for (const auto& [x, y] : {std::pair{12.0, 7.0}, {39.5, 24.0}, {-3.0, 100.0}}) {
        const PreviewPixel pixel = transform.ToPixel(x, y);
        const TVortaPreviewBezierNode back = transform.ToDocument(pixel.x, pixel.y);
        EXPECT_NEAR(back.x, x, 1.0 / 8.0);
        EXPECT_NEAR(back.y, y, 1.0 / 8.0);
    }
}

TEST(PreviewGeometry, FarOutPointsAndExtremeZoomStayInThePixelRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The limit is 2 to the power of 30, which fits an int with room to spare. NaN becomes 0 and
    // fractions are cut towards zero.
    EXPECT_EQ(SafePixel(1e300), 1073741824);
    EXPECT_EQ(SafePixel(-inf), -1073741824);
    EXPECT_EQ(SafePixel(nan), 0);
    EXPECT_EQ(SafePixel(-7.9), -7);
    const PreviewTransform deep({800, 600, {0, 1, 0, 1}, 1000.0, {0, 0}});
    // At zoom 1000 even 1e12 becomes 1e15 pixels, and 1e308 overflows to infinity; both must be
    // limited before they become an int.
    for (const double far : {1e12, -1e12, 1e308, -inf}) {
        const PreviewPixel p = deep.ToPixel(far, -far);
        EXPECT_LE(std::abs(static_cast<long long>(p.x)), 1073741824LL);
        EXPECT_LE(std::abs(static_cast<long long>(p.y)), 1073741824LL);
    }
}

TEST(PreviewGeometry, LongPathsAreDrawnInChunksSharingTheirEndPoints) {
    // A chunk is a start index and a point count. Cubics need 3 points per segment plus one, so
    // 1501 points are 500 segments. The next chunk starts at 1500, the last point of the one
    // before, which keeps the curve unbroken: 1801 points leave 301, or 100 segments.
    struct Case {
        int points;
        std::vector<PointChunk> chunks;
    } cases[] = {
        {0, {}},
        {4, {{0, 4}}},
        {1501, {{0, 1501}}},
        {1801, {{0, 1501}, {1500, 301}}},  // 600 segments
        {3004, {{0, 1501}, {1500, 1501}, {3000, 4}}},
    };
    for (const Case& c : cases) EXPECT_EQ(BezierChunks(c.points), c.chunks) << c.points;

    TVortaPreviewPath path = PolylinePath({{0, 0}, {1, 1}, {2, 0}});
    path.Segment[1].type_ = 1;
    path.Segment[1].StartControlPointX = 1.5;
    path.Segment[1].EndControlPointX = 1.75;
    const PreviewTransform unit({100, 100, {0, 100, 0, 100}, 1.0, {}});
    const std::vector<PreviewPixel> pixels = PathPixels(unit, path);
    // Two segments give 1 + 2 * 3 points. Index 3 is the node they share, and 4 and 5 are the
    // control points of the second.
    ASSERT_EQ(pixels.size(), 7u);
    // A straight segment's control points are its own end nodes.
    EXPECT_EQ(pixels[1], unit.ToPixel(0, 0));
    EXPECT_EQ(pixels[2], unit.ToPixel(1, 1));
    EXPECT_EQ(pixels[4], unit.ToPixel(1.5, path.Segment[1].StartControlPointY));
}

TEST(PreviewGeometry, HitTestFindsTheNearestEdgeWithinTheTolerance) {
    const TVortaPreviewShapes content = ContentOf({
        ShapeOf({BezierCirclePath(0, 0, 10)}, 0),
        ShapeOf({PolylinePath({{20, -5}, {20, 5}, {30, 5}})}, 1),
        ShapeOf({PolylinePath({{20.4, -5}, {20.4, 5}})}, -1),  // nearer, but not to be found
        ShapeOf({PolylinePath({{20, -5}, {20, 5}})}, 3),       // as near as shape 1: the earlier wins
        ShapeOf({CirclePath(50, 50, 10, 0)}, 4),               // no edges at all
    });
    struct Case {
        double x, y;
        int shape;
    } cases[] = {
        {10.3, 0, 0}, {0, -9.6, 0}, {7.2, 7.2, 0},  // on the Bezier circle's edge
        {0, 0, -1},                                 // its centre is far from every edge
        {20.3, 0, 1}, {25, 5.5, 1},                 // the polyline's edges
        {23, 0, -1},  {50, 50, -1},                 // nothing near
    };
    // At (20.3, 0) shape 1 is 0.3 away. The line at 20.4 is just 0.1 away but has index -1, the
    // value that also means "nothing found", so it is passed over. (23, 0) is 2.6 from the closest
    // line, beyond the tolerance of 0.8.
    for (const Case& c : cases) EXPECT_EQ(NearestShape(content, {c.x, c.y}, 0.8), c.shape) << c.x << ',' << c.y;
}

}  // namespace
