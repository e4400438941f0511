#pragma once
// What the two ways of removing overlaps share: the test of a pair of
// stones and the grid of cells. Only for StoneOverlap.cpp and
// StoneOverlapPairs.cpp.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "shapes/ScratchMemory.h"
#include "shapes/StoneOverlap.h"

namespace glimra::shapes::overlap {

// Whether the centres lie nearer than the two radii plus the gap, as
// sqrt(dx^2 + dy^2) < radii + gap decides it. The square root is slow and
// seldom needed: squares farther than a relative 2^-40 apart order the
// distances the same way whatever the roundings, which are below 2^-52.
// Symmetric bit for bit: a - b is exactly -(b - a) and the sum of the sizes
// does not depend on their order, so a pair may be tested either way round.
[[gnu::always_inline]] inline bool Overlaps(const StoneDisc& a, const StoneDisc& b, double gap) {
    const double dx = a.X - b.X;
    const double dy = a.Y - b.Y;
    const double squared = dx * dx + dy * dy;
    const double reach = (a.Size + b.Size) / 2.0 + gap;
    // Far from overflow and underflow of the square, and positive.
    if (reach >= 0x1p-500 && reach <= 0x1p500) {
        const double reachSquared = reach * reach;
        const bool nearer = squared < reachSquared * (1.0 - 0x1p-40);
        const bool farther = squared > reachSquared * (1.0 + 0x1p-40);
        if (nearer | farther) [[likely]]
            return nearer;
    }
    return std::sqrt(squared) < reach;
}

inline bool HasFiniteCentre(const StoneDisc& disc) { return std::isfinite(disc.X) && std::isfinite(disc.Y); }

// Clamped so that a tiny cell never overflows; neighbours stay neighbours.
inline std::int64_t CellIndex(double offset, double cellSize) {
    const double index = std::floor(offset / cellSize);
    constexpr double limit = 4.0e18;
    if (!(index < limit)) return static_cast<std::int64_t>(limit);
    if (index < -limit) return static_cast<std::int64_t>(-limit);
    return static_cast<std::int64_t>(index);
}

// Cells as large as the largest distance at which two stones can overlap:
// every overlapping pair lies in one cell or in two neighbouring ones.
struct Grid {
    double OriginX = 0.0;
    double OriginY = 0.0;
    double CellSize = 1.0;
    std::int64_t LastColumn = 0;  // of the centres, whose offsets from the origin are never negative
    std::int64_t LastRow = 0;
    // Whether the reach of every pair lies where Overlaps compares the squares.
    bool ReachAlwaysSafe = false;
    std::int64_t Column(const StoneDisc& disc) const { return CellIndex(disc.X - OriginX, CellSize); }
    std::int64_t Row(const StoneDisc& disc) const { return CellIndex(disc.Y - OriginY, CellSize); }
};

// The rule worked out from the overlapping pairs, found in the order of the
// cells: for many stones placed in no order of place, where visiting each
// stone's neighbourhood in placement order would wait on memory for each.
// False, with Keep untouched, where the cells are so crowded that testing
// every pair would cost too much.
bool KeepByOverlappingPairs(const std::vector<StoneDisc>& discs, double gap, const Grid& grid,
                            std::size_t finiteCount, std::vector<bool>& keep);

// KeepNonOverlappingStones with the way chosen; the same result either way.
enum class Method { Automatic, PlacementOrder, OverlappingPairs };
std::vector<bool> KeepNonOverlappingStonesBy(Method method, const std::vector<StoneDisc>& discs, double gap);

}  // namespace glimra::shapes::overlap
