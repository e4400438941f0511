// Throwing circles into the triangles of one group. The nearest edge and
// the circles close to a try are looked up in grids; they give the same
// minimum as a scan of everything, since nothing outside the looked-up
// cells can come closer than the largest radius allows.
#include <algorithm>
#include <cmath>
#include <vector>

#include "fills/CirclePacking.h"
#include "shapes/SharedRandom.h"

namespace glimra::fills::packing {

namespace {

constexpr int MaxTries = 500;
constexpr int MaxFailuresInRow = 100;
constexpr double MaxCellsPerAxis = 1024.0;

// Items bucketed by the grid cells their boxes cover.
class CellGrid {
public:
    CellGrid(double left, double bottom, double right, double top, double cell) {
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
    // come more than once.
    template <typename Visit>
    void Query(double l, double b, double r, double t, Visit&& visit) const {
        const auto [c0, r0] = Cell(l, b);
        const auto [c1, r1] = Cell(r, t);
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col)
                for (int item : cells_[Index(col, row)]) visit(item);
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

struct Edge {
    TOneNode a, b;
};

}  // namespace

TOneNode RandomPointInTriangle(const TOneTriangle& T) {
    double a = shapes::SharedRandomBelow(1000) / 1000.0;
    double b = shapes::SharedRandomBelow(1000) / 1000.0;
    int rejections = 0;
    while (!(a + b < 1.0)) {
        const int ra = shapes::SharedRandomBelow(400);
        const int rb = shapes::SharedRandomBelow(400);
        if (++rejections > 1000) {
            a = ra / 1000.0;
            b = rb / 1000.0;
            break;
        }
        a = shapes::SharedRandomBelow(1000) / 1000.0;
        b = shapes::SharedRandomBelow(1000) / 1000.0;
    }
    const double c = 1.0 - a - b;
    return {a * T.v1.x + b * T.v2.x + c * T.v3.x, a * T.v1.y + b * T.v2.y + c * T.v3.y};
}

void PlaceCircles(TOneShape& Shape, const TInputCircles& Sizes) {
    Shape.Circ.clear();
    if (Sizes.Count < 1 || Shape.TGs.empty()) return;
    const double smallest = Sizes.Circle.front().R;
    const double largest = Sizes.Circle.back().R;
    const double dist = Sizes.CircDist;

    std::vector<Edge> edges;
    double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
    for (const TOneSbp& sbp : Shape.Sbp) {
        const std::size_t n = sbp.Node.size();
        for (std::size_t i = 0; i < n; ++i) {
            const TOneNode& a = sbp.Node[i];
            edges.push_back({a, sbp.Node[i + 1 < n ? i + 1 : 0]});
            left = std::min(left, a.x);
            right = std::max(right, a.x);
            bottom = std::min(bottom, a.y);
            top = std::max(top, a.y);
        }
    }
    if (edges.empty()) return;
    const double reach = std::max(0.0, 2.0 * largest + dist);
    CellGrid edgeGrid(left, bottom, right, top, std::max(largest, 1e-6));
    for (int i = 0; i < static_cast<int>(edges.size()); ++i) {
        const Edge& e = edges[static_cast<std::size_t>(i)];
        edgeGrid.Add(i, std::min(e.a.x, e.b.x), std::min(e.a.y, e.b.y), std::max(e.a.x, e.b.x),
                     std::max(e.a.y, e.b.y));
    }
    CellGrid circleGrid(left, bottom, right, top, std::max(reach, 1e-6));

    for (const TOneTriangle& triangle : Shape.TGs) {
        int failures = 0;
        for (int attempt = 0; attempt < MaxTries && failures < MaxFailuresInRow; ++attempt) {
            const TOneNode p = RandomPointInTriangle(triangle);
            // Only edges within the largest radius can lower h below it.
            double nearest2 = largest * largest * 4.0 + 1.0;
            edgeGrid.Query(p.x - largest, p.y - largest, p.x + largest, p.y + largest, [&](int i) {
                const Edge& e = edges[static_cast<std::size_t>(i)];
                nearest2 = std::min(nearest2, PointSegmentDistance2(p, e.a, e.b));
            });
            double h = std::sqrt(nearest2);
            if (h < smallest) {
                ++failures;
                continue;
            }
            h = std::min(h, largest);
            double m = h;
            const double span = std::max(0.0, h + largest + dist);
            circleGrid.Query(p.x - span, p.y - span, p.x + span, p.y + span, [&](int i) {
                const TOneCircle& c = Shape.Circ[static_cast<std::size_t>(i)];
                const double limit = h + c.R + dist;
                if (std::fabs(p.x - c.x) < limit && std::fabs(p.y - c.y) < limit)
                    m = std::min(m, std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y)) - c.R - dist);
            });
            if (m < smallest) {
                ++failures;
                continue;
            }
            const TOneInputCircle* chosen = &Sizes.Circle.front();
            for (const TOneInputCircle& size : Sizes.Circle)
                if (size.R <= m) chosen = &size;
            Shape.Circ.push_back({p.x, p.y, chosen->R, chosen->ID});
            const int index = static_cast<int>(Shape.Circ.size()) - 1;
            circleGrid.Add(index, p.x, p.y, p.x, p.y);
            failures = 0;
        }
    }
}

}  // namespace glimra::fills::packing
