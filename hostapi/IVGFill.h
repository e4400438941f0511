#pragma once
// The fill of a shape.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class IVGFill : public HostObject {
public:
    // HostTrue for a uniform fill, HostFalse for none.
    virtual HostBool IsUniformGet() = 0;
    // A copy of the uniform fill colour; raises when the shape has no fill.
    virtual IVGColorPtr PaintColourGet() = 0;
    virtual void SolidPaint(const IVGColorPtr& colour) = 0;
    virtual void NoFill() = 0;
};

}  // namespace glimra::hostapi
