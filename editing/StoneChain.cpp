/*
 * Builds a visiting order through loose points by repeated nearest-neighbour steps. The points are
 * sorted into a grid of square cells; the chain takes its current point out of the grid, then asks
 * for the nearest one left, until the grid is empty. A search widens in square rings around the
 * current cell and stops once no farther ring can hold a nearer or equally near point. Removal
 * must come before the search, or a point would find itself at distance zero.
 */
#include "editing/StoneChain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace glimra::editing {

namespace {

// Keeps a reference to the caller's points and stores only their indexes, so the vector must
// outlive the grid and stay unchanged while it is in use.
class ChainGrid {
public:
    explicit ChainGrid(const std::vector<shapes::TNodeSimple>& points) : points_(points) {
        shapes::TRectDbl box = shapes::EmptyRectDbl;
        for (const shapes::TNodeSimple& p : points) shapes::IncludePointInRect(box, p.X, p.Y);
        left_ = box.Left;
        bottom_ = box.Bottom;
        const double width = box.Right - box.Left, height = box.Top - box.Bottom;
        // The count divides the area below, so the grid needs at least one point. For 100 points
        // in a 100 by 50 box the cell is sqrt(5000 * 2 / 100) = 10, giving 11 columns and 6 rows.
        const double n = static_cast<double>(points.size());
        // About two stones a cell.
        double cell = std::sqrt(std::max(width * height, 0.0) * 2.0 / n);
        // Points on a horizontal or vertical line span no area, so the longer side sets the cell:
        // 50 points over a length of 100 give cells of 4. The 1.0 keeps the cell positive when all
        // points coincide.
        if (!(cell > 0.0)) cell = std::max({width, height, 1.0}) * 2.0 / n;
        // Limits each side to about 4096 cells, however long and thin the box is.
        cell_ = std::max(cell, std::max(width, height) / 4096.0);
        if (!(cell_ > 0.0)) cell_ = 1.0;
        columns_ = static_cast<int>(width / cell_) + 1;
        rows_ = static_cast<int>(height / cell_) + 1;
        cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), {});
        left_in_grid_ = points.size();
        for (int i = 0; i < static_cast<int>(points.size()); ++i) Cell(Column(points[i].X), Row(points[i].Y)).push_back(i);
    }

    // The index must still be in the grid: erasing at end() is undefined, so each point may be
    // removed only once.
    void Remove(int index) {
        std::vector<int>& cell = Cell(Column(points_[index].X), Row(points_[index].Y));
        cell.erase(std::find(cell.begin(), cell.end(), index));
        --left_in_grid_;
    }

    // The nearest point still in the grid; -1 when none is left.
    int Nearest(const shapes::TNodeSimple& from) const {
        if (left_in_grid_ == 0) return -1;
        const int c0 = Column(from.X), r0 = Row(from.Y);
        double best = std::numeric_limits<double>::infinity();
        int bestIndex = -1;
        const int rings = std::max(columns_, rows_);
        auto visit = [&](int c, int r) {
            for (int i : cells_[Slot(c, r)]) {
                const double d = shapes::PointDistance(from.X, from.Y, points_[i].X, points_[i].Y, true);
                // Cells are not visited in index order, so a tie is settled here by the lower
                // index.
                if (d < best || (d == best && i < bestIndex)) {
                    best = d;
                    bestIndex = i;
                }
            }
        };
        for (int ring = 0; ring <= rings; ++ring) {
            // The ring's cells inside the grid: its top and bottom rows, then
            // its left and right columns without their corners.
            const int cFirst = std::max(c0 - ring, 0), cLast = std::min(c0 + ring, columns_ - 1);
            const int rFirst = std::max(r0 - ring + 1, 0), rLast = std::min(r0 + ring - 1, rows_ - 1);
            for (int r : {r0 - ring, r0 + ring}) {
                if (r < 0 || r >= rows_) continue;
                for (int c = cFirst; c <= cLast; ++c) visit(c, r);
                // In ring 0 both rows are the same one; stopping here avoids a second visit.
                if (ring == 0) break;
            }
            for (int c : {c0 - ring, c0 + ring}) {
                if (ring == 0 || c < 0 || c >= columns_) continue;
                for (int r = rFirst; r <= rLast; ++r) visit(c, r);
            }
            // Whatever lies beyond this ring is at least Ring cells away.
            const double reach = ring * cell_;
            // Compared as squares. With cells of 10 and a best of 150, ring 1 reaches 100 and the
            // search goes on; ring 2 reaches 400 and ends it. An equal value does not stop it,
            // since a lower index at the same distance may lie farther out.
            if (bestIndex >= 0 && reach * reach > best) break;
        }
        return bestIndex;
    }

private:
    // Clamping keeps points on the far edges inside the grid in spite of rounding.
    int Column(double x) const { return std::clamp(static_cast<int>((x - left_) / cell_), 0, columns_ - 1); }
    int Row(double y) const { return std::clamp(static_cast<int>((y - bottom_) / cell_), 0, rows_ - 1); }
    std::size_t Slot(int c, int r) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c);
    }
    std::vector<int>& Cell(int c, int r) { return cells_[Slot(c, r)]; }

    const std::vector<shapes::TNodeSimple>& points_;
    double left_ = 0.0, bottom_ = 0.0, cell_ = 1.0;
    int columns_ = 1, rows_ = 1;
    std::vector<std::vector<int>> cells_;
    std::size_t left_in_grid_ = 0;
};

}  // namespace

// Points at X = 0, 5, 2 and -3 on one line give the order 0, 2, 1, 3.
std::vector<int> NearestNeighbourChain(const std::vector<shapes::TNodeSimple>& Points) {
    std::vector<int> order;
    if (Points.empty()) return order;
    order.reserve(Points.size());
    ChainGrid grid(Points);
    int current = 0;
    while (current >= 0) {
        order.push_back(current);
        grid.Remove(current);
        current = grid.Nearest(Points[static_cast<std::size_t>(current)]);
    }
    return order;
}

}  // namespace glimra::editing
