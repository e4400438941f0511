#include "editing/CenterLineOfSelection.h"

#include "editing/EditOperationNotAvailable.h"

namespace glimra::editing {

void CenterLineOfSelection() { ShowEditNotAvailable(); }

}  // namespace glimra::editing
