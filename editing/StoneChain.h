#pragma once
// The order in which a curve is drawn through loose stones: from the first
// stone always on to the nearest stone not yet used (the lower index on a
// tie). Found on a grid of cells with linear memory; the same order as
// comparing every pair.
#include <vector>

#include "shapes/PlaneGeometry.h"

namespace glimra::editing {

std::vector<int> NearestNeighbourChain(const std::vector<shapes::TNodeSimple>& Points);

}  // namespace glimra::editing
