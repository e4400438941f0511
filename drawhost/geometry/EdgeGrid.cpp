/*
 * Turns outlines into straight edges and answers which edges lie near a box and whether a point is
 * inside, without scanning the full edge list. AreaEdges supplies the edges; the constructor
 * measures their bounds, sizes the cells and files each edge index under the cells its bounding
 * box covers. ForEachNear reads those cells, and IsInside is a ForEachNear query along a ray. The
 * queries are const yet share the mutable stamps, so one grid serves one query at a time.
 */
#include "drawhost/geometry/EdgeGrid.h"

#include "drawhost/geometry/Flatten.h"

#include <algorithm>
#include <cmath>

namespace glimra::drawhost::geometry {

std::vector<Edge> AreaEdges(const Paths& area, double tolerance) {
    std::vector<Edge> edges;
    for (const SubPath& sub : area) {
        if (sub.Empty()) continue;
        std::vector<Point> pts = Flatten(sub, tolerance);
        // An open sub-path gets a straight closing edge, since the parity count in IsInside needs
        // closed outlines.
        if (pts.back() != pts.front()) pts.push_back(pts.front());
        for (size_t i = 1; i < pts.size(); ++i)
            if (pts[i] != pts[i - 1]) edges.push_back({pts[i - 1], pts[i]});
    }
    return edges;
}

EdgeGrid::EdgeGrid(std::vector<Edge> edges) : edges_(std::move(edges)) {
    for (const Edge& e : edges_) {
        bounds_.Include(e.a);
        bounds_.Include(e.b);
    }
    stamp_.assign(edges_.size(), 0);
    if (edges_.empty()) {
        cells_.resize(1);
        return;
    }
    const double side = std::max(1.0, std::sqrt(static_cast<double>(edges_.size())));
    const double w = std::max(bounds_.Width(), 1e-9), h = std::max(bounds_.Height(), 1e-9);
    // Square-ish cells, about one edge per cell.
    const double cell = std::sqrt(w * h) / side;
    // With 100 edges in a 20 by 5 box, side is 10 and cell is 1, giving 20 columns and 5 rows. The
    // cap keeps a very flat shape from asking for millions of columns.
    columns_ = std::clamp(static_cast<int>(std::ceil(w / std::max(cell, 1e-9))), 1, 4096);
    rows_ = std::clamp(static_cast<int>(std::ceil(h / std::max(cell, 1e-9))), 1, 4096);
    cellWidth_ = w / columns_;
    cellHeight_ = h / rows_;
    cells_.resize(static_cast<size_t>(columns_) * rows_);
    for (int i = 0; i < static_cast<int>(edges_.size()); ++i) {
        const Edge& e = edges_[i];
        const int c0 = ColumnOf(std::min(e.a[Geom::X], e.b[Geom::X])), c1 = ColumnOf(std::max(e.a[Geom::X], e.b[Geom::X]));
        const int r0 = RowOf(std::min(e.a[Geom::Y], e.b[Geom::Y])), r1 = RowOf(std::max(e.a[Geom::Y], e.b[Geom::Y]));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) cells_[static_cast<size_t>(r) * columns_ + c].push_back(i);
    }
}

// The clamp puts x equal to bounds_.right in the last column and lets query boxes reach past the
// bounds.
int EdgeGrid::ColumnOf(double x) const {
    return std::clamp(static_cast<int>(std::floor((x - bounds_.left) / cellWidth_)), 0, columns_ - 1);
}

int EdgeGrid::RowOf(double y) const {
    return std::clamp(static_cast<int>(std::floor((y - bounds_.bottom) / cellHeight_)), 0, rows_ - 1);
}

void EdgeGrid::ForEachNear(const Box& box, const std::function<void(int)>& visit) const {
    if (edges_.empty() || !box.Intersects(bounds_)) return;
    // A fresh stamp makes all edges unseen without clearing the list. Since 0 means never visited,
    // a wrapped counter resets the stamps and restarts at 1.
    if (++currentStamp_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        currentStamp_ = 1;
    }
    const int c0 = ColumnOf(box.left), c1 = ColumnOf(box.right);
    const int r0 = RowOf(box.bottom), r1 = RowOf(box.top);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (int i : cells_[static_cast<size_t>(r) * columns_ + c])
                if (stamp_[i] != currentStamp_) {
                    stamp_[i] = currentStamp_;
                    visit(i);
                }
}

bool EdgeGrid::IsInside(Point p) const {
    if (!bounds_.Contains(p)) return false;
    Box ray;
    ray.Include(p);
    ray.Include(Point(bounds_.right, p[Geom::Y]));
    bool inside = false;
    const double px = p[Geom::X], py = p[Geom::Y];
    ForEachNear(ray, [&](int i) {
        const Edge& e = edges_[i];
        const double ay = e.a[Geom::Y], by = e.b[Geom::Y];
        // A vertex level with p counts as below it: edges running 0 to 5 and 5 to 10 give one
        // crossing at py 5, not two. Level edges are skipped too, so by - ay is never zero.
        if ((ay > py) == (by > py)) return;
        const double x = e.a[Geom::X] + (py - ay) * (e.b[Geom::X] - e.a[Geom::X]) / (by - ay);
        if (x > px) inside = !inside;
    });
    return inside;
}

}  // namespace glimra::drawhost::geometry
