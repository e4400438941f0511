/*
 * Turns lists of corner points into closed curves made of straight lines. Rectangle and Circle
 * supply corners, ClosedPolygon joins them into a path, and CurveOf adds one path for each polygon
 * before it approximates the whole curve.
 */
#pragma once
// Small curves for the tracer tests: closed polygons and circles made of lines.
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "shapes/OneCurve.h"
#include "shapes/OnePath.h"
#include "shapes/OneSegment.h"

namespace glimra::centerline::test {

using Polygon = std::vector<std::pair<double, double>>;

inline shapes::TOnePathNew ClosedPolygon(const Polygon& points) {
    shapes::TOnePathNew path;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        // The index wraps, so the last line returns to the first point; an empty list adds no
        // line.
        const auto& b = points[(i + 1) % points.size()];
        shapes::TOneSegmentNew segment;
        segment.SetAsLine(a.first, a.second, b.first, b.second);
        path.AddSegment(segment);
    }
    path.SetFClosed(true);
    return path;
}

inline Polygon Rectangle(double left, double bottom, double right, double top) {
    return {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
}

// With y pointing up, the points run counter-clockwise from (cx + r, cy) unless clockwise is set,
// whereas Rectangle lists its corners clockwise.
inline Polygon Circle(double cx, double cy, double r, int sides = 64, bool clockwise = false) {
    Polygon points;
    for (int i = 0; i < sides; ++i) {
        const double a = 2 * std::numbers::pi * i / sides * (clockwise ? -1 : 1);
        points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return points;
}

inline shapes::TOneCurveNew CurveOf(const std::vector<Polygon>& polygons) {
    shapes::TOneCurveNew curve;
    for (const Polygon& p : polygons) curve.AddPath(ClosedPolygon(p));
    curve.ApproximateCurve();
    return curve;
}

}  // namespace glimra::centerline::test
