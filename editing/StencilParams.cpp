#include "editing/StencilParams.h"

namespace glimra::editing {

shapes::TOneSelectedStoneArr StencilStones;
TCatalogItemArr StencilStoneTypes;
TStencilParams StencilParams;

void MakeStencil() {
    // What a stencil made from the parameters holds is not settled yet.
}

void ClearStencilState() {
    StencilStones.clear();
    StencilStoneTypes.clear();
}

}  // namespace glimra::editing
