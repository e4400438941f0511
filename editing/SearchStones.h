#pragma once
// The Search page's operations: selecting stones of the document by their
// catalog properties or by where they lie, and replacing selected stones by
// other catalog stones. Each runs in its own command group.
namespace glimra::editing {

inline constexpr const char* SelectStonesFromFilterText = "Select stones from filter.";
inline constexpr const char* SelectShapesInDocumentText = "Select shapes in document.";
inline constexpr const char* SelectOneStoneText = "Select one stone from document.";
inline constexpr const char* SelectTwoStonesInDocumentText = "Select two stones in document.";

struct TSearchRequest {
    bool InSelection = false;  // test the selected stones against the filter's stones
    bool Invert = false;       // select the stones that do not match
};

// Modes 0..3: all stones, same size, same colour, same stone. Without
// InSelection the reference is the one selected stone and every document
// stone is tested; with it every filter stone is a reference and the
// selected stones are tested.
void SelectStones(int Mode, const TSearchRequest& Request);
// The same with the search state the entry stored.
void SelectStones(int Mode);

// Modes 4..6: every selected stone becomes the filter's first stone, or
// its own stone in that stone's colour or size. The new stones are made at
// the old centres with angle 0 and selected.
void ReplaceStones(int Mode);

// Modes 7..9: the document stones under the outline of the selected
// shapes, inside them, or between the two selected stones.
void SelectStonesByArea(int Mode);

}  // namespace glimra::editing
