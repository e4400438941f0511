#pragma once
// Resizing the selected design to the chosen stone's size.
namespace glimra::editing {

void ResizeDesign();

}  // namespace glimra::editing
