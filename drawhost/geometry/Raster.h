#pragma once
// Drawing curves into pixels, and the 24-bit BMP files the host exports
// and imports.
#include "drawhost/geometry/PathTypes.h"

#include <QImage>
#include <QPainterPath>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glimra::drawhost::geometry {

// Colours are packed red + green * 256 + blue * 65536.
struct RasterItem {
    Paths paths;
    std::optional<std::uint32_t> fill;     // even-odd fill
    std::optional<std::uint32_t> outline;  // stroke colour
    double outlineWidth = 0;               // mm; 0 draws a hairline
    const QImage* image = nullptr;         // a bitmap drawn stretched into imageBox
    Box imageBox;
    // Areas (even-odd) the item shows through, all at once: the clip
    // containers it sits in.
    std::vector<Paths> clips;
};

// An even-odd painter path of the curves, in their own coordinates.
QPainterPath ToPainterPath(const Paths& paths);

// The items over a white background, `box` mapped exactly onto the
// width x height pixels (top row = top of the box), anti-aliased.
QImage RasterizeOntoBox(const std::vector<RasterItem>& items, const Box& box, int width, int height);

// Writes an uncompressed 24-bit bottom-up BMP.
bool WriteBmp24(const QImage& image, const std::string& path);
// Reads a BMP by its content whatever the file is called; nullopt when the
// file is not a readable BMP.
std::optional<QImage> ReadBmpByContent(const std::string& path);

}  // namespace glimra::drawhost::geometry
