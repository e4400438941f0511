// PNG pictures: any bytes decode or raise ImageError; a decoded picture
// holds exactly its pixels and writes back to a file that reads the same.
#include "FuzzInput.h"
#include "platform/PngImage.h"

using glimra::platform::ImageError;
using glimra::platform::PngImage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PngImage image;
    try {
        image = PngImage::LoadFromMemory(glimra::fuzz::AsBytes(data, size));
    } catch (const ImageError&) {
        return 0;
    }
    const std::size_t pixels = static_cast<std::size_t>(image.Width()) * image.Height();
    glimra::fuzz::Require(image.Rgb().size() == pixels * 3 && image.Alpha().size() == pixels,
                          "a decoded PNG holds width x height pixels");
    // Small pictures only: the round trip costs a full encode.
    if (pixels <= 4096) {
        const PngImage again = PngImage::LoadFromMemory(image.SaveToMemory());
        glimra::fuzz::Require(again.Rgb() == image.Rgb() && again.Alpha() == image.Alpha(),
                              "a written PNG reads back the same");
    }
    return 0;
}
