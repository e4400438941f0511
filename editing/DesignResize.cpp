#include "editing/DesignResize.h"

#include "editing/EditOperationNotAvailable.h"

namespace glimra::editing {

void ResizeDesign() { ShowEditNotAvailable(); }

}  // namespace glimra::editing
