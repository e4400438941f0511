#include "editing/GuidePrintout.h"

#include "editing/EditOperationNotAvailable.h"

namespace glimra::editing {

void MakeGuidePrintout() { ShowEditNotAvailable(); }

}  // namespace glimra::editing
