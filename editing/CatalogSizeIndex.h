#pragma once
// The catalog's stones grouped by series and colour and ordered by
// diameter, to find the nearest catalog size of a stone in logarithmic time.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace glimra::catalog {
class TGlimraLib;
}

namespace glimra::editing {

class CatalogSizeIndex {
public:
    explicit CatalogSizeIndex(const catalog::TGlimraLib& Lib);

    // The stone of series SeriesID and colour ColorID whose diameter is
    // nearest to D; of equally near ones the first in catalog list order.
    // Fallback when the series has no stone in that colour.
    int NearestStone(int SeriesID, int ColorID, double D, int Fallback) const;

private:
    struct Entry {
        double D;
        int Order;  // position in the catalog list
        int ID;
    };
    // Per series and colour: one entry per diameter (the first stone in list
    // order), by ascending diameter.
    static std::uint64_t Key(int SeriesID, int ColorID) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(SeriesID)) << 32) |
               static_cast<std::uint32_t>(ColorID);
    }
    std::unordered_map<std::uint64_t, std::vector<Entry>> groups_;
};

}  // namespace glimra::editing
