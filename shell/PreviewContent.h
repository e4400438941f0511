#pragma once
// What the preview window draws of the preview list: per shape its own
// curve's paths (black, 2 pixels) each followed by the stones placed on it,
// then the stones of its outline, fill and clip curves. Contour paths are
// not drawn. Nothing is enabled yet: the window's selection decides.
#include <optional>

#include "controls/VortaPreviewShapes.h"

namespace glimra::catalog {
class TGlimraLib;
}
namespace glimra::shapes {
class TGlimraShapesNew;
struct TOneStone;
}  // namespace glimra::shapes

namespace glimra::shell {

// The circle of one stone: the catalog's size and colour for a stone it has;
// its own Size and Color for a dot (ID -1) or a stone the catalog lacks;
// nothing when that gives no positive size or no colour.
std::optional<controls::TVortaPreviewPath> StoneCircle(const shapes::TOneStone& Stone,
                                                       const catalog::TGlimraLib* Catalog);

controls::TVortaPreviewShapes PreviewContentOf(const shapes::TGlimraShapesNew& Shapes,
                                               const catalog::TGlimraLib* Catalog);

}  // namespace glimra::shell
