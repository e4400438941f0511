#pragma once
// Scales an RGB picture to an exact size, ignoring its aspect ratio, the
// way a picture is drawn stretched over a thumbnail.
#include <cstdint>

#include "platform/JpegImage.h"

namespace glimra::catalog {

// Each target pixel is the mean of the source pixels it covers (at least the
// nearest one), so a large photo shrinks without aliasing.
platform::JpegImage StretchPicture(const platform::JpegImage& source, int width, int height);

// A width x height picture of one colour (0x00RRGGBB).
platform::JpegImage PlainPicture(int width, int height, std::uint32_t rgb = 0xFFFFFF);

}  // namespace glimra::catalog
