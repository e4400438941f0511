#pragma once
// The sub-paths of a curve, 1-based.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class HostSubPathList : public HostObject {
public:
    virtual int CountGet() = 0;
    virtual IVGSubPathPtr ItemAt(int index) = 0;
};

}  // namespace glimra::hostapi
