#pragma once
// The parts of guide curves that lie inside a closed area.
#include "drawhost/geometry/PathTypes.h"

namespace glimra::drawhost::geometry {

// For every guide sub-path, in order along it, the open pieces inside
// `area` (even-odd). Lines stay lines and cubics are cut into cubic parts.
// A closed guide wholly inside stays one closed sub-path; a closed guide
// cut open has its last piece joined to its first across its start point.
Paths ClipGuidesToArea(const Paths& guides, const Paths& area, double tolerance = 0.002);

}  // namespace glimra::drawhost::geometry
