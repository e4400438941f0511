#pragma once
// Which placed stones survive overlap removal. Stones are taken in placement
// order and an earlier kept stone always wins over a later one.
#include <cstddef>
#include <vector>

namespace glimra::shapes {

struct StoneDisc {
    double X = 0.0;
    double Y = 0.0;
    double Size = 0.0;  // diameter
};

// True for every disc whose centre lies at least (Size of it + Size of the
// other) / 2 + Gap away from each earlier kept disc. A negative Gap lets
// stones overlap by up to |Gap|. Same result as comparing all pairs in order,
// found on a grid of cells as large as the largest such distance.
std::vector<bool> KeepNonOverlappingStones(const std::vector<StoneDisc>& Discs, double Gap);

// Room for Count more discs, on large pages where the system grants them:
// the list of a million stones is then mapped in far fewer steps.
void ReserveStoneDiscs(std::vector<StoneDisc>& Discs, std::size_t Count);

}  // namespace glimra::shapes
