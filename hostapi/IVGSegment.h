#pragma once
// One segment of a sub-path: a line or a cubic Bezier between two nodes.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class IVGSegment : public HostObject {
public:
    // A HostSegmentKind: 0 line, 1 curve.
    virtual int KindGet() = 0;
    virtual void KindSet(int kind) = 0;
    virtual IVGNodePtr HeadNodeGet() = 0;
    virtual IVGNodePtr TailNodeGet() = 0;
    // The control points; for a line, its end points.
    virtual double Handle1XGet() = 0;
    virtual double Handle1YGet() = 0;
    virtual double Handle2XGet() = 0;
    virtual double Handle2YGet() = 0;
    // The segment Offset places further along the sub-path (1 the next,
    // -1 the previous); empty past an open end.
    virtual IVGSegmentPtr NeighbourGet(int offset) = 0;
    // Sets the direction, in degrees, of the tangent at the head node.
    virtual void TangentDirectionSet(double angle) = 0;
    // Splits the segment at parameter T (0..1) and returns the new node.
    virtual IVGNodePtr SplitAtParam(double t, int mode) = 0;
    virtual HostCrossPointListPtr CrossingsWith(const IVGSegmentPtr& other, int mode) = 0;
};

}  // namespace glimra::hostapi
