#pragma once
// The walk of the center-line fill with the option to fill: along the
// center line, at each step the largest stone that still fits inside the
// shape.
#include "shapes/OneCurve.h"
#include "shapes/OnePath.h"
#include "shapes/StoneFilter.h"

namespace glimra::fills {

// Walks Path from its start. At distance o the stones are tried largest
// (last in Filter) first: stone i fits when Length > o + R and the point at
// o + R lies at least R from every path of Shape; it is appended to Path and
// o moves on by 2R. Either way o then moves on by max(DX, 0.1), so the walk
// always ends. Angles follow the fills' rotation rule with the path's
// direction at the stone as base.
void WalkCenterLineWithFill(shapes::TOnePathNew& Path, shapes::TOneCurveNew& Shape,
                            const shapes::TFilterStones& Filter, double DX);

}  // namespace glimra::fills
