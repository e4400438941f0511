#pragma once
// The one exception a failing host operation raises; its text is the host's.
#include <stdexcept>
#include <string>

namespace glimra::hostapi {

class HostError : public std::runtime_error {
public:
    explicit HostError(const std::string& hostText) : std::runtime_error(hostText) {}
};

}  // namespace glimra::hostapi
