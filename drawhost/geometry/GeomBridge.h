/*
 * Builds lib2geom curves from segments, so that code such as Segment::Portion and ExactBounds can
 * use the library's curve operations.
 */
#pragma once
// Conversions between the host's segments and lib2geom's curves.
#include "drawhost/geometry/PathTypes.h"

#include <2geom/bezier-curve.h>

#include <memory>

namespace glimra::drawhost::geometry {

inline Geom::CubicBezier ToGeomCubic(const Segment& s) {
    const Segment c = s.AsCubic();
    return Geom::CubicBezier(c.start, c.control1, c.control2, c.end);
}

// Keeps lines as lines, unlike ToGeomCubic; the caller owns the curve.
inline std::unique_ptr<Geom::Curve> ToGeomCurve(const Segment& s) {
    if (s.kind == SegmentKind::Line) return std::make_unique<Geom::LineSegment>(s.start, s.end);
    return std::make_unique<Geom::CubicBezier>(s.start, s.control1, s.control2, s.end);
}

}  // namespace glimra::drawhost::geometry
