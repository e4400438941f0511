/*
 * Narrows the search for curve crossings with plain geometry. Segments are enclosed in boxes, a
 * sweep over the boxes' left edges yields index pairs that may meet, and a numeric search locates
 * the point of a segment near a given point. A pair says that two boxes overlap, not that the
 * curves cross. The functions keep no state between calls.
 */
#include "editing/CrossingSearchPlan.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace glimra::editing {

bool BoundsOverlap(const TSizePos& A, const TSizePos& B) {
    // For sizes of zero or more, two ranges meet when one starts inside the other, ends included:
    // x 0 with w 2 and x 2 with w 1 meet at 2.
    const bool xMeet = (A.x <= B.x && B.x <= A.x + A.w) || (B.x <= A.x && A.x <= B.x + B.w);
    const bool yMeet = (A.y <= B.y && B.y <= A.y + A.h) || (B.y <= A.y && A.y <= B.y + B.h);
    return xMeet && yMeet;
}

namespace {

// Sweep along x: a box meets only the boxes whose x range has begun and not
// yet ended when it begins. The pairs Keep accepts, ordered by i then j.
template <typename Keep>
std::vector<std::pair<std::size_t, std::size_t>> SweepPairs(std::span<const TSizePos> Boxes, Keep&& keep) {
    std::vector<std::pair<double, std::size_t>> order;
    order.reserve(Boxes.size());
    std::vector<std::size_t> active;
    for (std::size_t i = 0; i < Boxes.size(); ++i) order.emplace_back(Boxes[i].x, i);
    std::sort(order.begin(), order.end());
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (const auto& [x, i] : order) {
        const TSizePos& box = Boxes[i];
        for (std::size_t k = 0; k < active.size();) {
            const TSizePos& other = Boxes[active[k]];
            if (other.x + other.w < x) {
                // The last entry fills the gap and k stays put, because the moved entry has not
                // been tested yet. This scrambles active, one reason why the pairs are sorted at
                // the end.
                active[k] = active.back();
                active.pop_back();
                continue;
            }
            // Sweep order is not index order: box 5 may be active when box 2 arrives, and the pair
            // is stored as (2, 5).
            const std::size_t a = std::min(i, active[k]), b = std::max(i, active[k]);
            if (keep(a, b) && BoundsOverlap(other, box)) pairs.emplace_back(a, b);
            ++k;
        }
        active.push_back(i);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> OverlappingPairs(std::span<const TSizePos> Boxes) {
    return SweepPairs(Boxes, [](std::size_t, std::size_t) { return true; });
}

std::vector<std::pair<std::size_t, std::size_t>> SelfCrossingPairs(std::span<const TSizePos> SegmentBoxes,
                                                                   bool Closed) {
    const std::size_t n = SegmentBoxes.size();
    return SweepPairs(SegmentBoxes, [&](std::size_t a, std::size_t b) {
        // Neighbours share an end point, so their boxes would be reported as touching. With four
        // segments, a closed sub-path can give (0, 2) and (1, 3); an open one can also give (0,
        // 3).
        return b != a + 1 && !(Closed && n > 2 && a == 0 && b == n - 1);
    });
}

TSizePos SegmentBox(const CubicSegment& s) {
    // A cubic stays within the convex hull of its four points, so this box may be larger than the
    // curve but never cuts it.
    const double left = std::min({s.Start.x, s.Control1.x, s.Control2.x, s.End.x});
    const double right = std::max({s.Start.x, s.Control1.x, s.Control2.x, s.End.x});
    const double bottom = std::min({s.Start.y, s.Control1.y, s.Control2.y, s.End.y});
    const double top = std::max({s.Start.y, s.Control1.y, s.Control2.y, s.End.y});
    return {left, bottom, right - left, top - bottom};
}

namespace {

PlanePoint PointAt(const CubicSegment& s, double t) {
    const double u = 1.0 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * s.Start.x + b * s.Control1.x + c * s.Control2.x + d * s.End.x,
            a * s.Start.y + b * s.Control1.y + c * s.Control2.y + d * s.End.y};
}

double DistanceAt(const CubicSegment& s, double t, PlanePoint p) {
    const PlanePoint q = PointAt(s, t);
    return std::hypot(q.x - p.x, q.y - p.y);
}

}  // namespace

NearestOnSegment NearestPointOnSegment(const CubicSegment& Segment, PlanePoint Point) {
    // Coarse samples, then a narrowing search around the best of them.
    constexpr int Samples = 64;
    double bestT = 0.0, best = DistanceAt(Segment, 0.0, Point);
    for (int i = 1; i <= Samples; ++i) {
        const double t = static_cast<double>(i) / Samples;
        const double d = DistanceAt(Segment, t, Point);
        if (d < best) {
            best = d;
            bestT = t;
        }
    }
    double step = 1.0 / Samples;
    // Each pass tries one step either way and halves the step only when neither is nearer; from
    // 1/64 it takes 34 halvings to fall below 1e-12. The result is the minimum around the best
    // sample.
    while (step > 1e-12) {
        bool moved = false;
        for (double t : {bestT - step, bestT + step}) {
            if (t < 0.0 || t > 1.0) continue;
            const double d = DistanceAt(Segment, t, Point);
            if (d < best) {
                best = d;
                bestT = t;
                moved = true;
            }
        }
        if (!moved) step /= 2;
    }
    return {bestT, best};
}

}  // namespace glimra::editing
