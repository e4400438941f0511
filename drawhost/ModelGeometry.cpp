/*
 * Measures, moves and builds the stored curves, and converts them to and from lib2geom paths.
 * Bounds are gathered from segment to sub-path to curve, while transforms change nodes and control
 * points in place. Code that builds or closes a sub-path must keep one segment fewer than nodes
 * when open and equal numbers when closed, since segment ends are found by index. Arcs and
 * quadratic curves from lib2geom are stored as cubics, the only curved segment type here.
 */
#include "drawhost/ModelGeometry.h"

#include <2geom/bezier-curve.h>
#include <2geom/elliptical-arc.h>
#include <2geom/path.h>

#include <algorithm>
#include <cmath>

namespace glimra::drawhost {
namespace {

Geom::Point ToGeom(Point p) { return {p.x, p.y}; }
Point FromGeom(Geom::Point p) { return {p[Geom::X], p[Geom::Y]}; }

}  // namespace

// An empty box starts with its sides at opposite infinities, so the first point sets all four. A
// NaN coordinate fails the comparisons and leaves the sides as they were, so a box does not reveal
// it.
void Box::Add(Point p) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
}

void Box::Add(const Box& other) {
    // The corners of an empty box are infinite; adding them would stretch this box without limit.
    if (other.Empty()) return;
    Add(Point{other.left, other.bottom});
    Add(Point{other.right, other.top});
}

void SubPathData::SetClosed(bool close) {
    if (close == closed) return;
    closed = close;
    if (nodes.empty()) return;
    if (close) {
        // The new segment is a straight line from the last node to node 0: three open nodes have
        // two segments, three closed ones have three.
        segments.push_back(SegmentData{});
    } else if (!segments.empty()) {
        // The shape of a curved closing segment is lost here; closing again gives a straight one.
        segments.pop_back();
    }
}

Box SegmentBounds(const SubPathData& subPath, int segment) {
    const SegmentData& data = subPath.segments[segment];
    Point start = subPath.SegmentStart(segment);
    Point end = subPath.SegmentEnd(segment);
    Box box;
    if (data.type == SegmentType::Line) {
        box.Add(start);
        box.Add(end);
        return box;
    }
    // The box follows the curve, not its handles: from (0,0) to (4,0) with handles at (0,4) and
    // (4,4) the height is 3, not 4.
    Geom::CubicBezier cubic(ToGeom(start), ToGeom(data.control1), ToGeom(data.control2), ToGeom(end));
    Geom::Rect exact = cubic.boundsExact();
    // Any two opposite corners will do, because Add sorts them. In lib2geom top() is the smaller
    // Y, the reverse of Box.
    box.Add(Point{exact.left(), exact.top()});
    box.Add(Point{exact.right(), exact.bottom()});
    return box;
}

Box SubPathBounds(const SubPathData& subPath) {
    Box box;
    // Nodes alone bound the straight segments; only cubics can bulge beyond them. A single node
    // gives a box of zero size that is not Empty().
    for (const NodeData& node : subPath.nodes) box.Add(node.at);
    for (int i = 0; i < subPath.SegmentCount(); ++i)
        if (subPath.segments[i].type == SegmentType::Cubic) box.Add(SegmentBounds(subPath, i));
    return box;
}

Box CurveBounds(const CurveData& curve) {
    Box box;
    for (const SubPathData& subPath : curve.subPaths) box.Add(SubPathBounds(subPath));
    return box;
}

void TransformCurve(CurveData& curve, const Geom::Affine& transform) {
    // Transforming the control points of a cubic by an affine map transforms the curve exactly, so
    // nothing needs to be resampled. The point stands left of the matrix, as lib2geom expects.
    auto apply = [&](Point& p) { p = FromGeom(ToGeom(p) * transform); };
    for (SubPathData& subPath : curve.subPaths) {
        for (NodeData& node : subPath.nodes) apply(node.at);
        for (SegmentData& segment : subPath.segments) {
            apply(segment.control1);
            apply(segment.control2);
        }
    }
}

void TranslateCurve(CurveData& curve, double dx, double dy) {
    auto shift = [&](Point& p) {
        p.x += dx;
        p.y += dy;
    };
    for (SubPathData& subPath : curve.subPaths) {
        for (NodeData& node : subPath.nodes) shift(node.at);
        for (SegmentData& segment : subPath.segments) {
            shift(segment.control1);
            shift(segment.control2);
        }
    }
}

Geom::PathVector ToPathVector(const CurveData& curve) {
    Geom::PathVector paths;
    for (const SubPathData& subPath : curve.subPaths) {
        // Without nodes there is no starting point, and front() would be undefined.
        if (subPath.nodes.empty()) continue;
        Geom::Path path(ToGeom(subPath.nodes.front().at));
        for (int i = 0; i < subPath.SegmentCount(); ++i) {
            const SegmentData& segment = subPath.segments[i];
            // For the closing segment SegmentEnd wraps round to node 0.
            Geom::Point end = ToGeom(subPath.SegmentEnd(i));
            if (segment.type == SegmentType::Cubic)
                path.appendNew<Geom::CubicBezier>(ToGeom(segment.control1), ToGeom(segment.control2), end);
            else
                path.appendNew<Geom::LineSegment>(end);
        }
        // The closing segment is already listed; closing the path adds none
        // when it ends where it starts.
        path.close(subPath.closed);
        paths.push_back(path);
    }
    return paths;
}

namespace {

// An elliptical arc as cubic pieces of at most a quarter turn each.
void AppendArcAsCubics(const Geom::EllipticalArc& arc, SubPathData& subPath) {
    // The pieces are worked out on the unit circle, and this matrix then carries them onto the
    // sized and rotated ellipse.
    const Geom::Affine toEllipse = arc.unitCircleTransform();
    const double start = arc.initialAngle().radians();
    const double sweep = arc.sweepAngle();
    if (!std::isfinite(start) || !std::isfinite(sweep)) {
        // An arc out of range (a rotation of 1e400, say) gives a point that
        // is not finite, so whoever reads the outline refuses it.
        subPath.segments.push_back(SegmentData{});
        subPath.nodes.push_back(NodeData{Point{std::nan(""), std::nan("")}});
        return;
    }
    // The small allowance keeps a quarter turn that rounds slightly high from being split in two.
    // A sweep of 200 degrees gives 2.22, so three pieces of about 66.7 degrees; a tiny sweep still
    // gets one.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (M_PI / 2) - 1e-9)));
    const double step = sweep / pieces;
    // Handle length for a unit arc of this step, about 0.5523 for a quarter turn. It is negative
    // for a negative sweep, which turns the handles to the direction of travel.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        double a0 = start + i * step, a1 = a0 + step;
        Geom::Point p0(std::cos(a0), std::sin(a0)), p3(std::cos(a1), std::sin(a1));
        Geom::Point p1 = p0 + k * Geom::Point(-std::sin(a0), std::cos(a0));
        Geom::Point p2 = p3 - k * Geom::Point(-std::sin(a1), std::cos(a1));
        subPath.segments.push_back(
            SegmentData{SegmentType::Cubic, FromGeom(p1 * toEllipse), FromGeom(p2 * toEllipse)});
        // The last piece takes the arc's own end point, so rounding in the angles leaves no gap
        // before the next segment.
        Geom::Point end = (i + 1 == pieces) ? arc.finalPoint() : p3 * toEllipse;
        subPath.nodes.push_back(NodeData{FromGeom(end)});
    }
}

}  // namespace

CurveData FromPathVector(const Geom::PathVector& paths) {
    CurveData curve;
    for (const Geom::Path& path : paths) {
        SubPathData subPath;
        subPath.nodes.push_back(NodeData{FromGeom(path.initialPoint())});
        // size_closed() includes the straight closing segment when the path
        // does not already end on its start.
        std::size_t count = path.closed() ? path.size_closed() : path.size_open();
        for (std::size_t i = 0; i < count; ++i) {
            const Geom::Curve& piece = path[i];
            if (piece.isDegenerate()) continue;
            // An arc that is only a chord goes on below and is stored as a straight line.
            if (auto* arc = dynamic_cast<const Geom::EllipticalArc*>(&piece); arc && !arc->isChord()) {
                AppendArcAsCubics(*arc, subPath);
                continue;
            }
            SegmentData segment;
            if (auto* cubic = dynamic_cast<const Geom::CubicBezier*>(&piece)) {
                segment.type = SegmentType::Cubic;
                segment.control1 = FromGeom((*cubic)[1]);
                segment.control2 = FromGeom((*cubic)[2]);
            } else if (auto* quadratic = dynamic_cast<const Geom::QuadraticBezier*>(&piece)) {
                Geom::Point q0 = (*quadratic)[0], q1 = (*quadratic)[1], q2 = (*quadratic)[2];
                segment.type = SegmentType::Cubic;
                // Raising the degree keeps the curve exact: along one axis, 0, 3, 6 gives the
                // handles 2 and 4.
                segment.control1 = FromGeom(q0 + (q1 - q0) * (2.0 / 3.0));
                segment.control2 = FromGeom(q2 + (q1 - q2) * (2.0 / 3.0));
            }
            subPath.segments.push_back(segment);
            subPath.nodes.push_back(NodeData{FromGeom(piece.finalPoint())});
        }
        // A bare move draws nothing and would leave a sub-path without segments.
        if (subPath.segments.empty()) continue;
        // A closed triangle arrives here with four nodes and three segments and leaves with three
        // of each.
        if (path.closed() && subPath.nodes.size() > 1) {
            // The last node falls on the first: the last segment closes.
            subPath.nodes.pop_back();
            subPath.closed = true;
        }
        curve.subPaths.push_back(std::move(subPath));
    }
    return curve;
}

CurveData RectangleOutline(double left, double bottom, double right, double top) {
    SubPathData subPath;
    for (Point p : {Point{left, top}, Point{right, top}, Point{right, bottom}, Point{left, bottom}})
        subPath.nodes.push_back(NodeData{p});
    // The default segments are straight lines, the fourth being the closing one from bottom left
    // back to top left.
    subPath.segments.resize(4);
    subPath.closed = true;
    CurveData curve;
    curve.subPaths.push_back(std::move(subPath));
    return curve;
}

CurveData EllipseOutline(Point centre, double radiusX, double radiusY) {
    // Four quarter arcs with the usual cubic handle length.
    const double k = 0.5522847498307936;
    Point east{centre.x + radiusX, centre.y}, north{centre.x, centre.y + radiusY};
    Point west{centre.x - radiusX, centre.y}, south{centre.x, centre.y - radiusY};
    SubPathData subPath;
    subPath.nodes = {NodeData{east}, NodeData{north}, NodeData{west}, NodeData{south}};
    for (auto& node : subPath.nodes) node.kind = 2;
    auto arc = [](Point c1, Point c2) { return SegmentData{SegmentType::Cubic, c1, c2}; };
    // The arcs run counterclockwise from the east node, the last one closing the outline. With
    // radius 10 about the origin, the first starts at (10, 0) with its handle at (10, 5.52).
    subPath.segments = {
        arc({east.x, east.y + k * radiusY}, {north.x + k * radiusX, north.y}),
        arc({north.x - k * radiusX, north.y}, {west.x, west.y + k * radiusY}),
        arc({west.x, west.y - k * radiusY}, {south.x - k * radiusX, south.y}),
        arc({south.x + k * radiusX, south.y}, {east.x, east.y - k * radiusY}),
    };
    subPath.closed = true;
    CurveData curve;
    curve.subPaths.push_back(std::move(subPath));
    return curve;
}

}  // namespace glimra::drawhost
