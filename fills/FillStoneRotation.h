#pragma once
// The rotation of stones that a fill places itself (not along a path).
#include <cstdint>

namespace glimra::fills {

// Rotate 0: the base angle; 1: base + 90; 2: none; 3: a random 0.0 .. 359.9.
// One shared random number is drawn for every stone whatever Rotate is, so
// the random sequence does not depend on the option.
double FillStoneAngle(double BaseAngle, std::uint8_t Rotate);

}  // namespace glimra::fills
