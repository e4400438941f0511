#pragma once
// Points where curves cross, found by a sweep over segment bounding boxes.
#include "drawhost/geometry/PathTypes.h"

#include <vector>

namespace glimra::drawhost::geometry {

struct SegmentRef {
    int subPath = 0;  // 0-based
    int segment = 0;  // 0-based within the sub-path
};

struct Crossing {
    Point point;
    SegmentRef first, second;
    double firstT = 0, secondT = 0;  // parameters on the two segments
};

// Crossings of the segments of `a` with those of `b`, ordered along `a`.
std::vector<Crossing> CrossingsBetween(const Paths& a, const Paths& b);
// Crossings of a curve with itself, without the joints of neighbouring
// segments; each crossing is reported once.
std::vector<Crossing> SelfCrossings(const Paths& paths);
// Crossings of two single segments.
std::vector<Crossing> SegmentCrossings(const Segment& a, const Segment& b);

}  // namespace glimra::drawhost::geometry
