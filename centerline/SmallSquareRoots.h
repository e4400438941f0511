#pragma once
// Square roots of the small integers, looked up. The square root is
// correctly rounded, so each entry is the very double std::sqrt gives; the
// distances between neighbouring cells of a line mostly fall in the table.
#include <array>
#include <cmath>

namespace glimra::centerline {

class SmallSquareRoots {
public:
    static constexpr int Count = 512;

    // std::sqrt(static_cast<double>(k)) for any k; a negative one is no
    // index into the table.
    static double Of(int k) {
        static const SmallSquareRoots table;
        return static_cast<unsigned>(k) < Count ? table.roots_[static_cast<size_t>(k)] : std::sqrt(static_cast<double>(k));
    }

private:
    SmallSquareRoots() {
        for (int k = 0; k < Count; ++k) roots_[static_cast<size_t>(k)] = std::sqrt(static_cast<double>(k));
    }
    std::array<double, Count> roots_;
};

}  // namespace glimra::centerline
