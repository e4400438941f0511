/*
 * Shows one fixed warning, shared by the edit commands that have no action yet.
 */
#include "editing/EditOperationNotAvailable.h"

#include "platform/MessageService.h"

namespace glimra::editing {

void ShowEditNotAvailable() { platform::GlimraMessage(EditNotAvailableText, platform::MessageIcon::Warning); }

}  // namespace glimra::editing
