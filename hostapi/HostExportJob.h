#pragma once
// A started export; Complete writes the file.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class HostExportJob : public HostObject {
public:
    virtual void Complete() = 0;
};

}  // namespace glimra::hostapi
