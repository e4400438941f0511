#pragma once
// The fills that this build does not offer yet. Each creates nothing, tells
// the user so and reports that nothing was created (ResultMode 3).
namespace glimra::fills {

inline constexpr const char* FillNotAvailableText = "This fill is not available yet.";

// Whether the fill of Method (a FillMethod value) can run.
bool FillMethodAvailable(int Method);

void IslandFill();
void CenterLineFill();
void BlendFill();
void ShapeFill();
void RandomFill();

}  // namespace glimra::fills
