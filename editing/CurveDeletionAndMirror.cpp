#include "editing/CurveDeletionAndMirror.h"

#include "editing/EditOperationNotAvailable.h"

namespace glimra::editing {

void DeleteCurves() { ShowEditNotAvailable(); }
void MirrorSelection() { ShowEditNotAvailable(); }

}  // namespace glimra::editing
