/*
 * Sorts the given stones in place by StoneID, which brings equal IDs together, and then counts
 * each run in one pass.
 */
#include "editing/StencilStoneTypes.h"

#include <algorithm>

namespace glimra::editing {

TCatalogItemArr GroupStonesByID(shapes::TOneSelectedStoneArr& Stones) {
    std::stable_sort(Stones.begin(), Stones.end(),
                     [](const shapes::TOneSelectedStone& a, const shapes::TOneSelectedStone& b) {
                         return a.StoneID < b.StoneID;
                     });
    TCatalogItemArr groups;
    for (const shapes::TOneSelectedStone& stone : Stones) {
        // IDs 7, 7, 9 give 7 twice and 9 once; an empty list gives no groups.
        if (groups.empty() || groups.back().StoneID != stone.StoneID)
            groups.push_back({stone.StoneID, 1, 0.0});
        else
            ++groups.back().Count;
    }
    return groups;
}

}  // namespace glimra::editing
