#pragma once
// A JPEG picture as 24-bit RGB pixels, rows top-down, 3 bytes per pixel.
// Decoding failures raise ImageError, never end the process.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/ImageError.h"

namespace glimra::platform {

// A DCT scale factor num/8 (num 1..16) that libjpeg applies while decoding.
struct JpegScale {
    int numerator = 8;
    int denominator = 8;
};

class JpegImage {
public:
    JpegImage() = default;
    // Takes rgb of width * height * 3 bytes; throws ImageError otherwise.
    JpegImage(int width, int height, std::vector<std::uint8_t> rgb);

    static JpegImage LoadFromFile(const std::filesystem::path& nativePath, JpegScale scale = {});
    static JpegImage LoadFromMemory(std::span<const std::uint8_t> data, JpegScale scale = {});
    // Decodes with the smallest DCT scale whose result still covers
    // minWidth x minHeight (or the full size when the picture is smaller),
    // so thumbnails cost a fraction of a full decode.
    static JpegImage LoadThumbnail(std::span<const std::uint8_t> data, int minWidth, int minHeight);
    static JpegImage LoadThumbnailFromFile(const std::filesystem::path& nativePath, int minWidth,
                                           int minHeight);

    // quality 1..100.
    void SaveToFile(const std::filesystem::path& nativePath, int quality = 90) const;
    std::vector<std::uint8_t> SaveToMemory(int quality = 90) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    const std::vector<std::uint8_t>& Rgb() const { return rgb_; }
    // Pixel (x, y) as 0x00RRGGBB.
    std::uint32_t PixelRgb(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgb_;
};

// The smallest scale num/8 at which a width x height picture still covers
// minWidth x minHeight (8/8 when none does).
JpegScale ChooseThumbnailScale(int width, int height, int minWidth, int minHeight);

}  // namespace glimra::platform
