/*
 * Turns radius and gaps into a pitch and a row distance, then lists the grid points that fall in a
 * box. The box corners are projected onto the row direction and its normal to find which row and
 * column numbers can matter, and each candidate is turned back into document coordinates and
 * tested against the box. The same spacing and Shifted flag must be used for both steps, since the
 * shifted row distance only fits rows offset by half a pitch.
 */
#include "fills/MatrixGrid.h"

#include <algorithm>
#include <cmath>

namespace glimra::fills {

namespace {
// Below this a pitch or row distance cannot cover a shape in finite steps.
constexpr double MinimumSpacing = 1e-6;
}  // namespace

MatrixSpacing MatrixFillSpacing(double R, double DX, double DY, bool Shifted) {
    MatrixSpacing spacing;
    spacing.Pitch = 2.0 * R + DX;
    spacing.RowDistance = 2.0 * R + DY;
    if (Shifted) {
        // With R = 1.5 and DX = DY = 0.5 the pitch and the slanted distance are both 3.5, so the
        // rows move together to sqrt(12.25 - 3.0625), about 3.03, and stones in neighbouring rows
        // are still 3.5 apart.
        const double underRoot = spacing.RowDistance * spacing.RowDistance - (spacing.Pitch / 2.0) * (spacing.Pitch / 2.0);
        // A wide pitch can make the root negative: R = 1, DX = 4, DY = 0 gives 4 - 9. The height
        // then counts as 0 and the row distance becomes R.
        const double hexagonal = underRoot > 0.0 ? std::sqrt(underRoot) : 0.0;
        spacing.RowDistance = std::max(R, hexagonal);
    }
    return spacing;
}

// The remainder of a negative odd row is -1, so the test is against 0 and not 1. Unshifted rows
// all get the same 0.5 and their columns stay in line.
double MatrixRowOffset(int Row, bool Shifted) { return (Shifted && Row % 2 == 0) ? 0.0 : 0.5; }

std::vector<shapes::TNodeSimple> MatrixGridPoints(const shapes::TRectDbl& Box, double AngleDegrees,
                                                  const MatrixSpacing& Spacing, bool Shifted) {
    std::vector<shapes::TNodeSimple> points;
    const double P = Spacing.Pitch;
    const double S = Spacing.RowDistance;
    // The negated comparisons also turn away NaN.
    if (!(P >= MinimumSpacing) || !(S >= MinimumSpacing) || !(Box.Right >= Box.Left) || !(Box.Top >= Box.Bottom))
        return points;
    const double a = AngleDegrees * shapes::Pi / 180.0;
    const double ux = std::cos(a), uy = std::sin(a);
    const double nx = std::cos(a + shapes::Pi / 2.0), ny = std::sin(a + shapes::Pi / 2.0);
    const shapes::TNodeSimple corners[4] = {
        {Box.Left, Box.Bottom}, {Box.Left, Box.Top}, {Box.Right, Box.Top}, {Box.Right, Box.Bottom}};
    double rowMin = 0, rowMax = 0, colMin = 0, colMax = 0;
    for (int c = 0; c < 4; ++c) {
        const double row = nx * corners[c].X + ny * corners[c].Y;
        const double col = ux * corners[c].X + uy * corners[c].Y;
        if (c == 0 || row < rowMin) rowMin = row;
        if (c == 0 || row > rowMax) rowMax = row;
        if (c == 0 || col < colMin) colMin = col;
        if (c == 0 || col > colMax) colMax = col;
    }
    // Truncation goes towards zero, so a lower bound of -2.7 becomes -2; the extra step on each
    // side makes up for that and for the half pitch offset.
    const double firstRow = std::trunc(rowMin / S) - 1, lastRow = std::trunc(rowMax / S) + 1;
    const double firstCol = std::trunc(colMin / P) - 1, lastCol = std::trunc(colMax / P) + 1;
    // Counted in doubles before any cast, so a huge grid cannot overflow an int on its way to
    // being refused.
    if ((lastRow - firstRow + 1) * (lastCol - firstCol + 1) > MaxMatrixGridCells) return points;
    // Row and column numbers must fit the loop counters, also far from the origin.
    constexpr double MaxIndex = 1.0e9;
    if (std::max({-firstRow, lastRow, -firstCol, lastCol}) > MaxIndex) return points;
    for (int j = static_cast<int>(firstRow); j <= static_cast<int>(lastRow); ++j) {
        const double f = MatrixRowOffset(j, Shifted);
        for (int k = static_cast<int>(firstCol); k <= static_cast<int>(lastCol); ++k) {
            // Row j moves along the normal and column k along the row. At angle 0 with P = S =
            // 3.5, j = 2, k = 1 and f = 0.5 give the point (5.25, 7).
            const double x = j * S * nx + (k + f) * P * ux;
            const double y = j * S * ny + (k + f) * P * uy;
            // The numbered range covers a rotated rectangle around the box, so at a slant many
            // candidates lie outside and are dropped here.
            if (Box.Left <= x && x <= Box.Right && Box.Bottom <= y && y <= Box.Top) points.push_back({x, y});
        }
    }
    return points;
}

}  // namespace glimra::fills
