#pragma once
// Scaling a selected design so that its largest stone gets the filter
// stone's size, every stone then snapped to the nearest catalog size of its
// own series and colour and named after that catalog stone.
namespace glimra::editing {

inline constexpr const char* SelectOneFilterStoneText = "Select one stone from filter.";
inline constexpr const char* SelectShapesAndStonesText = "Select shapes and stones in document.";
inline constexpr const char* NoStonesInSelectionText = "There is no stones in selection.";

// Reads the filter (exactly one stone) and the selection; one command group.
void ResizeDesign();

}  // namespace glimra::editing
