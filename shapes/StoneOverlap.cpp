#include "shapes/StoneOverlap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <unordered_map>

#include "shapes/StoneOverlapGrid.h"

namespace glimra::shapes {

using namespace overlap;

namespace {

constexpr std::int32_t NoStone = -1;

// Kept stones of a cell as a linked list threaded through one array, so they
// need no allocation of their own (a 32-bit index: no list of stones comes
// near 2^31). Which earlier kept stone is met first does not matter: any
// overlap drops a stone.
class KeptStoneLists {
public:
    explicit KeptStoneLists(std::size_t stoneCount) : next_(stoneCount, NoStone) {}
    std::int32_t Next(std::int32_t stone) const { return next_[static_cast<std::size_t>(stone)]; }
    void Push(std::int32_t& head, std::int32_t stone) {
        next_[static_cast<std::size_t>(stone)] = head;
        head = stone;
    }

private:
    std::vector<std::int32_t> next_;
};

// Cells in one dense array over the box of the centres: the usual case, where
// stones lie close together. Kept stones are copied into their cell, since
// stones come in any order and a cell seldom keeps more than two.
class DenseCells {
public:
    // One cache line: two kept stones inline, the rest in the shared lists.
    struct alignas(64) Cell {
        StoneDisc Inline[2];
        std::int32_t Count = 0;
        std::int32_t More = NoStone;  // further kept stones, newest first
    };
    DenseCells(std::int64_t columns, std::int64_t rows)
        : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {
        std::uninitialized_fill(cells_.begin(), cells_.end(), Cell{});
    }
    const Cell* Find(std::int64_t column, std::int64_t row) const {
        if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return nullptr;
        return &cells_[static_cast<std::size_t>(row * columns_ + column)];
    }
    void Keep(std::int64_t column, std::int64_t row, const StoneDisc& disc, std::int32_t index,
              KeptStoneLists& lists) {
        Cell& cell = cells_[static_cast<std::size_t>(row * columns_ + column)];
        if (cell.Count < 2) {
            cell.Inline[cell.Count++] = disc;
        } else {
            lists.Push(cell.More, index);
        }
    }
    void Prefetch(std::int64_t column, std::int64_t row) const {
        const std::int64_t first = std::max<std::int64_t>(column - 1, 0);
        const std::int64_t last = std::min(column + 1, columns_ - 1);
        for (std::int64_t r = std::max<std::int64_t>(row - 1, 0); r <= std::min(row + 1, rows_ - 1); ++r)
            for (std::int64_t c = first; c <= last; ++c) __builtin_prefetch(&cells_[static_cast<std::size_t>(r * columns_ + c)]);
    }
    template <class Test>
    bool AnyKept(std::int64_t column, std::int64_t row, const std::vector<StoneDisc>& discs,
                 const KeptStoneLists& lists, Test overlaps) const {
        for (std::int64_t dr = -1; dr <= 1; ++dr) {
            for (std::int64_t dc = -1; dc <= 1; ++dc) {
                const Cell* cell = Find(column + dc, row + dr);
                if (!cell) continue;
                for (std::int32_t k = 0; k < std::min(cell->Count, std::int32_t{2}); ++k)
                    if (overlaps(cell->Inline[k])) return true;
                for (std::int32_t k = cell->More; k != NoStone; k = lists.Next(k))
                    if (overlaps(discs[static_cast<std::size_t>(k)])) return true;
            }
        }
        return false;
    }

private:
    std::int64_t columns_;
    std::int64_t rows_;
    ScratchArray<Cell> cells_;
};

// Cells in a hash map, for stones spread so far apart that a dense array
// would be mostly empty.
class SparseCells {
public:
    explicit SparseCells(std::size_t stoneCount) { heads_.reserve(stoneCount); }
    void Keep(std::int64_t column, std::int64_t row, const StoneDisc&, std::int32_t index, KeptStoneLists& lists) {
        lists.Push(heads_.try_emplace(Key(column, row), NoStone).first->second, index);
    }
    void Prefetch(std::int64_t, std::int64_t) const {}
    template <class Test>
    bool AnyKept(std::int64_t column, std::int64_t row, const std::vector<StoneDisc>& discs,
                 const KeptStoneLists& lists, Test overlaps) const {
        for (std::int64_t dr = -1; dr <= 1; ++dr) {
            for (std::int64_t dc = -1; dc <= 1; ++dc) {
                const auto cell = heads_.find(Key(column + dc, row + dr));
                if (cell == heads_.end()) continue;
                for (std::int32_t k = cell->second; k != NoStone; k = lists.Next(k))
                    if (overlaps(discs[static_cast<std::size_t>(k)])) return true;
            }
        }
        return false;
    }

private:
    struct CellKey {
        std::int64_t Column;
        std::int64_t Row;
        bool operator==(const CellKey&) const = default;
    };
    struct CellKeyHash {
        std::size_t operator()(const CellKey& key) const {
            const auto a = static_cast<std::uint64_t>(key.Column);
            const auto b = static_cast<std::uint64_t>(key.Row);
            return static_cast<std::size_t>((a * 0x9E3779B97F4A7C15ull) ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2)));
        }
    };
    static CellKey Key(std::int64_t column, std::int64_t row) { return CellKey{column, row}; }
    std::unordered_map<CellKey, std::int32_t, CellKeyHash> heads_;
};

// Whether most stones lie next to the one placed before them, as fills
// place them in rows: then the neighbourhoods visited in placement order
// stay in the caches. Judged on consecutive pairs spread over the list.
bool PlacedAlongEachOther(const std::vector<StoneDisc>& discs, const Grid& grid) {
    constexpr std::size_t samples = 4096;
    const std::size_t step = std::max<std::size_t>(1, (discs.size() - 1) / samples);
    std::size_t sampled = 0, near = 0;
    for (std::size_t i = 0; i + 1 < discs.size(); i += step) {
        const StoneDisc& a = discs[i];
        const StoneDisc& b = discs[i + 1];
        if (!HasFiniteCentre(a) || !HasFiniteCentre(b)) continue;
        ++sampled;
        near += std::abs(grid.Column(a) - grid.Column(b)) <= 1 && std::abs(grid.Row(a) - grid.Row(b)) <= 1;
    }
    return 2 * near >= sampled;
}

template <class Cells>
void KeepInOrder(const std::vector<StoneDisc>& discs, double gap, const Grid& grid, Cells& cells,
                 std::vector<bool>& keep) {
    KeptStoneLists lists(discs.size());
    constexpr std::size_t lookAhead = 16;
    for (std::size_t i = 0; i < discs.size(); ++i) {
        // Stones come in any order, so their cells are far apart in memory:
        // ask for a later stone's neighbourhood while this one is tested.
        if (i + lookAhead < discs.size()) {
            const StoneDisc& later = discs[i + lookAhead];
            if (HasFiniteCentre(later)) cells.Prefetch(grid.Column(later), grid.Row(later));
        }
        const StoneDisc& disc = discs[i];
        // A centre that is not finite is never nearer than anything.
        if (!HasFiniteCentre(disc)) continue;
        const std::int64_t column = grid.Column(disc);
        const std::int64_t row = grid.Row(disc);
        const bool overlapped = cells.AnyKept(column, row, discs, lists,
                                              [&](const StoneDisc& earlier) { return Overlaps(earlier, disc, gap); });
        if (overlapped) {
            keep[i] = false;
        } else {
            cells.Keep(column, row, disc, static_cast<std::int32_t>(i), lists);
        }
    }
}

}  // namespace

std::vector<bool> overlap::KeepNonOverlappingStonesBy(Method method, const std::vector<StoneDisc>& Discs, double Gap) {
    std::vector<bool> keep(Discs.size(), true);
    double smallestSize = HUGE_VAL, largestSize = -HUGE_VAL;
    bool unknownSize = false;
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    std::size_t finiteCount = 0;
    for (const StoneDisc& disc : Discs) {
        if (std::isnan(disc.Size)) {
            unknownSize = true;
        } else {
            smallestSize = std::min(smallestSize, disc.Size);
            largestSize = std::max(largestSize, disc.Size);
        }
        if (!HasFiniteCentre(disc)) continue;
        ++finiteCount;
        minX = std::min(minX, disc.X);
        maxX = std::max(maxX, disc.X);
        minY = std::min(minY, disc.Y);
        maxY = std::max(maxY, disc.Y);
    }
    const double reach = largestSize + Gap;  // no pair is compared at a larger distance
    if (!(reach > 0.0) || !(minX <= maxX)) return keep;  // nothing can be nearer than a non-positive distance
    // Slightly larger cells keep rounding from pushing a pair two cells
    // apart: that of the distance, and that of the offsets from the origin,
    // which far out may be as large as a small stone.
    const double extent = std::max({-minX, maxX, -minY, maxY});
    Grid grid{minX, minY, (reach + extent * 0x1p-49) * (1.0 + 1e-9) + 1e-12};
    grid.LastColumn = CellIndex(maxX - minX, grid.CellSize);
    grid.LastRow = CellIndex(maxY - minY, grid.CellSize);
    // The rounded reach grows with the sizes, so the smallest and the
    // largest bound that of every pair.
    grid.ReachAlwaysSafe = !unknownSize && (smallestSize + smallestSize) / 2.0 + Gap >= 0x1p-500 &&
                           (largestSize + largestSize) / 2.0 + Gap <= 0x1p500;

    const double columns = std::floor((maxX - minX) / grid.CellSize) + 1.0;
    const double rows = std::floor((maxY - minY) / grid.CellSize) + 1.0;
    // Dense while the array stays within a few cells per stone.
    const double denseLimit = 4.0 * static_cast<double>(Discs.size()) + 4096.0;
    const bool dense = columns * rows <= denseLimit;

    // Stones spread thinly, or many placed in no order of place, whose
    // neighbourhoods would be met all over memory: the pairs are found in
    // the cells' order instead. Measured, the pairs win from about 120,000
    // stones in random order, where the cells outgrow the caches.
    constexpr std::size_t manyStones = std::size_t{1} << 17;
    const bool byPairs = method == Method::OverlappingPairs ||
                         (method == Method::Automatic &&
                          (!dense || (finiteCount >= manyStones && !PlacedAlongEachOther(Discs, grid))));
    if (byPairs && KeepByOverlappingPairs(Discs, Gap, grid, finiteCount, keep)) return keep;

    if (dense) {
        DenseCells cells(static_cast<std::int64_t>(columns), static_cast<std::int64_t>(rows));
        KeepInOrder(Discs, Gap, grid, cells, keep);
    } else {
        SparseCells cells(Discs.size());
        KeepInOrder(Discs, Gap, grid, cells, keep);
    }
    return keep;
}

std::vector<bool> KeepNonOverlappingStones(const std::vector<StoneDisc>& Discs, double Gap) {
    return KeepNonOverlappingStonesBy(Method::Automatic, Discs, Gap);
}

void ReserveStoneDiscs(std::vector<StoneDisc>& Discs, std::size_t Count) {
    const std::size_t used = Discs.size();
    Discs.reserve(used + Count);
    // Only the room not yet written to, whose pages are not mapped yet, and
    // only where it spans a few large pages: a smaller list stays in memory
    // the heap has mapped already.
    const std::size_t roomBytes = (Discs.capacity() - used) * sizeof(StoneDisc);
    if (roomBytes >= 4 * LargePageBytes) AdviseLargePages(Discs.data() + used, roomBytes);
}

}  // namespace glimra::shapes
