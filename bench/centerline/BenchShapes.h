#pragma once
// The shapes the center-line benchmark traces: a line of glyphs, a ring and
// square hatches of bars. The golden trace test pins their traced curves.
#include <QFont>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <utility>
#include <vector>

#include "shapes/OneCurve.h"
#include "shapes/OnePath.h"
#include "shapes/OneSegment.h"

namespace glimra::centerline::bench {

using Polygon = std::vector<std::pair<double, double>>;

inline void AddPolygon(shapes::TOneCurveNew& curve, const Polygon& points) {
    shapes::TOnePathNew path;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        if (a == b) continue;
        shapes::TOneSegmentNew segment;
        segment.SetAsLine(a.first, a.second, b.first, b.second);
        path.AddSegment(segment);
    }
    path.SetFClosed(true);
    curve.AddPath(path);
}

inline Polygon Circle(double r, bool clockwise) {
    Polygon points;
    for (int i = 0; i < 128; ++i) {
        const double a = 2 * std::numbers::pi * i / 128 * (clockwise ? -1 : 1);
        points.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return points;
}

inline Polygon Square(double left, double bottom, double size, bool clockwise) {
    Polygon p{{left, bottom}, {left, bottom + size}, {left + size, bottom + size}, {left + size, bottom}};
    if (clockwise) std::reverse(p.begin(), p.end());
    return p;
}

// The outlines of a line of text in DejaVu Sans at 40 pixels, Y upwards,
// their repeated closing points dropped; outlines of under three points are
// left out. Needs a QGuiApplication for the font.
inline std::vector<Polygon> GlyphPolygons(const QString& line) {
    QFont font("DejaVu Sans");
    font.setPixelSize(40);
    QPainterPath text;
    text.addText(0, 0, font, line);
    std::vector<Polygon> polygons;
    for (const QPolygonF& polygon : text.toSubpathPolygons()) {
        Polygon points;
        for (int i = 0; i + 1 < polygon.size(); ++i) points.emplace_back(polygon[i].x(), -polygon[i].y());
        if (points.size() >= 3) polygons.push_back(std::move(points));
    }
    return polygons;
}

inline shapes::TOneCurveNew CurveOfPolygons(const std::vector<Polygon>& polygons) {
    shapes::TOneCurveNew curve;
    for (const Polygon& points : polygons) AddPolygon(curve, points);
    curve.ApproximateCurve();
    return curve;
}

inline shapes::TOneCurveNew TextLine() {
    // GLIMRA_BENCH_TEXT replaces the line of text, to try other glyphs.
    const char* custom = std::getenv("GLIMRA_BENCH_TEXT");
    return CurveOfPolygons(GlyphPolygons(custom ? QString::fromUtf8(custom) : QString("Glimra 3 center")));
}

inline shapes::TOneCurveNew Ring() {
    shapes::TOneCurveNew curve;
    AddPolygon(curve, Circle(50, false));
    AddPolygon(curve, Circle(38, true));
    curve.ApproximateCurve();
    return curve;
}

// A square grid of bars: one outline with holes x holes square holes.
inline shapes::TOneCurveNew DenseHatch(int holes = 12) {
    shapes::TOneCurveNew curve;
    const double bar = 2.5, cell = 8;
    AddPolygon(curve, Square(0, 0, holes * cell + bar, false));
    for (int r = 0; r < holes; ++r)
        for (int c = 0; c < holes; ++c) AddPolygon(curve, Square(bar + c * cell, bar + r * cell, cell - bar, true));
    curve.ApproximateCurve();
    return curve;
}

}  // namespace glimra::centerline::bench

namespace glimra::centerline::bench {

// A square of holes x holes small square holes on a pitch of hole + bar, the
// bars narrow enough that the crossings' junctions lie close together. With
// a seed, every hole's size and place are jittered by up to jitter of the
// bar, so the crossings differ from each other.
inline shapes::TOneCurveNew HoleLattice(int holes, double hole, double bar, unsigned seed = 0, double jitter = 0.4) {
    uint64_t state = seed * 6364136223846793005ull + 1442695040888963407ull;
    auto unit = [&] {  // in [-1, 1), the same on every platform
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 4503599627370496.0 - 1.0;
    };
    const double pitch = hole + bar;
    shapes::TOneCurveNew curve;
    AddPolygon(curve, Square(0, 0, holes * pitch + bar, false));
    for (int r = 0; r < holes; ++r)
        for (int c = 0; c < holes; ++c) {
            double size = hole, left = bar + c * pitch, bottom = bar + r * pitch;
            if (seed != 0) {
                const double shrink = jitter * bar * (unit() + 1) / 2;
                size -= shrink;
                left += shrink / 2 + jitter * bar * unit() / 4;
                bottom += shrink / 2 + jitter * bar * unit() / 4;
            }
            AddPolygon(curve, Square(left, bottom, size, true));
        }
    curve.ApproximateCurve();
    return curve;
}

}  // namespace glimra::centerline::bench
