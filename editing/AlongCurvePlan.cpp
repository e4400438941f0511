/*
 * Computes which contours, segments and row distances the along-curve command uses, without
 * reading the selection or changing global state. Stones and parameters come in as arguments, and
 * unusable input yields an empty or default result instead of an error.
 */
#include "editing/AlongCurvePlan.h"

#include <algorithm>

#include "shapes/PlaneGeometry.h"

namespace glimra::editing {

shapes::TDirections AlongCurveContourDirections(int Method, int ContourDirection) {
    using enum shapes::TDirection;
    if (Method == StonesOnCurve) return {qxContourDuplicateOriginal};
    if (Method != StonesAroundCurve) return {};
    switch (ContourDirection) {
        case 0: return {qxContourInside};
        case 1: return {qxContourOutside};
        case 2: return {qxContourOutside, qxContourInside};
        default: return {};
    }
}

AlongCurveSegmentRange AlongCurveNodeRange(int Method, const shapes::TTwoPointsSelected& Picked, int PathCount) {
    AlongCurveSegmentRange range;
    // The default range means whole paths; incomplete or reversed node picks fall back to it as
    // well.
    if (Method != StonesOnCurve || !Picked.Selected) return range;
    if (Picked.Path < 1 || Picked.Path > PathCount || Picked.P1_node < 1 || Picked.P2_node <= Picked.P1_node)
        return range;
    range.OnePath = true;
    range.PathIndex = Picked.Path - 1;
    // Segment n runs from node n to node n + 1, so picked nodes 2 and 5 give segments 2 to 4.
    range.StartSegment = Picked.P1_node;
    range.EndSegment = Picked.P2_node - 1;
    return range;
}

std::vector<DepthRow> PlanDepthRows(const shapes::TFilterStones& Filter, int Steps, double Dx, double Dy, double Gap,
                                    double AccelerationDX, double AccelerationDY) {
    std::vector<DepthRow> rows;
    // Count and the vector's size may differ; the smaller one keeps every index valid.
    const int count = std::min<int>(Filter.Count, static_cast<int>(Filter.Stone.size()));
    if (count < 1 || Steps < 1) return rows;
    const shapes::IntegerArr order = shapes::BuildColorOrder(Filter.Order, Steps, count);
    // Runs from edge to centre to next edge. With Gap 1, radius 2, Dy 0.5 and no acceleration, row
    // 0 lies at 3, d moves to 5.5, and row 1 lies at 7.5.
    double d = Gap;
    for (int r = 0; r < Steps && r < static_cast<int>(order.size()); ++r) {
        DepthRow row;
        row.FilterIndex = std::clamp(order[static_cast<std::size_t>(r)], 0, count - 1);
        const double R = Filter.Stone[static_cast<std::size_t>(row.FilterIndex)].R;
        // Row 0 is never stretched; with AccelerationDY 0.1, row 2 gets factor 1.2, applied to
        // radii and Dy but not to Gap.
        const double f = r * AccelerationDY + 1.0;
        d += R * f;
        row.Distance = d;
        d += (R + Dy) * f;
        row.Spacing = Dx * (r * AccelerationDX + 1.0);
        rows.push_back(row);
    }
    return rows;
}

double FilterMaxRadius(const shapes::TFilterStones& Filter) {
    // Starting from MaxStoneRadius makes it the result for an empty filter.
    double r = Filter.MaxStoneRadius;
    const int count = std::min<int>(Filter.Count, static_cast<int>(Filter.Stone.size()));
    for (int i = 0; i < count; ++i) r = std::max(r, Filter.Stone[static_cast<std::size_t>(i)].R);
    return r;
}

bool FilterHasStones(const shapes::TFilterStones& Filter) {
    return Filter.Count >= 1 && !Filter.Stone.empty();
}

}  // namespace glimra::editing
