#include "editing/StoneConnection.h"

#include "editing/EditOperationNotAvailable.h"

namespace glimra::editing {

void ConnectStones() { ShowEditNotAvailable(); }

}  // namespace glimra::editing
