#include "editing/StoneConversion.h"

#include "editing/EditOperationNotAvailable.h"

namespace glimra::editing {

void ConvertStonesAndCircles(bool) { ShowEditNotAvailable(); }

}  // namespace glimra::editing
