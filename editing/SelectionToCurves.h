#pragma once
// Turning every top-level shape of the selection into a curve shape.
namespace glimra::editing {

// Opens no command group and leaves unit and anchor mode alone; without a
// document or selection nothing happens. A host failure reaches the caller.
void ConvertSelectionToCurves();

}  // namespace glimra::editing
