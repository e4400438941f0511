#pragma once
// The view of a window: the part of the document it shows.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class HostView : public HostObject {
public:
    // Lower-left corner and size of the visible area, in the document's unit.
    virtual void VisibleRect(double& x, double& y, double& width, double& height) = 0;
};

}  // namespace glimra::hostapi
