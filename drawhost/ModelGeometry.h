#pragma once
// The stand-in host's stored geometry, always in document millimetres with
// Y growing upwards.
#include <cstdint>
#include <limits>
#include <vector>

#include <2geom/affine.h>
#include <2geom/pathvector.h>

namespace glimra::drawhost {

struct Point {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// An axis-aligned box; Empty() until a point is added.
struct Box {
    double left = std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double top = -std::numeric_limits<double>::infinity();

    bool Empty() const { return left > right || bottom > top; }
    double Width() const { return Empty() ? 0.0 : right - left; }
    double Height() const { return Empty() ? 0.0 : top - bottom; }
    Point Centre() const { return {(left + right) / 2, (bottom + top) / 2}; }
    void Add(Point p);
    void Add(const Box& other);
};

enum class SegmentType : std::uint8_t { Line = 0, Cubic = 1 };

// A node of a sub-path. Flags and Kind are what IVGNode reports.
struct NodeData {
    Point at;
    std::uint8_t flags = 0;
    bool picked = false;
    int kind = 0;  // HostNodeKind
};

// Segment i of a sub-path runs from node i to node i + 1; the closing
// segment of a closed sub-path runs from the last node back to node 0.
// Control points matter for cubic segments only.
struct SegmentData {
    SegmentType type = SegmentType::Line;
    Point control1;
    Point control2;
};

// segments.size() is nodes.size() - 1 when open, nodes.size() when closed
// (the closing segment is listed explicitly).
struct SubPathData {
    std::vector<NodeData> nodes;
    std::vector<SegmentData> segments;
    bool closed = false;

    int SegmentCount() const { return static_cast<int>(segments.size()); }
    Point SegmentStart(int segment) const { return nodes[segment].at; }
    Point SegmentEnd(int segment) const { return nodes[(segment + 1) % nodes.size()].at; }
    // Closes or opens the sub-path, adding or dropping the closing segment.
    void SetClosed(bool close);
};

struct CurveData {
    std::vector<SubPathData> subPaths;
    bool Empty() const { return subPaths.empty(); }
};

// Exact bounds (cubic extrema included).
Box SegmentBounds(const SubPathData& subPath, int segment);
Box SubPathBounds(const SubPathData& subPath);
Box CurveBounds(const CurveData& curve);

void TransformCurve(CurveData& curve, const Geom::Affine& transform);
void TranslateCurve(CurveData& curve, double dx, double dy);

// Conversions to and from lib2geom paths (for SVG and the geometry operations).
Geom::PathVector ToPathVector(const CurveData& curve);
CurveData FromPathVector(const Geom::PathVector& paths);

// Outlines of the simple shape kinds.
CurveData RectangleOutline(double left, double bottom, double right, double top);
CurveData EllipseOutline(Point centre, double radiusX, double radiusY);

}  // namespace glimra::drawhost
