#pragma once
// A uniform grid of buckets over a box, for the circle packing's lookups of
// edges, circles and triangles near a point: an item is filed under every
// cell its box covers, and a query visits the items of the cells a box
// touches. Callers test each visited item exactly, so the grid changes
// only how many are tested, never the answer.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace glimra::fills::packing {

class CellGrid {
public:
    // Cells of about Cell, at most 1024 along each side of the box.
    CellGrid(double left, double bottom, double right, double top, double cell) {
        constexpr double MaxCellsPerAxis = 1024.0;
        const double span = std::max({right - left, top - bottom, 1e-9});
        cell_ = std::max(cell, span / MaxCellsPerAxis);
        left_ = left;
        bottom_ = bottom;
        columns_ = static_cast<int>((right - left) / cell_) + 1;
        rows_ = static_cast<int>((top - bottom) / cell_) + 1;
        cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
    }

    void Add(int item, double l, double b, double r, double t) {
        const auto [c0, r0] = Cell(l, b);
        const auto [c1, r1] = Cell(r, t);
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col) cells_[Index(col, row)].push_back(item);
    }

    // Calls Visit for every item in the cells the box touches; an item may
    // come more than once. Points beyond the grid's box fall in its border
    // cells.
    template <typename Visit>
    void Query(double l, double b, double r, double t, Visit&& visit) const {
        QueryWhile(l, b, r, t, [&](int item) {
            visit(item);
            return true;
        });
    }

    // Query that stops as soon as Visit returns false; false then.
    template <typename Visit>
    bool QueryWhile(double l, double b, double r, double t, Visit&& visit) const {
        const auto [c0, r0] = Cell(l, b);
        const auto [c1, r1] = Cell(r, t);
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col)
                for (int item : cells_[Index(col, row)])
                    if (!visit(item)) return false;
        return true;
    }

private:
    std::pair<int, int> Cell(double x, double y) const {
        const double cx = std::floor((x - left_) / cell_), cy = std::floor((y - bottom_) / cell_);
        return {static_cast<int>(std::clamp(cx, 0.0, static_cast<double>(columns_ - 1))),
                static_cast<int>(std::clamp(cy, 0.0, static_cast<double>(rows_ - 1)))};
    }
    std::size_t Index(int col, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(col);
    }

    double left_ = 0.0, bottom_ = 0.0, cell_ = 1.0;
    int columns_ = 1, rows_ = 1;
    std::vector<std::vector<int>> cells_;
};

}  // namespace glimra::fills::packing
