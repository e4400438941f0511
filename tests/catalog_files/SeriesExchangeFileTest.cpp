/*
 * Checks the exchange format for one series with its sizes, colours, pictures and stones. A small
 * series exists twice, as a structure and as the exact bytes it must produce, so writer and reader
 * are each tested against fixed data and not only against each other. The remaining tests cut or
 * patch those bytes and expect the format error.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "catalog/SeriesExchangeFile.h"

namespace glimra::catalog {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The IDs 2, 4, 6 and 8 all differ, so a mixed-up reference shows in the bytes.
SeriesExchangeContent SmallSeries() {
    SeriesExchangeContent c;
    c.Series = {2, "Ab", SeriesUserShape};
    TOneSize size;
    size.ID = 4;
    size.SeriesID = 2;
    size.Name = "S";
    size.D = 1.5;
    c.Sizes.push_back(size);
    TOneColor color;
    color.ID = 6;
    color.SeriesID = 2;
    color.Name = "C";
    color.Color = 0x00ABCDEF;
    color.JPGName = "p.jpg";
    color.UseToGetColor = true;
    c.Colors.push_back({color, Bytes{0xFF, 0xD8}});
    TOneStone stone;
    stone.ID = 8;
    stone.ShowInCatalog = false;
    stone.SeriesID = 2;
    stone.ColorsID = 6;
    stone.SizesID = 4;
    stone.Price = 0.5;
    c.Stones.push_back(stone);
    return c;
}

// Numbers are little-endian. Texts, lists and the picture are preceded by a four-byte length or
// count, and doubles take eight bytes: 1.5 ends in F8 3F. In a stone the colour ID comes before
// the size ID. The offsets patched in the last test depend on this layout, 114 bytes in all.
const Bytes SmallSeriesBytes = {
    'q', 'x', 'c', 1,                                                 // magic
    2, 0, 0, 0, 2, 0, 0, 0, 'A', 'b', 3, 0, 0, 0,                     // series
    1, 0, 0, 0,                                                       // sizes
    4, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 'S', 0, 0, 0, 0, 0, 0, 0xF8, 0x3F,
    1, 0, 0, 0,                                                       // colours
    6, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 'C', 0xEF, 0xCD, 0xAB, 0,
    5, 0, 0, 0, 'p', '.', 'j', 'p', 'g', 1, 2, 0, 0, 0, 0xFF, 0xD8, 1,
    1, 0, 0, 0,                                                       // stones
    8, 0, 0, 0, 0, 2, 0, 0, 0, 6, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0,    // empty memo
    0, 0, 0, 0, 0, 0, 0xE0, 0x3F};

TEST(SeriesExchangeFile, LayoutByteForByte) {
    EXPECT_EQ(SmallSeriesBytes, WriteSeriesExchange(SmallSeries()));

    SeriesExchangeContent empty;
    empty.Series = {7, "", SeriesCircle};
    // After the four magic bytes come the ID, the name length, the type and three zero counts,
    // four bytes each, 28 in all.
    const Bytes emptyBytes = {'q', 'x', 'c', 1, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(emptyBytes, WriteSeriesExchange(empty));
}

TEST(SeriesExchangeFile, ReadsBackWhatWasWritten) {
    const SeriesExchangeContent c = ReadSeriesExchange(SmallSeriesBytes);
    EXPECT_EQ(2, c.Series.ID);
    EXPECT_EQ("Ab", c.Series.Name);
    EXPECT_EQ(SeriesUserShape, c.Series.Type_);
    ASSERT_EQ(1u, c.Sizes.size());
    EXPECT_EQ(4, c.Sizes[0].ID);
    EXPECT_EQ(1.5, c.Sizes[0].D);
    ASSERT_EQ(1u, c.Colors.size());
    EXPECT_EQ(0x00ABCDEF, c.Colors[0].Color.Color);
    EXPECT_EQ("p.jpg", c.Colors[0].Color.JPGName);
    EXPECT_TRUE(c.Colors[0].Color.UseToGetColor);
    // A missing picture turns into empty bytes here, so the comparison fails instead of throwing.
    EXPECT_EQ((Bytes{0xFF, 0xD8}), c.Colors[0].Image.value_or(Bytes{}));
    ASSERT_EQ(1u, c.Stones.size());
    EXPECT_FALSE(c.Stones[0].ShowInCatalog);
    EXPECT_EQ(6, c.Stones[0].ColorsID);
    EXPECT_EQ(4, c.Stones[0].SizesID);
    EXPECT_EQ(0.5, c.Stones[0].Price);
}

// Texts travel as the low byte of each UTF-16 unit: what ISO 8859-1 and
// the ANSI code page agree on survives, the rest changes.
TEST(SeriesExchangeFile, TextsTravelAsLatin1) {
    struct Case {
        std::string ansi;
        std::string back;
    } cases[] = {
        {"Plain ASCII 123", "Plain ASCII 123"},
        {"Caf\xE9 \xC4", "Caf\xE9 \xC4"},  // Latin-1 letters
        {"\x80", "\xAC"},                   // euro sign U+20AC comes back as U+00AC
        {std::string(300, 'x'), std::string(255, 'x')},
    };
    for (const Case& c : cases) {
        SeriesExchangeContent content;
        content.Series.Name = c.ansi;
        EXPECT_EQ(c.back, ReadSeriesExchange(WriteSeriesExchange(content)).Series.Name) << c.ansi;
    }
}

TEST(SeriesExchangeFile, EveryCutShortFileIsRefused) {
    // Tries each length from 0 to 113, so the data ends once inside or before every field.
    for (std::size_t n = 0; n < SmallSeriesBytes.size(); ++n) {
        const Bytes part(SmallSeriesBytes.begin(), SmallSeriesBytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(ReadSeriesExchange(part), SeriesExchangeFormatError) << n << " bytes";
    }
}

TEST(SeriesExchangeFile, CraftedCountsAndLengthsAreRefused) {
    auto patched = [](std::size_t at, std::int32_t value) {
        Bytes bytes = SmallSeriesBytes;
        // Copied bytewise because offsets such as 43 are not aligned for a four-byte integer.
        std::memcpy(bytes.data() + at, &value, 4);  // the tests run little-endian
        return bytes;
    };
    // Offset 8 is the name length, after the magic and the series ID. The counts and lengths claim
    // more than the file holds or are negative, and the reader must answer with its own error
    // type; a failed allocation would not satisfy the check.
    const struct {
        const char* what;
        std::size_t offset;
        std::int32_t value;
    } cases[] = {
        {"negative name length", 8, -1},         {"huge name length", 8, 0x7FFFFFFF},
        {"negative size count", 18, -5},         {"huge size count", 18, 100000000},
        {"huge colour count", 43, 0x40000000},   {"negative image length", 74, -2},
        {"huge image length", 74, 0x7FFFFFF0},   {"huge stone count", 81, 0x7FFFFFFF},
    };
    for (const auto& c : cases) EXPECT_THROW(ReadSeriesExchange(patched(c.offset, c.value)), SeriesExchangeFormatError) << c.what;
    // Offset 47 is the colour's ID, right after the colour count at 43. Reading 9 back shows that
    // patching works and that an unusual ID alone is no reason to refuse the file.
    EXPECT_EQ(9, ReadSeriesExchange(patched(47, 9)).Colors[0].Color.ID);  // the offsets hit the fields meant
}

}  // namespace
}  // namespace glimra::catalog
