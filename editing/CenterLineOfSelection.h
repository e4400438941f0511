#pragma once
// Center lines of the selected shapes, written into the document.
namespace glimra::editing {

void CenterLineOfSelection();

}  // namespace glimra::editing
