#pragma once
// The geometry of a curve shape, or a free curve made by NewCurveObject.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class IVGCurve : public HostObject {
public:
    virtual HostSubPathListPtr SubPathListGet() = 0;
    // Starts a new sub-path at (X, Y).
    virtual IVGSubPathPtr NewSubPathAt(double x, double y) = 0;
    // A free copy of this geometry.
    virtual IVGCurvePtr CopyGet() = 0;
    // The segment under the point and the parameter on it; empty when none.
    virtual IVGSegmentPtr SegmentAtPoint(double x, double y, double& parameter) = 0;
    virtual IVGSegmentPtr SegmentNearPoint(double x, double y, double tolerance, double& parameter) = 0;
};

}  // namespace glimra::hostapi
