#pragma once
// One sub-path of a curve.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class IVGSubPath : public HostObject {
public:
    virtual HostBool IsClosedGet() = 0;
    virtual void IsClosedSet(HostBool closed) = 0;
    virtual double LengthGet() = 0;
    virtual IVGSegmentsPtr SegmentListGet() = 0;
    virtual HostNodeListPtr NodeListGet() = 0;
    virtual IVGNodePtr HeadNodeGet() = 0;
    virtual IVGNodePtr TailNodeGet() = 0;
    // The lower-left corner and size of the sub-path's bounding box.
    virtual double BoxXGet() = 0;
    virtual double BoxYGet() = 0;
    virtual double BoxWidthGet() = 0;
    virtual double BoxHeightGet() = 0;

    // Appends a straight segment from the tail node to (X, Y).
    virtual IVGSegmentPtr LineTo(double x, double y, int nodeKind) = 0;
    // Appends a cubic segment ending at (X, Y) with the two control points.
    virtual IVGSegmentPtr BezierTo(double x, double y, double startControlX, double startControlY,
                                   double endControlX, double endControlY, int nodeKind) = 0;

    virtual HostCrossPointListPtr CrossingsWith(const IVGSubPathPtr& other, int mode) = 0;
};

}  // namespace glimra::hostapi
