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

// Curves filled by one rule: even-odd, or nonzero winding.
struct RasterArea {
    Paths paths;
    bool evenOdd = true;
};

// Colours are packed red + green * 256 + blue * 65536.
struct RasterItem {
    Paths paths;
    bool evenOdd = true;                   // the fill rule of paths
    std::optional<std::uint32_t> fill;
    std::optional<std::uint32_t> outline;  // stroke colour
    double outlineWidth = 0;               // mm; 0 draws a hairline
    const QImage* image = nullptr;         // a bitmap drawn stretched into imageBox
    Box imageBox;
    // Areas the item shows through, all at once: its clip paths and the
    // clip containers it sits in.
    std::vector<RasterArea> clips;
};

// A painter path of the curves, in their own coordinates.
QPainterPath ToPainterPath(const Paths& paths, bool evenOdd = true);

// The items over a white background, `box` mapped exactly onto the
// width x height pixels (top row = top of the box), anti-aliased.
QImage RasterizeOntoBox(const std::vector<RasterItem>& items, const Box& box, int width, int height);

// Writes an uncompressed 24-bit bottom-up BMP.
bool WriteBmp24(const QImage& image, const std::string& path);
// Reads a BMP by its content whatever the file is called; nullopt when the
// file is not a readable BMP.
std::optional<QImage> ReadBmpByContent(const std::string& path);

}  // namespace glimra::drawhost::geometry
