#pragma once
// The parameter rules of the along-curve command that need no host: which
// contours to read, which segments to fill, where the rows of the
// one-stone-per-row and offset methods lie.
#include <vector>

#include "shapes/GlimraShapes.h"
#include "shapes/OneCurve.h"
#include "shapes/StoneFilter.h"

namespace glimra::editing {

enum AlongCurveMethod : int { StonesOnCurve = 0, StonesAroundCurve = 1, StonesOnOffsetCurve = 2 };

// The contours the selection reader builds: the curve itself for method 0,
// inside / outside / both for method 1, none otherwise.
shapes::TDirections AlongCurveContourDirections(int Method, int ContourDirection);

// Which outline paths get stones, and over which segments (1-based; 0 the
// whole path). Two picked nodes restrict stones on the curve itself to the
// segments between them; contour rows are other paths and are filled whole.
struct AlongCurveSegmentRange {
    bool OnePath = false;
    int PathIndex = -1;  // 0-based, when OnePath
    int StartSegment = 0;
    int EndSegment = 0;
};
AlongCurveSegmentRange AlongCurveNodeRange(int Method, const shapes::TTwoPointsSelected& Picked, int PathCount);

// One contour row of the one-stone-per-row method.
struct DepthRow {
    int FilterIndex = 0;    // the filter stone of this row
    double Distance = 0.0;  // from the curve to the row's centre line
    double Spacing = 0.0;   // stone edge distance along the row
};
// Rows edge to edge: Gap from the curve, then Dy between rows, each step
// grown by the accelerations. Empty for an empty filter or no steps.
std::vector<DepthRow> PlanDepthRows(const shapes::TFilterStones& Filter, int Steps, double Dx, double Dy, double Gap,
                                    double AccelerationDX, double AccelerationDY);

// Distance of offset row Step from the curve: stone edges OffsetDy apart.
inline double OffsetRowDistance(int Step, double OffsetDy, double MaxRadius) {
    return Step * (OffsetDy + 2.0 * MaxRadius);
}

// The largest radius of the filter's stones (at least MaxStoneRadius).
double FilterMaxRadius(const shapes::TFilterStones& Filter);
// The filter holds at least one stone that placement can use.
bool FilterHasStones(const shapes::TFilterStones& Filter);

}  // namespace glimra::editing
