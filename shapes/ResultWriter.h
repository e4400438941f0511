#pragma once
// The last step of every operation that produces stones: by ResultMode the
// result is written into the document or kept for the preview.
#include <cstdint>

namespace glimra::shapes {

class TGlimraShapesNew;

// Which curves a preview update replaces: along outlines, or fill and clip.
enum : std::uint8_t { ResultAlongOutlines = 0, ResultFills = 1 };

// Empty result: ResultMode becomes 3. Otherwise (overlaps removed first when
// StoneFilter.FixIntersections is set) mode 0 writes it into the document,
// mode 1 appends copies to PreviewShapes and mode 2 merges it into them by
// host shape. The caller keeps Shapes.
void ApplyShapesResult(TGlimraShapesNew& Shapes, std::uint8_t Kind);

// Writes the stones of shape Index (every shape when Index is negative) as
// one undo step and selects them with what was selected before. Host
// failures are reported in a plain message.
void DrawContoursToHost(const TGlimraShapesNew& Shapes, int Index);

}  // namespace glimra::shapes
