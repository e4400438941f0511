#pragma once
// Draws a document of the stand-in host with a painter: curves with their
// fills and outlines, pictures, text, stones as filled circles, and the
// selection with its nodes.
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <map>
#include <string>
#include <unordered_map>

#include "drawhost/Document.h"

namespace glimra::drawhost::app {

// A stone's name: "QX-", four hexadecimal digits of its catalog ID and two
// of its flags.
bool IsStoneName(const hostapi::HostString& name);

class DocumentPainter {
public:
    // `toPixels` maps document millimetres (Y up) onto the paint device.
    void Paint(QPainter& painter, const Document& document, const QTransform& toPixels);

private:
    void PaintShape(QPainter& painter, const Shape& shape, const QTransform& toPixels, double pixelsPerMm);
    void PaintSelection(QPainter& painter, const Document& document, const QTransform& toPixels);
    const QImage* Picture(const std::string& fileName);
    // A stone drawn as a picture of its disc made once per colour, size
    // and position within the pixel; false when the view turns or slants.
    bool PaintDisc(QPainter& painter, const Box& box, const QColor& colour, const QTransform& toPixels);

    std::map<std::string, QImage> pictures_;
    std::unordered_map<std::uint64_t, QImage> discs_;
};

// Holes by winding (nonzero) unless EvenOdd.
QPainterPath ToPainterPath(const CurveData& curve, bool evenOdd = true);

}  // namespace glimra::drawhost::app
