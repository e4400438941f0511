#include "platform/JpegImage.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/ImageFile.h"

namespace glimra::platform {
namespace {

// Decoding a picture larger than this is refused rather than attempted: a
// few bytes of header can ask for gigabytes.
constexpr std::uint64_t kMaximumPixels = 1ull << 28;

// libjpeg reports errors through error_exit, which must not return. It jumps
// back to the setjmp of the running job; the code between them (the library
// and the plain C-style job functions below) holds no object with a
// destructor, so the jump skips nothing that needs cleaning up.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings about the coded data itself count as errors: the library would
// go on and fill what it could not decode with grey. Warnings about markers
// it does not know, or bytes it skips between them, leave the picture whole.
bool IsCorruptDataWarning(int code) {
    switch (code) {
        case JWRN_ARITH_BAD_CODE:
        case JWRN_BOGUS_PROGRESSION:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_JPEG_EOF:
        case JWRN_MUST_RESYNC:
        case JWRN_NOT_SEQUENTIAL:
            return true;
        default:
            return false;
    }
}

void OnJpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && IsCorruptDataWarning(cinfo->err->msg_code)) OnJpegError(cinfo);
}

// Every 8 x 8 block of the full-size picture costs at least one bit of
// Huffman-coded data (a DC code); arithmetic coding can pack a plain block
// into much less, so it is allowed 64 blocks a bit. A header claiming more
// blocks than the file's bytes could code is refused before anything is
// allocated for its pixels.
bool DataCouldHoldPicture(const jpeg_decompress_struct& cinfo, std::size_t dataSize) {
    const std::uint64_t blocks =
        ((static_cast<std::uint64_t>(cinfo.image_width) + 7) / 8) * ((static_cast<std::uint64_t>(cinfo.image_height) + 7) / 8);
    const std::uint64_t blocksPerBit = cinfo.arith_code ? 64 : 1;
    return blocks <= static_cast<std::uint64_t>(dataSize) * 8 * blocksPerBit;
}

void InstallErrorManager(ErrorManager& manager) {
    jpeg_std_error(&manager.pub);
    manager.pub.error_exit = OnJpegError;
    manager.pub.emit_message = OnJpegMessage;
    manager.message[0] = '\0';
}

bool ReserveNoThrow(std::vector<std::uint8_t>& buffer, std::size_t size) noexcept {
    try {
        buffer.reserve(size);
        return true;
    } catch (...) {
        return false;
    }
}

struct DecodeJob {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    JpegScale scale;
    bool headerOnly = false;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t>* rgb = nullptr;
    char message[JMSG_LENGTH_MAX] = {};
};

void ConvertCmykRow(const JSAMPLE* in, std::uint8_t* out, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 3) {
        const unsigned k = inverted ? in[3] : 255u - in[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned ink = inverted ? in[c] : 255u - in[c];
            out[c] = static_cast<std::uint8_t>((ink * k + 127) / 255);
        }
    }
}

bool RunDecode(DecodeJob* job) {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    InstallErrorManager(errors);
    cinfo.err = &errors.pub;
    if (setjmp(errors.jump)) {
        std::memcpy(job->message, errors.message, sizeof job->message);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(job->data), static_cast<unsigned long>(job->size));
    jpeg_read_header(&cinfo, TRUE);

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    cinfo.scale_num = static_cast<unsigned>(job->scale.numerator);
    cinfo.scale_denom = static_cast<unsigned>(job->scale.denominator);
    jpeg_calc_output_dimensions(&cinfo);
    job->width = static_cast<int>(cinfo.output_width);
    job->height = static_cast<int>(cinfo.output_height);
    if (job->headerOnly) {
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    // The source size counts too: a scaled decode still holds whole rows
    // (progressive files the whole picture) of the source.
    const std::uint64_t pixels = static_cast<std::uint64_t>(cinfo.output_width) * cinfo.output_height;
    const std::uint64_t sourcePixels = static_cast<std::uint64_t>(cinfo.image_width) * cinfo.image_height;
    if (pixels == 0 || sourcePixels > kMaximumPixels) {
        std::snprintf(job->message, sizeof job->message, "picture too large (%u x %u)", cinfo.image_width,
                      cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (!DataCouldHoldPicture(cinfo, job->size)) {
        std::snprintf(job->message, sizeof job->message, "the file is too short for a picture of %u x %u",
                      cinfo.image_width, cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Reserved, not filled: memory is touched only as rows are decoded.
    if (!ReserveNoThrow(*job->rgb, static_cast<std::size_t>(pixels) * 3)) {
        std::snprintf(job->message, sizeof job->message, "out of memory");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }

    jpeg_start_decompress(&cinfo);
    const JDIMENSION rowBytes = cinfo.output_width * static_cast<JDIMENSION>(cinfo.output_components);
    // Owned by the library's pool, freed with the decompressor.
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, rowBytes, 1);
    const std::size_t outRowBytes = static_cast<std::size_t>(cinfo.output_width) * 3;
    while (cinfo.output_scanline < cinfo.output_height) {
        if (jpeg_read_scanlines(&cinfo, row, 1) != 1) break;
        // Within the reserved capacity: never reallocates, never throws.
        job->rgb->resize(job->rgb->size() + outRowBytes);
        std::uint8_t* target = job->rgb->data() + job->rgb->size() - outRowBytes;
        if (cmyk) ConvertCmykRow(row[0], target, cinfo.output_width, cinfo.saw_Adobe_marker);
        else std::memcpy(target, row[0], rowBytes);
    }
    if (job->rgb->size() != static_cast<std::size_t>(pixels) * 3) {
        std::snprintf(job->message, sizeof job->message, "rows missing");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

struct EncodeJob {
    const std::uint8_t* rgb = nullptr;
    int width = 0;
    int height = 0;
    int quality = 90;
    unsigned char* output = nullptr;  // malloc'ed by the library
    unsigned long outputSize = 0;
    char message[JMSG_LENGTH_MAX] = {};
};

bool RunEncode(EncodeJob* job) {
    jpeg_compress_struct cinfo;
    ErrorManager errors;
    InstallErrorManager(errors);
    cinfo.err = &errors.pub;
    if (setjmp(errors.jump)) {
        std::memcpy(job->message, errors.message, sizeof job->message);
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &job->output, &job->outputSize);
    cinfo.image_width = static_cast<JDIMENSION>(job->width);
    cinfo.image_height = static_cast<JDIMENSION>(job->height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, job->quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(job->rgb + static_cast<std::size_t>(cinfo.next_scanline) * job->width * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

// Width and height of the decoded picture at scale.
std::pair<int, int> ReadDimensions(std::span<const std::uint8_t> data, JpegScale scale) {
    DecodeJob job;
    job.data = data.data();
    job.size = data.size();
    job.scale = scale;
    job.headerOnly = true;
    if (!RunDecode(&job)) throw ImageError(std::string("cannot decode JPEG: ") + job.message);
    return {job.width, job.height};
}

}  // namespace

JpegImage::JpegImage(int width, int height, std::vector<std::uint8_t> rgb) {
    if (width < 0 || height < 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3)
        throw ImageError("RGB data does not match the picture size");
    width_ = width;
    height_ = height;
    rgb_ = std::move(rgb);
}

JpegImage JpegImage::LoadFromMemory(std::span<const std::uint8_t> data, JpegScale scale) {
    if (data.empty()) throw ImageError("cannot decode JPEG: no data");
    if (scale.numerator < 1 || scale.numerator > 16 || scale.denominator != 8)
        throw ImageError("unsupported JPEG scale");
    std::vector<std::uint8_t> rgb;
    DecodeJob job;
    job.data = data.data();
    job.size = data.size();
    job.scale = scale;
    job.rgb = &rgb;
    if (!RunDecode(&job)) throw ImageError(std::string("cannot decode JPEG: ") + job.message);
    return JpegImage(job.width, job.height, std::move(rgb));
}

JpegImage JpegImage::LoadFromFile(const std::filesystem::path& nativePath, JpegScale scale) {
    const auto bytes = ReadImageFile(nativePath);
    try {
        return LoadFromMemory(bytes, scale);
    } catch (const ImageError& error) {
        throw ImageError(nativePath.string() + ": " + error.what());
    }
}

JpegImage JpegImage::LoadThumbnail(std::span<const std::uint8_t> data, int minWidth, int minHeight) {
    if (data.empty()) throw ImageError("cannot decode JPEG: no data");
    const auto [width, height] = ReadDimensions(data, {});
    return LoadFromMemory(data, ChooseThumbnailScale(width, height, minWidth, minHeight));
}

JpegImage JpegImage::LoadThumbnailFromFile(const std::filesystem::path& nativePath, int minWidth, int minHeight) {
    const auto bytes = ReadImageFile(nativePath);
    try {
        return LoadThumbnail(bytes, minWidth, minHeight);
    } catch (const ImageError& error) {
        throw ImageError(nativePath.string() + ": " + error.what());
    }
}

std::vector<std::uint8_t> JpegImage::SaveToMemory(int quality) const {
    if (Empty()) throw ImageError("cannot write an empty picture as JPEG");
    EncodeJob job;
    job.rgb = rgb_.data();
    job.width = width_;
    job.height = height_;
    job.quality = std::clamp(quality, 1, 100);
    const bool ok = RunEncode(&job);
    std::vector<std::uint8_t> bytes;
    if (ok) {
        try {
            bytes.assign(job.output, job.output + job.outputSize);
        } catch (...) {
            std::free(job.output);
            throw;
        }
    }
    std::free(job.output);
    if (!ok) throw ImageError(std::string("cannot encode JPEG: ") + job.message);
    return bytes;
}

void JpegImage::SaveToFile(const std::filesystem::path& nativePath, int quality) const {
    WriteImageFile(nativePath, SaveToMemory(quality));
}

std::uint32_t JpegImage::PixelRgb(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint8_t* p = rgb_.data() + (static_cast<std::size_t>(y) * width_ + x) * 3;
    return (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
}

JpegScale ChooseThumbnailScale(int width, int height, int minWidth, int minHeight) {
    for (int numerator = 1; numerator < 8; ++numerator) {
        // libjpeg rounds the scaled size up.
        const long scaledWidth = (static_cast<long>(width) * numerator + 7) / 8;
        const long scaledHeight = (static_cast<long>(height) * numerator + 7) / 8;
        if (scaledWidth >= minWidth && scaledHeight >= minHeight) return {numerator, 8};
    }
    return {8, 8};
}

}  // namespace glimra::platform
