#pragma once
// The geometry of the guides that the blend and shape fills ask the host
// to draw: ring distance and count, the spiral's box, the star's rays and
// the line a blend runs to.
#include <vector>

#include "shapes/PlaneGeometry.h"

namespace glimra::fills {

struct GuideLine {
    shapes::TNodeSimple From;
    shapes::TNodeSimple To;
};

// Rings Distance = 2r + DY apart, Count = Trunc(1.5 * P / Distance) of them,
// P the larger side of the selection's box. No rings (Count 0) when the
// distance is not positive; at most MaxGuideRings.
struct GuideRings {
    double Distance = 0.0;
    int Count = 0;
    double LargerSide = 0.0;
};
inline constexpr int MaxGuideRings = 10000;
GuideRings ShapeGuideRings(const shapes::TRectDbl& SelectionBox, double r, double DY);

// The square of half-width Count * Distance around Centre.
shapes::TRectDbl SpiralGuideBox(const shapes::TNodeSimple& Centre, const GuideRings& Rings);

// Trunc(RayCount) rays (at most MaxStarRays), each from the point at
// distance P * sqrt(2) towards angle 2 pi i / k back to Centre; the first
// along +x.
inline constexpr int MaxStarRays = 1000;
std::vector<GuideLine> StarGuideRays(const shapes::TNodeSimple& Centre, double LargerSide, double RayCount);

// The line a blend fill blends the curve towards: Style 0 a very short
// line at the middle of the chord from Start to End, any other style the
// whole chord.
GuideLine BlendTargetLine(const shapes::TNodeSimple& Start, const shapes::TNodeSimple& End, int Style);

}  // namespace glimra::fills
