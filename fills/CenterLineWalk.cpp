/*
 * Places stones along a path by distance from its start: each round tries the filter's entries
 * from last to first, appends the first that fits and moves on.
 */
#include "fills/CenterLineWalk.h"

#include <algorithm>
#include <cmath>

#include "fills/FillStoneRotation.h"

namespace glimra::fills {

namespace {
constexpr double SmallestStep = 0.1;
}

void WalkCenterLineWithFill(shapes::TOnePathNew& Path, shapes::TOneCurveNew& Shape,
                            const shapes::TFilterStones& Filter, double DX) {
    const double length = Path.Length();
    // An infinite length would keep the loop below from ending.
    if (!std::isfinite(length)) return;
    const double step = std::isfinite(DX) ? std::max(DX, SmallestStep) : SmallestStep;
    const int count = std::min<int>(Filter.Count, static_cast<int>(Filter.Stone.size()));
    double o = 0.0;
    while (length > o) {
        for (int i = count - 1; i >= 0; --i) {
            const shapes::TFilterOneStone& stone = Filter.Stone[static_cast<std::size_t>(i)];
            const double R = std::max(stone.R, 0.0);
            if (!(length > o + R)) continue;
            double x = 0.0, y = 0.0;
            Path.GetPointPositionAt_New(x, y, o + R);
            if (!(Shape.DistanceToPoint(x, y) >= R)) continue;
            const double angle = FillStoneAngle(Path.GetTangentAt_New(o + R), Filter.Rotate);
            Path.AddStoneByParameters(stone.ID, x, y, o + R, angle, -1, -1.0);
            // The stone takes up its diameter and step adds the gap: from o 0 with R 1 and DX 0.5,
            // the centre is at 1 and the next round starts at 2.5.
            o += 2.0 * R;
            break;
        }
        o += step;
    }
}

}  // namespace glimra::fills
