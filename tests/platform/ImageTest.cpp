/*
 * Checks the JPEG and PNG codecs on round trips through memory and files, on JPEG decoding at
 * reduced scale, and on refusing bad data with ImageError. The pictures are computed here, and
 * several bad inputs are good files that were cut or had header bytes overwritten. JPEG loses
 * detail, so its pixels are compared with the source within a tolerance, while PNG pixels must
 * match exactly. EncodeRaw calls libjpeg directly to make grey and CMYK files, since JpegImage is
 * built from RGB samples.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <zlib.h>

#include "platform/JpegImage.h"
#include "platform/PngImage.h"
#include "support/TempDir.h"

namespace glimra::platform {
namespace {

// A smooth picture (JPEG keeps it close) with a distinct corner.
std::vector<std::uint8_t> Gradient(int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows follow one another without padding, three bytes a pixel: in a picture 64 wide,
            // pixel (2, 1) starts at (64 + 2) * 3 = 198.
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            // Maps the first column to 0 and the last to 255; at width 64, x = 1 gives 255 / 63 =
            // 4. Both sides must be at least 2, or the divisor is zero.
            p[0] = static_cast<std::uint8_t>(255 * x / (width - 1));
            p[1] = static_cast<std::uint8_t>(255 * y / (height - 1));
            p[2] = 128;
        }
    return rgb;
}

int LargestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int largest = 0;
    // Only the common length is compared, so callers check the size separately. The bytes are
    // promoted to int, so a negative difference keeps its true size for abs.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

TEST(JpegImage, RoundTripsThroughMemoryAndFile) {
    const JpegImage original(64, 40, Gradient(64, 40));
    const JpegImage fromMemory = JpegImage::LoadFromMemory(original.SaveToMemory(95));
    ASSERT_EQ(fromMemory.Width(), 64);
    ASSERT_EQ(fromMemory.Height(), 40);
    EXPECT_LT(LargestDifference(fromMemory.Rgb(), original.Rgb()), 24);
    // Red grows to the right, green downwards: the orientation is kept.
    EXPECT_GT(fromMemory.PixelRgb(63, 0) >> 16, 200u);
    // PixelRgb holds red in bits 16 to 23, green in 8 to 15 and blue below. The source has green
    // 255 * 39 / 39 = 255 in this row, and the limit of 200 leaves room for loss.
    EXPECT_GT((fromMemory.PixelRgb(0, 39) >> 8) & 0xFF, 200u);

    test::TempDir dir;
    original.SaveToFile(dir / "swatch.jpg", 95);
    const JpegImage fromFile = JpegImage::LoadFromFile(dir / "swatch.jpg");
    // Both files were written at quality 95 from the same pixels, so here the decoded samples must
    // agree exactly.
    EXPECT_EQ(fromFile.Rgb(), fromMemory.Rgb());
}

TEST(JpegImage, ThumbnailsDecodeAtTheSmallestSufficientScale) {
    struct Case {
        int width, height, minWidth, minHeight, numerator;
    } const cases[] = {
        {800, 800, 48, 48, 1},   // 100 x 100
        {200, 120, 48, 48, 4},   // 3/8 gives 45 rows, too few
        {200, 120, 30, 30, 2},   // 50 x 30
        {64, 64, 64, 64, 8},
        {20, 20, 48, 48, 8},     // smaller than asked: full size
        {9, 9, 1, 1, 1},         // rounds up to 2 x 2
    };
    for (const Case& c : cases) {
        // The numerator is the smallest count of eighths at which both sides reach the minimum,
        // with sides rounded up. For 200 x 120 and 48 x 48, 3/8 gives 75 x 45 and 4/8 gives 100 x
        // 60, so 4 is chosen. When even 8/8 is too small, 8 is the answer.
        const JpegScale scale = ChooseThumbnailScale(c.width, c.height, c.minWidth, c.minHeight);
        EXPECT_EQ(scale.numerator, c.numerator) << c.width << "x" << c.height;
        EXPECT_EQ(scale.denominator, 8);
    }
    const auto data = JpegImage(200, 120, Gradient(200, 120)).SaveToMemory();
    const JpegImage thumbnail = JpegImage::LoadThumbnail(data, 48, 48);
    EXPECT_EQ(thumbnail.Width(), 100);
    EXPECT_EQ(thumbnail.Height(), 60);
    const JpegImage quarter = JpegImage::LoadFromMemory(data, {2, 8});
    EXPECT_EQ(quarter.Width(), 50);
    EXPECT_EQ(quarter.Height(), 30);
    // Shows that the picture was scaled and not cropped: column 49 of the full picture has a red
    // of only about 62, while the last column of the scaled one stays near 255.
    EXPECT_GT(quarter.PixelRgb(49, 0) >> 16, 200u);
}

// Files in the colour spaces other writers use; libjpeg's own error
// handling is enough for writing known-good data.
std::vector<std::uint8_t> EncodeRaw(int width, int height, J_COLOR_SPACE space, int components,
                                    const std::vector<std::uint8_t>& samples) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // The error handler must be in place before the compressor is created, because creation
    // already reports its errors through it.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer itself and sets the pointer and size for good only when
    // compression finishes. Hence the copy is made after jpeg_finish_compress, and the buffer is
    // released with free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // The defaults depend on in_color_space, so that must be set first. They also set a quality of
    // their own, so jpeg_set_quality has to follow. For CMYK input they keep the four inks and
    // have the Adobe marker written.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // A row starts at its number times width times components: row 3 of an 8-wide CMYK picture
        // starts at sample 96. The cast is needed because the library takes a non-const pointer,
        // though it only reads the row.
        JSAMPROW row = const_cast<JSAMPROW>(&samples[cinfo.next_scanline * width * components]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

TEST(JpegImage, DecodesGreyAndAdobeCmykFilesAsRgb) {
    const JpegImage grey = JpegImage::LoadFromMemory(EncodeRaw(8, 8, JCS_GRAYSCALE, 1, std::vector<std::uint8_t>(64, 90)));
    ASSERT_EQ(grey.Rgb().size(), 8u * 8 * 3);
    // One grey sample of 90 becomes three equal channels, hence 8 * 8 * 3 = 192 expected bytes.
    EXPECT_LT(LargestDifference(grey.Rgb(), std::vector<std::uint8_t>(192, 90)), 3);

    // Adobe files store the inks inverted: red is C=255, M=0, Y=0, K=255.
    std::vector<std::uint8_t> cmyk;
    for (int i = 0; i < 64; ++i) cmyk.insert(cmyk.end(), {255, 0, 0, 255});
    const JpegImage red = JpegImage::LoadFromMemory(EncodeRaw(8, 8, JCS_CMYK, 4, cmyk));
    ASSERT_EQ(red.Width(), 8);
    const std::uint32_t pixel = red.PixelRgb(3, 3);
    // With inverted inks, red is C * K / 255 = 255, and green and blue are 0 * 255 / 255 = 0. The
    // margins of 10 allow for coding loss.
    EXPECT_GT(pixel >> 16, 245u);
    EXPECT_LT((pixel >> 8) & 0xFF, 10u);
    EXPECT_LT(pixel & 0xFF, 10u);
}

std::vector<std::uint8_t> Garbage() {
    std::vector<std::uint8_t> bytes(300);
    // A fixed formula keeps failures repeatable. The bytes begin 11, 48, 85, which matches neither
    // the JPEG nor the PNG signature.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return bytes;
}

TEST(JpegImage, UndecodableDataRaisesImageError) {
    const auto good = JpegImage(32, 32, Gradient(32, 32)).SaveToMemory();
    const auto png = PngImage(4, 4, std::vector<std::uint8_t>(48, 9)).SaveToMemory();
    // A frame header claiming 65535 x 65535 pixels.
    std::vector<std::uint8_t> huge = good;
    // FF C0 starts a baseline frame header: two bytes of length and one of precision follow, then
    // height and width at offsets 5 to 8. The loop condition keeps those offsets inside the
    // vector.
    for (std::size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = huge[i + 6] = huge[i + 7] = huge[i + 8] = 0xFF;
            break;
        }
    std::vector<std::uint8_t> badMarker = good;
    badMarker[3] ^= 0xFF;  // the first marker after SOI
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {},
        Garbage(),
        png,
        {good.begin(), good.begin() + 2},
        {good.begin(), good.begin() + good.size() / 2},
        {good.begin(), good.end() - 2},  // no end marker
        badMarker,
        huge,
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_THROW(JpegImage::LoadFromMemory(inputs[i]), ImageError) << "input " << i;
        // Both entry points get each input, so neither may accept what the other refuses.
        EXPECT_THROW(JpegImage::LoadThumbnail(inputs[i], 8, 8), ImageError) << "input " << i;
    }
    EXPECT_THROW(JpegImage::LoadFromFile("/nonexistent/glimra.jpg"), ImageError);
    // The scale 3/4 is refused although it is the same ratio as 6/8.
    EXPECT_THROW(JpegImage::LoadFromMemory(good, {3, 4}), ImageError);
    // A 2 x 2 picture needs 12 samples, so 11 are one too few.
    EXPECT_THROW(JpegImage(2, 2, std::vector<std::uint8_t>(11)), ImageError);
    EXPECT_THROW(JpegImage().SaveToMemory(), ImageError);
    // The loop above has already checked that this input throws; here only the wording of the
    // message matters.
    try {
        JpegImage::LoadFromMemory(Garbage());
    } catch (const ImageError& error) {
        EXPECT_NE(std::string(error.what()).find("JPEG"), std::string::npos) << error.what();
    }
}

// The frame header's height and width set to the given values.
std::vector<std::uint8_t> WithJpegSize(std::vector<std::uint8_t> bytes, std::uint16_t width, std::uint16_t height) {
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            // The height comes before the width, each with its high byte first, so 16384 is
            // written as 40 00. If no FF C0 is found, the bytes are returned unchanged.
            bytes[i + 5] = static_cast<std::uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<std::uint8_t>(height);
            bytes[i + 7] = static_cast<std::uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    return bytes;
}

TEST(JpegImage, RefusesHeadersTheDataCannotHoldAndCutScans) {
    const auto grey = EncodeRaw(8, 8, JCS_GRAYSCALE, 1, std::vector<std::uint8_t>(64, 90));
    // A few hundred bytes claiming 16384 x 16384: refused before any pixel
    // memory is taken, by full decode and thumbnail alike.
    const auto claimsHuge = WithJpegSize(grey, 16384, 16384);
    EXPECT_THROW(JpegImage::LoadFromMemory(claimsHuge), ImageError);
    EXPECT_THROW(JpegImage::LoadThumbnail(claimsHuge, 64, 64), ImageError);
    try {
        JpegImage::LoadFromMemory(claimsHuge);
    } catch (const ImageError& error) {
        // The wording tells this refusal apart from an ImageError raised for some other reason.
        EXPECT_NE(std::string(error.what()).find("too short"), std::string::npos) << error.what();
    }
    // Scan data cut off by the end marker: "premature end of data segment".
    const auto good = JpegImage(64, 64, Gradient(64, 64)).SaveToMemory(95);
    // The end marker is put back after the cut, so the file looks finished and only the scan data
    // is short.
    std::vector<std::uint8_t> cutScan(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() * 2 / 3));
    cutScan.insert(cutScan.end(), {0xFF, 0xD9});
    EXPECT_THROW(JpegImage::LoadFromMemory(cutScan), ImageError);

    // A flat picture compresses far but stays well within the bound.
    const JpegImage flat = JpegImage::LoadFromMemory(JpegImage(1024, 1024, std::vector<std::uint8_t>(1024 * 1024 * 3, 200)).SaveToMemory(50));
    EXPECT_EQ(flat.Width(), 1024);
    EXPECT_EQ(flat.Rgb().size(), 1024u * 1024 * 3);
}

TEST(PngImage, RoundTripsExactlyWithAndWithoutAlpha) {
    // At width 33 a row takes 99 bytes, not a multiple of four, so any row padding left in the
    // result would show.
    const auto rgb = Gradient(33, 17);
    std::vector<std::uint8_t> alpha(33 * 17);
    // The values step by 7 and wrap modulo 256, so neighbours differ. Pixel 0 gets alpha 0, which
    // the check of colour under full transparency relies on.
    for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = static_cast<std::uint8_t>(i * 7);

    const PngImage opaque = PngImage::LoadFromMemory(PngImage(33, 17, rgb).SaveToMemory());
    EXPECT_FALSE(opaque.HasAlpha());
    EXPECT_EQ(opaque.Rgb(), rgb);
    // A picture without an alpha channel still reports one value per pixel, fully opaque.
    EXPECT_EQ(opaque.Alpha(), std::vector<std::uint8_t>(33 * 17, 255));

    test::TempDir dir;
    PngImage(33, 17, rgb, alpha).SaveToFile(dir / "model.png");
    const PngImage translucent = PngImage::LoadFromFile(dir / "model.png");
    ASSERT_EQ(translucent.Width(), 33);
    ASSERT_EQ(translucent.Height(), 17);
    EXPECT_TRUE(translucent.HasAlpha());
    EXPECT_EQ(translucent.Alpha(), alpha);
    // Colour under full transparency is kept, not premultiplied away.
    EXPECT_EQ(translucent.Rgb(), rgb);
    // The last pixel has the top red and green of the gradient and its constant blue of 128, which
    // is 0x80.
    EXPECT_EQ(translucent.PixelRgb(32, 16), 0xFFFF80u);
    EXPECT_EQ(translucent.PixelAlpha(1, 0), 7);
}

TEST(PngImage, UndecodableDataRaisesImageError) {
    const auto good = PngImage(8, 8, std::vector<std::uint8_t>(192, 50)).SaveToMemory();
    const auto jpeg = JpegImage(8, 8, std::vector<std::uint8_t>(192, 50)).SaveToMemory();
    // A damaged byte inside the pixel data.
    std::vector<std::uint8_t> badCrc = good;
    const std::string_view text(reinterpret_cast<const char*>(good.data()), good.size());
    ASSERT_NE(text.find("IDAT"), std::string_view::npos);
    // The chunk name takes four bytes, so + 6 hits the third byte of the chunk's data. The XOR is
    // sure to change it, and the stored checksum no longer fits.
    badCrc[text.find("IDAT") + 6] ^= 0x55;
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {}, Garbage(), jpeg, {good.begin(), good.begin() + 8}, {good.begin(), good.begin() + good.size() / 2}, badCrc,
    };
    for (std::size_t i = 0; i < inputs.size(); ++i)
        EXPECT_THROW(PngImage::LoadFromMemory(inputs[i]), ImageError) << "input " << i;
    EXPECT_THROW(PngImage::LoadFromFile("/nonexistent/glimra.png"), ImageError);
    // The 12 colour samples are right for 2 x 2, but the alpha needs 4 values and has 3.
    EXPECT_THROW(PngImage(2, 2, std::vector<std::uint8_t>(12), std::vector<std::uint8_t>(3)), ImageError);
    EXPECT_THROW(PngImage().SaveToMemory(), ImageError);
    test::TempDir dir;
    // The picture itself is valid, so the failure comes from the absent folder, which saving does
    // not create.
    EXPECT_THROW(PngImage(1, 1, {1, 2, 3}).SaveToFile(dir / "missing-folder" / "x.png"), ImageError);
}

// The header's width and height set to the given values, with its checksum made right.
std::vector<std::uint8_t> WithPngSize(std::vector<std::uint8_t> bytes, std::uint32_t width, std::uint32_t height) {
    // Signature (8), length (4), "IHDR" (4), then width and height big-endian.
    for (int i = 0; i < 4; ++i) {
        // PNG stores the most significant byte first: 200000 is 0x00030D40, so a width of 200000
        // puts 00 03 0D 40 at offsets 16 to 19.
        bytes[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        bytes[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    // The checksum covers the chunk name and its 13 data bytes but not the length, so 17 bytes
    // from offset 12, and it is stored at 29. With a wrong checksum the file could be refused for
    // that instead of for its size.
    const uLong crc = crc32(0, bytes.data() + 12, 17);
    for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return bytes;
}

TEST(PngImage, RefusesHeadersTheDataCannotHold) {
    const auto small = PngImage(8, 8, std::vector<std::uint8_t>(192, 50)).SaveToMemory();
    ASSERT_LT(small.size(), 200u);
    // Besides a large square, one very wide and one very tall picture are tried, so each side is
    // also tested as the only large one.
    for (const auto& [width, height] : {std::pair<std::uint32_t, std::uint32_t>{16384, 16384}, {200000, 64}, {64, 200000}}) {
        try {
            PngImage::LoadFromMemory(WithPngSize(small, width, height));
            // Reached only when decoding did not throw.
            ADD_FAILURE() << width << " x " << height << " decoded";
        } catch (const ImageError& error) {
            EXPECT_NE(std::string(error.what()).find("too short"), std::string::npos) << error.what();
        }
    }
    // The checksum repair itself leaves a readable file.
    EXPECT_EQ(PngImage::LoadFromMemory(WithPngSize(small, 8, 8)).Width(), 8);
    // A flat picture packs tightly and still decodes.
    const PngImage flat = PngImage::LoadFromMemory(PngImage(1024, 1024, std::vector<std::uint8_t>(1024 * 1024 * 3, 7)).SaveToMemory());
    EXPECT_EQ(flat.Height(), 1024);
}

}  // namespace
}  // namespace glimra::platform
