/*
 * Tests the resource reader on PE images built in memory, one sound sample and copies that are cut
 * or have chosen fields overwritten. Two outcomes are kept apart: a cut file or damaged headers
 * make loading fail, while damage inside the resource tree leaves the file loadable and the
 * entries it touches read as missing. The field offsets written here follow the PE layout, so they
 * hold only as long as the builder places its headers and tree at the positions it reports.
 */
#include "platform/PeResourceLibrary.h"

#include <gtest/gtest.h>

#include <fstream>

#include "PeImageBuilder.h"
#include "support/TempDir.h"

namespace glimra::platform {
namespace {

using test::BuildPeImage;
using test::BuiltPeImage;
using test::StringBlock;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Strings 0..2 and 20 (blocks 1 and 2), one named and one numbered raw-data
// resource.
BuiltPeImage SampleImage(bool is64Bit) {
    // String n sits in block n / 16 + 1 at slot n % 16, so 20 is slot 4 of block 2. The order
    // matters: RootEntry relies on strings being root entry 0 and raw data entry 1, and later
    // tests rely on the named raw-data entry standing before number 7.
    return BuildPeImage(is64Bit, {
        {ResourceTypeString, std::uint16_t{1}, StringBlock({u"zero", u"", u"two"})},
        {ResourceTypeString, std::uint16_t{2}, StringBlock({u"", u"", u"", u"", u"twenty"})},
        {ResourceTypeRcData, u"JpgImageRed", Bytes("red picture")},
        {ResourceTypeRcData, std::uint16_t{7}, Bytes("seven")},
    });
}

std::string AsText(std::optional<std::span<const std::uint8_t>> bytes) {
    // The marker keeps a missing resource apart from one that exists but holds no bytes, which
    // gives an empty string.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

class PeResourceLibraryBitness : public ::testing::TestWithParam<bool> {};

TEST_P(PeResourceLibraryBitness, ReadsStringsAndRawDataOfBuiltImage) {
    auto library = PeResourceLibrary::FromBytes(SampleImage(GetParam()).bytes);
    ASSERT_TRUE(library);
    EXPECT_EQ(library->Is64Bit(), GetParam());
    EXPECT_EQ(library->String(0), u"zero");
    EXPECT_EQ(library->String(1), u"");
    EXPECT_EQ(library->String(2), u"two");
    // Slot 15 was not given to StringBlock, yet it reads as empty, not as missing, because block 1
    // itself exists.
    EXPECT_EQ(library->String(15), u"");
    EXPECT_EQ(library->String(20), u"twenty");
    EXPECT_FALSE(library->String(32));  // block 3 is missing
    // 70000 does not fit in 16 bits; cut to 16 bits it would become 4464.
    EXPECT_FALSE(library->String(70000));

    EXPECT_EQ(AsText(library->RawData(u"JpgImageRed")), "red picture");
    EXPECT_EQ(AsText(library->RawData(u"JPGIMAGERED")), "red picture");
    EXPECT_EQ(AsText(library->RawData(u"jpgimagered")), "red picture");
    // A # followed by digits finds the resource numbered 7, not one with the text #7 as its name.
    EXPECT_EQ(AsText(library->RawData(u"#7")), "seven");
    EXPECT_EQ(AsText(library->RawData(u"JpgImageRe")), "<missing>");
    EXPECT_EQ(AsText(library->RawData(u"#8")), "<missing>");
    // A name counts only within its type, so the raw-data name is not found among the strings.
    EXPECT_EQ(AsText(library->Find(ResourceTypeString, u"JpgImageRed")), "<missing>");
}

INSTANTIATE_TEST_SUITE_P(Pe32AndPe32Plus, PeResourceLibraryBitness, ::testing::Bool());

TEST(PeResourceLibrary, LoadsFromFileAndRefusesMissingOrEmptyFiles) {
    test::TempDir dir;
    const auto image = SampleImage(true).bytes;
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(dir / "good.dll", std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
    std::ofstream(dir / "empty.dll", std::ios::binary);
    EXPECT_TRUE(PeResourceLibrary::Load(dir / "good.dll"));
    EXPECT_FALSE(PeResourceLibrary::Load(dir / "empty.dll"));
    EXPECT_FALSE(PeResourceLibrary::Load(dir / "missing.dll"));
    EXPECT_FALSE(PeResourceLibrary::Load(dir.path()));  // a folder
}

TEST(PeResourceLibrary, TruncatedImageCannotBeLoadedAtAnyLength) {
    for (bool is64Bit : {false, true}) {
        const auto image = SampleImage(is64Bit).bytes;
        // The bound leaves out the full length, which does load. The loop includes length 0 and
        // the cut that loses just the last byte, so complete headers alone are not enough.
        for (std::size_t length = 0; length < image.size(); ++length) {
            std::vector<std::uint8_t> cut(image.begin(), image.begin() + length);
            EXPECT_FALSE(PeResourceLibrary::FromBytes(std::move(cut))) << "length " << length;
        }
    }
}

// Header faults: each makes the file no loadable image.
TEST(PeResourceLibrary, CorruptHeadersCannotBeLoaded) {
    struct Case {
        const char* what;
        void (*corrupt)(BuiltPeImage&);
    };
    // The file offset of the PE header is stored at 0x3C. Counted from that header, +6 is the
    // number of sections and +20 the size of the optional header. In a section header, +16 is the
    // size of the raw data and +20 its file offset.
    const Case cases[] = {
        {"no MZ", [](BuiltPeImage& i) { i.bytes[0] = 'X'; }},
        {"PE header past the end", [](BuiltPeImage& i) { i.PutU32(0x3C, 0xFFFFFFF0u); }},
        {"PE header at the last bytes", [](BuiltPeImage& i) { i.PutU32(0x3C, static_cast<std::uint32_t>(i.bytes.size() - 4)); }},
        {"no PE signature", [](BuiltPeImage& i) { i.bytes[i.peHeaderOffset + 1] = 'X'; }},
        {"unknown optional header", [](BuiltPeImage& i) { i.PutU16(i.optionalHeaderOffset, 0x107); }},
        {"optional header past the end", [](BuiltPeImage& i) { i.PutU16(i.peHeaderOffset + 20, 0xFFFF); }},
        {"optional header too short for its directories", [](BuiltPeImage& i) { i.PutU16(i.peHeaderOffset + 20, 100); }},
        {"too many sections", [](BuiltPeImage& i) { i.PutU16(i.peHeaderOffset + 6, 0xFFFF); }},
        {"section table past the end", [](BuiltPeImage& i) { i.PutU16(i.peHeaderOffset + 6, 90); }},
        {"section data past the end", [](BuiltPeImage& i) { i.PutU32(i.sectionTableOffset + 20, 0xFFFFFF00u); }},
        {"section larger than the file", [](BuiltPeImage& i) { i.PutU32(i.sectionTableOffset + 16, 0x7FFFFFFFu); }},
        {"resource directory outside every section", [](BuiltPeImage& i) {
             // Data directories take 8 bytes each and the resource one is the third, so its
             // address is at 112 + 16 and its size at 112 + 20.
             i.PutU32(i.optionalHeaderOffset + 112 + 16, 0x50000);
         }},
        {"resource directory larger than its section", [](BuiltPeImage& i) {
             i.PutU32(i.optionalHeaderOffset + 112 + 20, 0xFFFFFFFFu);
         }},
    };
    for (const Case& c : cases) {
        // The 112 above is where the directories start in PE32+; in PE32 they start at 96, so
        // these cases need the 64-bit image.
        BuiltPeImage image = SampleImage(true);
        c.corrupt(image);
        EXPECT_FALSE(PeResourceLibrary::FromBytes(image.bytes)) << c.what;
    }
}

// Root entries: 0 = strings, 1 = raw data.
std::size_t RootEntry(const BuiltPeImage& image, int entry) { return image.resourceTreeOffset + 16 + 8 * entry; }

// File offset of the directory a root entry points to.
std::size_t TypeDirectory(const BuiltPeImage& image, int entry) {
    // The high bit marks a subdirectory. The other 31 bits are its offset from the root of the
    // tree, not from the start of the file.
    return image.resourceTreeOffset + (image.GetU32(RootEntry(image, entry) + 4) & 0x7FFFFFFF);
}

// Faults inside the resource tree: the file loads, the broken entries read
// as missing, the others still work.
TEST(PeResourceLibrary, BrokenResourceEntriesReadAsMissing) {
    struct Case {
        const char* what;
        void (*corrupt)(BuiltPeImage&);
        // True when the damage stays within the raw-data branch. The last two cases spoil the data
        // entries of all resources, so the strings go missing too.
        bool stringsSurvive;
    };
    const Case cases[] = {
        {"raw-data type points back at the root", [](BuiltPeImage& i) { i.PutU32(RootEntry(i, 1) + 4, 0x80000000u); }, true},
        {"raw-data names point at their own directory", [](BuiltPeImage& i) {
             // The value read already has the subdirectory bit set. Entries follow the 16-byte
             // directory header, so +16 is the named one and +24 number 7, and both now lead back
             // to the directory that holds them.
             const std::uint32_t self = i.GetU32(RootEntry(i, 1) + 4);
             i.PutU32(TypeDirectory(i, 1) + 16 + 4, self);
             i.PutU32(TypeDirectory(i, 1) + 24 + 4, self);
         }, true},
        {"raw-data subdirectory past the end", [](BuiltPeImage& i) { i.PutU32(RootEntry(i, 1) + 4, 0xFFFFFFF0u); }, true},
        {"raw-data type is a leaf", [](BuiltPeImage& i) { i.PutU32(RootEntry(i, 1) + 4, 0x10); }, true},
        {"data entries point past the end", [](BuiltPeImage& i) {
             for (std::size_t entry : i.dataEntryOffsets) i.PutU32(entry, 0x7FFFFFF0u);
         }, false},
        {"data sizes past the section", [](BuiltPeImage& i) {
             // The size follows the 4-byte address. The address stays valid here, so only a check
             // of address plus size can notice the fault.
             for (std::size_t entry : i.dataEntryOffsets) i.PutU32(entry + 4, 0xFFFFFFF0u);
         }, false},
    };
    for (const Case& c : cases) {
        BuiltPeImage image = SampleImage(false);
        c.corrupt(image);
        auto library = PeResourceLibrary::FromBytes(image.bytes);
        ASSERT_TRUE(library) << c.what;
        EXPECT_FALSE(library->RawData(u"JpgImageRed")) << c.what;
        EXPECT_FALSE(library->RawData(u"#7")) << c.what;
        EXPECT_EQ(library->String(2).has_value(), c.stringsSurvive) << c.what;
    }
}

TEST(PeResourceLibrary, HugeEntryCountsStopAtTheEndOfTheTree) {
    BuiltPeImage image = SampleImage(true);
    // +12 counts the named entries and +14 the numbered ones. Together they now claim 131070
    // entries of 8 bytes, over a megabyte, so a search without a match has to stop at the end of
    // the tree.
    image.PutU16(image.resourceTreeOffset + 12, 0xFFFF);
    image.PutU16(image.resourceTreeOffset + 14, 0xFFFF);
    image.PutU16(TypeDirectory(image, 1) + 14, 0xFFFF);
    auto library = PeResourceLibrary::FromBytes(image.bytes);
    ASSERT_TRUE(library);
    EXPECT_FALSE(library->Find(std::uint16_t{99}, std::uint16_t{1}));
    EXPECT_FALSE(library->RawData(u"#300"));
    EXPECT_EQ(AsText(library->RawData(u"#7")), "seven");
}

TEST(PeResourceLibrary, StringBlockRunningPastItsDataReadsAsMissing) {
    std::vector<std::uint8_t> block = StringBlock({u"ok"});
    // "ok" takes 2 + 4 bytes and the empty string 2, so the third length starts at byte 8 and
    // nothing follows it.
    block.resize(2 + 4 + 2 + 2);  // "ok", an empty string, then one length
    block[8] = 50;                // the third string claims 50 characters
    auto library = PeResourceLibrary::FromBytes(BuildPeImage(true, {{ResourceTypeString, std::uint16_t{1}, block}}).bytes);
    ASSERT_TRUE(library);
    EXPECT_EQ(library->String(0), u"ok");
    EXPECT_EQ(library->String(1), u"");
    EXPECT_FALSE(library->String(2));
    // The position of a string depends on the lengths before it, so once the third is broken the
    // fourth cannot be found either.
    EXPECT_FALSE(library->String(3));
}

TEST(PeResourceLibrary, NameOffsetsPastTheEndNeverMatch) {
    BuiltPeImage image = SampleImage(true);
    // The raw-data type's first entry is the named one.
    const std::size_t rcdataDir = TypeDirectory(image, 1);
    // The high bit stays set, so the entry still counts as named, but its text would lie at offset
    // 0x7FFFFFFE.
    image.PutU32(rcdataDir + 16, 0xFFFFFFFEu);
    auto library = PeResourceLibrary::FromBytes(image.bytes);
    ASSERT_TRUE(library);
    EXPECT_FALSE(library->RawData(u"JpgImageRed"));
    EXPECT_EQ(AsText(library->RawData(u"#7")), "seven");
}

}  // namespace
}  // namespace glimra::platform
