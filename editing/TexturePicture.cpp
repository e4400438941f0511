/*
 * Builds the picture that a texture is put into a curve as, and turns it into file data.
 * TileTexture takes a decoded PNG picture and a tiling index and gives a plain RGB buffer with the
 * transparency already blended away. EncodeBmp24 then serialises such a buffer as a bitmap in
 * memory, so writing it to disk is left to the caller. TextureContainerName spells the label that
 * records which texture and tiling were used.
 */
#include "editing/TexturePicture.h"

#include <cstdio>

#include "platform/PngImage.h"

namespace glimra::editing {

namespace {

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

int TilesPerSide(int Tiling) {
    switch (Tiling) {
        case 2: return 2;
        case 3: return 4;
        case 4: return 8;
        default: return 1;
    }
}

std::optional<TexturePicture> TileTexture(const platform::PngImage& Image, int Tiling) {
    if (Tiling < 0 || Tiling >= TextureTilingCount) return std::nullopt;
    const int w = Image.Width(), h = Image.Height();
    const int tiles = TilesPerSide(Tiling);
    // Integer halving drops an odd pixel: a width of 5 gives 2, and a width of 1 gives 0, which
    // the check below refuses. The other tilings multiply in 64 bits, because an int product could
    // overflow before the limit is tested.
    const std::int64_t width = Tiling == 0 ? w / 2 : static_cast<std::int64_t>(w) * tiles;
    const std::int64_t height = Tiling == 0 ? h / 2 : static_cast<std::int64_t>(h) * tiles;
    if (width < 1 || height < 1 || width * height > MaxTexturePixels) return std::nullopt;
    TexturePicture picture;
    picture.Width = static_cast<int>(width);
    picture.Height = static_cast<int>(height);
    picture.Rgb.resize(static_cast<std::size_t>(width * height) * 3);
    const std::vector<std::uint8_t>& rgb = Image.Rgb();
    const std::vector<std::uint8_t>& alpha = Image.Alpha();
    for (int y = 0; y < picture.Height; ++y) {
        const int sy = y % h;
        for (int x = 0; x < picture.Width; ++x) {
            // The remainders repeat the source in both directions. For tiling 0 they never wrap,
            // so only the top-left quarter is read.
            const std::size_t source = static_cast<std::size_t>(sy) * w + static_cast<std::size_t>(x % w);
            const unsigned a = alpha.empty() ? 255u : alpha[source];
            std::uint8_t* out = &picture.Rgb[(static_cast<std::size_t>(y) * picture.Width + x) * 3];
            // Blends each channel over white, with 127 added so that the division rounds to
            // nearest. A value of 100 at alpha 128 gives (12800 + 32385 + 127) / 255 = 177.
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>((rgb[source * 3 + c] * a + 255u * (255u - a) + 127u) / 255u);
        }
    }
    return picture;
}

std::vector<std::uint8_t> EncodeBmp24(const TexturePicture& Picture) {
    // Rounds the row up to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored as 16.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(Picture.Width) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(Picture.Height);
    std::vector<std::uint8_t> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    // From here the fields must keep this order and width, since a reader finds them by position.
    // 54 is the 14-byte file header plus the 40-byte info header, and so the offset of the first
    // pixel.
    PutLittleEndian(out, 54 + imageBytes, 4);
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, 54, 4);
    PutLittleEndian(out, 40, 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(Picture.Width), 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(Picture.Height), 4);
    PutLittleEndian(out, 1, 2);
    PutLittleEndian(out, 24, 2);
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, imageBytes, 4);
    PutLittleEndian(out, 0, 4);  // no resolution: the reader takes its own
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, 0, 4);
    // A positive height in the header means that the bottom row comes first. Each pixel is stored
    // blue, green, red, the reverse of Rgb.
    for (int y = Picture.Height - 1; y >= 0; --y) {
        const std::uint8_t* row = &Picture.Rgb[static_cast<std::size_t>(y) * Picture.Width * 3];
        for (int x = 0; x < Picture.Width; ++x) {
            out.push_back(row[x * 3 + 2]);
            out.push_back(row[x * 3 + 1]);
            out.push_back(row[x * 3]);
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(Picture.Width) * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

std::string TextureContainerName(int TextureID, int Tiling) {
    char text[32];
    // Texture 26 with tiling 3 gives "QXF-01A03".
    std::snprintf(text, sizeof text, "QXF-%03X%02X", static_cast<unsigned>(TextureID), static_cast<unsigned>(Tiling));
    return text;
}

}  // namespace glimra::editing
