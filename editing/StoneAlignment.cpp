#include "editing/StoneAlignment.h"

#include "editing/EditOperationNotAvailable.h"

namespace glimra::editing {

void AlignStonesOnCurve(bool, bool) { ShowEditNotAvailable(); }
void AlignStonesOnNewCurve(const shapes::TOneSelectedStoneArr&) { ShowEditNotAvailable(); }

}  // namespace glimra::editing
