#pragma once
// The clip contents of a container shape.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class IVGPowerClip : public HostObject {
public:
    virtual IVGShapesPtr ContentsGet() = 0;
    // Moves the contents out of the container onto its layer.
    virtual IVGShapeRangePtr ContentsTakeOut() = 0;
};

}  // namespace glimra::hostapi
