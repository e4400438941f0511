#pragma once
// What every fill shares: the opening steps, the per-shape progress text
// and the result step.
#include <string>

#include "shapes/StoneFilter.h"

namespace glimra::shapes {
class TGlimraShapesNew;
}

namespace glimra::fills {

inline constexpr const char* SelectStonesText = "Select stones from list.";
inline constexpr const char* StonesNotCreatedText = "Stones was not created, try to change parameters.";

// "Free from stones", the stones taken out of the selection, "Processing...".
void BeginFill();
// "Processing shapes " + (Index + 1) + "/" + Count.
void FillShapeProgress(int Index, int Count);
// No stone: ResultMode 3 and "Stones was not created, ..."; otherwise the
// result goes to the document or the preview as a fill result.
void FinishFill(shapes::TGlimraShapesNew& Shapes);

// The filter holds a stone to place.
bool FillFilterHasStones(const shapes::TFilterStones& Filter);
// The largest radius of the filter's stones (at least MaxStoneRadius).
double FillFilterMaxRadius(const shapes::TFilterStones& Filter);

// Sets the fill window's label and lets pending messages through; never raises.
void SetFillProgressText(const std::string& Text);

}  // namespace glimra::fills
