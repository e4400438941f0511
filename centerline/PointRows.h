#pragma once
// Skeleton points in row-major order, as the graph stages make them, by row:
// the points of one row are a run of indices in column order, so a scan of
// the rows in turn visits any window of cells in index order.
#include <algorithm>
#include <optional>
#include <vector>

#include "centerline/CenterLineTracer.h"

namespace glimra::centerline {

class PointRows {
public:
    // None unless every point has no negative coordinate and follows the
    // one before it in row-major order.
    static std::optional<PointRows> Of(const std::vector<Cell>& points) {
        for (size_t p = 0; p < points.size(); ++p) {
            const Cell& c = points[p];
            if (c.row < 0 || c.col < 0) return std::nullopt;
            if (p > 0 && (c.row < points[p - 1].row || (c.row == points[p - 1].row && c.col <= points[p - 1].col)))
                return std::nullopt;
        }
        return PointRows(points);
    }

    // Rows 0 .. Rows() - 1 may hold points.
    int Rows() const { return static_cast<int>(start_.size()) - 1; }
    int RowOf(int point) const { return points_[static_cast<size_t>(point)].row; }
    // The first index and one past the last of the points of row r with a
    // column in [c0, c1]; an empty run when there are none.
    std::pair<int, int> Run(int r, int c0, int c1) const {
        if (r < 0 || r >= Rows() || c0 > c1) return {0, 0};
        const auto first = points_.begin() + start_[static_cast<size_t>(r)];
        const auto last = points_.begin() + start_[static_cast<size_t>(r) + 1];
        const auto from = std::lower_bound(first, last, c0, [](const Cell& c, int col) { return c.col < col; });
        const auto to = std::upper_bound(from, last, c1, [](int col, const Cell& c) { return col < c.col; });
        return {static_cast<int>(from - points_.begin()), static_cast<int>(to - points_.begin())};
    }

private:
    explicit PointRows(const std::vector<Cell>& points) : points_(points) {
        const int rows = points.empty() ? 0 : points.back().row + 1;
        start_.assign(static_cast<size_t>(rows) + 1, 0);
        for (const Cell& c : points) ++start_[static_cast<size_t>(c.row) + 1];
        for (size_t r = 1; r < start_.size(); ++r) start_[r] += start_[r - 1];
    }

    const std::vector<Cell>& points_;
    std::vector<int> start_;
};

}  // namespace glimra::centerline
