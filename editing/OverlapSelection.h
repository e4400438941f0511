#pragma once
// Which stones of a list are too close to an earlier one: the list is
// walked in order, each enabled stone i disables every later enabled stone
// j whose edge gap (centre distance - Ri - Rj) is below MinGap; with
// MoveToMidpoint stone i moves halfway toward each stone it disables and
// is compared from there on. Found on a grid of cells, with the result of
// the pairwise walk; memory linear in the number of stones.
#include <vector>

namespace glimra::editing {

struct OverlapStone {
    double X = 0.0;
    double Y = 0.0;
    double R = 0.0;
    bool Enabled = true;
};

void DisableOverlappingStones(std::vector<OverlapStone>& Stones, double MinGap, bool MoveToMidpoint);

}  // namespace glimra::editing
