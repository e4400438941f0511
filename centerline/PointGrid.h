#pragma once
// Skeleton points bucketed by square blocks of cells, for the points within a
// distance of a cell.
#include <algorithm>
#include <cmath>
#include <vector>

#include "centerline/CenterLineTracer.h"

namespace glimra::centerline {

// Square blocks of cells over the range of a set of points. Points below zero
// sit in the first block row or column, so a search that reaches below zero
// still looks there.
class PointBlocks {
public:
    static constexpr int Block = 8;
    explicit PointBlocks(const std::vector<Cell>& points) {
        int maxRow = 0, maxCol = 0;
        for (const Cell& c : points) {
            maxRow = std::max(maxRow, c.row);
            maxCol = std::max(maxCol, c.col);
        }
        rows_ = maxRow / Block + 1;
        cols_ = maxCol / Block + 1;
    }
    int BlockRows() const { return rows_; }
    int BlockCols() const { return cols_; }

protected:
    // The blocks a search for the points nearer than the square root of limit looks at.
    struct Span {
        int r0, r1, c0, c1;
    };
    Span Around(const Cell& at, int limit) const {
        const int reach = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(limit))));
        return {BlockIndex(at.row - reach, rows_), BlockIndex(at.row + reach, rows_), BlockIndex(at.col - reach, cols_),
                BlockIndex(at.col + reach, cols_)};
    }
    size_t BlockOf(const Cell& c) const {
        return static_cast<size_t>(BlockIndex(c.row, rows_)) * cols_ + BlockIndex(c.col, cols_);
    }
    int rows_ = 1, cols_ = 1;

private:
    static int BlockIndex(int coordinate, int count) { return std::clamp(coordinate / Block, 0, count - 1); }
};

// The points as they are when the grid is made, by block.
class PointGrid : public PointBlocks {
public:
    explicit PointGrid(const std::vector<Cell>& points) : PointBlocks(points) {
        start_.assign(static_cast<size_t>(rows_) * cols_ + 1, 0);
        for (const Cell& c : points) ++start_[BlockOf(c) + 1];
        for (size_t b = 1; b < start_.size(); ++b) start_[b] += start_[b - 1];
        members_.resize(points.size());
        memberCells_.resize(points.size());
        std::vector<int> fill(start_.begin(), start_.end() - 1);
        for (int p = 0; p < static_cast<int>(points.size()); ++p) {
            const int k = fill[BlockOf(points[p])]++;
            members_[k] = p;
            memberCells_[k] = points[p];
        }
    }
    // Calls found(point, distSqr) for every point with distSqr < limit.
    template <typename Found>
    void Collect(const Cell& at, int limit, Found&& found) const {
        Collect(at, limit, [](int, int) { return true; }, found);
    }
    // The same over the blocks (r, c) that blockWanted(r, c) keeps.
    template <typename BlockWanted, typename Found>
    void Collect(const Cell& at, int limit, BlockWanted&& blockWanted, Found&& found) const {
        if (limit <= 0) return;
        const Span span = Around(at, limit);
        for (int r = span.r0; r <= span.r1; ++r)
            for (int c = span.c0; c <= span.c1; ++c) {
                if (!blockWanted(r, c)) continue;
                const size_t b = static_cast<size_t>(r) * cols_ + c;
                for (int k = start_[b]; k < start_[b + 1]; ++k) {
                    const int d = CenterLineTracer::CellDistSqr(at, memberCells_[static_cast<size_t>(k)]);
                    if (d < limit) found(members_[static_cast<size_t>(k)], d);
                }
            }
    }

    // Calls visit(point) for the points of block (r, c), in index order.
    template <typename Visit>
    void ForEachInBlock(int r, int c, Visit&& visit) const {
        const size_t b = static_cast<size_t>(r) * cols_ + c;
        for (int k = start_[b]; k < start_[b + 1]; ++k) visit(members_[static_cast<size_t>(k)]);
    }

private:
    std::vector<int> start_, members_;
    // The members' cells beside them, read in turn rather than looked up.
    std::vector<Cell> memberCells_;
};
}  // namespace glimra::centerline
