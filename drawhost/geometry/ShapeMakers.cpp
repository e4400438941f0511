/*
 * Builds outlines as chains of line and cubic segments in coordinates where Y grows upwards. The
 * box-based shapes first put their corners in order through Normalize, so a caller may give
 * opposite corners either way round. The spiral and the arc instead step through an angle,
 * computing points and tangents and joining them with cubics. Each maker returns a fresh SubPath
 * and keeps no state between calls.
 */
#include "drawhost/geometry/ShapeMakers.h"

#include <algorithm>
#include <cmath>

namespace glimra::drawhost::geometry {

namespace {
// Handle length of a cubic quarter circle.
constexpr double Kappa = 0.5522847498307936;

// Afterwards left <= right and bottom <= top, which the width, height and radius sums below rely
// on. Left 10, top 0, right 2, bottom 5 becomes 2, 5, 10, 0.
void Normalize(double& left, double& top, double& right, double& bottom) {
    if (left > right) std::swap(left, right);
    if (bottom > top) std::swap(bottom, top);
}
}  // namespace

SubPath MakeRectangle(double left, double top, double right, double bottom, double radius) {
    Normalize(left, top, right, bottom);
    // Half the shorter side is the limit at which neighbouring arcs meet: radius 8 on a 20 x 10
    // box becomes 5, and the vertical edges shrink to zero length. Negative radii become 0.
    radius = std::clamp(radius, 0.0, std::min(right - left, top - bottom) / 2);
    if (radius <= 0) {
        return MakePolyline({Point(left, top), Point(right, top), Point(right, bottom), Point(left, bottom), Point(left, top)}, true);
    }
    SubPath p;
    p.closed = true;
    // Distance from the box corner to a control point, the handle being radius * Kappa long from
    // the tangent point; for radius 10 it is about 4.48.
    const double k = radius * (1 - Kappa);
    auto line = [&](Point a, Point b) { p.segments.push_back(Segment::MakeLine(a, b)); };
    auto arc = [&](Point a, Point c1, Point c2, Point b) { p.segments.push_back(Segment::MakeCubic(a, c1, c2, b)); };
    line(Point(left + radius, top), Point(right - radius, top));
    arc(Point(right - radius, top), Point(right - k, top), Point(right, top - k), Point(right, top - radius));
    line(Point(right, top - radius), Point(right, bottom + radius));
    arc(Point(right, bottom + radius), Point(right, bottom + k), Point(right - k, bottom), Point(right - radius, bottom));
    line(Point(right - radius, bottom), Point(left + radius, bottom));
    arc(Point(left + radius, bottom), Point(left + k, bottom), Point(left, bottom + k), Point(left, bottom + radius));
    line(Point(left, bottom + radius), Point(left, top - radius));
    arc(Point(left, top - radius), Point(left, top - k), Point(left + k, top), Point(left + radius, top));
    return p;
}

SubPath MakeEllipse(double left, double top, double right, double bottom) {
    Normalize(left, top, right, bottom);
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double rx = (right - left) / 2, ry = (top - bottom) / 2;
    const double kx = rx * Kappa, ky = ry * Kappa;
    SubPath p;
    p.closed = true;
    // The quarters run counter-clockwise, right, top, left, bottom, while MakeRectangle runs
    // clockwise. The direction counts when shapes are combined under the nonzero winding rule.
    const Point e(cx + rx, cy), n(cx, cy + ry), w(cx - rx, cy), s(cx, cy - ry);
    p.segments.push_back(Segment::MakeCubic(e, e + Point(0, ky), n + Point(kx, 0), n));
    p.segments.push_back(Segment::MakeCubic(n, n - Point(kx, 0), w + Point(0, ky), w));
    p.segments.push_back(Segment::MakeCubic(w, w - Point(0, ky), s - Point(kx, 0), s));
    p.segments.push_back(Segment::MakeCubic(s, s + Point(kx, 0), e - Point(0, ky), e));
    return p;
}

SubPath MakeLine(Point a, Point b) { return MakePolyline({a, b}, false); }

SubPath MakeSpiral(double left, double top, double right, double bottom, int turns) {
    Normalize(left, top, right, bottom);
    SubPath p;
    // No turns gives an empty path, and keeps maxAngle from being zero in the divisions below.
    if (turns < 1) return p;
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double rx = (right - left) / 2, ry = (top - bottom) / 2;
    const double maxAngle = 2 * M_PI * turns;
    // r(theta) = theta / maxAngle in box units; the end touches the box side.
    auto pointAt = [&](double theta) {
        // The radius grows evenly with the angle: with two turns it is 0.5 after the first and 1
        // at the end, where the point lies on the middle of the right side.
        const double r = theta / maxAngle;
        return Point(cx + rx * r * std::cos(theta), cy + ry * r * std::sin(theta));
    };
    // Derivative of pointAt by theta, using the product rule; a change to the spiral's formula has
    // to be made in both.
    auto derivative = [&](double theta) {
        const double r = theta / maxAngle, dr = 1 / maxAngle;
        return Point(rx * (dr * std::cos(theta) - r * std::sin(theta)), ry * (dr * std::sin(theta) + r * std::cos(theta)));
    };
    // Eight pieces per turn keep the Hermite fit well within 0.1% of the radius.
    const int pieces = turns * 8;
    const double step = maxAngle / pieces;
    for (int i = 0; i < pieces; ++i) {
        const double t0 = i * step, t1 = (i + 1) * step;
        const Point a = pointAt(t0), b = pointAt(t1);
        // A cubic matches the end tangents when each handle is the derivative times a third of the
        // parameter step.
        p.segments.push_back(Segment::MakeCubic(a, a + derivative(t0) * (step / 3), b - derivative(t1) * (step / 3), b));
    }
    return p;
}

}  // namespace glimra::drawhost::geometry

namespace glimra::drawhost::geometry {

SubPath MakeArc(Point centre, double radius, double startDegrees, double endDegrees, bool pie) {
    double sweep = std::fmod(endDegrees - startDegrees, 360.0);
    // fmod keeps the sign, so 350 to 10 degrees gives -340 and becomes 20. Equal angles give 0 and
    // become a full circle.
    if (sweep <= 0) sweep += 360.0;
    const double a0 = startDegrees * M_PI / 180, total = sweep * M_PI / 180;
    // The small tolerance keeps rounding from splitting an exact quarter turn in two; 100 degrees
    // gives two pieces of 50.
    const int pieces = std::max(1, static_cast<int>(std::ceil(total / (M_PI / 2) - 1e-9)));
    const double step = total / pieces;
    // Handle length for a circular arc of this step; for a quarter turn it equals radius * Kappa.
    const double k = 4.0 / 3.0 * std::tan(step / 4) * radius;
    SubPath p;
    auto at = [&](double a) { return centre + Point(std::cos(a), std::sin(a)) * radius; };
    auto tangent = [&](double a) { return Point(-std::sin(a), std::cos(a)); };
    for (int i = 0; i < pieces; ++i) {
        const double s = a0 + i * step, e = s + step;
        p.segments.push_back(Segment::MakeCubic(at(s), at(s) + tangent(s) * k, at(e) - tangent(e) * k, at(e)));
    }
    // Tested before the full circle, so a pie of 360 degrees also gets its two lines through the
    // centre.
    if (pie) {
        p.segments.push_back(Segment::MakeLine(p.EndPoint(), centre));
        p.segments.push_back(Segment::MakeLine(centre, p.StartPoint()));
        p.closed = true;
    } else if (sweep >= 360.0 - 1e-9) {
        // Rounding in sin and cos can leave the last point slightly off, so the start point is
        // copied to close the circle exactly.
        p.segments.back().end = p.StartPoint();
        p.closed = true;
    }
    return p;
}

}  // namespace glimra::drawhost::geometry
