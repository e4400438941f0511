#pragma once
// The seven entries of the Edit, Search and Tools pages. Each empties every
// operation set, stores its own set and parameters (EditState.h) and runs
// the edit progress window, whose work runs the operations of the sets in
// their fixed order. Results reach the user through the document and
// message boxes.
#include "editing/EditOpSet.h"

namespace glimra::editing {

inline constexpr const char* SelectShapesText = "Select shapes.";
inline constexpr const char* SelectMirrorSegmentText = "Select mirror segment.";

void StartConvertStones(TEditOps Ops);
void StartFixIntersections(TEditOps Ops, double Distance);
void StartReplaceShapes(TEditOps Ops);
void StartAlignStones(TEditOps Ops, TEditOps LineEnd);
// With the mirror element, the user is first asked to click the mirror
// segment; with nothing selected the command ends with "Select shapes.".
void StartEditTools(TEditOps Ops, double Spacing);
void StartSearchStones(TSearchOps Ops, bool InSelection, bool Invert);
void StartTextureTools(TEditOps Ops, int Item, int Tiling);

}  // namespace glimra::editing
