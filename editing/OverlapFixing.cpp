#include "editing/OverlapFixing.h"

#include "editing/EditOperationNotAvailable.h"

namespace glimra::editing {

void FixIntersections(int) { ShowEditNotAvailable(); }

}  // namespace glimra::editing
