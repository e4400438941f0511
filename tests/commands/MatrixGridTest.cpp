/*
 * Checks the geometry behind matrix fills: how a stone radius and gaps become a pitch and a row
 * distance, which grid points of that spacing fall in a box, and which row lines cross it.
 * MatrixFillSpacing comes first and feeds MatrixGridPoints, while MatrixRowOffset gives the part
 * of a pitch by which a row is moved. MatrixRowLines is tested apart, from a box, an angle and a
 * distance. No host or shared state is involved. Boxes are written left, top, right, bottom, with
 * Y growing upwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "fills/MatrixGrid.h"
#include "fills/MatrixRowLines.h"

using namespace glimra::fills;
using glimra::shapes::TNodeSimple;
using glimra::shapes::TRectDbl;

namespace {

// Coordinates become whole thousandths so that points compare equal despite floating-point noise:
// 2.9999999 and 3.0 both give 3000. Order is lost, and a point returned twice counts once.
std::set<std::pair<long, long>> Rounded(const std::vector<TNodeSimple>& points) {
    std::set<std::pair<long, long>> set;
    for (const TNodeSimple& p : points) set.insert({std::lround(p.X * 1000), std::lround(p.Y * 1000)});
    return set;
}

TEST(MatrixGrid, SpacingPlainAndShifted) {
    struct Case {
        double r, dx, dy;
        bool shifted;
        double pitch, row;
    };
    // Unshifted rows are 2r + DY apart, shifted rows the root of (2r + DY)^2 - (P / 2)^2 with r as
    // the floor. For r = 2, DX = 0, DY = 1 the pitch P is 4, and 25 - 4 leaves the root of 21.
    const Case cases[] = {
        {1, 0, 0, false, 2, 2},
        {1, 0.5, 1, false, 2.5, 3},
        {1, 0, 0, true, 2, std::sqrt(3.0)},   // hexagonal packing
        {1, 4, 0, true, 6, 1},                // (2r + DY)^2 <= (P / 2)^2: the root is 0, r holds
        {1, 2, 0, true, 4, 1},                // exactly zero under the root
        {2, 0, 1, true, 4, std::sqrt(21.0)},
    };
    for (const Case& c : cases) {
        const MatrixSpacing s = MatrixFillSpacing(c.r, c.dx, c.dy, c.shifted);
        EXPECT_DOUBLE_EQ(s.Pitch, c.pitch) << c.r << ' ' << c.dx << ' ' << c.dy;
        EXPECT_NEAR(s.RowDistance, c.row, 1e-12) << c.r << ' ' << c.dx << ' ' << c.dy;
    }
}

// Shifted grids move odd rows by half a pitch. In C++ -3 % 2 is -1, so a parity test against 1
// would take row -3 for even and break the pattern below the origin. Unshifted rows use the half
// pitch at either parity.
TEST(MatrixGrid, RowOffsetKeepsTheParityOfNegativeRows) {
    for (int row : {-4, -2, 0, 2, 4}) EXPECT_EQ(MatrixRowOffset(row, true), 0.0) << row;
    for (int row : {-3, -1, 1, 3}) EXPECT_EQ(MatrixRowOffset(row, true), 0.5) << row;
    for (int row : {-2, -1, 0, 1}) EXPECT_EQ(MatrixRowOffset(row, false), 0.5) << row;
}

TEST(MatrixGrid, UnshiftedGridAtAngleZeroLiesOnOddColumnsAndEvenRows) {
    // r = 1, DX = DY = 0: points (2k + 1, 2j), whatever the box.
    const MatrixSpacing spacing = MatrixFillSpacing(1, 0, 0, false);
    // Columns lie at (k + 0.5) * 2, so -3 is the first inside -3.5 and 5 falls past the right edge
    // at 4.5. Rows lie at 2j, from -2 to 4, which makes 16 points.
    const auto points = Rounded(MatrixGridPoints({-3.5, 4.5, 4.5, -3.5}, 0.0, spacing, false));
    std::set<std::pair<long, long>> expected;
    for (int x = -3; x <= 3; x += 2)
        for (int y = -2; y <= 4; y += 2) expected.insert({x * 1000, y * 1000});
    EXPECT_EQ(points, expected);
}

TEST(MatrixGrid, BordersCountAsInside) {
    const MatrixSpacing spacing = MatrixFillSpacing(1, 0, 0, false);
    // The four points sit exactly on the corners of the box, so a strict comparison at one edge
    // would lose two of them.
    const auto points = Rounded(MatrixGridPoints({1, 2, 3, 0}, 0.0, spacing, false));
    const std::set<std::pair<long, long>> expected{{1000, 0}, {3000, 0}, {1000, 2000}, {3000, 2000}};
    EXPECT_EQ(points, expected);
}

TEST(MatrixGrid, ShiftedRowsAlternateAcrossZero) {
    const MatrixSpacing spacing = MatrixFillSpacing(1, 0, 0, true);
    for (const TNodeSimple& p : MatrixGridPoints({-10, 10, 10, -10}, 0.0, spacing, true)) {
        const int row = static_cast<int>(std::lround(p.Y / spacing.RowDistance));
        // Taking away the row's offset must leave a whole column number, for negative rows as
        // well.
        const double column = p.X / spacing.Pitch - MatrixRowOffset(row, true);
        EXPECT_NEAR(column, std::round(column), 1e-9) << p.X << ',' << p.Y;
    }
}

TEST(MatrixGrid, AnchoredAtTheOriginForEveryBoxAndAngle) {
    const MatrixSpacing spacing = MatrixFillSpacing(1.5, 0.5, 0.25, true);
    for (double angle : {0.0, 30.0, -60.0, 90.0}) {
        const auto big = Rounded(MatrixGridPoints({-20, 20, 20, -20}, angle, spacing, true));
        // This box lies within the big one, so its points must reappear there to the thousandth. A
        // grid started from a corner of the box would differ from box to box.
        const auto part = Rounded(MatrixGridPoints({3, 11, 12, 2}, angle, spacing, true));
        ASSERT_FALSE(part.empty());
        for (const auto& p : part) {
            EXPECT_TRUE(big.count(p)) << angle;
            EXPECT_GE(p.first, 3000 - 1);
            EXPECT_LE(p.first, 12000 + 1);
        }
        // Rows are S apart and neighbours in a row P apart: about one point per cell.
        const double cells = 40.0 * 40.0 / (spacing.Pitch * spacing.RowDistance);
        // P = 3.5 and S = sqrt(7.5), about 2.74, give some 167 cells; 12 percent leaves room for
        // points gained or lost along the border.
        EXPECT_NEAR(static_cast<double>(big.size()), cells, cells * 0.12) << angle;
    }
}

// A zero pitch or row distance cannot advance, steps of 1e-3 over 1e6 would mean about 1e18
// points, and at 4e12 the row number is 2e12, past a 32-bit int. The required answer is an empty
// list, as for an empty box.
TEST(MatrixGrid, SpacingThatCannotAdvanceGivesNoPoints) {
    EXPECT_TRUE(MatrixGridPoints({0, 10, 10, 0}, 0, MatrixSpacing{0, 2}, false).empty());
    EXPECT_TRUE(MatrixGridPoints({0, 10, 10, 0}, 0, MatrixSpacing{2, 0}, false).empty());
    EXPECT_TRUE(MatrixGridPoints({0, 1e6, 1e6, 0}, 0, MatrixSpacing{1e-3, 1e-3}, false).empty());
    EXPECT_TRUE(MatrixGridPoints(glimra::shapes::EmptyRectDbl, 0, MatrixSpacing{2, 2}, false).empty());
    EXPECT_TRUE(MatrixGridPoints({4e12, 4e12 + 10, 4e12 + 10, 4e12}, 0, MatrixSpacing{2, 2}, false).empty());
}

TEST(MatrixRowLines, AngleZeroRunsAcrossTheBoxAtWholeMultiples) {
    const TRectDbl box{3, 17, 40, -5};
    const auto lines = MatrixRowLines(box, 0.0, 4.0);
    ASSERT_FALSE(lines.empty());
    EXPECT_DOUBLE_EQ(lines.front().From.Y, -4.0);  // Int(-5 / 4) * 4
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_DOUBLE_EQ(lines[i].From.X, 3);
        EXPECT_DOUBLE_EQ(lines[i].To.X, 40);
        EXPECT_DOUBLE_EQ(lines[i].From.Y, lines[i].To.Y);
        EXPECT_NEAR(std::remainder(lines[i].From.Y, 4.0), 0.0, 1e-9);
        if (i > 0) {
            EXPECT_NEAR(lines[i].From.Y - lines[i - 1].From.Y, 4.0, 1e-9);
        }
    }
    // 17 is no multiple of 4, so the last line has to reach 20 for the top of the box to be
    // covered.
    EXPECT_GE(lines.back().From.Y, 17.0);
}

TEST(MatrixRowLines, FortyFiveDegreesIsStillShallow) {
    const TRectDbl box{0, 20, 30, 0};
    struct Case {
        double angle;
        bool shallow;
    };
    // Up to 45 degrees either way a line ends at the left and right X of the box, beyond that at
    // its bottom and top Y, since a vertical line could not span from left to right.
    for (const Case c : {Case{45, true}, Case{-45, true}, Case{45.01, false}, Case{-45.01, false}, Case{90, false}}) {
        const auto lines = MatrixRowLines(box, c.angle, 2.0);
        ASSERT_FALSE(lines.empty()) << c.angle;
        for (const MatrixRowLine& line : lines) {
            if (c.shallow) {
                EXPECT_DOUBLE_EQ(line.From.X, box.Left) << c.angle;
                EXPECT_DOUBLE_EQ(line.To.X, box.Right) << c.angle;
            } else {
                EXPECT_DOUBLE_EQ(line.From.Y, box.Bottom) << c.angle;
                EXPECT_DOUBLE_EQ(line.To.Y, box.Top) << c.angle;
            }
        }
    }
}

// Neighbouring lines are exactly D apart, and the line that would come
// before the first or after the last misses the box: no row is missing.
TEST(MatrixRowLines, LinesCoverTheBoxDApart) {
    const TRectDbl box{-7, 13, 25, -4};
    const double D = 3.0;
    const TNodeSimple corners[4] = {{box.Left, box.Bottom}, {box.Left, box.Top}, {box.Right, box.Top},
                                    {box.Right, box.Bottom}};
    // Cross product of the line's direction with the vector to p: the sign tells the side, and
    // divided by the line's length it is the distance.
    auto side = [](const MatrixRowLine& l, const TNodeSimple& p) {
        return (l.To.X - l.From.X) * (p.Y - l.From.Y) - (l.To.Y - l.From.Y) * (p.X - l.From.X);
    };
    auto shifted = [](const MatrixRowLine& l, double dx, double dy) {
        return MatrixRowLine{{l.From.X + dx, l.From.Y + dy}, {l.To.X + dx, l.To.Y + dy}};
    };
    // A line misses the box when the corners are all on one side. A corner exactly on the line
    // counts as below.
    auto missesBox = [&](const MatrixRowLine& l) {
        int above = 0, below = 0;
        for (const TNodeSimple& c : corners) (side(l, c) > 0 ? above : below)++;
        return above == 0 || below == 0;
    };
    for (double angle : {-90.0, -60.0, -45.0, -10.0, 0.0, 20.0, 45.0, 45.01, 75.0, 90.0}) {
        const auto lines = MatrixRowLines(box, angle, D);
        ASSERT_GE(lines.size(), 2u) << angle;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const MatrixRowLine& l = lines[i - 1];
            const double length = std::hypot(l.To.X - l.From.X, l.To.Y - l.From.Y);
            EXPECT_NEAR(std::fabs(side(l, lines[i].From)) / length, D, 1e-9) << angle;
        }
        // The step runs along the box edge where the lines start, not straight across them: at 60
        // degrees it is 3 / sin 60, about 3.46, along X. Moving the first line back by it gives
        // the line that would come before.
        const double stepX = lines[1].From.X - lines[0].From.X, stepY = lines[1].From.Y - lines[0].From.Y;
        EXPECT_TRUE(missesBox(shifted(lines.front(), -stepX, -stepY))) << angle;
        EXPECT_TRUE(missesBox(shifted(lines.back(), stepX, stepY))) << angle;
    }
}

// In turn a box of no width, a box of no height and a row distance of zero.
TEST(MatrixRowLines, NothingForAFlatBoxOrNoDistance) {
    EXPECT_TRUE(MatrixRowLines({0, 10, 0, 0}, 0, 2).empty());
    EXPECT_TRUE(MatrixRowLines({0, 0, 10, 0}, 0, 2).empty());
    EXPECT_TRUE(MatrixRowLines({0, 10, 10, 0}, 30, 0).empty());
}

}  // namespace
