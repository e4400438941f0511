#pragma once
// The host-free steps of the random fill: the random pick with its
// thinning, and the sizes the uniform fill hands to the circle packing.
#include <vector>

#include "fills/CircleFill.h"
#include "shapes/OneCurve.h"
#include "shapes/OnePath.h"
#include "shapes/StoneFilter.h"

namespace glimra::fills {

// Tries random points on a 0.001 mm raster of Area's box; a point inside
// Area gets a random filter stone, appended to Target with its radius in
// Offset. Area has been approximated.
void PickRandomStones(shapes::TOneCurveNew& Area, shapes::TOnePathNew& Target, const shapes::TFilterStones& Filter,
                      int Tries);

// Keeps stone j when every later stone k lies at least Offset_j + Offset_k
// + DX away (of two stones too close the later one stays); the kept stones
// keep their order.
void ThinRandomStones(shapes::TOnePathNew& Path, double DX);

// One input circle per distinct radius of the filter (in its order, a new
// one whenever the radius changes), input ID i for the i-th; and for each
// the filter indexes of the stones of exactly that radius.
struct UniformSizes {
    TInputCircles Input;
    std::vector<std::vector<int>> StonesOfSize;
};
UniformSizes UniformFillSizes(const shapes::TFilterStones& Filter, double CircDist);

}  // namespace glimra::fills
