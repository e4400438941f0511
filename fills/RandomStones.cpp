/*
 * The random pick appends stones with their radius in Offset, and the thinning relies on that
 * radius to measure the distance between rims. The size table for the uniform fill is separate: it
 * numbers the radii for the packing and remembers which filter stones belong to each number.
 * Random numbers come from the shared generator, so the order of the draws affects the result.
 */
#include "fills/RandomStones.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

#include "shapes/SharedRandom.h"

namespace glimra::fills {

namespace {

// Random(Trunc(Extent * 1000)) / 1000, the range kept within the generator's.
double RandomRasterOffset(double extent) {
    // An extent of 2.5 gives 2500 steps and offsets from 0 to 2.499. The cap is applied before the
    // cast because a double beyond the int range must not be converted.
    const double steps = std::trunc(extent * 1000.0);
    const int range = steps > 0 ? static_cast<int>(std::min(steps, static_cast<double>(INT_MAX))) : 0;
    return shapes::SharedRandomBelow(range) / 1000.0;
}

}  // namespace

void PickRandomStones(shapes::TOneCurveNew& Area, shapes::TOnePathNew& Target, const shapes::TFilterStones& Filter,
                      int Tries) {
    // The smaller of the stated count and the real size, so a drawn index always fits the vector.
    const int stones = std::min<int>(Filter.Count, static_cast<int>(Filter.Stone.size()));
    if (stones < 1) return;
    const shapes::TRectDbl box = Area.BoundBox();
    if (!(box.Right >= box.Left && box.Top >= box.Bottom)) return;
    for (int t = 0; t < Tries; ++t) {
        const double x = box.Left + RandomRasterOffset(box.Right - box.Left);
        const double y = box.Bottom + RandomRasterOffset(box.Top - box.Bottom);
        // A miss is not repeated, and no stone is drawn for it.
        if (!Area.IsPointInsideCurve(x, y)) continue;
        const shapes::TFilterOneStone& stone = Filter.Stone[static_cast<std::size_t>(shapes::SharedRandomBelow(stones))];
        Target.AddStoneByParameters(stone.ID, x, y, stone.R, 0.0, -1, -1.0);
    }
}

void ThinRandomStones(shapes::TOnePathNew& Path, double DX) {
    shapes::TOneStoneArr& stones = Path.Stones();
    const std::size_t n = stones.size();
    if (n < 2) return;
    // A sweep over the stones by X: only later stones within the largest
    // reach on X can drop one.
    double largest = 0.0;
    for (const shapes::TOneStone& s : stones) largest = std::max(largest, s.Offset);
    std::vector<std::size_t> byX(n);
    std::iota(byX.begin(), byX.end(), std::size_t{0});
    std::sort(byX.begin(), byX.end(), [&](std::size_t a, std::size_t b) { return stones[a].X < stones[b].X; });
    std::vector<std::size_t> rank(n);
    // The inverse of byX: where stone j stands in the X order, so its sweep can start at its own
    // place.
    for (std::size_t i = 0; i < n; ++i) rank[byX[i]] = i;
    std::vector<char> keep(n, 1);
    for (std::size_t j = 0; j < n; ++j) {
        const shapes::TOneStone& a = stones[j];
        // No partner can need more distance than this, because none has a radius above the
        // largest. Once the X difference alone reaches it, the rest of the sorted row can be
        // skipped.
        const double reach = a.Offset + largest + DX;
        auto tooClose = [&](std::size_t k) {
            const shapes::TOneStone& b = stones[k];
            // The original index decides who gives way, and a dropped stone still counts against
            // earlier ones. Three stones of radius 1 at X = 0, 1.5 and 3 with DX = 0 leave only
            // the last. Stones exactly at the limit both stay.
            return k > j && std::hypot(a.X - b.X, a.Y - b.Y) < a.Offset + b.Offset + DX;
        };
        for (std::size_t i = rank[j] + 1; i < n && keep[j] && stones[byX[i]].X - a.X < reach; ++i)
            if (tooClose(byX[i])) keep[j] = 0;
        // The left side needs its own sweep, since a later stone may lie on either side. The
        // decrement inside the test lets the unsigned index reach 0 without wrapping in the body.
        for (std::size_t i = rank[j]; i-- > 0 && keep[j] && a.X - stones[byX[i]].X < reach;)
            if (tooClose(byX[i])) keep[j] = 0;
    }
    std::size_t kept = 0;
    // Packed in place: kept never passes j, so no stone is overwritten before it has been read.
    for (std::size_t j = 0; j < n; ++j)
        if (keep[j]) stones[kept++] = stones[j];
    Path.SetStoneCount(static_cast<int>(kept));
}

UniformSizes UniformFillSizes(const shapes::TFilterStones& Filter, double CircDist) {
    UniformSizes sizes;
    const int count = std::min<int>(Filter.Count, static_cast<int>(Filter.Stone.size()));
    for (int i = 0; i < count; ++i) {
        const double R = Filter.Stone[static_cast<std::size_t>(i)].R;
        // Only the previous radius is compared. Radii 1, 1, 2 give two circles, but 1, 2, 1 give
        // three, and the first and third then list the same stones.
        if (sizes.Input.Circle.empty() || sizes.Input.Circle.back().R != R)
            sizes.Input.Circle.push_back({static_cast<int>(sizes.Input.Circle.size()), R});
    }
    sizes.Input.Count = static_cast<int>(sizes.Input.Circle.size());
    sizes.Input.CircDist = CircDist;
    sizes.StonesOfSize.resize(sizes.Input.Circle.size());
    // The radii are copies of the filter's own values, so exact comparison finds the stones they
    // came from.
    for (std::size_t c = 0; c < sizes.Input.Circle.size(); ++c)
        for (int i = 0; i < count; ++i)
            if (Filter.Stone[static_cast<std::size_t>(i)].R == sizes.Input.Circle[c].R)
                sizes.StonesOfSize[c].push_back(i);
    return sizes;
}

}  // namespace glimra::fills
