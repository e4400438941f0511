#pragma once
// Intermediate curves between two curves.
#include "drawhost/geometry/PathTypes.h"

#include <vector>

namespace glimra::drawhost::geometry {

// Both points lists resampled at equal arc length to `samples` points.
std::vector<Point> ResampleByArcLength(const SubPath& path, int samples);

// `steps` intermediate curves from `from` to `to` (excluding both), each a
// polyline interpolated between arc-length resamplings of the two. Sub-paths
// pair up by index; a curve with fewer sub-paths pairs its last one again.
std::vector<Paths> BlendCurves(const Paths& from, const Paths& to, int steps);

}  // namespace glimra::drawhost::geometry
