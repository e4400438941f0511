#pragma once
// "Process pending window messages": long operations call this between steps
// so that their progress window repaints. The window layer installs the real
// handler; without one it does nothing.
#include <functional>

namespace glimra::platform {

void ProcessPendingMessages();
void SetPendingMessagesHandler(std::function<void()> handler);

}  // namespace glimra::platform
