#pragma once
// Polyline approximations of curves within a chord-error bound.
#include "drawhost/geometry/PathTypes.h"

#include <vector>

namespace glimra::drawhost::geometry {

// The flattening error that keeps offsets and clips within 0.01 mm.
inline constexpr double FineTolerance = 0.002;

struct FlatPoint {
    Point point;
    int segment;   // index of the segment within its sub-path
    double t;      // parameter on that segment
};

// Points of the sub-path from its start to its end (the closing point
// repeated for closed paths), at most `tolerance` from the curve and, when
// `maxTurn` (radians) is above 0, turning by at most about that much per step.
std::vector<FlatPoint> FlattenWithParameters(const SubPath& path, double tolerance = FineTolerance, double maxTurn = 0);
std::vector<Point> Flatten(const SubPath& path, double tolerance = FineTolerance, double maxTurn = 0);
// Number of equal parameter steps that keep a cubic within `tolerance`
// (and within `maxTurn` per step when above 0).
int CubicStepCount(const Segment& cubic, double tolerance, double maxTurn = 0);

}  // namespace glimra::drawhost::geometry
