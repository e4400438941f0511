#include "GeometryTestHelpers.h"

#include "drawhost/geometry/Raster.h"
#include "drawhost/geometry/TextOutline.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace glimra::drawhost::geometry {
namespace {

TEST(RasterizeOntoBox, MapsTheBoxExactlyWithTheTopRowAtTheTop) {
    // Box 0..20 x 0..10 into 200 x 100 pixels; black square over the top-left quarter.
    RasterItem square;
    square.paths = {testing::Square(0, 5, 5)};
    square.fill = 0x000000;
    const Box box{0, 0, 20, 10};
    const QImage image = RasterizeOntoBox({square}, box, 200, 100);
    ASSERT_EQ(image.width(), 200);
    ASSERT_EQ(image.height(), 100);
    EXPECT_EQ(qGray(image.pixel(10, 10)), 0);     // inside, near the top-left
    EXPECT_EQ(qGray(image.pixel(49, 49)), 0);
    EXPECT_EQ(qGray(image.pixel(50, 10)), 255);   // right of the square's edge at x = 5 mm
    EXPECT_EQ(qGray(image.pixel(10, 50)), 255);   // below its bottom edge at y = 5 mm
    EXPECT_EQ(qGray(image.pixel(150, 90)), 255);
    // An edge half across a pixel is anti-aliased to grey.
    square.paths = {MakePolyline({Point(0, 0), Point(0.05, 0), Point(0.05, 10), Point(0, 10), Point(0, 0)}, true)};
    const int grey = qGray(RasterizeOntoBox({square}, box, 200, 100).pixel(0, 50));
    EXPECT_GT(grey, 64);
    EXPECT_LT(grey, 192);
}

TEST(Bmp, WritesTwentyFourBitsAndReadsByContent) {
    test::TempDir dir;
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(2, 0, qRgb(0, 0, 255));
    image.setPixel(0, 1, qRgb(10, 20, 30));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    image.setPixel(2, 1, qRgb(0, 0, 0));
    // Stored under another extension: read by its content.
    const std::string path = (dir / "temp.png").string();
    ASSERT_TRUE(WriteBmp24(image, path));
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), {});
    ASSERT_EQ(bytes.size(), 54u + 2 * 12);  // rows padded to 4 bytes
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[28], 24);
    // Bottom-up: the first stored row is the image's last, in BGR order.
    EXPECT_EQ(bytes[54], 30);
    EXPECT_EQ(bytes[55], 20);
    EXPECT_EQ(bytes[56], 10);
    const auto read = ReadBmpByContent(path);
    ASSERT_TRUE(read);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(read->pixel(x, y) & 0xFFFFFF, image.pixel(x, y) & 0xFFFFFF);

    std::ofstream(dir / "not.bmp") << "PNG and not BMP";
    EXPECT_FALSE(ReadBmpByContent((dir / "not.bmp").string()));
    EXPECT_FALSE(ReadBmpByContent((dir / "missing.bmp").string()));
}

TEST(TextOutline, GlyphsSitOnTheBaselineAtTheFontSize) {
    const double sizePt = 72.0;  // one inch: 25.4 mm em
    const Paths outline = TextOutline(L"HI", L"DejaVu Sans", sizePt, Point(10, 20));
    ASSERT_FALSE(outline.empty());
    for (const SubPath& p : outline) EXPECT_TRUE(p.closed);
    const Box box = ExactBounds(outline);
    const TextExtent extent = MeasureText(L"HI", L"DejaVu Sans", sizePt);
    // Capitals stand on the baseline and reach about 0.73 em.
    EXPECT_NEAR(box.bottom, 20.0, 0.05);
    EXPECT_GT(box.top - 20.0, 0.6 * 25.4);
    EXPECT_LT(box.top - 20.0, extent.ascent + 1e-6);
    EXPECT_GE(box.left, 10.0);
    EXPECT_LE(box.right, 10.0 + extent.advance + 1e-6);
    EXPECT_GT(extent.advance, 0.8 * 25.4);
    EXPECT_TRUE(TextOutline(L"", L"DejaVu Sans", sizePt, Point(0, 0)).empty());
    // Twice the size, twice the extent.
    EXPECT_NEAR(MeasureText(L"HI", L"DejaVu Sans", 2 * sizePt).advance, 2 * extent.advance, 1e-6);
}

}  // namespace
}  // namespace glimra::drawhost::geometry
