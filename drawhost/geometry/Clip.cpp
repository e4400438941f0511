/*
 * Cuts guide curves where they meet the boundary of an area and keeps the stretches inside it. The
 * area is flattened to edges in a grid that serves all guides. For each guide segment the cut
 * parameters are collected and sorted, then the midpoint between neighbouring cuts decides whether
 * that stretch is kept. Kept stretches are strung together across segments until the guide leaves
 * the area, and closed guides are finally closed again or joined over their start point.
 */
#include "drawhost/geometry/Clip.h"

#include "drawhost/geometry/EdgeGrid.h"
#include "drawhost/geometry/Flatten.h"

#include <algorithm>
#include <cmath>

namespace glimra::drawhost::geometry {

namespace {

// Parameters u on chord p->q where it meets an edge of the grid, with the
// edges met when `edgesMet` is given.
void ChordCrossings(const EdgeGrid& grid, Point p, Point q, std::vector<double>& out, std::vector<int>* edgesMet = nullptr) {
    Box box;
    box.Include(p);
    box.Include(q);
    const Point d = q - p;
    grid.ForEachNear(box, [&](int i) {
        const Edge& e = grid.Edges()[i];
        const Point f = e.b - e.a;
        const double denom = Geom::cross(d, f);
        if (std::abs(denom) < 1e-18) return;  // parallel: no single crossing
        const Point w = e.a - p;
        const double u = Geom::cross(w, f) / denom;
        const double v = Geom::cross(w, d) / denom;
        // The small slack lets a chord through a corner meet at least one of the two edges despite
        // rounding; the same corner may then be reported twice, which SegmentCuts merges.
        if (u >= -1e-12 && u <= 1 + 1e-12 && v >= -1e-12 && v <= 1 + 1e-12) {
            out.push_back(std::clamp(u, 0.0, 1.0));
            if (edgesMet) edgesMet->push_back(i);
        }
    });
}

// Moves a cut found on a chord onto the curve itself: Newton steps on the
// curve's signed distance from the edge's line, kept within the chord.
double RefineOnEdgeLine(const Segment& s, const Edge& e, double t, double lo, double hi) {
    const Point dir = e.b - e.a;
    const double len = Geom::L2(dir);
    if (len == 0) return t;
    // Signed distance of the curve point from the infinite line through the edge: zero on the
    // line, with opposite signs on its two sides.
    auto side = [&](double u) { return Geom::cross(s.PointAt(u) - e.a, dir) / len; };
    for (int k = 0; k < 8; ++k) {
        const double f = side(t);
        if (std::abs(f) < 1e-12) break;
        const double h = 1e-7;
        // The step is clipped at 0 and 1, so the slope is divided by the width really used, which
        // is half as wide at an end.
        const double df = (side(std::min(t + h, 1.0)) - side(std::max(t - h, 0.0))) / (std::min(t + h, 1.0) - std::max(t - h, 0.0));
        if (df == 0) break;
        const double next = t - f / df;
        // A step out of the chord's range is dropped and the last t kept, so a cut cannot jump to
        // another part of the curve.
        if (next < lo || next > hi) break;
        t = next;
    }
    return t;
}

// Segment parameters at which the segment crosses the area's boundary.
std::vector<double> SegmentCuts(const EdgeGrid& grid, const Segment& s, double tolerance) {
    // Both ends are always in the list, so the pieces cover the whole segment even when nothing is
    // crossed.
    std::vector<double> cuts = {0.0, 1.0};
    if (s.kind == SegmentKind::Line) {
        ChordCrossings(grid, s.start, s.end, cuts);
    } else {
        const int n = CubicStepCount(s, tolerance);
        std::vector<double> local;
        std::vector<int> edges;
        Point prev = s.start;
        for (int k = 1; k <= n; ++k) {
            const double t0 = double(k - 1) / n, t1 = double(k) / n;
            const Point next = k == n ? s.end : s.PointAt(t1);
            local.clear();
            edges.clear();
            ChordCrossings(grid, prev, next, local, &edges);
            // A crossing halfway along the second of four chords starts from t = 0.25 + 0.5 * 0.25
            // = 0.375 before it is refined.
            for (size_t j = 0; j < local.size(); ++j)
                cuts.push_back(RefineOnEdgeLine(s, grid.Edges()[edges[j]], t0 + local[j] * (t1 - t0), t0, t1));
            prev = next;
        }
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return b - a < 1e-12; }), cuts.end());
    // Merging keeps the first of two close values, so a cut at 1 - 1e-13 displaces the 1.0. It is
    // put back exactly, because the test for an uncut segment compares with 1.0.
    if (cuts.back() < 1.0) cuts.back() = 1.0;
    return cuts;
}

}  // namespace

Paths ClipGuidesToArea(const Paths& guides, const Paths& area, double tolerance) {
    const EdgeGrid grid(AreaEdges(area, tolerance));
    Paths result;
    for (const SubPath& guide : guides) {
        if (guide.Empty()) continue;
        const size_t firstPiece = result.size();
        bool open = false;         // a piece is being extended
        bool cutAnywhere = false;  // some part of the guide is outside
        bool startsInside = false;
        for (size_t si = 0; si < guide.segments.size(); ++si) {
            const Segment& s = guide.segments[si];
            const std::vector<double> cuts = SegmentCuts(grid, s, tolerance);
            for (size_t k = 0; k + 1 < cuts.size(); ++k) {
                const double t0 = cuts[k], t1 = cuts[k + 1];
                if (t1 - t0 < 1e-12) continue;
                // No boundary edge is crossed between two neighbouring cuts, so one point in the
                // middle answers for the whole stretch.
                const bool inside = grid.IsInside(s.PointAt((t0 + t1) / 2));
                if (si == 0 && k == 0) startsInside = inside;
                if (!inside) {
                    open = false;
                    cutAnywhere = true;
                    continue;
                }
                if (!open) {
                    result.push_back(SubPath{});
                    open = true;
                }
                // An uncut segment is copied as it is. A guide that touches the boundary and stays
                // inside gets two parts here, but in the same piece.
                result.back().segments.push_back(t0 == 0.0 && t1 == 1.0 ? s : s.Portion(t0, t1));
            }
        }
        // A guide with no part inside added nothing, so result.back() would belong to an earlier
        // guide or not exist.
        if (result.size() == firstPiece) continue;
        if (guide.closed && !cutAnywhere && result.size() == firstPiece + 1) {
            result.back().closed = true;
        } else if (guide.closed && open && startsInside && result.size() > firstPiece + 1) {
            // The last piece runs on through the start point into the first.
            SubPath joined = std::move(result.back());
            // With pieces A, B and C, where C runs into the start point and A leaves it, C is
            // taken off the end, extended by A and put in A's place, leaving C+A and B.
            result.pop_back();
            auto& first = result[firstPiece].segments;
            joined.segments.insert(joined.segments.end(), first.begin(), first.end());
            result[firstPiece] = std::move(joined);
        }
    }
    return result;
}

}  // namespace glimra::drawhost::geometry
