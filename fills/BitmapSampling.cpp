/*
 * Reads the picture under a document point and judges the colours found. AverageBitmapColor maps a
 * point and a diameter to a window of pixels and averages it; the packed result can then be held
 * against the transparent colour or against the stones of a filter, channel by channel through
 * SplitRGB.
 */
#include "fills/BitmapSampling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "shapes/StoneFilter.h"

namespace glimra::fills {

namespace {

// A degenerate side would divide by zero; any positive width is used as it is.
double SideOrOne(double side) { return side > 0.0 ? side : 1.0; }

// trunc toward zero, kept inside int so that far-off points cannot overflow.
int TruncatedPixel(double value) {
    // NaN is the one value that differs from itself, and converting it to int would be undefined.
    if (!(value == value)) return 0;
    return static_cast<int>(std::clamp(std::trunc(value), -1.0e9, 1.0e9));
}

}  // namespace

int BitmapSampler::AverageBitmapColor(double X, double Y, double Diameter, bool AsBrightness) const {
    if (!Bitmap || Bitmap->Empty()) return AsBrightness ? 255 : WhiteColor;
    const int w = Bitmap->Width, h = Bitmap->Height;
    const double boxWidth = SideOrOne(Box.Right - Box.Left), boxHeight = SideOrOne(Box.Top - Box.Bottom);
    // A point on the right edge gives w, one past the last column, and the clamp brings it back to
    // w - 1.
    const int px = std::clamp(TruncatedPixel((X - Box.Left) / boxWidth * w), 0, w - 1);
    const int py = std::clamp(TruncatedPixel((Y - Box.Bottom) / boxHeight * h), 0, h - 1);
    // Rows run downwards: the pixel row holding Y.
    const int row = h - 1 - py;
    // The horizontal scale serves both directions. With 200 pixels over a box 50 wide, a diameter
    // of 5 is 20 pixels, half is 5 and the window 11 by 11.
    const int half = std::max(0, TruncatedPixel(Diameter / boxWidth * w) / 4);
    const int c0 = std::max(0, px - half), c1 = std::min(w - 1, px + half);
    const int r0 = std::max(0, row - half), r1 = std::min(h - 1, row + half);
    long long red = 0, green = 0, blue = 0;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const std::uint32_t pixel = Bitmap->At(c, r);
            red += pixel & 0xFF;
            green += (pixel >> 8) & 0xFF;
            blue += (pixel >> 16) & 0xFF;
        }
    // Counted after the window is clipped at the borders, so the mean holds there too; at least
    // one pixel is in it.
    const long long count = static_cast<long long>(r1 - r0 + 1) * (c1 - c0 + 1);
    red /= count;
    green /= count;
    blue /= count;
    if (AsBrightness) return static_cast<int>(std::nearbyint(0.56 * red + 0.33 * green + 0.11 * blue));
    return static_cast<int>(red + green * 256 + blue * 65536);
}

void SplitRGB(int Color, std::uint8_t& R, std::uint8_t& G, std::uint8_t& B) {
    const auto packed = static_cast<std::uint32_t>(Color);
    R = static_cast<std::uint8_t>(packed & 0xFF);
    G = static_cast<std::uint8_t>((packed >> 8) & 0xFF);
    B = static_cast<std::uint8_t>((packed >> 16) & 0xFF);
}

bool IsOpaqueSample(int Color, int TransparentColor, int Accuracy) {
    if (TransparentColor < 0) return true;
    std::uint8_t r1, g1, b1, r2, g2, b2;
    SplitRGB(Color, r1, g1, b1);
    SplitRGB(TransparentColor, r2, g2, b2);
    // The comparison is strict: with Accuracy 0 even an equal colour stays opaque, with 1 just an
    // exact match is transparent.
    const bool near = std::abs(r1 - r2) < Accuracy && std::abs(g1 - g2) < Accuracy && std::abs(b1 - b2) < Accuracy;
    return !near;
}

int NearestStoneColor(const shapes::TFilterStones& Filter, int Color) {
    std::uint8_t r, g, b;
    SplitRGB(Color, r, g, b);
    const int count = std::min(Filter.Count, static_cast<int>(Filter.Stone.size()));
    int best = 0;
    long long bestDistance = -1;
    // Running backwards with a strict comparison is what lets the later of two equally near
    // entries win.
    for (int i = count - 1; i >= 0; --i) {
        std::uint8_t sr, sg, sb;
        SplitRGB(Filter.Stone[i].Color, sr, sg, sb);
        const long long dr = sr - r, dg = sg - g, db = sb - b;
        const long long distance = 30 * dr * dr + 59 * dg * dg + 11 * db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

}  // namespace glimra::fills
