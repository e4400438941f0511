#pragma once
// The segments of a sub-path, 1-based.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class IVGSegments : public HostObject {
public:
    virtual int CountGet() = 0;
    virtual IVGSegmentPtr ItemAt(int index) = 0;
};

}  // namespace glimra::hostapi
