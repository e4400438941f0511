#pragma once
// The regular grid of the matrix fills: rows at an angle, a pitch along the
// rows and a row distance across them, anchored at the document origin so
// that neighbouring shapes line up. Free of the host.
#include <vector>

#include "shapes/PlaneGeometry.h"

namespace glimra::fills {

struct MatrixSpacing {
    double Pitch = 0.0;        // centre distance along a row
    double RowDistance = 0.0;  // centre distance across the rows
};

// Pitch 2R + DX; row distance 2R + DY, or for shifted rows the hexagonal
// height sqrt((2R + DY)^2 - (Pitch / 2)^2), never below R.
MatrixSpacing MatrixFillSpacing(double R, double DX, double DY, bool Shifted);

// Offset of row Row in pitches: shifted matrices leave even rows (also
// negative ones) in place; every other row is offset by half a pitch.
double MatrixRowOffset(int Row, bool Shifted);

// Grid points inside Box (borders included), rows at AngleDegrees. Nothing
// when the spacing cannot advance or the grid would be absurdly large or
// absurdly far from the origin.
std::vector<shapes::TNodeSimple> MatrixGridPoints(const shapes::TRectDbl& Box, double AngleDegrees,
                                                  const MatrixSpacing& Spacing, bool Shifted);

// More grid cells than this are refused rather than allocated.
inline constexpr double MaxMatrixGridCells = 2.0e7;

}  // namespace glimra::fills
