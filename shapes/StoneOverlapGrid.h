#pragma once
// What the two ways of removing overlaps share: the test of a pair of
// stones, the grid of cells, and large scratch arrays. Only for
// StoneOverlap.cpp and StoneOverlapPairs.cpp.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include <sys/mman.h>

#include "shapes/StoneOverlap.h"

namespace glimra::shapes::overlap {

// Whether the centres lie nearer than the two radii plus the gap, as
// sqrt(dx^2 + dy^2) < radii + gap decides it. The square root is slow and
// seldom needed: squares farther than a relative 2^-40 apart order the
// distances the same way whatever the roundings, which are below 2^-52.
// Symmetric bit for bit: a - b is exactly -(b - a) and the sum of the sizes
// does not depend on their order, so a pair may be tested either way round.
[[gnu::always_inline]] inline bool Overlaps(const StoneDisc& a, const StoneDisc& b, double gap) {
    const double dx = a.X - b.X;
    const double dy = a.Y - b.Y;
    const double squared = dx * dx + dy * dy;
    const double reach = (a.Size + b.Size) / 2.0 + gap;
    // Far from overflow and underflow of the square, and positive.
    if (reach >= 0x1p-500 && reach <= 0x1p500) {
        const double reachSquared = reach * reach;
        const bool nearer = squared < reachSquared * (1.0 - 0x1p-40);
        const bool farther = squared > reachSquared * (1.0 + 0x1p-40);
        if (nearer | farther) [[likely]]
            return nearer;
    }
    return std::sqrt(squared) < reach;
}

inline bool HasFiniteCentre(const StoneDisc& disc) { return std::isfinite(disc.X) && std::isfinite(disc.Y); }

// Clamped so that a tiny cell never overflows; neighbours stay neighbours.
inline std::int64_t CellIndex(double offset, double cellSize) {
    const double index = std::floor(offset / cellSize);
    constexpr double limit = 4.0e18;
    if (!(index < limit)) return static_cast<std::int64_t>(limit);
    if (index < -limit) return static_cast<std::int64_t>(-limit);
    return static_cast<std::int64_t>(index);
}

// Cells as large as the largest distance at which two stones can overlap:
// every overlapping pair lies in one cell or in two neighbouring ones.
struct Grid {
    double OriginX = 0.0;
    double OriginY = 0.0;
    double CellSize = 1.0;
    std::int64_t LastColumn = 0;  // of the centres, whose offsets from the origin are never negative
    std::int64_t LastRow = 0;
    std::int64_t Column(const StoneDisc& disc) const { return CellIndex(disc.X - OriginX, CellSize); }
    std::int64_t Row(const StoneDisc& disc) const { return CellIndex(disc.Y - OriginY, CellSize); }
};

// Big arrays whose parts are visited all over: with large pages the
// address translations stay cached, and fresh memory is mapped in far
// fewer steps.
constexpr std::size_t LargePageBytes = std::size_t{2} << 20;

inline void AdviseLargePages(void* data, std::size_t bytes) {
    constexpr std::uintptr_t page = LargePageBytes;
    const auto first = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto last = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// An array left uninitialised, on large pages where the system grants them.
// Small ones are merely aligned to a cache line, an empty one holds nothing.
template <class T>
class ScratchArray {
public:
    explicit ScratchArray(std::size_t count) : count_(count) {
        const std::size_t bytes = count * sizeof(T);
        if (bytes == 0) return;
        const bool large = bytes >= LargePageBytes;
        const std::align_val_t alignment{large ? LargePageBytes : 64};
        data_ = std::unique_ptr<T[], Release>(static_cast<T*>(::operator new(bytes, alignment)), Release{alignment});
        if (large) AdviseLargePages(data_.get(), bytes);
    }
    ScratchArray(ScratchArray&& other) noexcept : count_(std::exchange(other.count_, 0)), data_(std::move(other.data_)) {}
    ScratchArray& operator=(ScratchArray&& other) noexcept {
        swap(other);
        return *this;
    }
    T& operator[](std::size_t index) { return data_[index]; }
    const T& operator[](std::size_t index) const { return data_[index]; }
    T* begin() { return data_.get(); }
    T* end() { return data_.get() + count_; }
    const T* begin() const { return data_.get(); }
    const T* end() const { return data_.get() + count_; }
    std::size_t size() const { return count_; }
    void swap(ScratchArray& other) noexcept {
        std::swap(count_, other.count_);
        data_.swap(other.data_);
    }

private:
    struct Release {
        std::align_val_t Alignment{LargePageBytes};
        void operator()(T* data) const { ::operator delete(data, Alignment); }
    };
    std::size_t count_;
    std::unique_ptr<T[], Release> data_;
};

// The rule worked out from the overlapping pairs, found in the order of the
// cells: for many stones placed in no order of place, where visiting each
// stone's neighbourhood in placement order would wait on memory for each.
// False, with Keep untouched, where the cells are so crowded that testing
// every pair would cost too much.
bool KeepByOverlappingPairs(const std::vector<StoneDisc>& discs, double gap, const Grid& grid,
                            std::size_t finiteCount, std::vector<bool>& keep);

// KeepNonOverlappingStones with the way chosen; the same result either way.
enum class Method { Automatic, PlacementOrder, OverlappingPairs };
std::vector<bool> KeepNonOverlappingStonesBy(Method method, const std::vector<StoneDisc>& discs, double gap);

}  // namespace glimra::shapes::overlap
