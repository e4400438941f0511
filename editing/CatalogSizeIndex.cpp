/*
 * Builds a table of catalog stones per series and colour once, then answers nearest-diameter
 * queries by binary search. The constructor groups, sorts and thins the entries; NearestStone
 * relies on that ascending order without repeated diameters, so it compares just the two
 * neighbours of the wanted value.
 */
#include "editing/CatalogSizeIndex.h"

#include <algorithm>
#include <cmath>

#include "catalog/GlimraLib.h"

namespace glimra::editing {

CatalogSizeIndex::CatalogSizeIndex(const catalog::TGlimraLib& Lib) {
    const catalog::TOneStoneArr& stones = Lib.StonesList();
    const catalog::TOneSizeArr& sizes = Lib.SizesList();
    for (int i = 0; i < static_cast<int>(stones.size()); ++i) {
        const catalog::TOneStone& stone = stones[static_cast<std::size_t>(i)];
        // The stone's own size record, as GetSizeByStoneID finds it (none: 0 mm).
        const int size = Lib.SizePositionByID(stone.SizesID);
        const double d = size < 0 ? 0.0 : sizes[static_cast<std::size_t>(size)].D;
        groups_[Key(stone.SeriesID, stone.ColorsID)].push_back({d, i, stone.ID});
    }
    for (auto& [key, entries] : groups_) {
        // Entries were appended in list order, and the stable sort keeps that order among equal
        // diameters, so the entry that survives the thinning is the one with the lowest Order.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.D < b.D; });
        // Of stones of one diameter only the first in list order can win.
        entries.erase(std::unique(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.D == b.D; }),
                      entries.end());
    }
}

int CatalogSizeIndex::NearestStone(int SeriesID, int ColorID, double D, int Fallback) const {
    const auto group = groups_.find(Key(SeriesID, ColorID));
    if (group == groups_.end() || group->second.empty()) return Fallback;
    const std::vector<Entry>& entries = group->second;
    const auto above = std::lower_bound(entries.begin(), entries.end(), D,
                                        [](const Entry& e, double value) { return e.D < value; });
    const Entry* best = nullptr;
    double bestDiff = 0.0;
    auto consider = [&](const Entry& e) {
        const double diff = std::fabs(e.D - D);
        if (!best || diff < bestDiff || (diff == bestDiff && e.Order < best->Order)) {
            best = &e;
            bestDiff = diff;
        }
    };
    if (above != entries.end()) consider(*above);
    // With diameters 2.0 (Order 5) and 3.0 (Order 1) and D 2.5, both differ by 0.5 and the lower
    // Order wins, giving the 3.0 stone. When D is above the largest diameter, this is the sole
    // candidate.
    if (above != entries.begin()) consider(*(above - 1));
    return best ? best->ID : Fallback;
}

}  // namespace glimra::editing
