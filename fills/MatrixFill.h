#pragma once
// The matrix fills: rows of stones at an angle over each selected shape,
// on a regular grid (plain or with shifted rows) or spread along row lines
// clipped by the shapes.
namespace glimra::fills {

// Grid fill of every selected shape shrunk by the largest stone radius and
// the fill's Gap; stones of the filter's first stone, rotated by the rule
// of the fills with the row angle as base.
void MatrixFill(double Angle, bool Shifted);

// Row lines 2r + DY apart are drawn over the selection, clipped by each
// shape shrunk by r + Gap and removed again; stones are placed along each
// piece with the whole filter. The document's unit is restored in every
// case and the row lines never stay behind.
void MatrixFillAutoMatch(double Angle);

}  // namespace glimra::fills
