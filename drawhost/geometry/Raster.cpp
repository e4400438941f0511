/*
 * Turns vector paths into anti-aliased pixels through QPainter, and moves images to and from BMP
 * files. RasterizeOntoBox builds a single transform from document units to pixels and applies it
 * to clip areas, bitmap corners and curves alike, with ToPainterPath converting the paths.
 * WriteBmp24 lays out header and pixels in one memory buffer before it touches the disk, while
 * ReadBmpByContent leaves the decoding to Qt. The functions share no state, so they can be called
 * in any order.
 */
#include "drawhost/geometry/Raster.h"

#include <QColor>
#include <QFile>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <fstream>

namespace glimra::drawhost::geometry {

namespace {

// Red sits in the lowest byte, so 0x0000FF is pure red; bits above the lower 24 are ignored.
QColor FromPacked(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Stores the low byte first whatever the machine's own byte order: 54 in four bytes becomes 36 00
// 00 00 in hex. The buffer must already reach at + bytes.
void PutLe(std::vector<unsigned char>& b, size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

QPainterPath ToPainterPath(const Paths& paths, bool evenOdd) {
    QPainterPath qp;
    qp.setFillRule(evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    for (const SubPath& sp : paths) {
        if (sp.Empty()) continue;
        qp.moveTo(sp.StartPoint()[Geom::X], sp.StartPoint()[Geom::Y]);
        for (const Segment& s : sp.segments) {
            // Only the end point is passed on, because the painter path continues from its current
            // point; segments must therefore be chained end to end.
            if (s.kind == SegmentKind::Line) qp.lineTo(s.end[Geom::X], s.end[Geom::Y]);
            else qp.cubicTo(s.control1[Geom::X], s.control1[Geom::Y], s.control2[Geom::X], s.control2[Geom::Y], s.end[Geom::X], s.end[Geom::Y]);
        }
        if (sp.closed) qp.closeSubpath();
    }
    return qp;
}

QImage RasterizeOntoBox(const std::vector<RasterItem>& items, const Box& box, int width, int height) {
    // At least one pixel each way, so that the painter has an image to work on even for a zero or
    // negative size.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (box.IsEmpty()) return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Scales come from the clamped image size. With left 10, top 50, a 20 x 40 box and 200 x 400
    // pixels, both are 10: x 10 maps to 0, y 50 to row 0 and y 10 to row 400.
    const double sx = box.Width() > 0 ? image.width() / box.Width() : 1.0;
    const double sy = box.Height() > 0 ? image.height() / box.Height() : 1.0;
    // Document Y grows upwards, pixel rows downwards.
    const QTransform toPixels(sx, 0, 0, -sy, -box.left * sx, box.top * sy);
    for (const RasterItem& item : items) {
        // Drops the previous item's clip, and makes hasClipping() false so that the first area
        // replaces the clip and later ones intersect it.
        painter.setClipping(false);
        for (const RasterArea& clip : item.clips) {
            painter.setTransform(toPixels);
            painter.setClipPath(ToPainterPath(clip.paths, clip.evenOdd),
                                painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        }
        if (item.image && !item.imageBox.IsEmpty()) {
            // The corners are mapped separately and the bitmap is drawn without a transform,
            // because the Y flip in toPixels would turn it upside down.
            painter.setTransform(QTransform());
            const QPointF topLeft = toPixels.map(QPointF(item.imageBox.left, item.imageBox.top));
            const QPointF bottomRight = toPixels.map(QPointF(item.imageBox.right, item.imageBox.bottom));
            painter.drawImage(QRectF(topLeft, bottomRight), *item.image);
        }
        if (item.paths.empty()) continue;
        painter.setTransform(toPixels);
        const QPainterPath qp = ToPainterPath(item.paths, item.evenOdd);
        if (item.fill) painter.fillPath(qp, FromPacked(*item.fill));
        if (item.outline) {
            QPen pen(FromPacked(*item.outline));
            // A cosmetic pen ignores the transform, so width 0 gives a one-pixel line at any
            // scale; other widths are scaled with the document.
            pen.setCosmetic(item.outlineWidth <= 0);
            pen.setWidthF(item.outlineWidth <= 0 ? 1.0 : item.outlineWidth);
            painter.strokePath(qp, pen);
        }
    }
    painter.end();
    return image;
}

bool WriteBmp24(const QImage& source, const std::string& path) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored in
    // 16.
    const int rowBytes = (w * 3 + 3) & ~3;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(rowBytes) * h;
    // Zero filling supplies the row padding and the header fields not set below.
    std::vector<unsigned char> b(54 + dataSize, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutLe(b, 2, 54 + dataSize, 4);
    PutLe(b, 10, 54, 4);
    PutLe(b, 14, 40, 4);
    PutLe(b, 18, static_cast<std::uint32_t>(w), 4);
    PutLe(b, 22, static_cast<std::uint32_t>(h), 4);
    PutLe(b, 26, 1, 2);
    PutLe(b, 28, 24, 2);
    PutLe(b, 34, dataSize, 4);
    PutLe(b, 38, 2835, 4);  // 72 dpi
    PutLe(b, 42, 2835, 4);
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(h - 1 - y));
        unsigned char* out = b.data() + 54 + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            out[3 * x] = static_cast<unsigned char>(qBlue(row[x]));
            out[3 * x + 1] = static_cast<unsigned char>(qGreen(row[x]));
            out[3 * x + 2] = static_cast<unsigned char>(qRed(row[x]));
        }
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(file);
}

std::optional<QImage> ReadBmpByContent(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = file.readAll();
    // The size test comes first so that the signature bytes can be indexed.
    if (data.size() < 26 || data[0] != 'B' || data[1] != 'M') return std::nullopt;
    QImage image;
    if (!image.loadFromData(data, "BMP") || image.isNull()) return std::nullopt;
    return image;
}

}  // namespace glimra::drawhost::geometry
