#include "shapes/StoneOverlap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace glimra::shapes {

namespace {

struct CellKey {
    std::int64_t Column;
    std::int64_t Row;
    bool operator==(const CellKey&) const = default;
};

struct CellKeyHash {
    std::size_t operator()(const CellKey& key) const {
        const auto a = static_cast<std::uint64_t>(key.Column);
        const auto b = static_cast<std::uint64_t>(key.Row);
        return static_cast<std::size_t>((a * 0x9E3779B97F4A7C15ull) ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2)));
    }
};

// Clamped so that a tiny cell never overflows; neighbours stay neighbours.
std::int64_t CellIndex(double coordinate, double cellSize) {
    if (!std::isfinite(cellSize)) return 0;
    const double index = std::floor(coordinate / cellSize);
    constexpr double limit = 4.0e18;
    if (index > limit) return static_cast<std::int64_t>(limit);
    if (index < -limit) return static_cast<std::int64_t>(-limit);
    return static_cast<std::int64_t>(index);
}

bool Overlaps(const StoneDisc& a, const StoneDisc& b, double gap) {
    const double dx = a.X - b.X;
    const double dy = a.Y - b.Y;
    return std::sqrt(dx * dx + dy * dy) < (a.Size + b.Size) / 2.0 + gap;
}

}  // namespace

std::vector<bool> KeepNonOverlappingStones(const std::vector<StoneDisc>& Discs, double Gap) {
    std::vector<bool> keep(Discs.size(), true);
    double largestSize = -HUGE_VAL;
    for (const StoneDisc& disc : Discs) {
        if (!std::isnan(disc.Size)) largestSize = std::max(largestSize, disc.Size);
    }
    const double reach = largestSize + Gap;  // no pair is compared at a larger distance
    if (!(reach > 0.0)) return keep;         // nothing can be nearer than a non-positive distance
    // Slightly larger cells keep rounding from pushing a pair two cells apart.
    const double cellSize = reach * (1.0 + 1e-9) + 1e-12;

    std::unordered_map<CellKey, std::vector<std::size_t>, CellKeyHash> kept;
    kept.reserve(Discs.size());
    for (std::size_t i = 0; i < Discs.size(); ++i) {
        const StoneDisc& disc = Discs[i];
        // A centre that is not finite is never nearer than anything.
        if (!std::isfinite(disc.X) || !std::isfinite(disc.Y)) continue;
        const std::int64_t column = CellIndex(disc.X, cellSize);
        const std::int64_t row = CellIndex(disc.Y, cellSize);
        bool overlapped = false;
        for (std::int64_t dc = -1; dc <= 1 && !overlapped; ++dc) {
            for (std::int64_t dr = -1; dr <= 1 && !overlapped; ++dr) {
                const auto cell = kept.find(CellKey{column + dc, row + dr});
                if (cell == kept.end()) continue;
                for (std::size_t earlier : cell->second) {
                    if (Overlaps(Discs[earlier], disc, Gap)) {
                        overlapped = true;
                        break;
                    }
                }
            }
        }
        if (overlapped) {
            keep[i] = false;
        } else {
            kept[CellKey{column, row}].push_back(i);
        }
    }
    return keep;
}

}  // namespace glimra::shapes
