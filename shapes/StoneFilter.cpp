/*
 * Holds the stone filter and result mode that the shape code shares, and picks a filter stone by
 * diameter first, using weighted colour distance only to separate stones of practically equal
 * diameter.
 */
#include "shapes/StoneFilter.h"

#include <algorithm>
#include <cmath>

namespace glimra::shapes {

TFilterStones StoneFilter;
std::uint8_t ResultMode = ResultCreate;

TFilterStones CopyStoneFilter(const TFilterStones& Source) {
    return Source;  // the vector copies its elements
}

namespace {

// 30 dR^2 + 59 dG^2 + 11 dB^2 of two packed colours.
long long ColourDistance(int a, int b) {
    // Red sits in the lowest byte; a colour of -1 reads as 255 in all three components.
    auto component = [](int colour, int shift) { return (colour >> shift) & 0xFF; };
    long long dr = component(a, 0) - component(b, 0);
    long long dg = component(a, 8) - component(b, 8);
    long long db = component(a, 16) - component(b, 16);
    return 30 * dr * dr + 59 * dg * dg + 11 * db * db;
}

}  // namespace

int FindNearestFilterStone(const TFilterStones& Filter, double D, int Color) {
    // Count and the array can disagree in a filter built by hand.
    const int count = std::min<int>(Filter.Count, static_cast<int>(Filter.Stone.size()));
    if (count <= 0) return 0;
    int best = 0;
    double bestDiameterDistance = 2147483647.0;
    // Index 0 stays the answer if no diameter comparison succeeds, as with a NaN D, so its colour
    // distance must be ready.
    long long bestColourDistance = ColourDistance(Filter.Stone[0].Color, Color);
    for (int i = 0; i < count; ++i) {
        const TFilterOneStone& stone = Filter.Stone[i];
        const double diameterDistance = std::fabs(stone.D - D);
        if (diameterDistance < bestDiameterDistance) {
            best = i;
            bestDiameterDistance = diameterDistance;
            bestColourDistance = ColourDistance(stone.Color, Color);
        } else if (i != best && std::fabs(Filter.Stone[best].D - stone.D) < 0.001) {
            // The tie is between stone diameters, not distances to D: for D 3.0, stones of 2.0 and
            // 4.0 are equally near, yet colour is not consulted and the earlier one stays.
            const long long colourDistance = ColourDistance(stone.Color, Color);
            if (colourDistance < bestColourDistance) {
                best = i;
                bestColourDistance = colourDistance;
            }
        }
    }
    return best;
}

}  // namespace glimra::shapes
