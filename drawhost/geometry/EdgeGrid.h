#pragma once
// A uniform grid over the edges of a polygon set, so that a query touches
// only the edges near it rather than all of them.
#include "drawhost/geometry/PathTypes.h"

#include <functional>
#include <vector>

namespace glimra::drawhost::geometry {

struct Edge {
    Point a, b;
};

class EdgeGrid {
public:
    explicit EdgeGrid(std::vector<Edge> edges);

    const std::vector<Edge>& Edges() const { return edges_; }
    // Calls `visit` once for every edge whose cell range meets the box.
    void ForEachNear(const Box& box, const std::function<void(int)>& visit) const;
    // Even-odd inside test by a ray towards +X.
    bool IsInside(Point p) const;

private:
    int ColumnOf(double x) const;
    int RowOf(double y) const;

    std::vector<Edge> edges_;
    Box bounds_;
    int columns_ = 1, rows_ = 1;
    double cellWidth_ = 1, cellHeight_ = 1;
    std::vector<std::vector<int>> cells_;
    mutable std::vector<unsigned> stamp_;
    mutable unsigned currentStamp_ = 0;
};

// Edges of every sub-path, flattened and closed.
std::vector<Edge> AreaEdges(const Paths& area, double tolerance);

}  // namespace glimra::drawhost::geometry
