#pragma once
// The crossings found between two segments or sub-paths, 1-based.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class HostCrossPointList : public HostObject {
public:
    virtual int CountGet() = 0;
    virtual IVGCrossPointPtr ItemAt(int index) = 0;
};

}  // namespace glimra::hostapi
