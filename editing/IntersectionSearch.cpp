#include "editing/IntersectionSearch.h"

#include "editing/EditOperationNotAvailable.h"

namespace glimra::editing {

void FindIntersections() { ShowEditNotAvailable(); }

}  // namespace glimra::editing
