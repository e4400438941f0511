#pragma once
// Reading the user's selection into a shape list: the curves of each
// selected shape, the contours stones are placed along, the fill and clip
// curves. All host work happens on temporary duplicates inside one command
// group that is undone afterwards, so the document stays as it was.
#include "shapes/GlimraShapes.h"

namespace glimra::shapes {

inline constexpr const char* SelectShapesText = "Select shapes.";
inline constexpr const char* BadShapesText =
    "Bad shapes or parameters! Can not process.\rTry to change parameters and convert objects to curves (Ctrl+Q).";

// Two picked nodes on one sub-path of the only selected curve; unset for
// any other selection and on host failures.
TTwoPointsSelected FindTwoSelectedNodes();

}  // namespace glimra::shapes
