/*
 * Indexes the combinations the catalog already holds in a hash set, then walks the three ID lists
 * and appends a stone wherever a combination is new to the set.
 */
#include "catalog/MissingStones.h"

#include <tuple>
#include <unordered_set>

namespace glimra::catalog {

namespace {

struct Combination {
    int Series, Size, Color;
    bool operator==(const Combination&) const = default;
};

struct CombinationHash {
    std::size_t operator()(const Combination& c) const {
        // The casts make negative IDs usable, and unsigned arithmetic may wrap without harm.
        std::size_t h = static_cast<std::uint32_t>(c.Series);
        h = h * 1000003u ^ static_cast<std::uint32_t>(c.Size);
        return h * 1000003u ^ static_cast<std::uint32_t>(c.Color);
    }
};

}  // namespace

int AddMissingStones(TGlimraLib& lib, std::span<const int> seriesIDs, std::span<const int> sizeIDs,
                     std::span<const int> colorIDs) {
    std::unordered_set<Combination, CombinationHash> existing;
    existing.reserve(lib.StonesList().size());
    for (const TOneStone& stone : lib.StonesList()) existing.insert({stone.SeriesID, stone.SizesID, stone.ColorsID});
    int added = 0;
    for (int series : seriesIDs)
        for (int size : sizeIDs)
            for (int color : colorIDs) {
                // The insert both tests and records, so an ID repeated in the input lists does not
                // produce a second stone.
                if (!existing.insert({series, size, color}).second) continue;
                TOneStone stone;
                // AddStone raises the largest ID, so it is read afresh each time: from 40 the new
                // stones get 41, 42 and so on.
                stone.ID = lib.StonesListMaxID() + 1;
                stone.ShowInCatalog = true;
                stone.ShowInFavorite = false;
                stone.SeriesID = series;
                stone.SizesID = size;
                stone.ColorsID = color;
                stone.Price = 0;
                lib.AddStone(stone);
                ++added;
            }
    return added;
}

}  // namespace glimra::catalog
