#include "shapes/StoneOverlapGrid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>


namespace glimra::shapes::overlap {

namespace {

// Sorts the first Count items by the Bits low bits of Key(item), least
// significant digit first; stable.
template <class T, class KeyOf>
void RadixSort(ScratchArray<T>& items, std::size_t count, int bits, KeyOf key) {
    if (bits <= 0) return;
    const int passes = (bits + 10) / 11;
    const int digitBits = (bits + passes - 1) / passes;
    const std::uint64_t mask = (std::uint64_t{1} << digitBits) - 1;
    ScratchArray<T> other(count);
    std::vector<std::size_t> start(std::size_t{1} << digitBits);
    for (int shift = 0; shift < bits; shift += digitBits) {
        std::fill(start.begin(), start.end(), 0);
        for (std::size_t k = 0; k < count; ++k) ++start[(key(items[k]) >> shift) & mask];
        std::size_t sum = 0;
        for (std::size_t& bucket : start) sum += std::exchange(bucket, sum);
        for (std::size_t k = 0; k < count; ++k) other[start[(key(items[k]) >> shift) & mask]++] = items[k];
        items.swap(other);
    }
}

// A stone's cell number above its index, when the numbers are small enough
// to share one word, or side by side.
struct PackedEntry {
    std::uint64_t Bits;
    PackedEntry() = default;
    PackedEntry(std::uint64_t key, std::uint32_t stone) : Bits(key << 32 | stone) {}
    std::uint64_t Key() const { return Bits >> 32; }
    std::uint32_t Stone() const { return static_cast<std::uint32_t>(Bits); }
};

struct WideEntry {
    std::uint64_t CellKey;
    std::uint32_t StoneIndex;
    WideEntry() = default;
    WideEntry(std::uint64_t key, std::uint32_t stone) : CellKey(key), StoneIndex(stone) {}
    std::uint64_t Key() const { return CellKey; }
    std::uint32_t Stone() const { return StoneIndex; }
};

std::vector<std::int64_t> DistinctSorted(std::vector<std::int64_t> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// The distinct values of one axis renumbered densely, neighbouring values
// staying one apart and all others two.
std::vector<std::uint64_t> NumbersOf(const std::vector<std::int64_t>& distinct) {
    std::vector<std::uint64_t> numbers(distinct.size());
    for (std::size_t k = 1; k < distinct.size(); ++k)
        numbers[k] = numbers[k - 1] + (distinct[k] - distinct[k - 1] == 1 ? 1 : 2);
    return numbers;
}

std::uint64_t Renumbered(const std::vector<std::int64_t>& distinct, const std::vector<std::uint64_t>& numbers,
                         std::int64_t value) {
    return numbers[static_cast<std::size_t>(std::lower_bound(distinct.begin(), distinct.end(), value) - distinct.begin())];
}

// Stones with a finite centre in the order of their cells, row by row, and
// where each cell's run of them begins. A cell is one number, row times
// RowStride plus column; an empty guard column on either side of every row
// keeps a row's last cell from looking like the next row's first.
struct StonesByCell {
    explicit StonesByCell(std::size_t stones) : Stone(stones), Disc(stones), CellKey(stones), CellBegin(stones + 1) {}
    ScratchArray<std::uint32_t> Stone;     // original index, cell by cell
    ScratchArray<StoneDisc> Disc;          // the same stones' discs, side by side for the scans
    ScratchArray<std::uint64_t> CellKey;   // one per cell, ascending
    ScratchArray<std::uint32_t> CellBegin; // one per cell and one past the last
    std::size_t Cells = 0;
    std::uint64_t RowStride = 0;

    std::uint32_t Size(std::size_t cell) const { return CellBegin[cell + 1] - CellBegin[cell]; }
};

template <class Entry, class KeyOf>
StonesByCell SortedIntoCells(const std::vector<StoneDisc>& discs, std::size_t finiteCount, std::uint64_t largestKey,
                             std::uint64_t stride, KeyOf keyOf) {
    ScratchArray<Entry> entries(finiteCount);
    std::size_t next = 0;
    for (std::size_t i = 0; i < discs.size(); ++i)
        if (HasFiniteCentre(discs[i])) entries[next++] = Entry(keyOf(i), static_cast<std::uint32_t>(i));
    RadixSort(entries, finiteCount, std::bit_width(largestKey), [](const Entry& entry) { return entry.Key(); });

    StonesByCell cells(finiteCount);
    cells.RowStride = stride;
    constexpr std::size_t lookAhead = 16;
    for (std::size_t k = 0; k < finiteCount; ++k) {
        // The discs are read in an order of their own: ask for them early.
        if (k + lookAhead < finiteCount) __builtin_prefetch(&discs[entries[k + lookAhead].Stone()]);
        const std::uint32_t stone = entries[k].Stone();
        cells.Stone[k] = stone;
        cells.Disc[k] = discs[stone];
        if (k == 0 || entries[k].Key() != entries[k - 1].Key()) {
            cells.CellKey[cells.Cells] = entries[k].Key();
            cells.CellBegin[cells.Cells++] = static_cast<std::uint32_t>(k);
        }
    }
    cells.CellBegin[cells.Cells] = static_cast<std::uint32_t>(finiteCount);
    return cells;
}

StonesByCell SortIntoCells(const std::vector<StoneDisc>& discs, std::size_t finiteCount, const Grid& grid,
                           std::int64_t lastColumn, std::int64_t lastRow) {
    // Rows times columns fit a number unless the cells are tiny against the
    // spread of the centres; then only the occupied rows and columns count.
    const double keys = (static_cast<double>(lastColumn) + 3.0) * (static_cast<double>(lastRow) + 2.0);
    if (keys < 0x1p62) {
        const auto stride = static_cast<std::uint64_t>(lastColumn) + 3;
        const std::uint64_t largestKey = static_cast<std::uint64_t>(lastRow) * stride + static_cast<std::uint64_t>(lastColumn) + 1;
        auto keyOf = [&](std::size_t i) {
            return static_cast<std::uint64_t>(grid.Row(discs[i])) * stride + static_cast<std::uint64_t>(grid.Column(discs[i])) + 1;
        };
        if (largestKey <= UINT32_MAX) return SortedIntoCells<PackedEntry>(discs, finiteCount, largestKey, stride, keyOf);
        return SortedIntoCells<WideEntry>(discs, finiteCount, largestKey, stride, keyOf);
    }
    std::vector<std::int64_t> rows, columns;
    for (const StoneDisc& disc : discs) {
        if (!HasFiniteCentre(disc)) continue;
        rows.push_back(grid.Row(disc));
        columns.push_back(grid.Column(disc));
    }
    const std::vector<std::int64_t> distinctRows = DistinctSorted(rows);
    const std::vector<std::int64_t> distinctColumns = DistinctSorted(columns);
    const std::vector<std::uint64_t> rowNumbers = NumbersOf(distinctRows);
    const std::vector<std::uint64_t> columnNumbers = NumbersOf(distinctColumns);
    const std::uint64_t stride = columnNumbers.back() + 3;
    std::vector<std::uint64_t> keyOfStone(discs.size());
    for (std::size_t i = 0, next = 0; i < discs.size(); ++i) {
        if (!HasFiniteCentre(discs[i])) continue;
        keyOfStone[i] = Renumbered(distinctRows, rowNumbers, rows[next]) * stride +
                        Renumbered(distinctColumns, columnNumbers, columns[next]) + 1;
        ++next;
    }
    const std::uint64_t largestKey = rowNumbers.back() * stride + columnNumbers.back() + 1;
    return SortedIntoCells<WideEntry>(discs, finiteCount, largestKey, stride,
                                      [&](std::size_t i) { return keyOfStone[i]; });
}

// The cells after a cell among its neighbours: the one to its right, and
// the three below it, which follow each other in the cells' order. As
// ranges of cell indices, so that their stones are ranges too.
struct ForwardNeighbours {
    std::size_t Cell;
    std::size_t SameRowEnd;  // past the cell and the one to its right
    std::size_t BelowBegin, BelowEnd;
};

// Visits every cell's forward neighbours; the cells below are found by one
// cursor that only moves forward.
template <class Visit>
void ForEachCell(const StonesByCell& cells, Visit visit) {
    const std::size_t count = cells.Cells;
    std::size_t below = 0;
    for (std::size_t a = 0; a < count; ++a) {
        const std::uint64_t key = cells.CellKey[a];
        const std::size_t sameRowEnd = a + 1 < count && cells.CellKey[a + 1] == key + 1 ? a + 2 : a + 1;
        const std::uint64_t first = key + cells.RowStride - 1;
        const std::uint64_t last = key + cells.RowStride + 1;
        while (below < count && cells.CellKey[below] < first) ++below;
        std::size_t belowEnd = below;
        while (belowEnd < count && cells.CellKey[belowEnd] <= last) ++belowEnd;
        visit(ForwardNeighbours{a, sameRowEnd, below, belowEnd});
    }
}

// Pairs tested when every pair of stones in neighbouring cells is tested:
// in all, and at most for one cell.
struct PairTestCount {
    std::uint64_t Total = 0;
    std::uint64_t Largest = 0;
};

PairTestCount CountPairTests(const StonesByCell& cells) {
    PairTestCount count;
    ForEachCell(cells, [&](const ForwardNeighbours& n) {
        const std::uint64_t own = cells.Size(n.Cell);
        const std::uint64_t after = cells.CellBegin[n.SameRowEnd] - cells.CellBegin[n.Cell + 1] +
                                    cells.CellBegin[n.BelowEnd] - cells.CellBegin[n.BelowBegin];
        const std::uint64_t tests = own * (own - 1) / 2 + own * after;
        count.Total += tests;
        count.Largest = std::max(count.Largest, tests);
    });
    return count;
}

// An overlapping pair: the later stone's index above the earlier one's.
using OverlapPair = std::uint64_t;

// Every overlapping pair, found cell by cell so that the stones compared lie
// close together in memory. The count found, or none once more than Limit
// are found.
std::optional<std::size_t> FindOverlappingPairs(const StonesByCell& cells, double gap, std::size_t limit,
                                                ScratchArray<OverlapPair>& pairs) {
    OverlapPair* const first = pairs.begin();
    OverlapPair* out = first;
    const StoneDisc* const disc = cells.Disc.begin();
    const std::uint32_t* const stone = cells.Stone.begin();
    // The tests of a run of stones go into the bits of a word first, and
    // only then are the overlapping pairs written: a store to a place that
    // depends on the test just made would hold back the loads of the next.
    auto testAgainst = [&](std::uint32_t x, std::uint32_t from, std::uint32_t to) {
        const StoneDisc own = disc[x];
        const std::uint64_t ownStone = stone[x];
        for (std::uint32_t runStart = from; runStart < to; runStart += 64) {
            const std::uint32_t runEnd = std::min(to, runStart + 64);
            std::uint64_t overlapping = 0;
            for (std::uint32_t y = runStart; y < runEnd; ++y)
                overlapping |= static_cast<std::uint64_t>(Overlaps(own, disc[y], gap)) << (y - runStart);
            for (; overlapping != 0; overlapping &= overlapping - 1) {
                const std::uint64_t other = stone[runStart + static_cast<std::uint32_t>(std::countr_zero(overlapping))];
                *out++ = ownStone < other ? other << 32 | ownStone : ownStone << 32 | other;
            }
        }
    };
    bool withinLimit = true;
    ForEachCell(cells, [&](const ForwardNeighbours& n) {
        if (!withinLimit) return;
        const std::uint32_t end = cells.CellBegin[n.Cell + 1];
        const std::uint32_t sameRowEnd = cells.CellBegin[n.SameRowEnd];
        const std::uint32_t belowBegin = cells.CellBegin[n.BelowBegin], belowEnd = cells.CellBegin[n.BelowEnd];
        for (std::uint32_t x = cells.CellBegin[n.Cell]; x < end; ++x) {
            testAgainst(x, x + 1, sameRowEnd);
            testAgainst(x, belowBegin, belowEnd);
        }
        withinLimit = static_cast<std::size_t>(out - first) <= limit;
    });
    if (!withinLimit) return std::nullopt;
    return static_cast<std::size_t>(out - first);
}

// The rule in placement order, from the overlapping pairs alone: a stone
// stays unless one of the earlier stones it overlaps stayed. Taken in the
// order of their later stones, every earlier stone of a pair is settled.
void KeepInOrderFromPairs(ScratchArray<OverlapPair>& pairs, std::size_t pairCount, std::vector<bool>& keep) {
    const std::size_t count = keep.size();
    RadixSort(pairs, pairCount, std::bit_width(count), [](OverlapPair pair) { return pair >> 32; });
    // One byte a stone: small enough to stay in the cache.
    std::vector<std::uint8_t> kept(count, 1);
    for (std::size_t k = 0; k < pairCount; ++k) {
        const OverlapPair pair = pairs[k];
        if (kept[static_cast<std::uint32_t>(pair)]) kept[pair >> 32] = 0;
    }
    for (std::size_t i = 0; i < count; ++i)
        if (!kept[i]) keep[i] = false;
}

}  // namespace

bool KeepByOverlappingPairs(const std::vector<StoneDisc>& discs, double gap, const Grid& grid,
                            std::size_t finiteCount, std::vector<bool>& keep) {
    const StonesByCell cells = SortIntoCells(discs, finiteCount, grid, grid.LastColumn, grid.LastRow);
    // Beyond a few dozen tests a stone, testing the kept stones only costs less.
    const std::uint64_t testLimit = 32 * static_cast<std::uint64_t>(finiteCount) + 65536;
    const PairTestCount tests = CountPairTests(cells);
    if (tests.Total > testLimit) return false;
    const std::size_t pairLimit = 8 * finiteCount + 65536;
    ScratchArray<OverlapPair> pairs(std::min<std::uint64_t>(tests.Total, pairLimit + tests.Largest));
    const std::optional<std::size_t> found = FindOverlappingPairs(cells, gap, pairLimit, pairs);
    if (!found) return false;
    KeepInOrderFromPairs(pairs, *found, keep);
    return true;
}

}  // namespace glimra::shapes::overlap
