#pragma once
// The guide printout of the selected design.
namespace glimra::editing {

void MakeGuidePrintout();

}  // namespace glimra::editing
