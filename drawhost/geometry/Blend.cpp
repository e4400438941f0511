/*
 * Builds in-between curves by turning both curves of a pair into the same number of points, spaced
 * evenly by length, and mixing those points one to one. The resampling is done once per pair and
 * reused for each step. The results are polylines even when the inputs were cubics.
 */
#include "drawhost/geometry/Blend.h"

#include "drawhost/geometry/Flatten.h"

#include <algorithm>
#include <cmath>

namespace glimra::drawhost::geometry {

std::vector<Point> ResampleByArcLength(const SubPath& path, int samples) {
    std::vector<Point> out;
    if (path.Empty() || samples < 2) return out;
    const std::vector<Point> pts = Flatten(path, FineTolerance);
    std::vector<double> along(pts.size(), 0.0);
    for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + Geom::distance(pts[i - 1], pts[i]);
    const double total = along.back();
    out.reserve(samples);
    size_t j = 1;
    for (int k = 0; k < samples; ++k) {
        // Five samples on a 10 mm path aim at 0, 2.5, 5, 7.5 and 10 mm. Targets never fall, so j
        // moves forward and is not reset.
        const double target = total * k / (samples - 1);
        while (j + 1 < pts.size() && along[j] < target) ++j;
        // Without this a single point would make pts[j] read past the end.
        if (pts.size() == 1 || total == 0) {
            out.push_back(pts.front());
            continue;
        }
        const double span = along[j] - along[j - 1];
        const double u = span > 0 ? std::clamp((target - along[j - 1]) / span, 0.0, 1.0) : 0.0;
        out.push_back(pts[j - 1] + (pts[j] - pts[j - 1]) * u);
    }
    // Sets the exact end point, which rounding in the last target could miss.
    out.back() = pts.back();
    return out;
}

std::vector<Paths> BlendCurves(const Paths& from, const Paths& to, int steps) {
    std::vector<Paths> result;
    if (steps <= 0 || from.empty() || to.empty()) return result;
    const size_t pairs = std::max(from.size(), to.size());
    std::vector<std::vector<Point>> a(pairs), b(pairs);
    std::vector<bool> closed(pairs);
    for (size_t i = 0; i < pairs; ++i) {
        const SubPath& pa = from[std::min(i, from.size() - 1)];
        const SubPath& pb = to[std::min(i, to.size() - 1)];
        // Enough samples for the finer of the two, at most one every 0.05 mm.
        const double len = std::max(ArcLength(pa), ArcLength(pb));
        const int nodes = static_cast<int>(std::max(pa.segments.size(), pb.segments.size()));
        // Both curves need the same count, since points are paired by index below. Four segments
        // and 1 mm give max(64, 20) = 64; above 1000 mm the cap makes the spacing wider than 0.05
        // mm.
        const int samples = std::clamp(std::max(nodes * 16, static_cast<int>(len / 0.05)), 16, 20000);
        a[i] = ResampleByArcLength(pa, samples);
        b[i] = ResampleByArcLength(pb, samples);
        closed[i] = pa.closed && pb.closed;
    }
    for (int k = 1; k <= steps; ++k) {
        // Three steps give weights 0.25, 0.5 and 0.75, so neither input is repeated.
        const double w = static_cast<double>(k) / (steps + 1);
        Paths step;
        for (size_t i = 0; i < pairs; ++i) {
            if (a[i].empty() || b[i].empty()) continue;
            std::vector<Point> pts(a[i].size());
            for (size_t j = 0; j < pts.size(); ++j) pts[j] = a[i][j] * (1 - w) + b[i][j] * w;
            step.push_back(MakePolyline(pts, closed[i]));
        }
        result.push_back(std::move(step));
    }
    return result;
}

}  // namespace glimra::drawhost::geometry
