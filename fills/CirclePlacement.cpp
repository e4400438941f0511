// Throwing circles into the triangles of one group. The nearest edge and
// the circles close to a try are looked up in grids; they give the same
// minimum as a scan of everything, since nothing outside the looked-up
// cells can come closer than the largest radius allows.
#include <algorithm>
#include <cmath>
#include <vector>

#include "fills/CirclePacking.h"
#include "fills/PackingCellGrid.h"
#include "shapes/SharedRandom.h"

namespace glimra::fills::packing {

namespace {

// Both limits apply per triangle. A placed circle resets the failure count but not the try count,
// so one triangle receives at most 500 circles and is given up after 100 misses in a row.
constexpr int MaxTries = 500;
constexpr int MaxFailuresInRow = 100;

struct Edge {
    TOneNode a, b;
};

}  // namespace

// Two weights are redrawn until their sum is below 1 and the third is the remainder. Folding a bad
// pair back instead would change how many numbers are drawn.
TOneNode RandomPointInTriangle(const TOneTriangle& T) {
    double a = shapes::SharedRandomBelow(1000) / 1000.0;
    double b = shapes::SharedRandomBelow(1000) / 1000.0;
    int rejections = 0;
    while (!(a + b < 1.0)) {
        // These two draws are made on each rejection though they are used only after more than
        // 1000 of them. They advance the shared random sequence, so drawing them only when needed
        // would change the points that follow.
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

// Sizes must be ascending with positive radii, as UsableSizes gives them, because the first and
// last entries are taken as smallest and largest. Earlier circles are dropped even when nothing
// can be placed.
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
            // The last node is joined to the first, so a polygon without a repeated end node is
            // still closed. Holes are included, which keeps circles off their rims too.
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

    // Circles of earlier triangles stay in the grid, so later triangles are tested against them.
    // Only the boundary limits a circle, which may therefore reach over the sides of its own
    // triangle.
    for (const TOneTriangle& triangle : Shape.TGs) {
        int failures = 0;
        for (int attempt = 0; attempt < MaxTries && failures < MaxFailuresInRow; ++attempt) {
            const TOneNode p = RandomPointInTriangle(triangle);
            // Only edges within the largest radius can lower h below it, and
            // one edge closer than the smallest radius decides the failure.
            double nearest2 = largest * largest * 4.0 + 1.0;
            const bool clear =
                edgeGrid.QueryWhile(p.x - largest, p.y - largest, p.x + largest, p.y + largest, [&](int i) {
                    const Edge& e = edges[static_cast<std::size_t>(i)];
                    nearest2 = std::min(nearest2, PointSegmentDistance2(p, e.a, e.b));
                    return !(std::sqrt(nearest2) < smallest);
                });
            double h = std::sqrt(nearest2);
            if (!clear || h < smallest) {
                ++failures;
                continue;
            }
            // With sizes 2 and 5, a gap of 1 and an edge 3 away, h is 3. A circle of radius 5
            // centred 8.5 away lowers m to 8.5 - 5 - 1 = 2.5, so size 2 is chosen.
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
            // The sizes ascend, so the last one that fits is the largest. The first needs no test,
            // since m is at least the smallest radius here.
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
