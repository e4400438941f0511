#pragma once
// One node of a sub-path.
#include <cstdint>

#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class IVGNode : public HostObject {
public:
    virtual double XGet() = 0;
    virtual double YGet() = 0;
    virtual std::uint8_t FlagByteGet() = 0;
    virtual HostBool IsPickedGet() = 0;
    // A HostNodeKind.
    virtual int NodeKindGet() = 0;
    virtual void NodeKindSet(int kind) = 0;
    // Breaks the sub-path at this node.
    virtual void OpenPathHere() = 0;
};

}  // namespace glimra::hostapi
