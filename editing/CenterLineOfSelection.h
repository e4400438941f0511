#pragma once
// The center lines of the selected shapes as new curves in the document.
namespace glimra::editing {

// Traces each selected shape's closed paths and adds the center lines as
// new curve shapes, selected, in one command group; the selected shapes are
// not changed. A shape that cannot be traced or written is skipped.
void CenterLineOfSelection();

}  // namespace glimra::editing
