#pragma once
// Outlines of the host's basic shapes.
#include "drawhost/geometry/PathTypes.h"

namespace glimra::drawhost::geometry {

// Rectangle between two corners, with optional rounded corners (radius in mm).
SubPath MakeRectangle(double left, double top, double right, double bottom, double cornerRadius = 0.0);
// Ellipse inscribed in the box, four cubic quarters starting at the right.
SubPath MakeEllipse(double left, double top, double right, double bottom);
SubPath MakeLine(Point a, Point b);
// Archimedean spiral from the centre of the box outwards, `turns` turns,
// touching the box's sides; one cubic per quarter turn.
SubPath MakeSpiral(double left, double top, double right, double bottom, int turns);

}  // namespace glimra::drawhost::geometry

namespace glimra::drawhost::geometry {

// Counter-clockwise arc of a circle from startDegrees to endDegrees, in
// cubic pieces of at most a quarter turn; a pie closes through the centre.
SubPath MakeArc(Point centre, double radius, double startDegrees, double endDegrees, bool pie);

}  // namespace glimra::drawhost::geometry
