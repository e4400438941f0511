/*
 * Implements the segment, box and path operations the other geometry code builds on. Evaluation,
 * reversal and point transforms are done directly on the control points, while cutting, exact
 * bounds and length of cubics go through lib2geom by way of ToGeomCubic. Bounds, lengths and
 * transforms for sub-paths and path lists are built up from the segment versions. The affine
 * helpers at the end only build matrices, which Transformed then applies.
 */
#include "drawhost/geometry/PathTypes.h"

#include "drawhost/geometry/GeomBridge.h"

#include <2geom/transforms.h>

#include <algorithm>
#include <cmath>

namespace glimra::drawhost::geometry {

Segment Segment::MakeLine(Point a, Point b) {
    Segment s;
    s.kind = SegmentKind::Line;
    s.start = a;
    s.end = b;
    // The handles are filled in although PointAt ignores them for lines, so a line's four points
    // already describe the same shape as a cubic.
    s.control1 = a + (b - a) / 3.0;
    s.control2 = a + (b - a) * (2.0 / 3.0);
    return s;
}

Segment Segment::MakeCubic(Point a, Point c1, Point c2, Point b) {
    Segment s;
    s.kind = SegmentKind::Cubic;
    s.start = a;
    s.control1 = c1;
    s.control2 = c2;
    s.end = b;
    return s;
}

Point Segment::PointAt(double t) const {
    if (kind == SegmentKind::Line) return start + (end - start) * t;
    const double u = 1 - t;
    return start * (u * u * u) + control1 * (3 * u * u * t) + control2 * (3 * u * t * t) + end * (t * t * t);
}

Segment Segment::AsCubic() const {
    if (kind == SegmentKind::Cubic) return *this;
    return MakeCubic(start, start + (end - start) / 3.0, start + (end - start) * (2.0 / 3.0), end);
}

// Swapping the handles along with the ends keeps the shape: the point at t becomes the point at 1
// - t.
Segment Segment::Reversed() const {
    if (kind == SegmentKind::Line) return MakeLine(end, start);
    return MakeCubic(end, control2, control1, start);
}

Segment Segment::Portion(double t0, double t1) const {
    if (kind == SegmentKind::Line) return MakeLine(PointAt(t0), PointAt(t1));
    Geom::CubicBezier c = ToGeomCubic(*this);
    // portion returns a newly allocated curve, which the unique_ptr frees after its control points
    // are copied out.
    std::unique_ptr<Geom::Curve> part(c.portion(t0, t1));
    auto const& cubic = static_cast<Geom::CubicBezier const&>(*part);
    Segment s = MakeCubic(cubic[0], cubic[1], cubic[2], cubic[3]);
    // Keep the exact end points so that pieces stay joined.
    s.start = PointAt(t0);
    // Two pieces cut at the same t both evaluate PointAt there, so they meet in the same point,
    // whereas lib2geom's own ends could differ by rounding.
    s.end = PointAt(t1);
    return s;
}

// An empty box starts with its sides at inverted infinities, so the first point sets all four. The
// result has zero size but is not empty.
void Box::Include(Point p) {
    left = std::min(left, p[Geom::X]);
    right = std::max(right, p[Geom::X]);
    bottom = std::min(bottom, p[Geom::Y]);
    top = std::max(top, p[Geom::Y]);
}

void Box::Include(const Box& other) {
    if (other.IsEmpty()) return;
    left = std::min(left, other.left);
    right = std::max(right, other.right);
    bottom = std::min(bottom, other.bottom);
    top = std::max(top, other.top);
}

// Boxes that merely touch count as intersecting; an empty box meets nothing.
bool Box::Intersects(const Box& o) const {
    return !IsEmpty() && !o.IsEmpty() && left <= o.right && o.left <= right && bottom <= o.top && o.bottom <= top;
}

bool Box::Contains(Point p) const {
    return p[Geom::X] >= left && p[Geom::X] <= right && p[Geom::Y] >= bottom && p[Geom::Y] <= top;
}

SubPath MakePolyline(const std::vector<Point>& points, bool closed) {
    SubPath path;
    path.closed = closed;
    for (size_t i = 1; i < points.size(); ++i) path.segments.push_back(Segment::MakeLine(points[i - 1], points[i]));
    // Four distinct corners give three lines plus this closing one. If the caller repeats the
    // first corner at the end, as FromClipperPolygons does, there are already four and none is
    // added.
    if (closed && points.size() > 1 && points.back() != points.front())
        path.segments.push_back(Segment::MakeLine(points.back(), points.front()));
    return path;
}

Box ExactBounds(const Segment& segment) {
    Box box;
    box.Include(segment.start);
    box.Include(segment.end);
    if (segment.kind == SegmentKind::Cubic) {
        // Extremes can lie between the ends: a cubic from y 0 to y 0 with both handles at y 4
        // peaks at y 3, not 4.
        Geom::Rect r = ToGeomCubic(segment).boundsExact();
        box.Include(r.min());
        box.Include(r.max());
    }
    return box;
}

// A path without segments yields an empty box, which Include ignores when lists are combined.
Box ExactBounds(const SubPath& path) {
    Box box;
    for (const Segment& s : path.segments) box.Include(ExactBounds(s));
    return box;
}

Box ExactBounds(const Paths& paths) {
    Box box;
    for (const SubPath& p : paths) box.Include(ExactBounds(p));
    return box;
}

double ArcLength(const Segment& segment) {
    if (segment.kind == SegmentKind::Line) return Geom::distance(segment.start, segment.end);
    return ToGeomCubic(segment).length(1e-6);
}

// Only stored segments are summed; the closed flag adds no length for a gap between the last end
// and the first start.
double ArcLength(const SubPath& path) {
    double sum = 0;
    for (const Segment& s : path.segments) sum += ArcLength(s);
    return sum;
}

double ArcLength(const Paths& paths) {
    double sum = 0;
    for (const SubPath& p : paths) sum += ArcLength(p);
    return sum;
}

// An affine map of a Bezier curve equals the curve of its mapped control points, so the result is
// exact. The copy carries the kind over.
Segment Transformed(const Segment& s, const Geom::Affine& m) {
    Segment r = s;
    r.start = s.start * m;
    r.control1 = s.control1 * m;
    r.control2 = s.control2 * m;
    r.end = s.end * m;
    return r;
}

SubPath Transformed(const SubPath& path, const Geom::Affine& m) {
    SubPath r;
    r.closed = path.closed;
    r.segments.reserve(path.segments.size());
    for (const Segment& s : path.segments) r.segments.push_back(Transformed(s, m));
    return r;
}

Paths Transformed(const Paths& paths, const Geom::Affine& m) {
    Paths r;
    r.reserve(paths.size());
    for (const SubPath& p : paths) r.push_back(Transformed(p, m));
    return r;
}

// Factors apply from left to right: move the anchor to the origin, scale, move back. Going from
// width 10 to 20 about x = 5, x = 7 becomes 2, then 4, then 9. A box without width or height keeps
// scale 1 on that axis, avoiding a division by zero.
Geom::Affine ResizeAbout(const Box& from, double newWidth, double newHeight, Point anchor) {
    const double sx = from.Width() > 0 ? newWidth / from.Width() : 1.0;
    const double sy = from.Height() > 0 ? newHeight / from.Height() : 1.0;
    return Geom::Translate(-anchor) * Geom::Scale(sx, sy) * Geom::Translate(anchor);
}

// Positive angles turn X towards Y: 90 degrees about the origin takes (1, 0) to (0, 1).
Geom::Affine RotateAbout(Point pivot, double degrees) {
    return Geom::Translate(-pivot) * Geom::Rotate(degrees * M_PI / 180.0) * Geom::Translate(pivot);
}

// With pivot x = 10, a horizontal mirror takes x = 13 to 7. One flag alone reverses an outline's
// winding; both together make a half turn, which keeps it.
Geom::Affine MirrorAbout(Point pivot, bool horizontal, bool vertical) {
    return Geom::Translate(-pivot) * Geom::Scale(horizontal ? -1 : 1, vertical ? -1 : 1) * Geom::Translate(pivot);
}

}  // namespace glimra::drawhost::geometry
