/*
 * Replaces cubics by chords at equal parameter steps, while lines pass through as single points.
 * CubicStepCount picks the number of steps from the tolerance and the optional turn limit,
 * FlattenWithParameters walks the segments with it, and Flatten keeps just the points.
 */
#include "drawhost/geometry/Flatten.h"

#include <algorithm>
#include <cmath>

namespace glimra::drawhost::geometry {

namespace {

double AngleBetween(Point a, Point b) {
    if (Geom::L2(a) < 1e-15 || Geom::L2(b) < 1e-15) return 0;
    return std::abs(std::atan2(Geom::cross(a, b), Geom::dot(a, b)));
}

// An upper bound of a cubic's total turning: the turns of its control polygon.
double ControlPolygonTurn(const Segment& c) {
    // A zero-length middle leg makes both angles 0, so the outer legs are then compared directly.
    const Point l1 = c.control1 - c.start, l2 = c.control2 - c.control1, l3 = c.end - c.control2;
    return AngleBetween(l1, l2) + AngleBetween(l2, l3) + (Geom::L2(l2) < 1e-15 ? AngleBetween(l1, l3) : 0);
}

}  // namespace

int CubicStepCount(const Segment& c, double tolerance, double maxTurn) {
    // Uniform steps: chord error <= max|B''| / (8 n^2), |B''| <= 6 max second difference.
    const double d1 = Geom::L2(c.start - 2 * c.control1 + c.control2);
    const double d2 = Geom::L2(c.control1 - 2 * c.control2 + c.end);
    const double m = std::max(d1, d2);
    // 0.75 is 6 / 8 from the bound above. With m = 0.24 and tolerance 0.002 the root is about
    // 9.49, so 10 steps.
    double n = std::ceil(std::sqrt(0.75 * m / std::max(tolerance, 1e-9)));
    if (maxTurn > 0) n = std::max(n, std::ceil(ControlPolygonTurn(c) / maxTurn));
    return static_cast<int>(std::clamp(n, 1.0, 100000.0));
}

std::vector<FlatPoint> FlattenWithParameters(const SubPath& path, double tolerance, double maxTurn) {
    std::vector<FlatPoint> out;
    if (path.Empty()) return out;
    // Each segment adds only the points after its start, so joints are not repeated.
    out.push_back({path.segments.front().start, 0, 0.0});
    for (int i = 0; i < static_cast<int>(path.segments.size()); ++i) {
        const Segment& s = path.segments[i];
        if (s.kind == SegmentKind::Line) {
            out.push_back({s.end, i, 1.0});
            continue;
        }
        const int n = CubicStepCount(s, tolerance, maxTurn);
        for (int k = 1; k <= n; ++k) {
            const double t = static_cast<double>(k) / n;
            // The last step takes the stored end, free of rounding, and its t is exactly 1.0,
            // which FlattenForOffset compares against to find segment ends.
            out.push_back({k == n ? s.end : s.PointAt(t), i, t});
        }
    }
    return out;
}

std::vector<Point> Flatten(const SubPath& path, double tolerance, double maxTurn) {
    std::vector<Point> points;
    for (const FlatPoint& f : FlattenWithParameters(path, tolerance, maxTurn)) points.push_back(f.point);
    return points;
}

}  // namespace glimra::drawhost::geometry
