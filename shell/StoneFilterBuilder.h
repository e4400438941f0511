#pragma once
// Turns the stones chosen in a list and the drawing options into the shared
// stone filter every command reads.
#include <vector>

#include "shapes/StoneFilter.h"

namespace glimra::catalog {
class TGlimraLib;
}

namespace glimra::shell {

// Item indexes of the filter pane's option boxes.
struct StoneFilterOptions {
    int DrawStonesIndex = 0;        // 1: draw stones
    int OrderIndex = 0;             // 4: random
    int RotateIndex = 0;
    int FixIntersectionsIndex = 1;  // 0: yes
    int DetectSharpNodesIndex = 0;  // 0: yes
};

// The chosen stones in row order become the filter's stones, sorted by
// diameter (stable), shuffled when the order is random and more than two
// are chosen, unless forceOrder0. Stones the catalog lacks are left out.
shapes::TFilterStones BuildStoneFilter(const std::vector<int>& chosenStoneIds, const StoneFilterOptions& options,
                                       bool forceOrder0, const catalog::TGlimraLib& lib);

}  // namespace glimra::shell
