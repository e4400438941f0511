// BMP files the host imports: any bytes read as a picture or as nothing;
// a picture read writes back as a 24-bit BMP of the same size.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "FuzzInput.h"
#include "drawhost/geometry/Raster.h"

namespace {

// The reader takes a path: two files per process, rewritten for each input
// and removed at the end.
struct ScratchFiles {
    std::string input = "/tmp/glimra-fuzz-bmp-" + std::to_string(getpid()) + ".in";
    std::string output = "/tmp/glimra-fuzz-bmp-" + std::to_string(getpid()) + ".out";
    ~ScratchFiles() {
        std::remove(input.c_str());
        std::remove(output.c_str());
    }
};

const ScratchFiles& Scratch() {
    static const ScratchFiles files;
    return files;
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glimra::drawhost::geometry;
    const std::string& input = Scratch().input;
    WriteFile(input, data, size);
    const auto image = ReadBmpByContent(input);
    if (!image) return 0;
    glimra::fuzz::Require(!image->isNull() && image->width() > 0 && image->height() > 0, "a read BMP has pixels");
    if (static_cast<long long>(image->width()) * image->height() <= 1 << 16) {
        const std::string& output = Scratch().output;
        glimra::fuzz::Require(WriteBmp24(*image, output), "a read BMP can be written");
        const auto again = ReadBmpByContent(output);
        glimra::fuzz::Require(again && again->size() == image->size(), "a written BMP reads back at its size");
    }
    return 0;
}
