#include "hostapi/HostRegistry.h"

#include <dlfcn.h>

#include <map>
#include <utility>

#include "hostapi/HostError.h"

namespace {
using FactoryMap = std::map<std::string, glimra::hostapi::ApplicationFactory>;
}

// The registry is one per process, like the system's class registry: the
// host exports this, and a plug-in (which keeps its own code private) finds
// the host's through the process's global symbols.
extern "C" __attribute__((visibility("default"))) void* GlimraHostClassRegistry() {
    static FactoryMap factories;
    return &factories;
}

namespace glimra::hostapi {
namespace {

FactoryMap& Factories() {
    static FactoryMap* const factories = [] {
        using Getter = void* (*)();
        auto processWide = reinterpret_cast<Getter>(dlsym(RTLD_DEFAULT, "GlimraHostClassRegistry"));
        return static_cast<FactoryMap*>(processWide ? processWide() : GlimraHostClassRegistry());
    }();
    return *factories;
}

}  // namespace

void RegisterHostApplication(const std::string& classId, ApplicationFactory factory) {
    Factories()[classId] = std::move(factory);
}

void UnregisterHostApplication(const std::string& classId) { Factories().erase(classId); }

IVGApplicationPtr CreateHostApplication(const std::string& classId) {
    auto found = Factories().find(classId);
    if (found == Factories().end() || !found->second)
        throw HostError("Class not registered: " + classId);
    IVGApplicationPtr application = found->second();
    if (!application) throw HostError("The host could not create its application object: " + classId);
    return application;
}

ScopedHostRegistration::ScopedHostRegistration(std::string classId, ApplicationFactory factory)
    : classId_(std::move(classId)) {
    RegisterHostApplication(classId_, std::move(factory));
}

ScopedHostRegistration::~ScopedHostRegistration() { UnregisterHostApplication(classId_); }

}  // namespace glimra::hostapi
