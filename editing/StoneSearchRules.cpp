/*
 * Decides by catalog IDs and plain geometry which stones a search finds and what replaces them.
 * Searches compare size and colour keys against one or more references and return indexes into the
 * caller's list, in its order. Replacements scan the catalog, with a map in front for repeated
 * IDs.
 */
#include "editing/StoneSearchRules.h"

#include <algorithm>

#include "catalog/GlimraLib.h"
#include "shapes/PlaneGeometry.h"

namespace glimra::editing {

StoneKey StoneKeyOf(const catalog::TGlimraLib& Lib, int StoneID) {
    return {Lib.GetSizeByStoneID(StoneID).ID, Lib.GetColorByStoneID(StoneID).ID};
}

bool StonePassesSearch(int Mode, bool Invert, StoneKey Stone, StoneKey Reference) {
    const bool sameSize = Stone.SizeID == Reference.SizeID;
    const bool sameColor = Stone.ColorID == Reference.ColorID;
    switch (Mode) {
        case SearchAllStones:
            return true;
        case SearchSameSize:
            return Invert ? !sameSize : sameSize;
        case SearchSameColor:
            return Invert ? !sameColor : sameColor;
        case SearchSameStone:
            // Inverted, a stone that differs in one of the two only is no match.
            return Invert ? (!sameSize && !sameColor) : (sameSize && sameColor);
        // The replacing and geometric modes match nothing here.
        default:
            return false;
    }
}

std::vector<std::size_t> MatchingStones(int Mode, bool Invert, std::span<const StoneKey> Stones,
                                        std::span<const StoneKey> References) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < Stones.size(); ++i) {
        // One passing reference is enough, also when inverted: against sizes 1 and 2, a stone of
        // size 1 passes an inverted size search because it differs from 2. Without references
        // nothing is found, even in mode 0.
        const bool passes = std::any_of(References.begin(), References.end(), [&](const StoneKey& reference) {
            return StonePassesSearch(Mode, Invert, Stones[i], reference);
        });
        if (passes) found.push_back(i);
    }
    return found;
}

int ReplacementStoneID(const catalog::TGlimraLib& Lib, int Mode, int StoneID, int FilterStoneID) {
    if (Mode == ReplaceWithFilterStone) return FilterStoneID;
    if (Mode != ReplaceColor && Mode != ReplaceSize) return StoneID;
    // The series always comes from the stone being replaced. In mode 5, a stone of series 1, size
    // 3 with a filter stone of colour 9 looks for 1, 3, 9.
    const int series = Lib.GetSeriesByStoneID(StoneID).ID;
    const int size = Mode == ReplaceColor ? Lib.GetSizeByStoneID(StoneID).ID : Lib.GetSizeByStoneID(FilterStoneID).ID;
    const int color = Mode == ReplaceColor ? Lib.GetColorByStoneID(FilterStoneID).ID : Lib.GetColorByStoneID(StoneID).ID;
    for (const catalog::TOneStone& stone : Lib.StonesList())
        if (stone.SeriesID == series && stone.SizesID == size && stone.ColorsID == color) return stone.ID;
    return StoneID;
}

// Remembers unchanged IDs too, so a stone without a replacement is not searched for again. Later
// catalog changes do not reach IDs already looked up.
int ReplacementStoneIDs::operator()(int StoneID) {
    const auto known = found_.find(StoneID);
    if (known != found_.end()) return known->second;
    const int id = ReplacementStoneID(lib_, mode_, StoneID, filterStoneID_);
    found_.emplace(StoneID, id);
    return id;
}

std::vector<std::size_t> StonesBetween(const StonePoint& First, const StonePoint& Second,
                                       std::span<const StonePoint> Stones) {
    shapes::TRectDbl box;
    // The end stones may come in either order, so the box sides are sorted first.
    box.Left = std::min(First.X, Second.X);
    box.Right = std::max(First.X, Second.X);
    box.Bottom = std::min(First.Y, Second.Y);
    box.Top = std::max(First.Y, Second.Y);
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < Stones.size(); ++i) {
        const StonePoint& s = Stones[i];
        // The margin matters for a level or upright line, whose box has no height or width.
        if (!shapes::IsPointInRect(s.X, s.Y, box, s.R)) continue;
        // Touching does not count: between (0, 0) and (10, 0), a stone at (5, 1.5) is found with
        // radius 2 but not with radius 1.5.
        if (shapes::PointSegmentDistance(First.X, First.Y, Second.X, Second.Y, s.X, s.Y) < s.R) found.push_back(i);
    }
    return found;
}

}  // namespace glimra::editing
