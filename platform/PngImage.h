#pragma once
// A PNG picture as 24-bit RGB pixels (rows top-down, 3 bytes per pixel) with
// an 8-bit alpha plane (255 where the file has none). Failures raise ImageError.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/ImageError.h"

namespace glimra::platform {

class PngImage {
public:
    PngImage() = default;
    // rgb of width * height * 3 bytes; alpha empty (opaque) or width * height
    // bytes. Throws ImageError on a size mismatch.
    PngImage(int width, int height, std::vector<std::uint8_t> rgb, std::vector<std::uint8_t> alpha = {});

    static PngImage LoadFromFile(const std::filesystem::path& nativePath);
    static PngImage LoadFromMemory(std::span<const std::uint8_t> data);

    // Written with an alpha channel only when the picture has one.
    void SaveToFile(const std::filesystem::path& nativePath) const;
    std::vector<std::uint8_t> SaveToMemory() const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    bool HasAlpha() const { return hasAlpha_; }
    const std::vector<std::uint8_t>& Rgb() const { return rgb_; }
    // width * height bytes; all 255 when the picture has no alpha.
    const std::vector<std::uint8_t>& Alpha() const { return alpha_; }
    std::uint32_t PixelRgb(int x, int y) const;  // 0x00RRGGBB
    std::uint8_t PixelAlpha(int x, int y) const;

private:
    static PngImage Decode(std::span<const std::uint8_t> data);

    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
    std::vector<std::uint8_t> rgb_;
    std::vector<std::uint8_t> alpha_;
};

}  // namespace glimra::platform
