#pragma once
// A document window of the host.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class IVGWindow : public HostObject {
public:
    virtual void Redraw() = 0;
    virtual HostViewPtr ViewGet() = 0;
};

}  // namespace glimra::hostapi
