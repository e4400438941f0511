#include "editing/TexturesAndModels.h"

#include "editing/EditOperationNotAvailable.h"

namespace glimra::editing {

void SetTexture(int, int) { ShowEditNotAvailable(); }
void RemoveTexture() { ShowEditNotAvailable(); }
void ImportModel(int) { ShowEditNotAvailable(); }

}  // namespace glimra::editing
