#pragma once
// One crossing of two segments or sub-paths.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class IVGCrossPoint : public HostObject {
public:
    virtual double PositionXGet() = 0;
    virtual double PositionYGet() = 0;
};

}  // namespace glimra::hostapi
