#pragma once
// Numbers the host gives meaning to: units of measure, anchor modes, shape,
// segment and node kinds.
namespace glimra::hostapi {

// Document units of measure (IVGDocument::MeasureUnitSet).
enum HostUnit : int {
    UnitInch = 1,
    UnitFoot = 2,
    UnitMillimetre = 3,
    UnitCentimetre = 4,
    UnitPoint = 5,
    UnitMetre = 6,
};

// Which point of a shape's bounding box positions and sizes refer to
// (IVGDocument::AnchorModeSet).
enum HostAnchor : int {
    AnchorTopRight = 1,
    AnchorTopMiddle = 2,
    AnchorTopLeft = 3,
    AnchorMiddleLeft = 4,
    AnchorBottomLeft = 5,
    AnchorBottomMiddle = 6,
    AnchorBottomRight = 7,
    AnchorMiddleRight = 8,
    AnchorCentre = 9,
};

// IVGShape::KindGet.
enum HostShapeKind : int {
    ShapeNone = 0,
    ShapeRectangle = 1,
    ShapeEllipse = 2,
    ShapeCurve = 3,
    ShapePolygon = 4,
    ShapeBitmap = 5,
    ShapeText = 6,
    ShapeGroup = 7,
    ShapeSelection = 8,
    ShapeContourGroup = 9,
    ShapeBlendGroup = 10,
};

// IVGSegment::KindGet / KindSet.
enum HostSegmentKind : int {
    SegmentLine = 0,
    SegmentCurve = 1,
};

// IVGNode::NodeKindSet.
enum HostNodeKind : int {
    NodeCusp = 0,
    NodeSmooth = 1,
    NodeSymmetric = 2,
};

// IVGDocument::ClickWait results.
enum HostClickResult : int {
    ClickDone = 0,
    ClickCancelled = 1,
    ClickTimedOut = 2,
};

}  // namespace glimra::hostapi
