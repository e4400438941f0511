#pragma once
// The stones the overlap-removal benchmark removes overlaps from. The pinned
// keep test checks the result on the same layouts.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "shapes/OneCurve.h"
#include "shapes/OnePath.h"
#include "shapes/StoneOverlap.h"

namespace glimra::shapes::bench {

// Stones of diameter 1..3 scattered over a square holding about two stones
// per stone area, so that roughly half of them overlap an earlier one; in ten
// paths of one curve.
inline TOneCurveNew ScatteredStones(int count) {
    std::mt19937 random(7);
    const double side = std::sqrt(count * 4.0);
    std::uniform_real_distribution<double> position(0.0, side);
    std::uniform_real_distribution<double> size(1.0, 3.0);
    TOneCurveNew curve;
    for (int p = 0; p < 10; ++p) {
        TOnePathNew path;
        for (int i = 0; i < count / 10; ++i)
            path.AddStoneByParameters(-1, position(random), position(random), 0, 0, 0, size(random));
        curve.AddPath(path);
    }
    return curve;
}

// The same kind of scatter as bare discs: in random order (every
// neighbourhood is a cache miss) or in rows, as fills place them.
inline std::vector<StoneDisc> ScatteredDiscs(std::size_t count, bool inRows) {
    std::mt19937 random(7);
    const double side = std::sqrt(static_cast<double>(count) * 4.0);
    std::uniform_real_distribution<double> position(0.0, side);
    std::uniform_real_distribution<double> size(1.0, 3.0);
    std::vector<StoneDisc> discs(count);
    for (StoneDisc& disc : discs) disc = StoneDisc{position(random), position(random), size(random)};
    if (inRows)
        std::sort(discs.begin(), discs.end(), [](const StoneDisc& a, const StoneDisc& b) {
            return std::floor(a.Y / 2) != std::floor(b.Y / 2) ? a.Y < b.Y : a.X < b.X;
        });
    return discs;
}

}  // namespace glimra::shapes::bench
