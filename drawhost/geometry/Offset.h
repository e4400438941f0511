#pragma once
// Contours: inside or outside offsets of closed areas with holes.
#include "drawhost/geometry/Flatten.h"
#include "drawhost/geometry/PathTypes.h"

namespace glimra::drawhost::geometry {

enum class CornerStyle { Mitre, Bevel, Round };

struct OffsetOptions {
    CornerStyle corners = CornerStyle::Mitre;
    // Longest mitre, in multiples of the distance, before it is bevelled.
    double mitreLimit = 4.0;
    // Largest distance of the contour from the exact offset, mm.
    double tolerance = FineTolerance;
};

// The closed sub-paths of `area` (even-odd filled) moved outward
// (outside = true) or inward by `distance` (> 0). Outside, an open sub-path
// is surrounded at the distance on both sides and round its ends; inside, it
// counts as closed by a straight line. The result is made of line segments;
// an empty result means the contour vanished.
Paths OffsetArea(const Paths& area, double distance, bool outside, const OffsetOptions& options = {});

// The host's corner values: the first selects 0 bevel, 1 round, 2 mitre;
// the second, when above 1, is the mitre limit.
OffsetOptions OffsetOptionsFromHostCorners(int cornerType, int cornerLimit);

// Signed area of a closed sub-path (flattened), positive counter-clockwise.
double SignedArea(const SubPath& path);

}  // namespace glimra::drawhost::geometry
