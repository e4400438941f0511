/*
 * Draws an SVG file with the rsvg-convert command and measures how far two pictures are apart. The
 * renderer writes a PNG into a temporary directory, which is read back as an RGB32 image. Callers
 * may pass both pictures through Coarse first, with the same block size, so that Compare counts
 * blocks instead of single pixels. A failure of the command or of loading its result comes back as
 * an empty optional, so callers must test it before use.
 */
#include "RenderComparison.h"

#include <cstdlib>
#include <filesystem>

#include "support/TempDir.h"

namespace glimra::drawhost::test {

namespace {

// Makes one shell word of any path. A single quote cannot stand inside single quotes, so each one
// closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The widest gap of the three channels, not their sum; alpha is ignored.
int ChannelGap(QRgb a, QRgb b) {
    int gap = std::abs(qRed(a) - qRed(b));
    gap = std::max(gap, std::abs(qGreen(a) - qGreen(b)));
    return std::max(gap, std::abs(qBlue(a) - qBlue(b)));
}

}  // namespace

bool RsvgAvailable() { return std::system("rsvg-convert --version > /dev/null 2>&1") == 0; }

std::optional<QImage> RenderWithRsvg(const std::string& svgFile, int width, int height) {
    glimra::test::TempDir temp;  // never beside the drawing: tests run at once
    const std::string png = (temp / "picture.png").string();
    const std::string command = "rsvg-convert -b white -w " + std::to_string(width) + " -h " + std::to_string(height) +
                                " -o " + Quoted(png) + " " + Quoted(svgFile) + " 2> /dev/null";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    QImage image(QString::fromStdString(png));
    if (image.isNull()) return std::nullopt;
    return image.convertToFormat(QImage::Format_RGB32);
}

PictureDifference Compare(const QImage& original, const QImage& other) {
    PictureDifference difference;
    const int tolerance = 26;  // a tenth of 255
    for (int y = 0; y < original.height(); ++y)
        for (int x = 0; x < original.width(); ++x) {
            const QRgb a = original.pixel(x, y);
            ++difference.total;
            if (ChannelGap(a, qRgb(255, 255, 255)) > tolerance) ++difference.drawn;
            // The size test comes first, so pixel() is not asked for a place outside the other
            // picture; such places count as differing. A gap of exactly 26 still passes, 27 does
            // not.
            if (x >= other.width() || y >= other.height() || ChannelGap(a, other.pixel(x, y)) > tolerance)
                ++difference.differing;
        }
    return difference;
}

QImage Coarse(const QImage& image, int block) {
    // Only whole blocks are kept: a width of 10 in blocks of 4 gives 2, and columns 8 and 9 are
    // left out. A picture narrower than a block still gives one, averaged over the pixels it has.
    QImage coarse(std::max(1, image.width() / block), std::max(1, image.height() / block), QImage::Format_RGB32);
    for (int by = 0; by < coarse.height(); ++by)
        for (int bx = 0; bx < coarse.width(); ++bx) {
            int red = 0, green = 0, blue = 0, count = 0;
            for (int y = by * block; y < std::min(image.height(), (by + 1) * block); ++y)
                for (int x = bx * block; x < std::min(image.width(), (bx + 1) * block); ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    red += qRed(pixel);
                    green += qGreen(pixel);
                    blue += qBlue(pixel);
                    ++count;
                }
            if (count) coarse.setPixel(bx, by, qRgb(red / count, green / count, blue / count));
        }
    return coarse;
}

}  // namespace glimra::drawhost::test
