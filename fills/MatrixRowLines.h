#pragma once
// The row lines of the auto-matched matrix fill: straight lines D apart at
// an angle, spanning a box, which the host then clips by each shape. Free
// of the host.
#include <vector>

#include "shapes/PlaneGeometry.h"

namespace glimra::fills {

struct MatrixRowLine {
    shapes::TNodeSimple From;
    shapes::TNodeSimple To;
};

// Shallow rows (-45 <= angle <= 45) run from the box's left to its right
// edge, steeper ones from its bottom to its top; intercepts are whole
// multiples of the step, so neighbouring fills line up. Nothing for a
// distance that cannot advance or an empty box.
std::vector<MatrixRowLine> MatrixRowLines(const shapes::TRectDbl& Box, double AngleDegrees, double D);

// More lines than this are refused rather than drawn.
inline constexpr int MaxMatrixRowLines = 1000000;

}  // namespace glimra::fills
