/*
 * Follows a series outline from drawn segments to the bytes of a shape file. NormaliseSeriesShape
 * moves the points around the centre of the given bounds and scales them; WriteSeriesShapeFile
 * then stores them as little-endian 32-bit thousandths. File names are checked separately.
 */
#include <gtest/gtest.h>

#include <limits>

#include "catalog/SeriesShapeFile.h"

namespace glimra::catalog {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A closed rectangle of four line segments, 20 mm wide and 10 mm high,
// centred at (100, 50), starting at its top-left corner; a line's control
// points are its end points.
std::vector<SeriesShapeSegment> Rectangle() {
    const TOneNode corners[] = {{90, 55}, {110, 55}, {110, 45}, {90, 45}};
    std::vector<SeriesShapeSegment> segments;
    for (int i = 0; i < 4; ++i) {
        // The modulo leads the last edge back to the first corner, which closes the outline.
        const TOneNode a = corners[i], b = corners[(i + 1) % 4];
        segments.push_back({a, a, b});
    }
    return segments;
}

TEST(SeriesShapeFile, RectangleIsNormalisedAroundItsCentre) {
    const auto nodes = NormaliseSeriesShape(Rectangle(), {90, 55, 110, 45, 20, 10});
    // Four segments of three points make 12 nodes, and the first point is repeated at the end. The
    // 20 mm width gives 2 mm per unit, so X 90 becomes (90 - 100) / 2 = -5.
    ASSERT_EQ(13u, nodes.size());
    EXPECT_EQ(-5.0, nodes[0].X);
    EXPECT_EQ(2.5, nodes[0].Y);
    EXPECT_EQ(5.0, nodes[2].X);  // second control point of the top edge
    EXPECT_EQ(-2.5, nodes[8].Y);
    EXPECT_EQ(nodes[0].X, nodes[12].X);
    EXPECT_EQ(nodes[0].Y, nodes[12].Y);

    const Bytes bytes = WriteSeriesShapeFile(nodes);
    ASSERT_EQ(8u + 13 * 8, bytes.size());
    const Bytes head(bytes.begin(), bytes.begin() + 16);
    // version 1, N 13, X -5000, Y 2500
    EXPECT_EQ((Bytes{1, 0, 0, 0, 13, 0, 0, 0, 0x78, 0xEC, 0xFF, 0xFF, 0xC4, 0x09, 0, 0}), head);
}

TEST(SeriesShapeFile, CoordinatesAreTruncatedTowardZero) {
    // A 10 mm square: one unit per millimetre; 1.9999 -> 1999, -0.0019 -> -1.
    const std::vector<SeriesShapeSegment> segment = {{{1.9999, -0.0019}, {0, 0}, {0, 0}}};
    const auto nodes = NormaliseSeriesShape(segment, {-5, 5, 5, -5, 10, 10});
    const Bytes bytes = WriteSeriesShapeFile(nodes);
    // Skips the 8-byte header to reach the first node. Rounding would give 2000 and -2 instead of
    // 1999 and -1.
    EXPECT_EQ((Bytes{0xCF, 0x07, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), Bytes(bytes.begin() + 8, bytes.begin() + 16));
}

TEST(SeriesShapeFile, ShapeWithoutExtentUsesTheSmallestUnit) {
    const std::vector<SeriesShapeSegment> segment = {{{1.00001, 1}, {1, 1}, {1, 1}}};
    const auto nodes = NormaliseSeriesShape(segment, {1, 1, 1, 1, 0, 0});
    EXPECT_NEAR(1.0, nodes[0].X, 1e-6);  // (1.00001 - 1) / 0.00001
    EXPECT_EQ(0.0, nodes[1].X);
}

TEST(SeriesShapeFile, PointsThatCannotBeStoredAreRefused) {
    // In thousandths 3e6 is 3,000,000,000, beyond the signed 32-bit limit of 2,147,483,647.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), 3e6, -std::numeric_limits<double>::infinity()}) {
        const std::vector<TOneNode> nodes = {{0, 0}, {bad, 0}};
        EXPECT_THROW(WriteSeriesShapeFile(nodes), std::range_error) << bad;
    }
}

TEST(SeriesShapeFile, FileNamesOnlyForNamesAFileCanHold) {
    EXPECT_EQ("C:\\Vorta\\Glimra3\\shape\\Heart 2.shp", SeriesShapeFileName("Heart 2").value_or(""));
    // The series name has é as the single byte E9, while the file name is UTF-8 and needs the two
    // bytes C3 A9.
    EXPECT_EQ("C:\\Vorta\\Glimra3\\shape\\Caf\xC3\xA9.shp", SeriesShapeFileName("Caf\xE9").value_or(""));
    for (const char* bad : {"..\\ini\\Series", "a/b", "c:x", "what?", "star*", "\"q\"", "<a>", "a|b", "tab\there"})
        EXPECT_FALSE(SeriesShapeFileName(bad).has_value()) << bad;
}

}  // namespace
}  // namespace glimra::catalog
