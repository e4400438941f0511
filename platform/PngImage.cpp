/*
 * Converts between PNG data and separate RGB and alpha planes through libpng's simplified
 * interface. Loading runs from LoadFromFile through LoadFromMemory to Decode, which tests the
 * claimed size before it allocates pixels. Saving joins the planes again in SaveToMemory, and
 * SaveToFile writes the result. Failures reported by libpng are thrown as ImageError with the
 * library's own message.
 */
#include "platform/PngImage.h"

#include <cstring>
#include <new>
#include <string>

#include <png.h>

#include "platform/ImageFile.h"

namespace glimra::platform {
namespace {

// 2^28 pixels, such as 16384 x 16384, take 1 GiB as RGBA. The limit also keeps each side of a
// non-empty picture within int, which the casts in Decode need.
constexpr std::uint64_t kMaximumPixels = 1ull << 28;

// Deflate codes at most 258 bytes in a match of two or more bits, so one
// byte of the file unpacks to at most about 1032. The smallest rows are one
// bit a pixel plus the filter byte; a header claiming rows that the file's
// bytes could not unpack to is refused before pixels are allocated.
constexpr std::uint64_t kMostUnpackedBytesPerByte = 1032;

// A 10000 x 10000 header needs rows of at least 1251 bytes, 12,510,000 in all, so a file under
// 12,123 bytes is refused. Decode applies the pixel limit first, which keeps these products small.
bool DataCouldHoldPicture(std::uint64_t width, std::uint64_t height, std::size_t dataSize) {
    const std::uint64_t smallestRows = height * (1 + (width + 7) / 8);
    return smallestRows <= static_cast<std::uint64_t>(dataSize) * kMostUnpackedBytesPerByte;
}

// libpng's simplified interface keeps its error handling (and its jumps)
// inside the library and reports by return value.
struct ImageGuard {
    png_image image;
    ImageGuard() {
        // libpng expects the structure zeroed, with the version set, before its first use.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    // Also runs when an ImageError is thrown; the message has been copied into the exception by
    // then.
    ~ImageGuard() { png_image_free(&image); }
    ImageGuard(const ImageGuard&) = delete;
    ImageGuard& operator=(const ImageGuard&) = delete;
};

}  // namespace

PngImage::PngImage(int width, int height, std::vector<std::uint8_t> rgb, std::vector<std::uint8_t> alpha) {
    // A negative side would become a huge size_t, so it counts as 0 pixels here and is refused by
    // the next test.
    const std::size_t pixels = width < 0 || height < 0 ? 0 : static_cast<std::size_t>(width) * height;
    if (width < 0 || height < 0 || rgb.size() != pixels * 3 || (!alpha.empty() && alpha.size() != pixels))
        throw ImageError("pixel data does not match the picture size");
    width_ = width;
    height_ = height;
    rgb_ = std::move(rgb);
    // Must be settled before alpha is moved from. The plane is filled with 255 when none was
    // given, so readers of alpha_ need no special case.
    hasAlpha_ = !alpha.empty();
    alpha_ = hasAlpha_ ? std::move(alpha) : std::vector<std::uint8_t>(pixels, 255);
}

PngImage PngImage::LoadFromMemory(std::span<const std::uint8_t> data) {
    if (data.empty()) throw ImageError("cannot decode PNG: no data");
    try {
        return Decode(data);
    } catch (const std::bad_alloc&) {
        // Running out of memory for a large picture reaches the caller as the same exception type
        // as a damaged file.
        throw ImageError("cannot decode PNG: out of memory");
    }
}

PngImage PngImage::Decode(std::span<const std::uint8_t> data) {
    ImageGuard guard;
    png_image& image = guard.image;
    // Reads only the header, filling in size and format, so the checks below run before any pixel
    // is unpacked.
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size()))
        throw ImageError(std::string("cannot decode PNG: ") + image.message);
    const std::uint64_t pixels = static_cast<std::uint64_t>(image.width) * image.height;
    if (pixels == 0 || pixels > kMaximumPixels) throw ImageError("cannot decode PNG: picture too large");
    if (!DataCouldHoldPicture(image.width, image.height, data.size()))
        throw ImageError("cannot decode PNG: the file is too short for a picture of " + std::to_string(image.width) +
                         " x " + std::to_string(image.height));
    // Must be read before image.format is overwritten with the layout wanted for the output.
    const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    if (!hasAlpha) {
        // Straight into the pixels kept: no second copy of the picture.
        image.format = PNG_FORMAT_RGB;
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(pixels) * 3);
        // Row stride 0 means tightly packed rows, top row first. No background colour is needed,
        // as there is no alpha to remove.
        if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
            throw ImageError(std::string("cannot decode PNG: ") + image.message);
        return PngImage(width, height, std::move(rgb));
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(pixels) * 4);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
        throw ImageError(std::string("cannot decode PNG: ") + image.message);

    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(pixels) * 3);
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(pixels));
    for (std::size_t i = 0; i < pixels; ++i) {
        // Pixel i takes bytes 4i to 4i + 2 as colour and 4i + 3 as alpha; pixel 2 is bytes 8 to 10
        // and 11.
        std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
        alpha[i] = rgba[i * 4 + 3];
    }
    return PngImage(width, height, std::move(rgb), std::move(alpha));
}

PngImage PngImage::LoadFromFile(const std::filesystem::path& nativePath) {
    // Stays outside the try, so errors from reading the file pass through unchanged and only
    // decoding errors gain the path in front.
    const auto bytes = ReadImageFile(nativePath);
    try {
        return LoadFromMemory(bytes);
    } catch (const ImageError& error) {
        throw ImageError(nativePath.string() + ": " + error.what());
    }
}

std::vector<std::uint8_t> PngImage::SaveToMemory() const {
    if (Empty()) throw ImageError("cannot write an empty picture as PNG");
    const std::size_t pixels = static_cast<std::size_t>(width_) * height_;
    const int channels = hasAlpha_ ? 4 : 3;
    std::vector<std::uint8_t> packed;
    // An opaque picture is encoded straight from rgb_; only one with alpha needs the interleaved
    // copy.
    const std::uint8_t* source = rgb_.data();
    if (hasAlpha_) {
        packed.resize(pixels * 4);
        for (std::size_t i = 0; i < pixels; ++i) {
            std::memcpy(&packed[i * 4], &rgb_[i * 3], 3);
            packed[i * 4 + 3] = alpha_[i];
        }
        source = packed.data();
    }

    ImageGuard guard;
    png_image& image = guard.image;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = hasAlpha_ ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // Counted in 8-bit components: a row of 100 pixels with alpha has a stride of 400.
    const png_int_32 stride = static_cast<png_int_32>(width_ * channels);
    png_alloc_size_t size = 0;
    // With a null buffer the call only reports the size needed; the second call writes into a
    // buffer of that size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, source, stride, nullptr))
        throw ImageError(std::string("cannot encode PNG: ") + image.message);
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, source, stride, nullptr))
        throw ImageError(std::string("cannot encode PNG: ") + image.message);
    // The second call sets size to the bytes really written, so any excess is cut off.
    bytes.resize(size);
    return bytes;
}

void PngImage::SaveToFile(const std::filesystem::path& nativePath) const {
    WriteImageFile(nativePath, SaveToMemory());
}

std::uint32_t PngImage::PixelRgb(int x, int y) const {
    // Outside the picture the result is 0, which cannot be told from a black pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint8_t* p = rgb_.data() + (static_cast<std::size_t>(y) * width_ + x) * 3;
    return (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
}

std::uint8_t PngImage::PixelAlpha(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return alpha_[static_cast<std::size_t>(y) * width_ + x];
}

}  // namespace glimra::platform
