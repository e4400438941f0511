/*
 * Pure geometry for guide curves: ring count and distance, the box of a spiral, star rays and the
 * line a blend runs towards. The spiral box is built from the ring values, so those must be
 * computed first. Counts are capped while still doubles, before they become ints.
 */
#include "fills/ShapeGuides.h"

#include <algorithm>
#include <cmath>

namespace glimra::fills {

GuideRings ShapeGuideRings(const shapes::TRectDbl& SelectionBox, double r, double DY) {
    GuideRings rings;
    rings.LargerSide = std::max(SelectionBox.Right - SelectionBox.Left, SelectionBox.Top - SelectionBox.Bottom);
    rings.Distance = 2.0 * r + DY;
    if (!(rings.Distance > 0.0) || !std::isfinite(rings.LargerSide)) return rings;
    // The rings reach about one and a half times the larger side: a side of 100 with r = 1.5 and
    // DY = 1 gives 150 / 4, cut to 37 rings.
    const double count = std::trunc(1.5 * rings.LargerSide / rings.Distance);
    rings.Count = count > 0 ? static_cast<int>(std::min(count, static_cast<double>(MaxGuideRings))) : 0;
    return rings;
}

shapes::TRectDbl SpiralGuideBox(const shapes::TNodeSimple& Centre, const GuideRings& Rings) {
    // 37 rings 4 apart give a box reaching 148 from the centre on every side.
    const double half = Rings.Count * Rings.Distance;
    return {Centre.X - half, Centre.Y + half, Centre.X + half, Centre.Y - half};
}

std::vector<GuideLine> StarGuideRays(const shapes::TNodeSimple& Centre, double LargerSide, double RayCount) {
    std::vector<GuideLine> rays;
    if (!std::isfinite(RayCount) || RayCount < 1.0) return rays;
    const int k = static_cast<int>(std::min(std::trunc(RayCount), static_cast<double>(MaxStarRays)));
    // The diagonal of a square on the larger side, about 141.4 for a side of 100.
    const double L = std::sqrt(2.0 * LargerSide * LargerSide);
    for (int i = 0; i < k; ++i) {
        // Divided by the whole number k and not by RayCount, so 5.9 gives five rays exactly 72
        // degrees apart. Each ray runs from its outer end to the centre.
        const double a = 2.0 * shapes::Pi * i / k;
        rays.push_back({{Centre.X + L * std::cos(a), Centre.Y + L * std::sin(a)}, Centre});
    }
    return rays;
}

GuideLine BlendTargetLine(const shapes::TNodeSimple& Start, const shapes::TNodeSimple& End, int Style) {
    if (Style != 0) return {Start, End};
    auto at = [&](double t) {
        return shapes::TNodeSimple{Start.X + (End.X - Start.X) * t, Start.Y + (End.Y - Start.Y) * t};
    };
    // Style 0 aims at the chord's middle, but as a tiny line that keeps the chord's direction:
    // from 0 to 100 it runs from 49.999 to 50.001.
    return {at(0.49999), at(0.50001)};
}

}  // namespace glimra::fills
