#pragma once
// Options of a bitmap export.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class HostExportSettings : public HostObject {
public:
    virtual void OptionASet(int value) = 0;
    virtual void OptionBSet(int value) = 0;
    virtual void OptionCSet(int value) = 0;
};

}  // namespace glimra::hostapi
