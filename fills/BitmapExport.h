#pragma once
// The picture of the selection that the bitmap wizard samples: the host
// exports the selected shapes at 10 pixels per millimetre, the longer side
// at most 1000 pixels, into a fixed temporary file, which is read back as
// plain pixels.
#include <filesystem>
#include <optional>

#include "fills/BitmapSampling.h"

namespace glimra::fills {

inline constexpr const char* SelectionBitmapFileName = "C:\\Vorta\\temp\\temp.bmp";
inline constexpr double BitmapPixelsPerMm = 10.0;
inline constexpr int MaxBitmapSide = 1000;

struct BitmapSize {
    int Width = 1;
    int Height = 1;
};

// The pixel size for a selection of WidthMM x HeightMM: 10 per millimetre,
// scaled down so that the longer side has 1000 pixels, each side at least 1.
BitmapSize SelectionBitmapSize(double WidthMM, double HeightMM);

// Has the host write the bitmap of its selection into the temporary file.
// The previous file is removed first, so a failed export never leaves an
// older picture to be sampled. True when the file exists afterwards; the
// host's failures are caught.
bool ExportSelectionBitmap(double WidthMM, double HeightMM);

// The picture in a file (any format Qt reads), or nothing.
std::optional<BitmapPixels> LoadBitmapPixels(const std::filesystem::path& NativePath);

}  // namespace glimra::fills
