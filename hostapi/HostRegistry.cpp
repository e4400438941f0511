#include "hostapi/HostRegistry.h"

#include <map>
#include <utility>

#include "hostapi/HostError.h"

namespace glimra::hostapi {
namespace {

std::map<std::string, ApplicationFactory>& Factories() {
    static std::map<std::string, ApplicationFactory> factories;
    return factories;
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
