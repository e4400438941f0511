#pragma once
// The nodes of a sub-path, 1-based.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class HostNodeList : public HostObject {
public:
    virtual int CountGet() = 0;
    virtual IVGNodePtr ItemAt(int index) = 0;
};

}  // namespace glimra::hostapi
