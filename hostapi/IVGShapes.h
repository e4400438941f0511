#pragma once
// A collection of shapes (children of a shape, a layer, a document, a range).
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class IVGShapes : public HostObject {
public:
    virtual int CountGet() = 0;
    // 1-based.
    virtual IVGShapePtr ItemAt(const HostVariant& index) = 0;
    // SearchAll("", 0, -1, "") gives every shape at every depth, groups and
    // their members alike, in document order.
    virtual IVGShapeRangePtr SearchAll(const HostString& name, int kind, int depth, const HostString& query) = 0;
    virtual IVGShapeRangePtr AsRangeGet() = 0;
};

}  // namespace glimra::hostapi
