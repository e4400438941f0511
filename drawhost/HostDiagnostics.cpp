/*
 * Counts host operations and throws the failures that were injected for them, both looked up by
 * operation name.
 */
#include "drawhost/HostDiagnostics.h"

#include "hostapi/HostError.h"

namespace glimra::drawhost {

void HostDiagnostics::FailOperation(const std::string& operation, const std::string& text, int skip, int times) {
    failures_[operation] = Failure{text, skip, times};
}

void HostDiagnostics::ClearFailures() { failures_.clear(); }

// Counting comes first, so a call that fails is counted too. With skip 2 and times 1, two calls
// pass, the third throws and later ones pass, as times stays 0.
void HostDiagnostics::Enter(const char* operation) {
    if (countCalls_) ++calls_[operation];
    if (failures_.empty()) return;
    auto found = failures_.find(std::string_view(operation));
    if (found == failures_.end()) return;
    Failure& failure = found->second;
    if (failure.skip > 0) {
        --failure.skip;
        return;
    }
    if (failure.times == 0) return;
    // A negative count is left as it is and so never runs out.
    if (failure.times > 0) --failure.times;
    throw hostapi::HostError(failure.text);
}

int HostDiagnostics::CallCount(const std::string& operation) const {
    auto found = calls_.find(operation);
    return found == calls_.end() ? 0 : found->second;
}

}  // namespace glimra::drawhost
