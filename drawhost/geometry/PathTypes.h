#pragma once
// Curves as the stand-in host stores them: sub-paths of line and cubic
// Bezier segments, coordinates in document millimetres, Y upwards.
#include <2geom/point.h>
#include <2geom/affine.h>

#include <limits>
#include <vector>

namespace glimra::drawhost::geometry {

using Point = Geom::Point;

enum class SegmentKind { Line, Cubic };

struct Segment {
    SegmentKind kind = SegmentKind::Line;
    Point start;
    Point control1;  // unused for lines
    Point control2;  // unused for lines
    Point end;

    static Segment MakeLine(Point a, Point b);
    static Segment MakeCubic(Point a, Point c1, Point c2, Point b);
    Point PointAt(double t) const;
    // Lines become cubics with handles at 1/3 and 2/3, so the shape is kept.
    Segment AsCubic() const;
    Segment Reversed() const;
    // The part between parameters t0 and t1 (t0 may exceed t1).
    Segment Portion(double t0, double t1) const;
};

struct SubPath {
    std::vector<Segment> segments;
    bool closed = false;

    bool Empty() const { return segments.empty(); }
    Point StartPoint() const { return segments.front().start; }
    Point EndPoint() const { return segments.back().end; }
};

using Paths = std::vector<SubPath>;

struct Box {
    double left = std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double top = -std::numeric_limits<double>::infinity();

    bool IsEmpty() const { return left > right || bottom > top; }
    double Width() const { return IsEmpty() ? 0.0 : right - left; }
    double Height() const { return IsEmpty() ? 0.0 : top - bottom; }
    Point Centre() const { return Point((left + right) / 2, (bottom + top) / 2); }
    void Include(Point p);
    void Include(const Box& other);
    bool Intersects(const Box& other) const;
    bool Contains(Point p) const;
};

// Builds a polyline (closed or open) of line segments.
SubPath MakePolyline(const std::vector<Point>& points, bool closed);

// Exact bounds (extremes of the Bezier curves, not of their control points).
Box ExactBounds(const Segment& segment);
Box ExactBounds(const SubPath& path);
Box ExactBounds(const Paths& paths);

double ArcLength(const Segment& segment);
double ArcLength(const SubPath& path);
double ArcLength(const Paths& paths);

Segment Transformed(const Segment& segment, const Geom::Affine& m);
SubPath Transformed(const SubPath& path, const Geom::Affine& m);
Paths Transformed(const Paths& paths, const Geom::Affine& m);

// Scaling that maps `from` onto a box of the new size, keeping `anchor` fixed.
Geom::Affine ResizeAbout(const Box& from, double newWidth, double newHeight, Point anchor);
Geom::Affine RotateAbout(Point pivot, double degreesCounterClockwise);
// Mirror across the vertical (horizontal = true mirrors left-right) or
// horizontal line through `pivot`.
Geom::Affine MirrorAbout(Point pivot, bool horizontal, bool vertical);

}  // namespace glimra::drawhost::geometry
