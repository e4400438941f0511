/*
 * Turns the chosen stone IDs and the option indexes into the filter that the commands work with.
 * Size and colour are looked up in the catalog, and the stones are then sorted by diameter. Order
 * 4 shuffles them afterwards with the shared random source.
 */
#include "shell/StoneFilterBuilder.h"

#include <algorithm>

#include "catalog/GlimraLib.h"
#include "shapes/SharedRandom.h"

namespace glimra::shell {

shapes::TFilterStones BuildStoneFilter(const std::vector<int>& chosenStoneIds, const StoneFilterOptions& options,
                                       bool forceOrder0, const catalog::TGlimraLib& lib) {
    shapes::TFilterStones filter;
    filter.DrawStones = options.DrawStonesIndex == 1;
    // Clamping turns an index of -1 into 0 and one of 7 into 4. A forced order of 0 also rules out
    // the shuffle below.
    filter.Order = static_cast<std::uint8_t>(forceOrder0 ? 0 : std::clamp(options.OrderIndex, 0, 4));
    filter.Rotate = static_cast<std::uint8_t>(std::clamp(options.RotateIndex, 0, 3));
    filter.FixIntersections = options.FixIntersectionsIndex == 0;
    filter.DetectSharpNodes = options.DetectSharpNodesIndex == 0;

    for (int id : chosenStoneIds) {
        // A row whose stone left the catalog would give the commands a stone without size.
        if (!lib.IsStoneExistsByStoneID(id)) continue;
        shapes::TFilterOneStone stone;
        stone.ID = id;
        stone.D = lib.GetSizeByStoneID(id).D;
        stone.R = stone.D / 2.0;
        stone.Color = lib.GetColorByStoneID(id).Color;
        filter.Stone.push_back(stone);
    }
    // Taken after the loop, so skipped IDs are not counted.
    filter.Count = static_cast<int>(filter.Stone.size());
    // The stable sort keeps stones of equal diameter in the order in which they were chosen.
    std::stable_sort(filter.Stone.begin(), filter.Stone.end(),
                     [](const shapes::TFilterOneStone& a, const shapes::TFilterOneStone& b) { return a.D < b.D; });

    if (filter.Order == 4 && filter.Count > 2) {
        for (int i = 0; i < filter.Count; ++i) {
            const int j = shapes::SharedRandomBelow(filter.Count - 1);
            if (j != i) std::swap(filter.Stone[static_cast<std::size_t>(i)], filter.Stone[static_cast<std::size_t>(j)]);
        }
    }
    // Looks at every stone, because after a shuffle the largest need not be last.
    for (const shapes::TFilterOneStone& stone : filter.Stone)
        filter.MaxStoneRadius = std::max(filter.MaxStoneRadius, stone.R);
    return filter;
}

}  // namespace glimra::shell
