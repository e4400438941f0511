#include "shapes/StoneOverlapGrid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glimra::shapes::overlap {

namespace {

// The digits of a radix sort, least significant first, over the bits of
// the largest key: as few passes as keep each digit within 11 bits, whose
// buckets stay in the nearest caches while items are scattered into them.
struct RadixDigits {
    explicit RadixDigits(std::uint64_t largestKey)
        : Passes(std::max(1, (static_cast<int>(std::bit_width(largestKey)) + 10) / 11)),
          Bits((static_cast<int>(std::bit_width(largestKey)) + Passes - 1) / Passes) {}
    int Passes;
    int Bits;  // of each digit
    std::size_t Buckets() const { return std::size_t{1} << Bits; }
    std::size_t Of(std::uint64_t key, int pass) const { return (key >> (pass * Bits)) & (Buckets() - 1); }
};

// Where each bucket of each pass begins, counted from all the keys at once.
template <class Key>
std::vector<std::size_t> BucketStarts(const ScratchArray<Key>& keys, const RadixDigits& digits) {
    const std::size_t buckets = digits.Buckets();
    std::vector<std::size_t> starts(static_cast<std::size_t>(digits.Passes) * buckets, 0);
    for (const Key key : keys)
        for (int pass = 0; pass < digits.Passes; ++pass) ++starts[static_cast<std::size_t>(pass) * buckets + digits.Of(key, pass)];
    for (int pass = 0; pass < digits.Passes; ++pass) {
        std::size_t sum = 0;
        for (std::size_t b = 0; b < buckets; ++b) sum += std::exchange(starts[static_cast<std::size_t>(pass) * buckets + b], sum);
    }
    return starts;
}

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
    // The discs end in one spare, so that tests two at a time may read a
    // disc past a run's last.
    explicit StonesByCell(std::size_t stones) : Stone(stones), Disc(stones + 1), CellKey(stones), CellBegin(stones + 1) {
        Disc[stones] = StoneDisc{};
    }
    ScratchArray<std::uint32_t> Stone;     // original index, cell by cell
    ScratchArray<StoneDisc> Disc;          // the same stones' discs, side by side for the scans
    ScratchArray<std::uint64_t> CellKey;   // one per cell, ascending
    ScratchArray<std::uint32_t> CellBegin; // one per cell and one past the last
    std::size_t Cells = 0;
    std::uint64_t RowStride = 0;
    ScratchArray<std::byte> Spare{0};      // the sort's own buffer, free for other use once it is done

    std::uint32_t Size(std::size_t cell) const { return CellBegin[cell + 1] - CellBegin[cell]; }
};

// A stone on its way through the sort: the disc goes along, so that it
// never has to be fetched from its place in the list, far from its
// neighbours, once the order of the cells is known.
template <class Key>
struct CarriedStone {
    StoneDisc Disc;
    std::uint32_t Stone;
    Key CellKey;
};

// Sorts the stones with a finite centre by cell number, stably, carrying
// each disc. Every pass scatters into a bucket per digit; the last one
// writes the discs, indices and numbers side by side.
template <class Key, class KeyOf>
StonesByCell SortedIntoCells(const std::vector<StoneDisc>& discs, std::size_t finiteCount, std::uint64_t largestKey,
                             std::uint64_t stride, KeyOf keyOf) {
    ScratchArray<Key> keys(finiteCount);
    for (std::size_t i = 0, next = 0; i < discs.size(); ++i)
        if (HasFiniteCentre(discs[i])) keys[next++] = static_cast<Key>(keyOf(i));
    const RadixDigits digits(largestKey);
    std::vector<std::size_t> starts = BucketStarts(keys, digits);
    const std::size_t buckets = digits.Buckets();

    StonesByCell cells(finiteCount);
    cells.RowStride = stride;
    // The keys are read by the first pass only: a later last pass writes the
    // sorted ones in their place.
    ScratchArray<Key> sortedKeys(digits.Passes > 1 ? 0 : finiteCount);
    if (digits.Passes > 1) sortedKeys.swap(keys);
    using Carried = CarriedStone<Key>;
    ScratchArray<std::byte> fromBytes((digits.Passes > 1 ? finiteCount : 0) * sizeof(Carried));
    ScratchArray<std::byte> toBytes((digits.Passes > 2 ? finiteCount : 0) * sizeof(Carried));
    auto scatter = [&](int pass, auto forEachStone) {
        std::size_t* const start = &starts[static_cast<std::size_t>(pass) * buckets];
        if (pass + 1 == digits.Passes) {
            forEachStone([&](const StoneDisc& disc, std::uint32_t stone, Key key) {
                const std::size_t at = start[digits.Of(key, pass)]++;
                cells.Disc[at] = disc;
                cells.Stone[at] = stone;
                sortedKeys[at] = key;
            });
        } else {
            Carried* const to = reinterpret_cast<Carried*>(toBytes.begin());
            forEachStone([&](const StoneDisc& disc, std::uint32_t stone, Key key) {
                to[start[digits.Of(key, pass)]++] = Carried{disc, stone, key};
            });
        }
    };
    if (digits.Passes > 1) toBytes.swap(fromBytes);  // the first pass writes into To
    scatter(0, [&](auto put) {
        for (std::size_t i = 0, next = 0; i < discs.size(); ++i)
            if (HasFiniteCentre(discs[i])) put(discs[i], static_cast<std::uint32_t>(i), (digits.Passes > 1 ? sortedKeys : keys)[next++]);
    });
    for (int pass = 1; pass < digits.Passes; ++pass) {
        fromBytes.swap(toBytes);
        const Carried* const from = reinterpret_cast<const Carried*>(fromBytes.begin());
        scatter(pass, [&](auto put) {
            for (std::size_t k = 0; k < finiteCount; ++k) put(from[k].Disc, from[k].Stone, from[k].CellKey);
        });
    }
    cells.Spare.swap(fromBytes);
    for (std::size_t k = 0; k < finiteCount; ++k) {
        if (k == 0 || sortedKeys[k] != sortedKeys[k - 1]) {
            cells.CellKey[cells.Cells] = sortedKeys[k];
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
        if (largestKey <= UINT32_MAX) return SortedIntoCells<std::uint32_t>(discs, finiteCount, largestKey, stride, keyOf);
        return SortedIntoCells<std::uint64_t>(discs, finiteCount, largestKey, stride, keyOf);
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
    return SortedIntoCells<std::uint64_t>(discs, finiteCount, largestKey, stride,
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

// Pairs tested when every pair of stones in neighbouring cells is tested.
struct PairTestCount {
    std::uint64_t Total = 0;
};

PairTestCount CountPairTests(const StonesByCell& cells) {
    PairTestCount count;
    ForEachCell(cells, [&](const ForwardNeighbours& n) {
        const std::uint64_t own = cells.Size(n.Cell);
        const std::uint64_t after = cells.CellBegin[n.SameRowEnd] - cells.CellBegin[n.Cell + 1] +
                                    cells.CellBegin[n.BelowEnd] - cells.CellBegin[n.BelowBegin];
        const std::uint64_t tests = own * (own - 1) / 2 + own * after;
        count.Total += tests;
    });
    return count;
}

// An overlapping pair: the later stone's index above the earlier one's.
using OverlapPair = std::uint64_t;

// The rule is settled block of later stones by block, in placement order.
constexpr int BlockBits = 12;

// Bits 0 .. Count - 1 of a word.
inline std::uint64_t RunBits(std::uint32_t count) {
    return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

// The pairs near the threshold that a run's quick test left open, as
// Overlaps decides them.
[[gnu::always_inline]] inline std::uint64_t SettleUnsure(std::uint64_t overlapping, std::uint64_t unsure,
                                                         const StoneDisc& own, const StoneDisc* run, double gap) {
    for (; unsure != 0; unsure &= unsure - 1) {
        const int y = std::countr_zero(unsure);
        overlapping |= static_cast<std::uint64_t>(Overlaps(own, run[y], gap)) << y;
    }
    return overlapping;
}

// Bit k set where stone k of a run of at most 64 overlaps Own, as Overlaps
// decides it. Most pairs are settled without a branch; the few near the
// threshold, or out of the range where the squares are safe, take the
// exact test.
struct RunTest {
    double Gap;
    std::uint64_t operator()(const StoneDisc& own, const StoneDisc* run, std::uint32_t count) const {
        std::uint64_t nearer = 0, unsure = 0;
        for (std::uint32_t y = 0; y < count; ++y) {
            const double dx = own.X - run[y].X;
            const double dy = own.Y - run[y].Y;
            const double squared = dx * dx + dy * dy;
            const double reach = (own.Size + run[y].Size) / 2.0 + Gap;
            const double reachSquared = reach * reach;
            const bool isNearer = squared < reachSquared * (1.0 - 0x1p-40);
            const bool isFarther = squared > reachSquared * (1.0 + 0x1p-40);
            const bool safe = (reach >= 0x1p-500) & (reach <= 0x1p500);
            nearer |= static_cast<std::uint64_t>(isNearer) << y;
            unsure |= static_cast<std::uint64_t>(!((isNearer | isFarther) & safe)) << y;
        }
        return SettleUnsure(nearer & ~unsure, unsure, own, run, Gap);
    }
};

#if defined(__SSE2__)
// The same two pairs at a time, where every pair's reach is known to lie in
// the safe range. The same operations in the same order as Overlaps, so
// the same roundings. A run of odd length reads the disc after it, whose
// bit is dropped.
struct SafeRunTestByTwo {
    double Gap;
    std::uint64_t operator()(const StoneDisc& own, const StoneDisc* run, std::uint32_t count) const {
        const __m128d ownX = _mm_set1_pd(own.X), ownY = _mm_set1_pd(own.Y), ownSize = _mm_set1_pd(own.Size);
        const __m128d gap = _mm_set1_pd(Gap), half = _mm_set1_pd(0.5);
        const __m128d below = _mm_set1_pd(1.0 - 0x1p-40), above = _mm_set1_pd(1.0 + 0x1p-40);
        std::uint64_t nearer = 0, unsure = 0;
        for (std::uint32_t y = 0; y < count; y += 2) {
            const __m128d first = _mm_loadu_pd(&run[y].X), second = _mm_loadu_pd(&run[y + 1].X);
            const __m128d dx = _mm_sub_pd(ownX, _mm_unpacklo_pd(first, second));
            const __m128d dy = _mm_sub_pd(ownY, _mm_unpackhi_pd(first, second));
            const __m128d squared = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
            const __m128d sizes = _mm_loadh_pd(_mm_load_sd(&run[y].Size), &run[y + 1].Size);
            const __m128d reach = _mm_add_pd(_mm_mul_pd(_mm_add_pd(ownSize, sizes), half), gap);
            const __m128d reachSquared = _mm_mul_pd(reach, reach);
            const auto isNearer = static_cast<unsigned>(_mm_movemask_pd(_mm_cmplt_pd(squared, _mm_mul_pd(reachSquared, below))));
            const auto isFarther = static_cast<unsigned>(_mm_movemask_pd(_mm_cmpgt_pd(squared, _mm_mul_pd(reachSquared, above))));
            nearer |= static_cast<std::uint64_t>(isNearer) << y;
            unsure |= static_cast<std::uint64_t>((isNearer | isFarther) ^ 3u) << y;
        }
        const std::uint64_t inRun = RunBits(count);
        unsure &= inRun;
        return SettleUnsure(nearer & ~unsure & inRun, unsure, own, run, Gap);
    }
};
#endif

// The overlapping pairs by block of their later stones, each block a list
// of chunks appended to as pairs are found: every pair is written once, the
// last chunk of every block stays in the caches, and each block is read
// back on its own. Chunks come from spare memory first, then from slabs of
// their own.
class PairsByBlock {
public:
    static constexpr std::uint32_t ChunkPairs = 63;
    struct Chunk {
        OverlapPair Pairs[ChunkPairs];
        Chunk* Next;
    };

    PairsByBlock(std::size_t blocks, ScratchArray<std::byte> spare) : blocks_(blocks) {
        slabs_.push_back(std::move(spare));
        free_ = reinterpret_cast<Chunk*>(slabs_.back().begin());
        freeEnd_ = free_ + slabs_.back().size() / sizeof(Chunk);
    }
    std::size_t Blocks() const { return blocks_.size(); }
    // At least as many pairs as whole chunks hold, all of them but the last
    // of each block being full.
    std::size_t FullChunkPairs() const {
        return (chunks_ > blocks_.size() ? chunks_ - blocks_.size() : 0) * std::size_t{ChunkPairs};
    }

    // The count kept once a chunk, not once a pair: a counter in memory
    // bumped for every pair would chain each store to the one before.
    void Add(std::size_t block, OverlapPair pair) {
        List& list = blocks_[block];
        if (list.TailFill == ChunkPairs) Extend(list);
        list.Tail->Pairs[list.TailFill++] = pair;
    }
    template <class Visit>
    void ForEach(std::size_t block, Visit visit) const {
        const List& list = blocks_[block];
        for (const Chunk* chunk = list.Head; chunk != nullptr; chunk = chunk->Next) {
            const std::uint32_t fill = chunk == list.Tail ? list.TailFill : ChunkPairs;
            for (std::uint32_t k = 0; k < fill; ++k) visit(chunk->Pairs[k]);
        }
    }

private:
    struct List {
        Chunk* Head = nullptr;
        Chunk* Tail = nullptr;
        std::uint32_t TailFill = ChunkPairs;  // full: the first pair takes a chunk
    };
    void Extend(List& list) {
        if (free_ == freeEnd_) {
            // Each new slab as large as all before it, and at least a chunk
            // for every block.
            const std::size_t chunks = std::max(blocks_.size() + 64, chunks_);
            slabs_.emplace_back(chunks * sizeof(Chunk));
            free_ = reinterpret_cast<Chunk*>(slabs_.back().begin());
            freeEnd_ = free_ + chunks;
        }
        Chunk* const chunk = free_++;
        ++chunks_;
        chunk->Next = nullptr;
        (list.Tail != nullptr ? list.Tail->Next : list.Head) = chunk;
        list.Tail = chunk;
        list.TailFill = 0;
    }
    std::vector<List> blocks_;
    std::vector<ScratchArray<std::byte>> slabs_;
    Chunk* free_ = nullptr;
    Chunk* freeEnd_ = nullptr;
    std::size_t chunks_ = 0;
};

// Every overlapping pair, found cell by cell so that the stones compared lie
// close together in memory. False once clearly more than Limit are found.
template <class Test>
bool FindOverlappingPairs(const StonesByCell& cells, Test test, std::size_t limit, PairsByBlock& pairs) {
    // A cell's discs, the one to its right and the three below, copied side
    // by side: each stone of the cell is then tested against one run, the
    // stones after it. One spare disc at the end for the tests two at a
    // time. Disc by disc, as a call to copy a few would cost more.
    std::vector<StoneDisc> near(64);
    auto copyIn = [&](std::size_t at, std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t k = from; k < to; ++k, ++at) {
#if defined(__SSE2__)
            _mm_storeu_pd(&near[at].X, _mm_loadu_pd(&cells.Disc[k].X));
            near[at].Size = cells.Disc[k].Size;
#else
            near[at] = cells.Disc[k];
#endif
        }
    };
    bool withinLimit = true;
    ForEachCell(cells, [&](const ForwardNeighbours& n) {
        if (!withinLimit) return;
        const std::uint32_t begin = cells.CellBegin[n.Cell], end = cells.CellBegin[n.Cell + 1];
        const std::uint32_t sameRowEnd = cells.CellBegin[n.SameRowEnd];
        const std::uint32_t belowBegin = cells.CellBegin[n.BelowBegin], belowEnd = cells.CellBegin[n.BelowEnd];
        const std::size_t sameRow = sameRowEnd - begin;
        const std::size_t count = sameRow + (belowEnd - belowBegin);
        if (near.size() < count + 1) near.resize(2 * count + 1);
        // The index of the stone at a place of the run.
        auto stoneAt = [&](std::size_t place) -> std::uint64_t {
            return cells.Stone[place < sameRow ? begin + place : belowBegin + (place - sameRow)];
        };
        copyIn(0, begin, sameRowEnd);
        copyIn(sameRow, belowBegin, belowEnd);
        near[count] = StoneDisc{};
        // The tests of a run go into the bits of a word first, and only then
        // are the pairs written: a store to a place that depends on the test
        // just made would hold back the loads of the next.
        for (std::uint32_t x = 0; x < end - begin; ++x) {
            const StoneDisc own = near[x];
            const std::uint64_t ownStone = cells.Stone[begin + x];
            for (std::size_t runStart = x + 1; runStart < count; runStart += 64) {
                const auto runCount = static_cast<std::uint32_t>(std::min<std::size_t>(count - runStart, 64));
                for (std::uint64_t hits = test(own, near.data() + runStart, runCount); hits != 0; hits &= hits - 1) {
                    const std::uint64_t other = stoneAt(runStart + static_cast<std::size_t>(std::countr_zero(hits)));
                    const std::uint64_t later = std::max(ownStone, other);
                    pairs.Add(later >> BlockBits, later << 32 | std::min(ownStone, other));
                }
            }
        }
        withinLimit = pairs.FullChunkPairs() <= limit;
    });
    return withinLimit;
}

// The rule in placement order, from the overlapping pairs alone: a stone
// stays unless one of the earlier stones it overlaps stayed. Taken in the
// order of their later stones, every earlier stone of a pair is settled.
// Block by block: a pair whose earlier stone lies in an earlier block reads
// a settled stone, so those pairs go in any order, first; only the few
// within the block are put in order, and then each reads a stone that all
// of its pairs have settled.
void KeepInOrderFromPairs(const PairsByBlock& pairs, std::vector<bool>& keep) {
    constexpr std::size_t stonesPerBlock = std::size_t{1} << BlockBits;
    std::vector<OverlapPair> withinBlock;
    // The block's own stones one byte each, set without a branch: whether a
    // stone stays is as good as random.
    std::array<std::uint8_t, stonesPerBlock> removed;
    for (std::size_t b = 0; b < pairs.Blocks(); ++b) {
        const std::size_t first = b << BlockBits;
        removed.fill(0);
        withinBlock.clear();
        pairs.ForEach(b, [&](OverlapPair pair) {
            const std::size_t earlier = static_cast<std::uint32_t>(pair);
            if (earlier >= first)
                withinBlock.push_back(pair);
            else
                removed[(pair >> 32) - first] |= static_cast<std::uint8_t>(keep[earlier]);
        });
        std::sort(withinBlock.begin(), withinBlock.end());
        for (const OverlapPair pair : withinBlock)
            removed[(pair >> 32) - first] |= static_cast<std::uint8_t>(removed[static_cast<std::uint32_t>(pair) - first] ^ 1);
        const std::size_t last = std::min(first + stonesPerBlock, keep.size());
        for (std::size_t i = first; i < last; ++i)
            if (removed[i - first]) keep[i] = false;
    }
}

}  // namespace

bool KeepByOverlappingPairs(const std::vector<StoneDisc>& discs, double gap, const Grid& grid,
                            std::size_t finiteCount, std::vector<bool>& keep) {
    StonesByCell cells = SortIntoCells(discs, finiteCount, grid, grid.LastColumn, grid.LastRow);
    // Beyond a few dozen tests a stone, testing the kept stones only costs less.
    const std::uint64_t testLimit = 32 * static_cast<std::uint64_t>(finiteCount) + 65536;
    const PairTestCount tests = CountPairTests(cells);
    if (tests.Total > testLimit) return false;
    const std::size_t pairLimit = 8 * finiteCount + 65536;
    PairsByBlock pairs((discs.size() >> BlockBits) + 1, std::move(cells.Spare));
    const bool found =
#if defined(__SSE2__)
        grid.ReachAlwaysSafe ? FindOverlappingPairs(cells, SafeRunTestByTwo{gap}, pairLimit, pairs) :
#endif
                                    FindOverlappingPairs(cells, RunTest{gap}, pairLimit, pairs);
    if (!found) return false;
    KeepInOrderFromPairs(pairs, keep);
    return true;
}

}  // namespace glimra::shapes::overlap
