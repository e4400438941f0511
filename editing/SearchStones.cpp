#include "editing/SearchStones.h"

#include "editing/EditOperationNotAvailable.h"

namespace glimra::editing {

void SelectStones(int) { ShowEditNotAvailable(); }
void ReplaceStones(int) { ShowEditNotAvailable(); }
void SelectStonesByArea(int) { ShowEditNotAvailable(); }

}  // namespace glimra::editing
