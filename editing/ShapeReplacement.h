#pragma once
// Replacing the selected shapes by the best-fitting chosen stone, or by
// copies of a master shape the user set before.
namespace glimra::editing {

inline constexpr const char* SelectStoneFromFilterText = "Select stone from filter.";
inline constexpr const char* SelectOneShapeText = "Select one shape.";
inline constexpr const char* SelectShapesToReplaceText = "Select shapes to replace.";
inline constexpr const char* SetMasterShapeFirstText = "Set master-shape first.";

void ReplaceShapesWithStones();
// Remembers the one selected shape as EditMasterShape.
void SetMasterShape();
void ReplaceWithMasterShape();

}  // namespace glimra::editing
