#pragma once
// Joining the two selected stones by an evenly spread straight row of the
// chosen stones, ConnectSpacing apart.
namespace glimra::editing {

inline constexpr const char* SelectTwoStonesText = "Select two stones.";
inline constexpr const char* StonesTooCloseText = "Stones are too close.";

void ConnectStones();

}  // namespace glimra::editing
