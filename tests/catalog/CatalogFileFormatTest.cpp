/*
 * Checks the byte layout of the four catalog files and how their readers cope with damage. The
 * tests share hand-laid buffers and matching record lists: the writers must turn the records into
 * exactly those bytes, and the readers must turn the bytes back into the rounded records. Later
 * tests cut or patch copies of the same buffers at fixed offsets, so a change to a buffer also
 * moves the offsets and record ends used further down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "catalog/CatalogFileFormat.h"

namespace glimra::catalog {
namespace {

// Hand-laid files: little-endian int32, one-byte flags, counted ANSI texts.
const ByteBuffer SeriesBytes = {
    0x01, 0x07, 0, 0, 0, 0x01, 0, 0, 0,                           // version, largest ID 7, count 1
    0x05, 0, 0, 0, 0x03, 0, 0, 0, 'A', 'b', 0xE9, 0x03, 0, 0, 0,  // ID 5, "Ab" e-acute, Type_ 3
};
// After the 9-byte header the first record takes 17 bytes and the second, with its empty text, 16,
// so they end at 26 and 42. The text length of the second record sits at offset 34.
const ByteBuffer SizesBytes = {
    0x01, 0x09, 0, 0, 0, 0x02, 0, 0, 0,                                       // version, largest 9, count 2
    0x03, 0, 0, 0, 0x02, 0, 0, 0, 0x01, 0, 0, 0, 'S', 0xD2, 0x04, 0, 0,       // 3, series 2, "S", 1234
    0x09, 0, 0, 0, 0x02, 0, 0, 0, 0x00, 0, 0, 0, 0x04, 0, 0, 0,               // 9, series 2, "", 4
};
// The name holds two backslash bytes between its letters, hence the length 4. The flag is the last
// byte of the record, at offset 36.
const ByteBuffer ColorsBytes = {
    0x01, 0x04, 0, 0, 0, 0x01, 0, 0, 0,                      // version, largest 4, count 1
    0x04, 0, 0, 0, 0x02, 0, 0, 0, 0x03, 0, 0, 0, 'J', 'e', 't',  // 4, series 2, "Jet"
    0x33, 0x22, 0x11, 0x00,                                  // colour $112233
    0x04, 0, 0, 0, 'a', '\\', '\\', 'b', 0x01,               // JPGName, UseToGetColor
};
// This header has no largest ID, so the records start at offset 5. The first price lies at offset
// 22, after the ID, the flag byte and three more IDs. The records end at 31 and 56.
const ByteBuffer StonesBytes = {
    0x02, 0x02, 0, 0, 0,                                                        // version 2, count 2
    0x01, 0, 0, 0, 0x01, 0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x03, 0, 0, 0,           // 1, shown, 1, 2, 3
    0xD2, 0x04, 0, 0, 0x01, 0, 0, 0, 'm',                                       // price 1234, "m"
    0x02, 0, 0, 0, 0x00, 0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x04, 0, 0, 0,           // 2, hidden, 1, 2, 4
    0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0, 0, 0,                                      // price -2, ""
};

const TOneSeriesArr SeriesRecords = {{5, "Ab\xE9", 3}};
// Both diameters fall on half a thousandth: 1234.5 goes down to the even 1234, 3.5 goes up to the
// even 4. Reading therefore gives 1.234 and 0.004, not these values.
const TOneSizeArr SizesRecords = {{3, 2, "S", 1.2345}, {9, 2, "", 0.0035}};
const TOneColorArr ColorsRecords = {{4, 2, "Jet", 0x112233, "a\\\\b", true}};
// The favourite flag, the name and the last number of the first stone have no place in
// StonesBytes, so a writer that stored them would fail the comparison.
TOneStoneArr StonesRecords() {
    TOneStone a, b;
    a = {1, true, true, "ignored", 1, 2, 3, "m", 1.2345, 7};
    b = {2, false, false, "", 1, 2, 4, "", -0.0025, 0};
    return {a, b};
}

TEST(CatalogFileFormat, WritersLayOutEveryFieldAndRoundHalvesToEven) {
    EXPECT_EQ(SeriesBytes, WriteSeriesFile(7, 1, SeriesRecords));
    EXPECT_EQ(SizesBytes, WriteSizesFile(9, SizesRecords));
    EXPECT_EQ(ColorsBytes, WriteColorsFile(4, ColorsRecords));
    EXPECT_EQ(StonesBytes, WriteStonesFile(StonesRecords()));
    // No series at all is a count of -1 and nothing after it.
    EXPECT_EQ((ByteBuffer{0x01, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), WriteSeriesFile(0, -1, {}));
}

TEST(CatalogFileFormat, ReadersGiveBackWhatWasWritten) {
    const SeriesFileContent series = ReadSeriesFile(SeriesBytes);
    EXPECT_EQ(7, series.MaxID);
    ASSERT_EQ(1u, series.Records.size());
    EXPECT_EQ("Ab\xE9", series.Records[0].Name);
    EXPECT_EQ(3, series.Records[0].Type_);

    const SizesFileContent sizes = ReadSizesFile(SizesBytes);
    EXPECT_EQ(9, sizes.MaxID);
    ASSERT_EQ(2u, sizes.Records.size());
    EXPECT_EQ(2, sizes.Records[0].SeriesID);
    EXPECT_DOUBLE_EQ(1.234, sizes.Records[0].D);
    EXPECT_DOUBLE_EQ(0.004, sizes.Records[1].D);

    const ColorsFileContent colors = ReadColorsFile(ColorsBytes);
    ASSERT_EQ(1u, colors.Records.size());
    const TOneColor& c = colors.Records[0];
    EXPECT_EQ(4, c.ID);
    EXPECT_EQ(0x112233, c.Color);
    EXPECT_EQ("a\\\\b", c.JPGName);
    EXPECT_TRUE(c.UseToGetColor);

    const TOneStoneArr stones = ReadStonesFile(StonesBytes);
    ASSERT_EQ(2u, stones.size());
    EXPECT_EQ(3, stones[0].SizesID);
    EXPECT_TRUE(stones[0].ShowInCatalog);
    EXPECT_FALSE(stones[0].ShowInFavorite);
    EXPECT_EQ("m", stones[0].Memo);
    EXPECT_DOUBLE_EQ(1.234, stones[0].Price);
    EXPECT_FALSE(stones[1].ShowInCatalog);
    EXPECT_DOUBLE_EQ(-0.002, stones[1].Price);
    EXPECT_EQ(4, stones[1].SizesID);
}

TEST(CatalogFileFormat, ScalingRejectsWhatAnInt32CannotHold) {
    const double inf = std::numeric_limits<double>::infinity();
    // Each value is scaled by 1000 and rounded to the nearest integer, ties to even, so 0.0025
    // becomes 2.5 and then 2. 2147483.6475 is refused because its tie would round up to
    // 2147483648, one more than an int32 holds.
    const struct {
        double value;
        std::optional<std::int32_t> stored;
    } cases[] = {
        {1.2345, 1234}, {0.0035, 4}, {0.0025, 2}, {-0.0025, -2}, {2.8, 2800}, {0.0, 0},
        {2147483.647, 2147483647}, {-2147483.648, std::numeric_limits<std::int32_t>::min()},
        {2147483.6475, std::nullopt}, {1e300, std::nullopt}, {inf, std::nullopt}, {-inf, std::nullopt},
        {std::nan(""), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.stored, ScaleToThousandths(c.value)) << c.value;

    // One value that cannot be stored makes the whole write throw instead of dropping its record.
    // A price of 3e6 would need 3000000000 thousandths.
    TOneSizeArr badSize = SizesRecords;
    badSize[1].D = std::nan("");
    EXPECT_THROW(WriteSizesFile(9, badSize), std::range_error);
    TOneStoneArr badStone = StonesRecords();
    badStone[0].Price = 3e6;
    EXPECT_THROW(WriteStonesFile(badStone), std::range_error);
}

// Every cut of a file keeps exactly the records that end before the cut.
TEST(CatalogFileFormat, TruncatedFilesKeepTheWholeRecordsBeforeTheCut) {
    // recordEnds holds the offset just past each record, so its last entry must equal the file
    // size. The function pointers take lambdas without captures, which lets one loop drive four
    // readers with different result types.
    struct Case {
        const char* file;
        const ByteBuffer* bytes;
        std::size_t headerEnd;  // largest ID present from here (0 for the stone file)
        std::vector<std::size_t> recordEnds;
        std::size_t (*count)(std::span<const std::uint8_t>);
        bool (*hasMaxID)(std::span<const std::uint8_t>);
    };
    const Case cases[] = {
        {"series", &SeriesBytes, 5, {24},
         [](std::span<const std::uint8_t> b) { return ReadSeriesFile(b).Records.size(); },
         [](std::span<const std::uint8_t> b) { return ReadSeriesFile(b).MaxID.has_value(); }},
        {"sizes", &SizesBytes, 5, {26, 42},
         [](std::span<const std::uint8_t> b) { return ReadSizesFile(b).Records.size(); },
         [](std::span<const std::uint8_t> b) { return ReadSizesFile(b).MaxID.has_value(); }},
        {"colors", &ColorsBytes, 5, {37},
         [](std::span<const std::uint8_t> b) { return ReadColorsFile(b).Records.size(); },
         [](std::span<const std::uint8_t> b) { return ReadColorsFile(b).MaxID.has_value(); }},
        {"stones", &StonesBytes, 0, {31, 56},
         [](std::span<const std::uint8_t> b) { return ReadStonesFile(b).size(); },
         [](std::span<const std::uint8_t>) { return false; }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.bytes->size(), c.recordEnds.back()) << c.file;
        for (std::size_t cut = 0; cut <= c.bytes->size(); ++cut) {
            // The copy ends exactly at the cut. For the size file a cut at 30 lies between the
            // record ends 26 and 42, so one record is expected.
            const std::vector<std::uint8_t> prefix(c.bytes->begin(), c.bytes->begin() + cut);
            const auto whole = static_cast<std::size_t>(
                std::count_if(c.recordEnds.begin(), c.recordEnds.end(), [&](std::size_t end) { return end <= cut; }));
            EXPECT_EQ(whole, c.count(prefix)) << c.file << " cut at " << cut;
            // The largest ID is present once the version byte and the four bytes after it are
            // complete, even when no record follows.
            if (c.headerEnd) {
                EXPECT_EQ(cut >= c.headerEnd, c.hasMaxID(prefix)) << c.file << " cut at " << cut;
            }
        }
    }
}

// Works on a copy, so the shared buffers stay intact. Bytes are overwritten, not inserted, and the
// patch must fit inside the buffer because nothing checks it here.
ByteBuffer Patched(ByteBuffer bytes, std::size_t at, std::initializer_list<std::uint8_t> with) {
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

TEST(CatalogFileFormat, CorruptFieldsAreReadAsFarAsTheyMakeSense) {
    // Count -1 (a catalog without series) and a count far beyond the data.
    EXPECT_TRUE(ReadSeriesFile(Patched(SeriesBytes, 5, {0xFF, 0xFF, 0xFF, 0xFF})).Records.empty());
    // The count is at offset 5 here and at offset 1 in the stone file. With 0x7FFFFFFF records
    // announced, reading stops where the data ends and keeps both sizes, while a negative count
    // gives no records.
    EXPECT_EQ(2u, ReadSizesFile(Patched(SizesBytes, 5, {0xFF, 0xFF, 0xFF, 0x7F})).Records.size());
    EXPECT_TRUE(ReadStonesFile(Patched(StonesBytes, 1, {0x00, 0x00, 0x00, 0x80})).empty());

    // A negative text length is an empty text; the fields after it still line up.
    const ByteBuffer negativeName = {0x01, 0, 0, 0, 0, 0x01, 0, 0, 0, 0x05, 0, 0, 0,
                                     0xFB, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0};
    // The length 0xFFFFFFFB is -5. No text bytes are consumed, so the next four bytes are read as
    // Type_ 2.
    const auto series = ReadSeriesFile(negativeName).Records;
    ASSERT_EQ(1u, series.size());
    EXPECT_EQ("", series[0].Name);
    EXPECT_EQ(2, series[0].Type_);

    // A text length beyond the file drops that record only.
    EXPECT_EQ(1u, ReadSizesFile(Patched(SizesBytes, 34, {0xFF, 0xFF, 0xFF, 0x7F})).Records.size());

    // A flag other than 1 reads as false.
    EXPECT_FALSE(ReadColorsFile(Patched(ColorsBytes, 36, {0x02})).Records.at(0).UseToGetColor);
}

TEST(CatalogFileFormat, LongTextsKeep255BytesAndSkipTheRest) {
    // The reader keeps 255 bytes but must step over all 300, or Type_ would be taken from the 45
    // bytes left over.
    ByteBuffer bytes = {0x01, 0, 0, 0, 0, 0x01, 0, 0, 0, 0x05, 0, 0, 0, 0x2C, 0x01, 0, 0};  // text of 300
    for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<std::uint8_t>('a' + i % 26));
    bytes.insert(bytes.end(), {0x01, 0, 0, 0});
    const auto series = ReadSeriesFile(bytes).Records;
    ASSERT_EQ(1u, series.size());
    EXPECT_EQ(255u, series[0].Name.size());
    // Index 254 is the last byte kept, and 254 % 26 is 20, the letter 'u'.
    EXPECT_EQ('a' + 254 % 26, series[0].Name.back());
    EXPECT_EQ(1, series[0].Type_);

    // Writing cuts a longer text the same way.
    TOneSeries longName{5, std::string(300, 'x'), 0};
    const auto written = ReadSeriesFile(WriteSeriesFile(5, 1, {&longName, 1})).Records;
    ASSERT_EQ(1u, written.size());
    EXPECT_EQ(std::string(255, 'x'), written[0].Name);
}

TEST(CatalogFileFormat, StonePricesOfOtherVersionsAreHundredths) {
    for (std::uint8_t version : {0, 1, 3}) {
        // The inner call sets the version, the outer one the first price. The same 150 reads as
        // 1.5 here and as 0.15 under version 2.
        const ByteBuffer bytes = Patched(Patched(StonesBytes, 0, {version}), 22, {150, 0, 0, 0});
        EXPECT_DOUBLE_EQ(1.5, ReadStonesFile(bytes).at(0).Price) << int(version);
    }
    EXPECT_DOUBLE_EQ(0.15, ReadStonesFile(Patched(StonesBytes, 22, {150, 0, 0, 0})).at(0).Price);
}

TEST(CatalogFileFormat, OldPricesBeyondThousandthsAreReadSoTheCatalogSavesAgain) {
    // Hundredths in an int32 reach ten times as far as thousandths. A price outside the smaller
    // range is moved to its nearest limit on reading: 214748365 hundredths is 2147483.65, just
    // above 2147483.647. Without that the next save would throw.
    struct Case {
        std::int32_t hundredths;
        double price;
    } const cases[] = {
        {std::numeric_limits<std::int32_t>::max(), 2147483.647},
        {std::numeric_limits<std::int32_t>::min(), -2147483.648},
        {214748365, 2147483.647},  // the first that does not fit
        {7500, 75.0},              // fits: kept as it is
    };
    for (const Case& c : cases) {
        ByteBuffer bytes = Patched(StonesBytes, 0, {1});
        // The cast to unsigned makes the shift a plain move of bits for negative values too,
        // giving the bytes lowest first.
        for (int i = 0; i < 4; ++i) bytes[22 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.hundredths) >> (8 * i));
        const TOneStoneArr stones = ReadStonesFile(bytes);
        ASSERT_EQ(2u, stones.size());
        EXPECT_DOUBLE_EQ(c.price, stones[0].Price);
        ByteBuffer saved;
        // The save writes version 2 in thousandths, so the second read scales differently from the
        // first and must still arrive at the same price.
        ASSERT_NO_THROW(saved = WriteStonesFile(stones)) << c.price;
        EXPECT_DOUBLE_EQ(c.price, ReadStonesFile(saved).at(0).Price);
        EXPECT_EQ("m", ReadStonesFile(saved).at(0).Memo);
    }
}

}  // namespace
}  // namespace glimra::catalog
