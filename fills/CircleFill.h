#pragma once
// Circle packing: circles of a few offered radii thrown at random into the
// closed paths of one shape, each taking the largest radius that still
// fits, with a free distance between neighbouring rims. Host-free: the
// shape's Curve is read, nothing is written. Used by the uniform fill and
// the bitmap wizard's dots.
#include <vector>

#include "shapes/OneShape.h"

namespace glimra::fills {

// One offered size; ID comes back with every circle of that size.
struct TOneInputCircle {
    int ID = 0;
    double R = 0.0;
};
using TOneInputCircleArr = std::vector<TOneInputCircle>;

struct TInputCircles {
    int Count = 0;
    // Count sizes in ascending order of R.
    TOneInputCircleArr Circle;
    // Free distance kept between the rims of two circles.
    double CircDist = 0.0;
    // Kept for callers; the packing is the one for both False.
    bool IgnoreEdge = false;
    bool AlwaysRandomR = false;
};

struct TOneOutputCircle {
    double x = 0.0;
    double y = 0.0;
    int ID = 0;
    double R = 0.0;
};
using TOneOutputCircleArr = std::vector<TOneOutputCircle>;

struct TOutputCircles {
    int Count = 0;
    TOneOutputCircleArr Circle;
};

// Packs circles inside the closed paths of Shape's Curve (outlines and
// holes, millimetres, Y up): every circle lies inside an outline and outside
// its holes, its rim at most touching an edge, and any two circles keep
// CircDist between their rims. Groups (an outline with its holes) come
// narrowest first, circles in order of placement. Random positions come
// from the shared generator. Sizes that are not positive are ignored; no
// usable size gives no circles. Never raises: a failure inside yields the
// circles placed before it.
TOutputCircles CircleFill(const TInputCircles& Input, const shapes::TOneShapeNew& Shape);

}  // namespace glimra::fills
