#pragma once
// Integer polygons for Clipper: 100,000 units per millimetre.
#include "drawhost/geometry/PathTypes.h"

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <stdexcept>

namespace glimra::drawhost::geometry {

inline constexpr double ClipperScale = 100000.0;

// Beyond this many millimetres from the origin the integer grid overflows.
inline constexpr double ClipperLimitMm = 1e12;

inline ClipperLib::IntPoint ToClipper(Point p) {
    if (!(std::abs(p[Geom::X]) <= ClipperLimitMm && std::abs(p[Geom::Y]) <= ClipperLimitMm))
        throw std::range_error("a coordinate is too far from the origin");
    return ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(std::llround(p[Geom::X] * ClipperScale)),
                                static_cast<ClipperLib::cInt>(std::llround(p[Geom::Y] * ClipperScale)));
}

inline Point FromClipper(const ClipperLib::IntPoint& p) {
    return Point(static_cast<double>(p.X) / ClipperScale, static_cast<double>(p.Y) / ClipperScale);
}

// Every sub-path flattened and taken as closed (an area is filled even when
// a sub-path is left open).
ClipperLib::Paths ToClipperArea(const Paths& area, double tolerance, double maxTurn = 0);
Paths FromClipperPolygons(const ClipperLib::Paths& polygons);

}  // namespace glimra::drawhost::geometry
