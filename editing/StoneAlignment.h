#pragma once
// Aligning stones on the selected curves: moved onto the nearest point,
// spread evenly along the curve or between two selected nodes; with only
// stones selected, spread along a curve drawn through them. LineEndOps adds
// or removes a stone at the start of each line.
#include "shapes/DocumentStones.h"

namespace glimra::editing {

inline constexpr const char* SelectTwoNodesText = "Select two nodes on curve.";

void AlignStonesOnCurve(bool Distribute, bool BetweenNodes);
void AlignStonesOnNewCurve(const shapes::TOneSelectedStoneArr& Stones);

}  // namespace glimra::editing
