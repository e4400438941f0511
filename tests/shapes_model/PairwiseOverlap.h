#pragma once
// The plain scan the overlap removal must agree with, and the ways it may
// be done.
#include <cmath>
#include <vector>

#include "shapes/StoneOverlap.h"
#include "shapes/StoneOverlapGrid.h"

namespace glimra::test {

using shapes::StoneDisc;

// Both ways of finding the overlaps, and the choice between them.
inline constexpr shapes::overlap::Method EveryOverlapMethod[] = {
    shapes::overlap::Method::Automatic, shapes::overlap::Method::PlacementOrder,
    shapes::overlap::Method::OverlappingPairs};

// The pairwise scan in placement order: an enabled disc disables every later
// disc nearer than the two radii plus the gap.
inline std::vector<bool> PairwiseReference(const std::vector<StoneDisc>& discs, double gap) {
    std::vector<bool> enabled(discs.size(), true);
    for (std::size_t i = 0; i < discs.size(); ++i) {
        if (!enabled[i]) continue;
        for (std::size_t j = i + 1; j < discs.size(); ++j) {
            const double dx = discs[i].X - discs[j].X;
            const double dy = discs[i].Y - discs[j].Y;
            if (std::sqrt(dx * dx + dy * dy) < (discs[i].Size + discs[j].Size) / 2.0 + gap) enabled[j] = false;
        }
    }
    return enabled;
}

}  // namespace glimra::test
