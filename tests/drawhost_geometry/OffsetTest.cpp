#include "GeometryTestHelpers.h"

#include "drawhost/geometry/Offset.h"
#include "drawhost/geometry/ShapeMakers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace glimra::drawhost::geometry {
namespace {

using testing::RegionArea;
using testing::Square;

struct OffsetCase {
    const char* name;
    CornerStyle corners;
    bool outside;
    double expectedArea;
    double expectedWidth;
};

TEST(OffsetArea, SquareAreasMatchTheCornerStyle) {
    const Paths square = {Square(0, 0, 10)};
    const OffsetCase cases[] = {
        {"outside mitre", CornerStyle::Mitre, true, 144.0, 12.0},
        // Each corner is cut by the chord between the two offset edge ends.
        {"outside bevel", CornerStyle::Bevel, true, 144.0 - 4 * 0.5, 12.0},
        {"outside round", CornerStyle::Round, true, 140.0 + M_PI, 12.0},
        {"inside mitre", CornerStyle::Mitre, false, 64.0, 8.0},
        {"inside bevel", CornerStyle::Bevel, false, 64.0, 8.0},
        {"inside round", CornerStyle::Round, false, 64.0, 8.0},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        OffsetOptions options;
        options.corners = c.corners;
        const Paths result = OffsetArea(square, 1.0, c.outside, options);
        ASSERT_EQ(result.size(), 1u);
        EXPECT_NEAR(ExactBounds(result).Width(), c.expectedWidth, 1e-4);
        EXPECT_NEAR(RegionArea(result), c.expectedArea, 0.01);
    }
}

TEST(OffsetArea, HolesGrowAndShrinkOppositeToTheOutline) {
    // 20 x 20 with a 10 x 10 hole; the hole's own orientation must not matter.
    for (bool clockwiseHole : {false, true}) {
        const Paths area = {Square(0, 0, 20), Square(5, 5, 10, clockwiseHole)};
        EXPECT_NEAR(RegionArea(OffsetArea(area, 1.0, true)), 22 * 22 - 8 * 8, 1e-3);
        const Paths inside = OffsetArea(area, 1.0, false);
        EXPECT_EQ(inside.size(), 2u);
        EXPECT_NEAR(RegionArea(inside), 18 * 18 - 12 * 12, 1e-3);
        // The ring is 5 wide: an inside contour of 2.5 or more closes it.
        EXPECT_TRUE(OffsetArea(area, 2.6, false).empty());
    }
}

TEST(OffsetArea, OutsideOfAnOpenPathGoesRoundTheLine) {
    struct Case {
        const char* name;
        SubPath path;
        double area;  // within 1 mm of the line
        Box box;
    };
    const Case cases[] = {
        {"straight line", MakePolyline({Point(0, 0), Point(10, 0)}, false), 20 + M_PI, {-1, -1, 11, 1}},
        // An L: each right-angle turn adds a quarter disc outside and loses
        // the unit square where the arms overlap inside.
        {"corner", MakePolyline({Point(0, 0), Point(10, 0), Point(10, 10)}, false), 40 + M_PI + M_PI / 4 - 1,
         {-1, -1, 11, 11}},
        // A C open at the right: the two rows do not close it up as an area.
        {"open square", MakePolyline({Point(10, 0), Point(0, 0), Point(0, 10), Point(10, 10)}, false),
         60 + M_PI + 2 * (M_PI / 4 - 1), {-1, -1, 11, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OffsetOptions options;
        options.corners = CornerStyle::Round;
        const Paths contour = OffsetArea({c.path}, 1.0, true, options);
        ASSERT_FALSE(contour.empty());
        EXPECT_NEAR(RegionArea(contour), c.area, 0.02);
        const Box box = ExactBounds(contour);
        EXPECT_NEAR(box.left, c.box.left, 1e-3);
        EXPECT_NEAR(box.bottom, c.box.bottom, 1e-3);
        EXPECT_NEAR(box.right, c.box.right, 1e-3);
        EXPECT_NEAR(box.top, c.box.top, 1e-3);
    }
    // Inside, a straight line encloses nothing.
    EXPECT_TRUE(OffsetArea({cases[0].path}, 1.0, false).empty());
}

TEST(OffsetArea, EachLobeOfASelfCrossingPathGetsItsContour) {
    // Two equal triangles meeting where the path crosses itself at (5, 5):
    // the signed areas of the lobes cancel.
    const Paths figureEight = {MakePolyline({{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}, true)};
    const double inradius = 2 * 25 / (10 + 2 * std::sqrt(50.0));
    for (CornerStyle corners : {CornerStyle::Mitre, CornerStyle::Round}) {
        OffsetOptions options;
        options.corners = corners;
        const Paths inside = OffsetArea(figureEight, 0.5, false, options);
        ASSERT_EQ(inside.size(), 2u);
        // Inside, a triangle shrinks to a similar one about the same centre.
        const double lobe = 25 * std::pow((inradius - 0.5) / inradius, 2);
        EXPECT_NEAR(RegionArea({inside[0]}), lobe, 0.01);
        EXPECT_NEAR(RegionArea({inside[1]}), lobe, 0.01);
        const Paths outside = OffsetArea(figureEight, 0.5, true, options);
        ASSERT_FALSE(outside.empty());
        EXPECT_GT(RegionArea(outside), 50 + 0.5 * 2 * (10 + 2 * std::sqrt(50.0)) * 0.9);
    }
    // A simple path keeps its exact vertices: a square's mitred contour is exact.
    EXPECT_NEAR(RegionArea(OffsetArea({Square(0, 0, 10)}, 1.0, true)), 144.0, 1e-6);
}

TEST(OffsetArea, VanishingInsideContourGivesNothing) {
    const Paths square = {Square(0, 0, 10)};
    EXPECT_FALSE(OffsetArea(square, 4.9, false).empty());
    EXPECT_TRUE(OffsetArea(square, 5.01, false).empty());
    EXPECT_TRUE(OffsetArea({}, 1.0, true).empty());
}

TEST(OffsetArea, CircleOffsetsStayWithinAHundredthOfAMillimetre) {
    const Paths circle = {MakeEllipse(-10, 10, 10, -10)};
    for (CornerStyle style : {CornerStyle::Mitre, CornerStyle::Bevel, CornerStyle::Round}) {
        OffsetOptions options;
        options.corners = style;
        EXPECT_LT(testing::MaxRadiusError(OffsetArea(circle, 2.0, true, options), Point(0, 0), 12.0), 0.01);
        EXPECT_LT(testing::MaxRadiusError(OffsetArea(circle, 2.0, false, options), Point(0, 0), 8.0), 0.01);
    }
    // Rings around a tiny circle stay round, though the circle itself
    // flattens to a few points.
    const Paths dot = {MakeEllipse(-0.01, 0.01, 0.01, -0.01)};
    EXPECT_LT(testing::MaxRadiusError(OffsetArea(dot, 50.0, true), Point(0, 0), 50.01), 0.01);
    // A chain of successive contours does not pile up error.
    Paths step = {MakeEllipse(-1, 1, 1, -1)};
    for (int i = 0; i < 200; ++i) step = OffsetArea(step, 0.5, true);
    EXPECT_LT(testing::MaxRadiusError(step, Point(0, 0), 101.0), 0.01);
}

TEST(OffsetArea, SharpSpikeIsMitredUpToTheLimit) {
    // A thin triangle: its tip's mitre reaches d / sin(half angle) = 20.02 d.
    const Paths spike = {MakePolyline({Point(0, 0), Point(100, 5), Point(0, 10), Point(0, 0)}, true)};
    const double mitreReach = 1.0 / std::sin(std::atan(5.0 / 100.0));
    OffsetOptions options;
    options.mitreLimit = 50.0;
    EXPECT_NEAR(ExactBounds(OffsetArea(spike, 1.0, true, options)).right, 100 + mitreReach, 1e-3);
    // Beyond the limit the tip is cut off square at the distance.
    options.mitreLimit = 4.0;
    EXPECT_NEAR(ExactBounds(OffsetArea(spike, 1.0, true, options)).right, 101.0, 1e-3);
}

TEST(OffsetOptionsFromHostCorners, MapsTheHostValues) {
    EXPECT_EQ(OffsetOptionsFromHostCorners(2, 4).corners, CornerStyle::Mitre);
    EXPECT_EQ(OffsetOptionsFromHostCorners(2, 4).mitreLimit, 4.0);
    EXPECT_EQ(OffsetOptionsFromHostCorners(0, 0).corners, CornerStyle::Bevel);
    EXPECT_EQ(OffsetOptionsFromHostCorners(1, 2).corners, CornerStyle::Round);
}

}  // namespace
}  // namespace glimra::drawhost::geometry
