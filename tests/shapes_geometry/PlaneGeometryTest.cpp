/*
 * Pins the plane geometry helpers to values worked out by hand: direction angles, signed angles,
 * distances to segments and lines, line intersection, colour ordering and the rectangle test.
 * Several tests walk a table of inputs and results. Degenerate input counts as much as ordinary
 * input here: a vector without length, parallel lines, zero colours and an empty rectangle each
 * have one fixed answer that callers may meet.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "shapes/PlaneGeometry.h"

namespace glimra::shapes {
namespace {

TEST(VectorAngle, DirectionsAndDegenerateVector) {
    // A vector without length, such as (2,2) to (2,2), must give -Pi/2, which a bare atan2(0, 0)
    // would not: that gives 0. Straight left gives Pi.
    struct Case { double x1, y1, x2, y2, expected; } cases[] = {
        {0, 0, 0, -5, -Pi / 2}, {0, 0, -3, 0, Pi},   {2, 2, 2, 2, -Pi / 2}, {0, 0, 0, 1, Pi / 2},
        {0, 0, 4, 0, 0.0},      {0, 0, 1, 1, Pi / 4}, {0, 0, -1, 1, 3 * Pi / 4}, {0, 0, -1, -1, -3 * Pi / 4},
        {0, 0, 1, -1, -Pi / 4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(VectorAngle(c.x1, c.y1, c.x2, c.y2), c.expected, 1e-12) << c.x2 << "," << c.y2;
}

TEST(AngleBetweenVectors, SignedAndWrappedIntoHalfOpenRange) {
    struct Case { double ax, ay, bx, by, expected; } cases[] = {
        {1, 0, 0, 1, Pi / 2},      // counter-clockwise from A to B
        {0, 1, 1, 0, -Pi / 2},
        {1, 0, -1, 0, Pi},         // straight on: pi, never -pi
        {-1, -0.001, -1, 0.001, -0.002},  // wraps across the negative axis
        {1, 0, 0, 0, -Pi / 2},     // B on C
    };
    // For the wrapping row, B lies at about Pi - 0.001 and A at -Pi + 0.001; the difference 2*Pi -
    // 0.002 comes back as -0.002. The exact value is 2*atan(0.001), about 7e-10 away from 0.002,
    // so a tolerance of 1e-12 would fail here.
    for (const Case& c : cases)
        EXPECT_NEAR(AngleBetweenVectors(c.ax, c.ay, 0, 0, c.bx, c.by), c.expected, 1e-9) << c.bx << "," << c.by;
}

TEST(PointSegmentDistance, EndsPerpendicularAndDegenerate) {
    struct Case { double px, py, expected; } cases[] = {
        {-3, 4, 5.0},   // before the first end: distance to it
        {13, 4, 5.0},   // beyond the second end
        {5, -2, 2.0},   // foot inside
        {5, 0, 0.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(PointSegmentDistance(0, 0, 10, 0, c.px, c.py), c.expected, 1e-12);
    EXPECT_DOUBLE_EQ(PointSegmentDistance(1, 1, 1, 1, 4, 5), 5.0);
    // Squaring 1e300 overflows a double, and the result must then be exactly MaxDistance rather
    // than infinity.
    EXPECT_EQ(PointSegmentDistance(0, 0, 1, 0, 1e300, 0), MaxDistance);
}

TEST(SignedLineDistance, RightIsPositive) {
    // Looking from (0,0) towards (10,0), the right-hand side is negative Y, so Y = -2 gives +2 and
    // Y = 3 gives -3.
    EXPECT_DOUBLE_EQ(SignedLineDistance(0, 0, 10, 0, 5, -2), 2.0);
    EXPECT_DOUBLE_EQ(SignedLineDistance(0, 0, 10, 0, 5, 3), -3.0);
    EXPECT_DOUBLE_EQ(SignedLineDistance(1, 1, 1, 1, 4, 5), 5.0);
}

TEST(PointDistance, PlainAndSquared) {
    EXPECT_DOUBLE_EQ(PointDistance(0, 0, 3, 4, false), 5.0);
    EXPECT_DOUBLE_EQ(PointDistance(0, 0, 3, 4, true), 25.0);
}

TEST(LineIntersection, UnboundedLinesAndAbsoluteThreshold) {
    double x = -7, y = -7;
    // The lines are y = x and x + y = 10, which meet at (5,5).
    ASSERT_TRUE(LineIntersection(0, 0, 1, 1, 10, 0, 9, 1, x, y));  // meets far beyond both pieces
    EXPECT_NEAR(x, 5.0, 1e-12);
    EXPECT_NEAR(y, 5.0, 1e-12);

    // Determinant 0.0009: reported as not meeting, outputs untouched.
    x = -7, y = -7;
    EXPECT_FALSE(LineIntersection(0, 0, 0.03, 0, 0, 0, 0, 0.03, x, y));
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -7);
    EXPECT_FALSE(LineIntersection(0, 0, 1, 0, 0, 1, 1, 1, x, y));  // parallel
}

TEST(BuildColorOrder, EveryModeAndTheDegenerateCounts) {
    // Left-over items go to the first run: 10 items in 3 colours make runs of 4, 3 and 3. Mode 2
    // goes up and back down, so 3 colours make 5 runs of 2.
    struct Case { int mode, count, colors; IntegerArr expected; } cases[] = {
        {0, 10, 3, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2}},
        {1, 10, 3, {2, 2, 2, 2, 1, 1, 1, 0, 0, 0}},
        {2, 10, 3, {0, 0, 1, 1, 2, 2, 1, 1, 0, 0}},
        {3, 10, 3, {2, 2, 1, 1, 0, 0, 1, 1, 2, 2}},
        {4, 10, 3, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0}},
        {2, 5, 2, {0, 0, 1, 0, 0}},
        {7, 4, 3, {0, 0, 0, 0}},  // unknown mode
        {0, 3, 0, {}},            // no colour: nothing to order
        {0, 0, 3, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildColorOrder(c.mode, c.count, c.colors), c.expected) << "mode " << c.mode << " colours " << c.colors;
    for (int mode = 0; mode <= 4; ++mode) EXPECT_EQ(BuildColorOrder(mode, 6, 1), IntegerArr(6, 0)) << mode;
}

TEST(IsPointInRect, BordersAndMargin) {
    // The fields run left, top, right, bottom with Y pointing up, so (0,10) and (20,0) are
    // opposite corners and both count as inside.
    const TRectDbl box{0, 10, 20, 0};
    EXPECT_TRUE(IsPointInRect(0, 10, box, 0));
    EXPECT_TRUE(IsPointInRect(20, 0, box, 0));
    EXPECT_FALSE(IsPointInRect(20.5, 5, box, 0));
    EXPECT_TRUE(IsPointInRect(20.5, 5, box, 0.5));
    EXPECT_FALSE(IsPointInRect(5, 5, EmptyRectDbl, 0));
}

}  // namespace
}  // namespace glimra::shapes
