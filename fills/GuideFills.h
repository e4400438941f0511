#pragma once
// The fills along temporary guides that the host draws and that are undone
// afterwards: the intermediate curves of a blend, and rings, a spiral, star
// rays or rings around the master shape centred on the master point. The
// user's unit and anchor mode come back and the guides never stay, however
// the fill ends; the user's shapes are selected again.
namespace glimra::fills {

inline constexpr const char* SelectOpenPathText = "Select one simple opened path.";
inline constexpr const char* SetMasterShapeFirstText = "Set master-shape first.";

// One open curve of one sub-path blended towards its chord (or the chord's
// middle) in ContourSteps steps; stones along every intermediate curve.
void BlendFill();

// Stones along the guide of ShapeMethod around the master point, kept where
// their centre lies inside the shape shrunk by r + Gap.
void ShapeFill();

}  // namespace glimra::fills
