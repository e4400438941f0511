/*
 * Converts a line of text into closed paths in millimetres and measures its extent. Both functions
 * take the same MasterFont and the same scale from MillimetresPerMasterPixel, so that measured
 * sizes fit the drawn outlines. TextOutline walks the elements of a QPainterPath, flips Y, and
 * turns each contour into its own SubPath.
 */
#include "drawhost/geometry/TextOutline.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QString>

namespace glimra::drawhost::geometry {

namespace {

// Glyphs are taken at a large pixel size and scaled, so that hinting and
// the screen's resolution play no part.
constexpr int MasterPixels = 1000;

QFont MasterFont(const std::wstring& family, bool bold, bool italic) {
    QFont font(QString::fromStdWString(family));
    font.setPixelSize(MasterPixels);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

// At 72 points one master pixel is 0.0254 mm, so the full 1000 pixels give 25.4 mm.
double MillimetresPerMasterPixel(double sizePoints) { return sizePoints * 25.4 / 72.0 / MasterPixels; }

}  // namespace

Paths TextOutline(const std::wstring& text, const std::wstring& family, double sizePoints, Point origin, bool bold, bool italic) {
    QPainterPath qpath;
    qpath.addText(0, 0, MasterFont(family, bold, italic), QString::fromStdWString(text));
    const double k = MillimetresPerMasterPixel(sizePoints);
    // Qt's Y grows downwards.
    auto map = [&](double x, double y) { return Point(origin[Geom::X] + x * k, origin[Geom::Y] - y * k); };
    Paths paths;
    Point current;
    // Closes the contour in progress: a real gap gets a line, a gap within 1e-9 is absorbed by
    // moving the last end point onto the start. It runs before each new contour and once after the
    // loop, since no move follows the last one.
    auto closeCurrent = [&]() {
        if (paths.empty() || paths.back().Empty()) return;
        SubPath& p = paths.back();
        if (Geom::distance(p.StartPoint(), p.EndPoint()) > 1e-9) p.segments.push_back(Segment::MakeLine(p.EndPoint(), p.StartPoint()));
        p.segments.back().end = p.StartPoint();
        p.closed = true;
    };
    for (int i = 0; i < qpath.elementCount(); ++i) {
        const QPainterPath::Element e = qpath.elementAt(i);
        switch (e.type) {
            case QPainterPath::MoveToElement:
                closeCurrent();
                paths.push_back(SubPath{});
                current = map(e.x, e.y);
                break;
            case QPainterPath::LineToElement: {
                const Point next = map(e.x, e.y);
                // Lines of zero length are dropped, as they have no direction.
                if (next != current) paths.back().segments.push_back(Segment::MakeLine(current, next));
                current = next;
                break;
            }
            case QPainterPath::CurveToElement: {
                // Qt stores a cubic as three consecutive elements: first control point, second
                // control point, end. The extra step of 2 below skips the two already read.
                const QPainterPath::Element c2 = qpath.elementAt(i + 1), end = qpath.elementAt(i + 2);
                const Point next = map(end.x, end.y);
                paths.back().segments.push_back(Segment::MakeCubic(current, map(e.x, e.y), map(c2.x, c2.y), next));
                current = next;
                i += 2;
                break;
            }
            default:
                break;
        }
    }
    closeCurrent();
    // A move adds its SubPath before any segment is known, so contours that never got one are
    // removed here.
    std::erase_if(paths, [](const SubPath& p) { return p.Empty(); });
    return paths;
}

TextExtent MeasureText(const std::wstring& text, const std::wstring& family, double sizePoints, bool bold, bool italic) {
    const QFontMetricsF metrics(MasterFont(family, bold, italic));
    const double k = MillimetresPerMasterPixel(sizePoints);
    // The advance is how far the pen moves, which can differ from the width of the visible
    // outlines.
    return {metrics.horizontalAdvance(QString::fromStdWString(text)) * k, metrics.ascent() * k, metrics.descent() * k};
}

}  // namespace glimra::drawhost::geometry
