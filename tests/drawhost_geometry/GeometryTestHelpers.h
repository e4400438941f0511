/*
 * Builds closed test squares in either winding and measures paths by their summed signed area or
 * by how far their flattened points stray from a circle.
 */
#pragma once
#include "drawhost/geometry/Flatten.h"
#include "drawhost/geometry/Offset.h"
#include "drawhost/geometry/PathTypes.h"

#include <cmath>

namespace glimra::drawhost::geometry::testing {

inline SubPath Square(double left, double bottom, double side, bool clockwise = false) {
    std::vector<Point> pts = {Point(left, bottom), Point(left + side, bottom), Point(left + side, bottom + side),
                              Point(left, bottom + side), Point(left, bottom)};
    if (clockwise) std::reverse(pts.begin(), pts.end());
    return MakePolyline(pts, true);
}

// Area of an even-odd region given as its sub-paths.
inline double RegionArea(const Paths& paths) {
    // Areas cancel only between opposite windings, so holes must run against their outer ring: a
    // 10 by 10 square with such a 4 by 4 hole gives 100 - 16 = 84.
    double sum = 0;
    for (const SubPath& p : paths) sum += SignedArea(p);
    return std::abs(sum);
}

// Largest deviation of the curve's points from a circle.
inline double MaxRadiusError(const Paths& paths, Point centre, double radius) {
    // Empty paths leave this at 0, which reads as a perfect fit.
    double worst = 0;
    for (const SubPath& p : paths)
        for (const Point& q : Flatten(p, 0.0005)) worst = std::max(worst, std::abs(Geom::distance(q, centre) - radius));
    return worst;
}

}  // namespace glimra::drawhost::geometry::testing
