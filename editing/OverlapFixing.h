#pragma once
// Stones of the selection that overlap or lie closer than
// IntersectionDistance (edge to edge): deleted, deleted with the kept stone
// moved halfway toward each, or only selected.
namespace glimra::editing {

enum FixIntersectionsMode { FixDelete = 0, FixDeleteAndShift = 1, FixSelect = 2 };

void FixIntersections(int Mode);

}  // namespace glimra::editing
