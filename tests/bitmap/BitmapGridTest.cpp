#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fills/BitmapPlacement.h"

namespace glimra::test {
namespace {

using shapes::TNodeSimple;
using shapes::TRectDbl;

// The centres inside Box, rounded to 1e-6 mm and sorted.
std::vector<std::pair<double, double>> Inside(const std::vector<TNodeSimple>& points, const TRectDbl& box) {
    std::vector<std::pair<double, double>> inside;
    for (const TNodeSimple& p : points)
        if (p.X >= box.Left - 1e-9 && p.X <= box.Right + 1e-9 && p.Y >= box.Bottom - 1e-9 && p.Y <= box.Top + 1e-9)
            inside.emplace_back(std::round(p.X * 1e6) / 1e6 + 0.0, std::round(p.Y * 1e6) / 1e6 + 0.0);
    std::sort(inside.begin(), inside.end());
    return inside;
}

bool Has(const std::vector<TNodeSimple>& points, double x, double y) {
    return std::any_of(points.begin(), points.end(),
                       [&](const TNodeSimple& p) { return std::hypot(p.X - x, p.Y - y) < 1e-6; });
}

TEST(BitmapGrid, AnglesZeroNinetyAndMinusNinetyGiveTheSameCentresOnASquare) {
    for (const TRectDbl& box : {TRectDbl{0, 20, 20, 0}, TRectDbl{-13.3, 7.1, 6.7, -12.9}}) {
        const auto flat = Inside(fills::BitmapGridCentres(box, 2.5, 2.5, 0, false), box);
        EXPECT_EQ(flat.size(), box.Left == 0 ? 81u : 64u);
        for (double angle : {90.0, -90.0})
            EXPECT_EQ(Inside(fills::BitmapGridCentres(box, 2.5, 2.5, angle, false), box), flat) << angle;
        // Centres stand on the lattice through the origin.
        for (const auto& [x, y] : flat) {
            EXPECT_NEAR(std::remainder(x, 2.5), 0.0, 1e-6);
            EXPECT_NEAR(std::remainder(y, 2.5), 0.0, 1e-6);
        }
    }
}

// Around every centre well inside the box: the next stone along the row at
// Pitch, the next row's stone straight across at RowDistance (shifted rows:
// half a pitch along), and the box covered without gaps.
TEST(BitmapGrid, RowsAtEveryAngleAreSquareLatticesCoveringTheBox) {
    const TRectDbl box{-30, 50, 50, -30};
    const TRectDbl inner{-10, 30, 30, -10};
    const double pitch = 3.0, rows = 2.0;
    for (bool shifted : {false, true})
        for (double angle : {0.0, 12.5, -30.0, 45.0, -45.0, 45.5, -45.5, 60.0, -75.0, 90.0, -90.0}) {
            SCOPED_TRACE(testing::Message() << "angle " << angle << " shifted " << shifted);
            const auto points = fills::BitmapGridCentres(box, pitch, rows, angle, shifted);
            const double a = angle * std::numbers::pi / 180;
            const double ux = std::cos(a), uy = std::sin(a);  // along the rows
            const double nx = -uy, ny = ux;                     // across them
            const double shift = shifted ? pitch / 2 : 0.0;
            int checked = 0;
            for (const TNodeSimple& p : points) {
                if (p.X < inner.Left || p.X > inner.Right || p.Y < inner.Bottom || p.Y > inner.Top) continue;
                ++checked;
                ASSERT_TRUE(Has(points, p.X + pitch * ux, p.Y + pitch * uy));
                const bool nextRow = Has(points, p.X + rows * nx + shift * ux, p.Y + rows * ny + shift * uy) ||
                                     Has(points, p.X + rows * nx - shift * ux, p.Y + rows * ny - shift * uy);
                ASSERT_TRUE(nextRow);
                ASSERT_FALSE(Has(points, p.X + pitch / 2 * ux, p.Y + pitch / 2 * uy));
            }
            // Every row holds the foot of the perpendicular from the origin
            // (odd rows half a pitch beside it when shifted): the columns
            // stand square to the rows through the origin, flat or steep.
            for (int m = -3; m <= 3; ++m) {
                const double fx = m * rows * nx, fy = m * rows * ny;
                const double s = shifted && m % 2 != 0 ? pitch / 2 : 0.0;
                ASSERT_TRUE(Has(points, fx + s * ux, fy + s * uy) || Has(points, fx - s * ux, fy - s * uy)) << m;
            }
            // As many stones as cells, and no gaps: every point of the inner
            // box lies within half a cell of a centre.
            const double expected = (inner.Right - inner.Left) * (inner.Top - inner.Bottom) / (pitch * rows);
            EXPECT_NEAR(checked, expected, expected * 0.15);
            const double reach = std::hypot(pitch / 2, rows / 2) + 1e-9;
            for (double x = inner.Left; x <= inner.Right; x += 1.7)
                for (double y = inner.Bottom; y <= inner.Top; y += 1.3) {
                    double nearest = 1e300;
                    for (const TNodeSimple& p : points) nearest = std::min(nearest, std::hypot(p.X - x, p.Y - y));
                    ASSERT_LE(nearest, reach) << x << ", " << y;
                }
        }
}

TEST(BitmapGrid, AlongStepsOfZeroOrLessGiveNoCentres) {
    const TRectDbl box{0, 10, 10, 0};
    EXPECT_TRUE(fills::BitmapGridCentres(box, 0.0, 2.0, 0, false).empty());
    EXPECT_TRUE(fills::BitmapGridCentres(box, 2.0, 0.0, 60, false).empty());
    EXPECT_TRUE(fills::BitmapGridCentres(box, -1.0, 2.0, 0, false).empty());
    EXPECT_TRUE(fills::BitmapGridCentres(box, std::nan(""), 2.0, 0, false).empty());
}

TEST(BitmapGrid, RowDistanceOfShiftedRows) {
    struct Case {
        double r, dx, dy;
        bool shifted;
        double expected;
    };
    for (const Case& c : {Case{1, 0.5, 0.4, false, 2.4}, Case{1, 0, 0, true, std::sqrt(3.0)},
                          Case{1, 1, 2, true, std::sqrt(9.0 - 2.25)},
                          // Rows so close that shifted neighbours would not fit: one radius apart.
                          Case{1, 6, 0, true, 1.0}})
        EXPECT_NEAR(fills::BitmapRowDistance(c.r, c.dx, c.dy, c.shifted), c.expected, 1e-12);
}

}  // namespace
}  // namespace glimra::test
