#pragma once
// Reading a picture under a stone: the mean colour or brightness of a small
// window of pixels, the transparency test and the nearest chosen colour.
// Host-free and free of Qt: the picture is a plain pixel array that lies
// exactly over a box of the document.
#include <cstdint>
#include <vector>

#include "shapes/PlaneGeometry.h"

namespace glimra::shapes {
struct TFilterStones;
}

namespace glimra::fills {

inline constexpr int WhiteColor = 0xFFFFFF;
// The wizard's value for "no transparent colour".
inline constexpr int NoTransparentColor = -1;

// Pixels top row first, each red + green * 256 + blue * 65536.
struct BitmapPixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixel;

    bool Empty() const { return Width < 1 || Height < 1 || Pixel.size() < static_cast<std::size_t>(Width) * Height; }
    std::uint32_t At(int Column, int Row) const { return Pixel[static_cast<std::size_t>(Row) * Width + Column]; }
};

// A picture and the document box it covers (Top the larger Y); no picture
// (or an empty one) samples white everywhere.
struct BitmapSampler {
    const BitmapPixels* Bitmap = nullptr;
    shapes::TRectDbl Box;

    // The mean over a square window around the pixel under X, Y that reaches
    // a quarter of Diameter to each side; either a packed colour or, with
    // AsBrightness, round(0.56 red + 0.33 green + 0.11 blue) in 0 .. 255.
    // A point off the picture samples its nearest edge pixel.
    int AverageBitmapColor(double X, double Y, double Diameter, bool AsBrightness) const;
};

// The three bytes of a packed colour (only its low 24 bits count).
void SplitRGB(int Color, std::uint8_t& R, std::uint8_t& G, std::uint8_t& B);

// True without a transparent colour (negative); else False exactly when
// every channel differs from it by less than Accuracy.
bool IsOpaqueSample(int Color, int TransparentColor, int Accuracy);

// Index in Filter.Stone of the colour nearest to Color by the weighted
// distance 30 dR² + 59 dG² + 11 dB²; of equal distances the later entry
// wins. 0 for an empty filter.
int NearestStoneColor(const shapes::TFilterStones& Filter, int Color);

}  // namespace glimra::fills
