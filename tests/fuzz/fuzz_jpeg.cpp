// JPEG pictures: any bytes decode or raise ImageError, at full size and as a
// thumbnail, and a decoded picture holds exactly its pixels.
#include "FuzzInput.h"
#include "platform/JpegImage.h"

using glimra::platform::ImageError;
using glimra::platform::JpegImage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = glimra::fuzz::AsBytes(data, size);
    try {
        const JpegImage image = JpegImage::LoadFromMemory(bytes);
        glimra::fuzz::Require(image.Rgb().size() == static_cast<std::size_t>(image.Width()) * image.Height() * 3,
                              "a decoded JPEG holds width x height pixels");
    } catch (const ImageError&) {
    }
    try {
        const JpegImage thumbnail = JpegImage::LoadThumbnail(bytes, 48, 48);
        glimra::fuzz::Require(!thumbnail.Empty(), "a decoded thumbnail has pixels");
    } catch (const ImageError&) {
    }
    return 0;
}
