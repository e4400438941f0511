#pragma once
// A contour or blend effect made by IVGShape::NewContour / NewBlendTo.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class HostEffect : public HostObject {
public:
    // Empty unless the effect is a contour (resp. a blend) that made shapes.
    virtual HostObjectPtr ContourObjectGet() = 0;
    virtual HostObjectPtr BlendObjectGet() = 0;
    // Separates the effect's shapes from their source into plain shapes.
    virtual IVGShapeRangePtr SplitToShapes() = 0;
};

}  // namespace glimra::hostapi
