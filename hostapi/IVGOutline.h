#pragma once
// The outline of a shape; the width is in the document's unit.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class IVGOutline : public HostObject {
public:
    virtual HostBool HasLineGet() = 0;
    virtual void NoLine() = 0;
    // The live outline colour: storing into it recolours the outline (and
    // gives a removed outline back).
    virtual IVGColorPtr LineColourGet() = 0;
    virtual double LineWidthGet() = 0;
    virtual void LineWidthSet(double width) = 0;
};

}  // namespace glimra::hostapi
