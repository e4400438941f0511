#pragma once
// A colour object. Components are 0..255; callers pack them as
// red + green * 256 + blue * 65536.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class IVGColor : public HostObject {
public:
    virtual void RGBStore(int red, int green, int blue) = 0;
    // Converts the colour to the RGB model so the component reads apply.
    virtual void ToRGBModel() = 0;
    virtual int RedGet() = 0;
    virtual int GreenGet() = 0;
    virtual int BlueGet() = 0;
    virtual void CopyFrom(const IVGColorPtr& source) = 0;
    // Offers the colour to the user; Accepted is HostTrue when a colour was chosen.
    virtual void PickByUser(int options, HostBool& accepted) = 0;
};

}  // namespace glimra::hostapi
