#pragma once
// A state value of a document (a change counter in the stand-in host).
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class HostDocumentState : public HostObject {
public:
    virtual int ValueGet() = 0;
};

}  // namespace glimra::hostapi
