#pragma once
// Finding where the selected curves cross.
namespace glimra::editing {

void FindIntersections();

}  // namespace glimra::editing
