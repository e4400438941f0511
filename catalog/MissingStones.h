#pragma once
// Stones for chosen series, sizes and colours: one for every combination
// that the catalog does not hold yet.
#include <span>

#include "catalog/GlimraLib.h"

namespace glimra::catalog {

// Appends, series outermost and colours innermost, a stone {new ID, shown
// in the catalog, no favourite, price 0} for each (series, size, colour)
// that no stone of lib has; returns how many were added. No rebuild: call
// SortFStonesList afterwards. The catalog's stones are indexed once, so
// the cost does not grow with stones times combinations.
int AddMissingStones(TGlimraLib& lib, std::span<const int> seriesIDs, std::span<const int> sizeIDs,
                     std::span<const int> colorIDs);

}  // namespace glimra::catalog
