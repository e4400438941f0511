#pragma once
// Small straight-edged shapes for the packing tests.
#include <utility>
#include <vector>

#include "shapes/OnePath.h"
#include "shapes/OneShape.h"

namespace glimra::test {

using Polygon = std::vector<std::pair<double, double>>;

inline shapes::TOnePathNew ClosedPath(const Polygon& corners) {
    shapes::TOnePathNew path;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto& [x1, y1] = corners[i];
        const auto& [x2, y2] = corners[(i + 1) % corners.size()];
        shapes::TOneSegmentNew segment;
        segment.SetAsLine(x1, y1, x2, y2);
        path.AddSegment(segment);
    }
    path.SetFClosed(true);
    return path;
}

// A shape whose Curve holds the polygons (outlines and holes alike).
inline shapes::TOneShapeNew ShapeOf(const std::vector<Polygon>& polygons) {
    shapes::TOneShapeNew shape;
    for (const Polygon& p : polygons) shape.Curve().AddPath(ClosedPath(p));
    return shape;
}

inline Polygon Rectangle(double l, double b, double r, double t) { return {{l, b}, {l, t}, {r, t}, {r, b}}; }

}  // namespace glimra::test

namespace glimra::test {

// An open polyline through the points.
inline shapes::TOnePathNew OpenPath(const Polygon& points) {
    shapes::TOnePathNew path;
    for (std::size_t i = 1; i < points.size(); ++i) {
        shapes::TOneSegmentNew segment;
        segment.SetAsLine(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second);
        path.AddSegment(segment);
    }
    return path;
}

inline shapes::TOneCurveNew CurveOf(const std::vector<Polygon>& polygons) {
    shapes::TOneCurveNew curve;
    for (const Polygon& p : polygons) curve.AddPath(ClosedPath(p));
    curve.ApproximateCurve();
    return curve;
}

}  // namespace glimra::test
