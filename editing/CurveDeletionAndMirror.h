#pragma once
// Deleting the selected shapes that are no stones, and adding a mirrored
// copy of the selection about the segment the user clicked.
namespace glimra::editing {

inline constexpr const char* SelectSegmentText = "Select segment on simple curve.";

void DeleteCurves();
// Reads MirrorClickX, MirrorClickY and MirrorClickResult.
void MirrorSelection();

}  // namespace glimra::editing
