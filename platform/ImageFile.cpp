/*
 * Fills a buffer sized from the file system in one read, or truncates a file and writes a span to
 * it, testing the stream after each step.
 */
#include "platform/ImageFile.h"

#include <fstream>
#include <system_error>

#include "platform/ImageError.h"

namespace glimra::platform {

std::vector<std::uint8_t> ReadImageFile(const std::filesystem::path& nativePath) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(nativePath, ec);
    if (ec) throw ImageError("cannot open " + nativePath.string() + ": " + ec.message());
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) throw ImageError("cannot open " + nativePath.string());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // Fewer bytes than file_size gave set failbit, so a file that shrank in between throws instead
    // of coming back short.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw ImageError("cannot read " + nativePath.string());
    return bytes;
}

void WriteImageFile(const std::filesystem::path& nativePath, std::span<const std::uint8_t> bytes) {
    std::ofstream out(nativePath, std::ios::binary | std::ios::trunc);
    if (!out) throw ImageError("cannot create " + nativePath.string());
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a late error such as a full disk shows in the
    // test below.
    out.close();
    if (!out) throw ImageError("cannot write " + nativePath.string());
}

}  // namespace glimra::platform
