#pragma once
// Options of a file import.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class HostImportSettings : public HostObject {
public:
    virtual void OptionSet(int value) = 0;
};

}  // namespace glimra::hostapi
