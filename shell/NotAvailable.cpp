/*
 * Shows one fixed text as an information message through the message service.
 */
#include "shell/NotAvailable.h"

#include "platform/MessageService.h"

namespace glimra::shell {

void ShowNotAvailable() { platform::GlimraMessage(CommandNotAvailableText, platform::MessageIcon::Information); }

}  // namespace glimra::shell
