#include "editing/CrossingSearchPlan.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace glimra::editing {

bool BoundsOverlap(const TSizePos& A, const TSizePos& B) {
    const bool xMeet = (A.x <= B.x && B.x <= A.x + A.w) || (B.x <= A.x && A.x <= B.x + B.w);
    const bool yMeet = (A.y <= B.y && B.y <= A.y + A.h) || (B.y <= A.y && A.y <= B.y + B.h);
    return xMeet && yMeet;
}

std::vector<std::pair<std::size_t, std::size_t>> OverlappingPairs(std::span<const TSizePos> Boxes) {
    // Sweep along x: a box meets only the boxes whose x range has begun and
    // not yet ended when it begins.
    std::vector<std::size_t> order(Boxes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return Boxes[a].x < Boxes[b].x || (Boxes[a].x == Boxes[b].x && a < b);
    });
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::vector<std::size_t> active;
    for (std::size_t i : order) {
        const TSizePos& box = Boxes[i];
        std::erase_if(active, [&](std::size_t j) { return Boxes[j].x + Boxes[j].w < box.x; });
        for (std::size_t j : active)
            if (BoundsOverlap(Boxes[j], box)) pairs.emplace_back(std::min(i, j), std::max(i, j));
        active.push_back(i);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

std::vector<std::pair<std::size_t, std::size_t>> SelfCrossingPairs(std::span<const TSizePos> SegmentBoxes,
                                                                   bool Closed) {
    const std::size_t n = SegmentBoxes.size();
    std::vector<std::pair<std::size_t, std::size_t>> pairs = OverlappingPairs(SegmentBoxes);
    std::erase_if(pairs, [&](const std::pair<std::size_t, std::size_t>& p) {
        return p.second == p.first + 1 || (Closed && n > 2 && p.first == 0 && p.second == n - 1);
    });
    return pairs;
}

TSizePos SegmentBox(const CubicSegment& s) {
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
