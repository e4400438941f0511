/*
 * Paints a document layer by layer and then lays the selection marks over it. Geometry stays in
 * millimetres with Y up and goes through the toPixels transform, while pen widths and dashes are
 * worked out in pixels from the scale that Paint derives once. PaintShape recurses through groups
 * and clip contents, and each call sets its own opacity and transform instead of relying on what
 * the last shape left. Loaded pictures and small stone discs are kept between paints, so a repaint
 * mostly copies images.
 */
#include "drawhost/app/DocumentPainter.h"

#include <QFile>
#include <QPainterPath>

#include <cmath>

#include "drawhost/HostGeometrySupport.h"
#include "drawhost/geometry/Raster.h"
#include "hostapi/HostConstants.h"

namespace glimra::drawhost::app {

using namespace hostapi;

// Takes exactly nine characters with hexadecimal digits of either case: QX-12AB0F passes, QX-12AB0
// is too short.
bool IsStoneName(const HostString& name) {
    if (name.size() != 9 || name.compare(0, 3, L"QX-") != 0) return false;
    for (size_t i = 3; i < 9; ++i)
        if (!std::iswxdigit(name[i])) return false;
    return true;
}

QPainterPath ToPainterPath(const CurveData& curve, bool evenOdd) {
    QPainterPath path;
    path.setFillRule(evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    for (const SubPathData& sub : curve.subPaths) {
        if (sub.nodes.empty()) continue;
        path.moveTo(sub.nodes.front().at.x, sub.nodes.front().at.y);
        for (int i = 0; i < sub.SegmentCount(); ++i) {
            const SegmentData& s = sub.segments[i];
            const Point end = sub.SegmentEnd(i);
            if (s.type == SegmentType::Cubic) path.cubicTo(s.control1.x, s.control1.y, s.control2.x, s.control2.y, end.x, end.y);
            else path.lineTo(end.x, end.y);
        }
        // Closing gives the outline a join where the ends meet; a line merely ending there would
        // show two flat caps.
        if (sub.closed) path.closeSubpath();
    }
    return path;
}

namespace {

QColor ToQColor(const Rgb& c, double alpha = 1.0) {
    QColor colour(c.red, c.green, c.blue);
    colour.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

QPen OutlinePen(const ShapeStyle& style, double pixelsPerMm) {
    QPen pen(ToQColor(style.outline, style.outlineOpacity));
    // Hairlines stay one pixel wide at every zoom.
    const double width = std::max(1.0, style.outlineWidth * pixelsPerMm);
    pen.setWidthF(width);
    // The width is already in pixels, so the painter's transform must not scale it again: 0.5 mm
    // at 4 pixels per mm is 2 pixels, and would otherwise become 8.
    pen.setCosmetic(true);
    // As SVG draws them unless told otherwise.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (!style.dashes.empty()) {
        // Qt counts dashes in pen widths.
        QList<qreal> pattern;
        // A 3 mm dash at 4 pixels per mm with a 2 pixel pen becomes 12 / 2 = 6. The lower limit
        // keeps zero-length entries positive.
        for (double dash : style.dashes) pattern.push_back(std::max(1e-3, dash * pixelsPerMm / width));
        pen.setDashPattern(pattern);
    }
    return pen;
}

// Paints the fill and the outline of Path as the style asks.
void PaintArea(QPainter& painter, const QPainterPath& path, const ShapeStyle& style, double pixelsPerMm) {
    // The fill goes first, so that the inner half of the outline lies over it.
    if (style.filled && style.fillOpacity > 0) painter.fillPath(path, ToQColor(style.fill, style.fillOpacity));
    if (style.outlined && style.outlineOpacity > 0) painter.strokePath(path, OutlinePen(style, pixelsPerMm));
}

}  // namespace

// A file that can't be read is remembered as a null image, so it is not tried again at each
// repaint. The returned pointer leads into the map, whose entries stay in place when others are
// added.
const QImage* DocumentPainter::Picture(const std::string& fileName) {
    auto found = pictures_.find(fileName);
    if (found == pictures_.end()) {
        QImage image;
        if (auto bmp = geometry::ReadBmpByContent(fileName)) image = *bmp;
        else image.load(QString::fromStdString(fileName));
        found = pictures_.emplace(fileName, image).first;
    }
    return found->second.isNull() ? nullptr : &found->second;
}

void DocumentPainter::PaintShape(QPainter& painter, const Shape& shape, const QTransform& toPixels, double pixelsPerMm) {
    if (!shape.Alive()) return;
    const ShapeState& state = shape.State();
    // A fully transparent shape ends here together with its clip contents. Groups go on, because
    // their members carry their own opacity.
    if (state.style.opacity <= 0 && !shape.IsGroupLike()) return;
    painter.setOpacity(shape.IsGroupLike() ? 1.0 : state.style.opacity);
    if (shape.IsGroupLike()) {
        for (const ShapePtr& member : shape.Members()) PaintShape(painter, *member, toPixels, pixelsPerMm);
    } else if (state.outline) {
        const bool clipped = !state.clips.empty();
        if (clipped) painter.save();
        // Clip paths are read in the painter's current coordinates, so the transform must be set
        // before them. Several clips narrow each other.
        painter.setTransform(toPixels);
        for (const auto& clip : state.clips)
            if (clip) painter.setClipPath(ToPainterPath(*clip, false), Qt::IntersectClip);
        const Box box = shape.OutlineBounds();
        if (IsStoneName(state.label) && !box.Empty()) {
            // A stone: a filled circle in its colour, whatever its outline.
            const QColor colour = ToQColor(state.style.filled ? state.style.fill : state.style.outline);
            // When PaintDisc declines, it has not touched the painter, so the ellipse below can
            // still be drawn in millimetres.
            if (!PaintDisc(painter, box, colour, toPixels)) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(colour);
                painter.drawEllipse(QRectF(box.left, box.bottom, box.Width(), box.Height()));
            }
        } else if (state.kind == ShapeBitmap && state.bitmap) {
            if (const QImage* picture = Picture(state.bitmap->fileName)) {
                // Pictures are stored top row first; document Y grows upwards.
                painter.setTransform(QTransform(1, 0, 0, -1, 0, box.top + box.bottom) * toPixels);
                painter.drawImage(QRectF(box.left, box.bottom, box.Width(), box.Height()), *picture);
            }
        } else if (state.kind == ShapeText && state.text) {
            QPainterPath glyphs = geometry::ToPainterPath(PlacedTextGlyphs(state));
            // Under the odd-even rule, overlapping glyph contours would cancel out and leave
            // holes.
            glyphs.setFillRule(Qt::WindingFill);
            PaintArea(painter, glyphs, state.style, pixelsPerMm);
        } else {
            PaintArea(painter, ToPainterPath(*state.outline, state.style.evenOdd), state.style, pixelsPerMm);
        }
        if (clipped) painter.restore();
    }
    // Contents are painted after their container and so cover its fill and outline. Intersecting
    // keeps them inside the clips of enclosing containers too.
    if (!shape.ClipContents().empty() && state.outline && !shape.IsGroupLike()) {
        painter.save();
        painter.setTransform(toPixels);
        painter.setClipPath(ToPainterPath(*state.outline, state.style.evenOdd), Qt::IntersectClip);
        for (const ShapePtr& content : shape.ClipContents()) PaintShape(painter, *content, toPixels, pixelsPerMm);
        painter.restore();
    }
}

bool DocumentPainter::PaintDisc(QPainter& painter, const Box& box, const QColor& colour, const QTransform& toPixels) {
    if (toPixels.type() > QTransform::TxScale) return false;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // In the device's pixels, sizes and places in eighths of a pixel.
    const QRectF area = toPixels.mapRect(QRectF(box.left, box.bottom, box.Width(), box.Height()));
    const double left = area.left() * ratio, top = area.top() * ratio;
    const long width = std::lround(area.width() * ratio * 8), height = std::lround(area.height() * ratio * 8);
    if (width <= 0 || height <= 0 || width > 8 * 256 || height > 8 * 256) return false;  // large discs drawn directly
    const double eighthsX = std::round(left * 8), eighthsY = std::round(top * 8);
    // floor keeps the remainder within 0 to 7 for negative places as well: -0.25 is -2 eighths,
    // which gives pixel -1 and remainder 6.
    const double pixelLeft = std::floor(eighthsX / 8), pixelTop = std::floor(eighthsY / 8);
    const int eighthX = static_cast<int>(eighthsX - pixelLeft * 8), eighthY = static_cast<int>(eighthsY - pixelTop * 8);
    // Colour, size (at most 2048 eighths a side) and place each in bits of their own.
    const std::uint64_t key = (std::uint64_t{colour.rgba()} << 32) | (std::uint64_t(width) << 20) |
                              (std::uint64_t(height) << 8) | (std::uint64_t(eighthX) << 4) | std::uint64_t(eighthY);
    auto found = discs_.find(key);
    if (found == discs_.end()) {
        // Each zoom brings new sizes, so the store is emptied once it has grown past this count.
        if (discs_.size() > 4096) discs_.clear();
        // Three extra pixels hold the one-pixel margin, up to 7/8 of offset and up to 7/8 cut off
        // the size. With 82 eighths the image is 13 wide, and the disc ends at 12.125 at most.
        QImage disc(static_cast<int>(width / 8) + 3, static_cast<int>(height / 8) + 3, QImage::Format_ARGB32_Premultiplied);
        disc.fill(Qt::transparent);
        QPainter on(&disc);
        on.setRenderHint(QPainter::Antialiasing, true);
        on.setPen(Qt::NoPen);
        on.setBrush(colour);
        on.drawEllipse(QRectF(1 + eighthX / 8.0, 1 + eighthY / 8.0, width / 8.0, height / 8.0));
        on.end();
        disc.setDevicePixelRatio(ratio);
        found = discs_.emplace(key, std::move(disc)).first;
    }
    // The place is already in pixels, so the transform must be the identity. Subtracting 1 undoes
    // the margin inside the image. The shape's opacity still comes from the painter and needs no
    // part in the key.
    painter.setTransform(QTransform());
    painter.drawImage(QPointF((pixelLeft - 1) / ratio, (pixelTop - 1) / ratio), found->second);
    return true;
}

void DocumentPainter::PaintSelection(QPainter& painter, const Document& document, const QTransform& toPixels) {
    // Working in pixels keeps the frame's margin and the node squares the same size at every zoom.
    painter.setTransform(QTransform());
    painter.setBrush(Qt::NoBrush);
    QPen frame(QColor(0, 120, 215));
    frame.setStyle(Qt::DashLine);
    frame.setCosmetic(true);
    for (const ShapePtr& shape : document.Selection()) {
        if (!shape->Alive()) continue;
        const Box box = shape->Bounds();
        if (box.Empty()) continue;
        painter.setPen(frame);
        painter.drawRect(toPixels.mapRect(QRectF(box.left, box.bottom, box.Width(), box.Height())).adjusted(-2, -2, 2, 2));
        if (shape->State().kind != ShapeCurve || !shape->State().outline) continue;
        // The nodes of a selected curve; picked ones filled.
        for (const SubPathData& sub : shape->State().outline->subPaths)
            for (const NodeData& node : sub.nodes) {
                const QPointF at = toPixels.map(QPointF(node.at.x, node.at.y));
                painter.setPen(QColor(0, 120, 215));
                painter.setBrush(node.picked ? QBrush(QColor(0, 120, 215)) : QBrush(Qt::white));
                painter.drawRect(QRectF(at.x() - 3, at.y() - 3, 6, 6));
            }
        // Otherwise the next shape's frame would be filled with the last node's brush.
        painter.setBrush(Qt::NoBrush);
    }
}

void DocumentPainter::Paint(QPainter& painter, const Document& document, const QTransform& toPixels) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The flipped Y axis makes the determinant negative: scales 3 and -3 give -9, and so 3 pixels
    // per mm.
    const double pixelsPerMm = std::sqrt(std::abs(toPixels.determinant()));
    for (const auto& layer : document.Layers())
        for (const ShapePtr& shape : layer->Shapes()) PaintShape(painter, *shape, toPixels, pixelsPerMm);
    // The last shape's opacity is still set and would fade the selection marks.
    painter.setOpacity(1.0);
    PaintSelection(painter, document, toPixels);
    painter.restore();
}

}  // namespace glimra::drawhost::app
