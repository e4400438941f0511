#pragma once
// What the preview drawing component draws: shapes of Bezier paths, filled
// circles and at most one bitmap, in document units (Y grows upwards). The
// owners fill these records directly; Count fields may disagree with the
// arrays, and every reader takes the smaller of the two.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace glimra::controls {

// One segment (the record's name is spelled this way).
struct TVortaPrevireSegment {
    std::uint8_t type_ = 0;  // 0 straight line, 1 cubic Bezier
    double StartNodeX = 0.0;
    double StartNodeY = 0.0;
    double StartControlPointX = 0.0;
    double StartControlPointY = 0.0;
    double EndControlPointX = 0.0;
    double EndControlPointY = 0.0;
    double EndNodeX = 0.0;
    double EndNodeY = 0.0;
};
using TVortaPrevireSegmentArr = std::vector<TVortaPrevireSegment>;

// Where a bitmap lies; Top is the larger Y.
struct TRectBitmapDbl {
    double Left = 0.0;
    double Top = 0.0;
    double Right = 0.0;
    double Bottom = 0.0;
};

enum : std::uint8_t { PreviewBezierPath = 0, PreviewCircle = 1, PreviewBitmap = 2 };

// One drawable item.
struct TVortaPreviewPath {
    bool Enabled = false;
    std::uint8_t type_ = PreviewBezierPath;
    int SegmentsCount = 0;
    TVortaPrevireSegmentArr Segment;
    double CircleX = 0.0;
    double CircleY = 0.0;
    double CircleD = 0.0;  // diameter
    std::string BitMapFileName;  // UTF-8 path
    TRectBitmapDbl BitMapBoundBox;
    int Color = 0;     // red in the low byte; pen of a path, fill of a circle
    int PenWidth = 1;  // pixels
};
using TVortaPreviewPathArr = std::vector<TVortaPreviewPath>;

struct TVortaPreviewShape {
    int Index = 0;  // negative: never found by the hit test
    int PathCount = 0;
    TVortaPreviewPathArr Path;
};
using TVortaPreviewShapeArr = std::vector<TVortaPreviewShape>;

struct TVortaPreviewShapes {
    int Count = 0;
    TVortaPreviewShapeArr Shape;
};

// Bounds of the content (fields in this order).
struct TVortaPreviewDRect {
    double Left = 0.0;
    double Right = 0.0;
    double Bottom = 0.0;
    double Top = 0.0;
};

struct TVortaPreviewBezierNode {
    double x = 0.0;
    double y = 0.0;
};
using TVortaPreviewBezierNodeArr = std::vector<TVortaPreviewBezierNode>;

// The counts an owner may have set wrongly, bounded by the arrays.
inline int ShapeCountOf(const TVortaPreviewShapes& shapes) {
    return std::clamp(shapes.Count, 0, static_cast<int>(shapes.Shape.size()));
}
inline int PathCountOf(const TVortaPreviewShape& shape) {
    return std::clamp(shape.PathCount, 0, static_cast<int>(shape.Path.size()));
}
inline int SegmentCountOf(const TVortaPreviewPath& path) {
    return std::clamp(path.SegmentsCount, 0, static_cast<int>(path.Segment.size()));
}

}  // namespace glimra::controls
