#pragma once
// Finding the points where the selected curves cross, themselves or each
// other, and at the user's choice breaking the curves there or marking each
// point with a small red cross.
#include <vector>

#include "editing/CrossingSearchPlan.h"

namespace glimra::editing {

inline constexpr const char* NotCurvesText =
    "Error converting shapes to curves! Try to convert to curves manually.\rUnable to proceed.";
inline constexpr double CrossingTolerance = 0.1;  // mm
inline constexpr double CrossMarkHalfSize = 5.0;  // mm

// The crossing points of the selected shapes, in millimetres, after they
// have been converted to curves; the document is left as it was (the
// conversion and the search are taken back). Nothing when a shape cannot
// become a curve (after the message).
std::vector<PlanePoint> FindSelectionCrossings();

// The whole command: search, question, then breaking or marking.
void FindIntersections();

}  // namespace glimra::editing
