/*
 * Generates three families of outlines from fixed parameters and seeds, and reduces a family to a
 * single number. Each generator builds polygons and hands them to CurveOf; the digest then runs a
 * new tracer over each group, stage by stage, and adds the curves of a complete trace. Random
 * values are drawn one after another from a seeded sequence, so adding, removing or reordering a
 * draw changes the rest of that shape and the pinned digest of its family.
 */
#pragma once
// Shapes unlike the benchmark's for pinning the tracer's states: turned
// hatches, lobed blobs with holes and thin zigzag strokes, and a digest of
// every stage's state of every group of a family of them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "centerline/CenterLine.h"
#include "centerline/ShapeBuilders.h"
#include "centerline/TraceDigest.h"

namespace glimra::centerline::test {

// Values in [0, 1) from a fixed sequence, the same on every library.
class Sequence {
public:
    // The multiplication spreads neighbouring seeds far apart before the first step. Unsigned
    // arithmetic wraps modulo 2^64, here and in Next, and the generator relies on that.
    explicit Sequence(uint64_t seed) : state_(seed * 2862933555777941757ull + 3037000493ull) {}
    double Next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        // Keeps the upper 53 bits, as many as a double holds exactly, and divides by 2^53. The
        // largest result is (2^53 - 1) / 2^53, so 1 is never reached.
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }

private:
    uint64_t state_;
};

// Rotates by angle in radians about (cx, cy), counter-clockwise with Y up. The order of the points
// and hence the winding are kept.
inline Polygon Turned(const Polygon& points, double angle, double cx, double cy) {
    Polygon out;
    const double c = std::cos(angle), s = std::sin(angle);
    for (const auto& [x, y] : points) out.emplace_back(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c);
    return out;
}

inline shapes::TOneCurveNew TurnedHatch(int holes, double bar, double angle) {
    const double cell = 8, size = holes * cell + bar, mid = size / 2;
    // Outline and holes turn about the same centre, which keeps the bars even.
    std::vector<Polygon> polygons{Turned(Rectangle(0, 0, size, size), angle, mid, mid)};
    for (int r = 0; r < holes; ++r)
        for (int c = 0; c < holes; ++c) {
            // With 3 holes and a bar of 2 the size is 26, and the last hole spans 18 to 24,
            // leaving a bar of 2 at the far edge as well.
            const double left = bar + c * cell, bottom = bar + r * cell, side = cell - bar;
            polygons.push_back(Turned(
                {{left + side, bottom}, {left + side, bottom + side}, {left, bottom + side}, {left, bottom}}, angle, mid,
                mid));
        }
    return CurveOf(polygons);
}

inline shapes::TOneCurveNew Blob(uint64_t seed) {
    Sequence next(seed);
    const int n = 40 + static_cast<int>(next.Next() * 80);
    const double r0 = 20 + next.Next() * 60;
    const int lobes = 2 + static_cast<int>(next.Next() * 6);
    const double phase = next.Next() * 6;
    Polygon outer;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        // The factor stays between 0.6 and 1.4, so the radius is positive and the outline cannot
        // cross itself.
        const double r = r0 * (1 + 0.35 * std::sin(lobes * a + phase) + 0.1 * (next.Next() - 0.5));
        outer.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    std::vector<Polygon> polygons{outer};
    const int holes = static_cast<int>(next.Next() * 4);
    for (int h = 0; h < holes; ++h) {
        // A centre lies at most about 0.43 r0 from the origin and a hole's radius is below 0.15
        // r0, so holes stay inside the smallest outline radius of 0.6 r0. They may overlap each
        // other.
        const double cx = (next.Next() - 0.5) * r0 * 0.6, cy = (next.Next() - 0.5) * r0 * 0.6;
        polygons.push_back(Circle(cx, cy, r0 * (0.05 + 0.1 * next.Next()), 24, true));
    }
    return CurveOf(polygons);
}

// A zigzag line thickened into one outline.
inline shapes::TOneCurveNew Stroke(uint64_t seed) {
    Sequence next(seed);
    const int n = 3 + static_cast<int>(next.Next() * 8);
    const double half = 1 + next.Next() * 4;
    std::vector<std::pair<double, double>> line;
    for (int i = 0; i < n; ++i) line.emplace_back(i * 20 + next.Next() * 10, next.Next() * 60);
    Polygon left, right;
    for (int i = 0; i < n; ++i) {
        // The direction at a point runs from its predecessor to its successor; at both ends the
        // missing neighbour is replaced by the point itself.
        const auto& a = line[static_cast<size_t>(std::max(i - 1, 0))];
        const auto& b = line[static_cast<size_t>(std::min(i + 1, n - 1))];
        // Never zero: point i has its x between 20i and 20i + 10, so successive points are more
        // than 10 apart.
        const double length = std::hypot(b.first - a.first, b.second - a.second);
        const double dx = (b.first - a.first) / length, dy = (b.second - a.second) / length;
        left.emplace_back(line[i].first - dy * half, line[i].second + dx * half);
        right.emplace_back(line[i].first + dy * half, line[i].second - dx * half);
    }
    // Out along the left side and back along the right gives one closed outline.
    Polygon outline = left;
    for (int i = n - 1; i >= 0; --i) outline.push_back(right[static_cast<size_t>(i)]);
    return CurveOf({outline});
}

// Every stage's state of every group of every shape, then the traced curves.
inline uint64_t FamilyDigest(const std::vector<shapes::TOneCurveNew>& shapes) {
    Digest d;
    for (const shapes::TOneCurveNew& curve : shapes) {
        for (const std::vector<TracePath>& group : CenterLineGroups(curve)) {
            CenterLineTracer t;
            t.InitCenterLine();
            t.TraceInput = group;
            for (int stage = 0; stage < 18; ++stage) {
                const int go = t.RunCenterLineStage(stage);
                // The return value is hashed before the loop can stop, so the stage at which a
                // group ends is pinned together with the state it left.
                d.Int(go);
                d.Int(static_cast<int64_t>(TracerStateDigest(t)));
                if (go != 1) break;
            }
        }
        d.Int(static_cast<int64_t>(CurveDigest(*GetCenterLine(curve, [] {}))));
    }
    return d.Value();
}

struct VariedFamilies {
    std::vector<shapes::TOneCurveNew> hatches, blobs, strokes;
};

inline VariedFamilies MakeVariedFamilies() {
    VariedFamilies f;
    // Two sizes, three angles and two bar widths give 12 hatches, to match the 12 seeds of the
    // other families. The order matters, as FamilyDigest hashes the shapes one after another.
    for (int holes : {3, 7})
        for (double angle : {0.3, 0.785398, 1.2})
            for (double bar : {2.0, 3.5}) f.hatches.push_back(TurnedHatch(holes, bar, angle));
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        f.blobs.push_back(Blob(seed));
        f.strokes.push_back(Stroke(seed));
    }
    return f;
}

}  // namespace glimra::centerline::test
