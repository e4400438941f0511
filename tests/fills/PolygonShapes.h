#pragma once
// Small straight-edged shapes for the packing and fill-step tests, on the
// polygons of the tracer tests.
#include <utility>
#include <vector>

#include "centerline/ShapeBuilders.h"
#include "shapes/OnePath.h"
#include "shapes/OneShape.h"

namespace glimra::test {

using centerline::test::CurveOf;
using centerline::test::Polygon;
using centerline::test::Rectangle;

// A shape whose Curve holds the polygons (outlines and holes alike).
inline shapes::TOneShapeNew ShapeOf(const std::vector<Polygon>& polygons) {
    shapes::TOneShapeNew shape;
    for (const Polygon& p : polygons) shape.Curve().AddPath(centerline::test::ClosedPolygon(p));
    return shape;
}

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

}  // namespace glimra::test
