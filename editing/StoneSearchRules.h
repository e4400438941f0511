#pragma once
// The host-free rules of the stone searches: which stones match a reference
// by size and colour, which catalog stone replaces a stone, and which
// stones lie between two end stones.
#include <cstddef>
#include <span>
#include <unordered_map>
#include <vector>

namespace glimra::catalog {
class TGlimraLib;
}

namespace glimra::editing {

// The search modes, as the operation numbers of the Search page.
enum SearchMode : int {
    SearchAllStones = 0,
    SearchSameSize = 1,
    SearchSameColor = 2,
    SearchSameStone = 3,
    ReplaceWithFilterStone = 4,
    ReplaceColor = 5,
    ReplaceSize = 6,
    SearchUnderOutline = 7,
    SearchUnderShape = 8,
    SearchBetweenStones = 9,
};

// A stone's catalog size and colour records by ID; equal size IDs mean the
// same series and diameter.
struct StoneKey {
    int SizeID = -1;
    int ColorID = -1;
};

StoneKey StoneKeyOf(const catalog::TGlimraLib& Lib, int StoneID);

// Mode 0 always; 1 equal (inverted: different) sizes; 2 the same with
// colours; 3 both equal (inverted: both different).
bool StonePassesSearch(int Mode, bool Invert, StoneKey Stone, StoneKey Reference);

// The indexes of Stones that pass against any of References, in order.
std::vector<std::size_t> MatchingStones(int Mode, bool Invert, std::span<const StoneKey> Stones,
                                        std::span<const StoneKey> References);

// The catalog stone that replaces StoneID: mode 4 FilterStoneID; mode 5 the
// first catalog stone of the stone's series and size in FilterStoneID's
// colour; mode 6 the first of its series and colour in FilterStoneID's
// size. StoneID itself when the catalog has none.
int ReplacementStoneID(const catalog::TGlimraLib& Lib, int Mode, int StoneID, int FilterStoneID);

// ReplacementStoneID for many stones: each distinct stone ID is looked up in
// the catalog once (a design holds few distinct stones).
class ReplacementStoneIDs {
public:
    ReplacementStoneIDs(const catalog::TGlimraLib& Lib, int Mode, int FilterStoneID)
        : lib_(Lib), mode_(Mode), filterStoneID_(FilterStoneID) {}
    int operator()(int StoneID);

private:
    const catalog::TGlimraLib& lib_;
    int mode_;
    int filterStoneID_;
    std::unordered_map<int, int> found_;
};

struct StonePoint {
    double X = 0.0;
    double Y = 0.0;
    double R = 0.0;
};

// The stones within the box of the two end centres widened by their own
// radius whose centre lies nearer than their radius to the segment between
// the end centres; the end stones themselves are among them.
std::vector<std::size_t> StonesBetween(const StonePoint& First, const StonePoint& Second,
                                       std::span<const StonePoint> Stones);

}  // namespace glimra::editing
