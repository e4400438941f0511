#pragma once
// The shapes the center-line benchmark traces: a line of glyphs, a ring and
// square hatches of bars. The golden trace test pins their traced curves.
#include <QFont>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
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
