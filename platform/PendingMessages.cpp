/*
 * Holds one process-wide callback, run directly on the caller's thread; setting an empty function
 * makes the call do nothing again.
 */
#include "platform/PendingMessages.h"

#include <utility>

namespace glimra::platform {
namespace {
std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

void ProcessPendingMessages() {
    if (auto& handler = Handler()) handler();
}

void SetPendingMessagesHandler(std::function<void()> handler) { Handler() = std::move(handler); }

}  // namespace glimra::platform
