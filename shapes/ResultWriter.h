#pragma once
// The last step of every operation that produces stones: by ResultMode the
// result is written into the document or kept for the preview.
#include <cstdint>
#include <vector>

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
// The same for the shapes at Indexes, in that order, as one undo step.
// Returns the indexes of the shapes whose stones all reached the document:
// a shape with a stone the host failed on, and the shapes after a failure
// that stopped the writing, are left out. Indexes outside the list are skipped.
std::vector<int> DrawShapesToHost(const TGlimraShapesNew& Shapes, const std::vector<int>& Indexes);

}  // namespace glimra::shapes
