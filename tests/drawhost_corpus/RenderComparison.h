#pragma once
// Pictures of SVG files by an independent renderer, and how far two differ.
#include <QImage>

#include <optional>
#include <string>

namespace glimra::drawhost::test {

// The file drawn by rsvg-convert on white, Width by Height pixels; empty
// when the renderer is missing or fails.
std::optional<QImage> RenderWithRsvg(const std::string& svgFile, int width, int height);
bool RsvgAvailable();

struct PictureDifference {
    long differing = 0;  // pixels apart by more than the tolerance in some channel
    long drawn = 0;      // pixels of the first picture that are not background
    long total = 0;
};
// Pixels count as different when a channel is more than a tenth of its
// range apart.
PictureDifference Compare(const QImage& original, const QImage& other);
// The picture in blocks of Block by Block pixels, each their mean colour:
// edges drawn with other smoothing then count little.
QImage Coarse(const QImage& image, int block);

}  // namespace glimra::drawhost::test
