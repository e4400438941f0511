#pragma once
// Creating the host application object by its class identifier. A host
// registers a factory for its identifier; the plug-in asks for the
// identifier its build was made for.
#include <functional>
#include <string>

#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

using ApplicationFactory = std::function<IVGApplicationPtr()>;

// Replaces any factory registered for ClassId.
void RegisterHostApplication(const std::string& classId, ApplicationFactory factory);
void UnregisterHostApplication(const std::string& classId);

// Raises HostError when no host is registered under ClassId or its factory
// gives nothing; a factory's own HostError passes through.
IVGApplicationPtr CreateHostApplication(const std::string& classId);

// Registers a factory for the lifetime of the object (tests, the desktop host).
class ScopedHostRegistration {
public:
    ScopedHostRegistration(std::string classId, ApplicationFactory factory);
    ~ScopedHostRegistration();
    ScopedHostRegistration(const ScopedHostRegistration&) = delete;
    ScopedHostRegistration& operator=(const ScopedHostRegistration&) = delete;

private:
    std::string classId_;
};

}  // namespace glimra::hostapi
