#pragma once
// The picture a texture is put into a curve as: the catalog's PNG picture
// drawn once, cut to its top-left quarter, or tiled 2, 4 or 8 times each
// way; saved as 24-bit Windows bitmap data.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glimra::platform {
class PngImage;
}

namespace glimra::editing {

// Tiling indexes: 0 "x0.5", 1 "x1", 2 "x2", 3 "x4", 4 "x8".
inline constexpr int TextureTilingCount = 5;
// Larger tilings are refused rather than allocated.
inline constexpr std::int64_t MaxTexturePixels = 64LL * 1024 * 1024;

struct TexturePicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgb;  // rows top-down, 3 bytes per pixel
};

// The tiles per side of a tiling: 1 for 0 and 1, else 2, 4 or 8.
int TilesPerSide(int Tiling);

// The picture of Tiling, transparent parts laid on white; nothing for a
// tiling outside 0..4, an empty result, or one of more than MaxTexturePixels.
std::optional<TexturePicture> TileTexture(const platform::PngImage& Image, int Tiling);

// Uncompressed 24-bit bitmap file data, bottom-up rows padded to 4 bytes.
std::vector<std::uint8_t> EncodeBmp24(const TexturePicture& Picture);

// "QXF-" + the texture ID in upper-case hexadecimal of at least 3 digits +
// the tiling index in at least 2.
std::string TextureContainerName(int TextureID, int Tiling);

}  // namespace glimra::editing
