#pragma once
// What the bitmap wizard's drawing shows: the picture of the selection
// under its box, then per shape its curves (black) and the stones of its
// Fill, dots in their own colour and size, catalog stones in the catalog's.
#include <string>

#include "controls/VortaPreviewShapes.h"

namespace glimra::catalog {
class TGlimraLib;
}
namespace glimra::shapes {
class TGlimraShapesNew;
}

namespace glimra::fills {

// BitmapFile is a native path; shape 0 is the picture, shape i + 1 shows
// list shape i. A stone the catalog lacks (when it needs it) is left out.
controls::TVortaPreviewShapes BitmapPreviewContent(const shapes::TGlimraShapesNew& Shapes,
                                                   const std::string& BitmapFile, const catalog::TGlimraLib* Catalog);

}  // namespace glimra::fills
