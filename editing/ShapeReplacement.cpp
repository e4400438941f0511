#include "editing/ShapeReplacement.h"

#include "editing/EditOperationNotAvailable.h"

namespace glimra::editing {

void ReplaceShapesWithStones() { ShowEditNotAvailable(); }
void SetMasterShape() { ShowEditNotAvailable(); }
void ReplaceWithMasterShape() { ShowEditNotAvailable(); }

}  // namespace glimra::editing
