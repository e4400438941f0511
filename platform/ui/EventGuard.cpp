#include "platform/ui/EventGuard.h"

#include "platform/MessageService.h"

namespace glimra::platform {

void ReportHandlerException(const std::string& message) noexcept {
    try {
        GlimraMessage(message, MessageIcon::Error);
    } catch (...) {
        // Nothing may leave the event boundary, not even a failing report.
    }
}

}  // namespace glimra::platform
