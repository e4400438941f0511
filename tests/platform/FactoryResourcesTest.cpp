/*
 * Checks how texts, numbers and raw data are read from a resource library. The parameterised tests
 * copy a built library under a mapped C: drive and read it through FactoryResourcePass, while the
 * later ones give it absent, broken, synthetic or shortened files. String identifiers come in
 * parallel groups: a number such as 21000 holds a count, and the entries start one above it. A
 * number that cannot be read comes back as -1, so the counts are asserted before they drive a
 * loop.
 */
#include "catalog/FactoryResources.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <fstream>

#include "PeImageBuilder.h"
#include "platform/JpegImage.h"
#include "platform/PngImage.h"
#include "platform/WinPath.h"
#include "support/ScopedDriveC.h"
#include "support/TempDir.h"

namespace glimra::catalog {
namespace {

// The whole text has to form a number: leading blanks pass, but a trailing blank or letter gives
// -1. Values that do not fit an int give -1 as well, in hexadecimal from above $7FFFFFFF.
TEST(StringResourceToInt, ReadsDecimalAndDollarHexadecimal) {
    struct Case {
        const char* text;
        int expected;
    } const cases[] = {
        {"12", 12}, {"$1F", 31}, {"$1f", 31}, {"0x1F", 31}, {"", -1}, {"x", -1}, {"-5", -5}, {"+7", 7},
        {"  8", 8}, {"8 ", -1}, {"1.5", -1}, {"$", -1}, {"-", -1}, {"$G", -1}, {"12a", -1},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"2147483648", -1}, {"99999999999", -1},
        {"$FFFFFF", 0xFFFFFF}, {"$7FFFFFFF", INT_MAX}, {"$FFFFFFFF", -1}, {"$100000000", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(StringResourceToInt(c.text), c.expected) << '"' << c.text << '"';
}

// The built factory library under a mapped C: drive, as the plug-in finds it.
class FactoryLibrary : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const auto built = test::BuiltResourceDir() / GetParam();
        // A failed assertion here leaves only SetUp, but the framework then skips the test body,
        // so no test runs without its library.
        ASSERT_TRUE(std::filesystem::exists(built)) << built;
        ASSERT_TRUE(platform::ForceDirectories("C:\\Vorta\\Glimra3\\DLL"));
        std::filesystem::copy_file(built, platform::MapPath(LibraryPath()));
    }
    std::string LibraryPath() const { return std::string("C:\\Vorta\\Glimra3\\DLL\\") + GetParam(); }

    // As a member it is constructed before SetUp and destroyed after the test, so the C: paths
    // resolve all the while.
    test::ScopedDriveC drive_;
};

TEST_P(FactoryLibrary, HoldsOneRoundSeriesWithAscendingSizes) {
    const FactoryResourcePass pass(LibraryPath());
    ASSERT_TRUE(pass.IsLoaded());
    EXPECT_EQ(pass.ReadStringResourceInt(31000), 1);
    EXPECT_EQ(pass.ReadStringResourceInt(32001), 1);
    EXPECT_FALSE(pass.ReadStringResource(31001).empty());

    // Entry i has its name at 21001 + i, its size at 22001 + i and its position at 23001 + i; for
    // i = 2 the size is read from 22003.
    const int sizes = pass.ReadStringResourceInt(21000);
    ASSERT_GE(sizes, 5);
    int previous = 0;
    for (int i = 0; i < sizes; ++i) {
        const int hundredths = pass.ReadStringResourceInt(22001 + i);
        // The comparison is strict, so two equal sizes fail. As previous starts at 0, a missing
        // first size, read as -1, fails too.
        EXPECT_GT(hundredths, previous) << "size " << i;
        EXPECT_GE(hundredths, 200);
        EXPECT_LE(hundredths, 650);
        EXPECT_EQ(pass.ReadStringResourceInt(23001 + i), i + 1);
        EXPECT_FALSE(pass.ReadStringResource(21001 + i).empty());
        previous = hundredths;
    }
}

TEST_P(FactoryLibrary, EveryColourHasAValueAndADecodableSwatch) {
    const FactoryResourcePass pass(LibraryPath());
    const int colours = pass.ReadStringResourceInt(11000);
    ASSERT_GE(colours, 12);
    for (int i = 0; i < colours; ++i) {
        SCOPED_TRACE("colour " + std::to_string(i));
        EXPECT_EQ(pass.ReadStringResourceInt(13001 + i), i + 1);
        // The library holds bare hexadecimal digits. Without the dollar sign in front, a text such
        // as 10 would be read as ten instead of sixteen.
        std::string hexColour = "$";
        hexColour += pass.ReadStringResource(14001 + i);
        EXPECT_GE(StringResourceToInt(hexColour), 0);
        const std::string image = pass.ReadStringResource(12001 + i);
        // The name must go on after its eight-character prefix, so a bare "JpgImage" is not
        // enough.
        EXPECT_GT(image.size(), 8u);
        EXPECT_EQ(image.substr(0, 8), "JpgImage");
        const auto bytes = pass.ReadRawData(image);
        // Ends the test when the data is absent, because the next line dereferences the result.
        ASSERT_TRUE(bytes);
        const auto swatch = platform::JpegImage::LoadFromMemory(*bytes);
        EXPECT_GT(swatch.Width(), 0);
        const int flag = pass.ReadStringResourceInt(15001 + i);
        EXPECT_TRUE(flag == 0 || flag == 1);
    }
    // A name beyond 127 in the code page comes out as Windows-1252.
    EXPECT_EQ(pass.ReadStringResource(11000 + colours), "Cr\xE8me");
}

TEST_P(FactoryLibrary, TexturesAndModelsHavePicturesAndDrawings) {
    const FactoryResourcePass pass(LibraryPath());
    const int textures = pass.ReadStringResourceInt(41000);
    const int models = pass.ReadStringResourceInt(51000);
    ASSERT_GE(textures, 1);
    ASSERT_GE(models, 1);
    for (int i = 0; i < textures; ++i) {
        EXPECT_EQ(pass.ReadStringResourceInt(43001 + i), i + 1);
        const auto picture = pass.ReadRawData(pass.ReadStringResource(42001 + i));
        ASSERT_TRUE(picture) << "texture " << i;
        EXPECT_GT(platform::PngImage::LoadFromMemory(*picture).Width(), 0);
    }
    for (int i = 0; i < models; ++i) {
        EXPECT_EQ(pass.ReadStringResourceInt(53001 + i), i + 1);
        const auto preview = pass.ReadRawData(pass.ReadStringResource(52001 + i));
        ASSERT_TRUE(preview) << "model " << i;
        // A model preview must carry transparency, whereas a texture picture only has to decode.
        EXPECT_TRUE(platform::PngImage::LoadFromMemory(*preview).HasAlpha());
        const auto drawing = pass.ReadRawData(pass.ReadStringResource(54001 + i));
        ASSERT_TRUE(drawing) << "model " << i;
        const std::string text(drawing->begin(), drawing->end());
        EXPECT_NE(text.find("<svg"), std::string::npos);
    }
}

TEST_P(FactoryLibrary, MissingEntriesReadAsEmptyOrMinusOne) {
    const FactoryResourcePass pass(LibraryPath());
    EXPECT_EQ(pass.ReadStringResource(60000), "");
    EXPECT_EQ(pass.ReadStringResourceInt(60000), -1);
    // A negative identifier must not wrap round to an existing entry.
    EXPECT_EQ(pass.ReadStringResource(-1), "");
    EXPECT_EQ(pass.ReadStringResourceInt(31001), -1);  // a name, no number
    EXPECT_FALSE(pass.ReadRawData("JpgImageNoSuchColour"));
    EXPECT_FALSE(pass.ReadRawData(""));
    // Names are found without regard to case.
    EXPECT_TRUE(pass.ReadRawData("jpgimagesiam"));
    EXPECT_TRUE(pass.ReadRawData("JPGIMAGESIAM"));
}

TEST_P(FactoryLibrary, LibraryPathIsMatchedWithoutRegardToCase) {
    std::string path = LibraryPath();
    // The file was copied in under its mixed-case name, so the lowered path finds it only if case
    // is ignored. The cast to unsigned char is needed because tolower is undefined for negative
    // values other than EOF.
    for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(FactoryResourcePass(path).IsLoaded());
}

// The lambda supplies the instance names, as a test name may hold only letters, digits and
// underscores and the file names contain a dot.
INSTANTIATE_TEST_SUITE_P(BothProcessors, FactoryLibrary, ::testing::Values("QXx64.dll", "QX.dll"),
                         [](const auto& info) { return std::string(info.param) == "QX.dll" ? "x86" : "x64"; });

TEST(FactoryResourcePass, MissingOrBrokenLibraryReadsNothing) {
    test::ScopedDriveC drive;
    ASSERT_TRUE(platform::ForceDirectories("C:\\Vorta\\Glimra3\\DLL"));
    // This file has the first two letters of an executable but ends before any PE header. The
    // other path in the loop is never written, so both kinds of failure are covered.
    std::ofstream(platform::MapPath("C:\\Vorta\\Glimra3\\DLL\\QX.dll")) << "MZ but nothing else";
    for (const char* path : {"C:\\Vorta\\Glimra3\\DLL\\QXx64.dll", "C:\\Vorta\\Glimra3\\DLL\\QX.dll"}) {
        const FactoryResourcePass pass(path);
        EXPECT_FALSE(pass.IsLoaded()) << path;
        EXPECT_EQ(pass.ReadStringResource(31000), "");
        EXPECT_EQ(pass.ReadStringResourceInt(31000), -1);
        EXPECT_FALSE(pass.ReadRawData("JpgImageSiam"));
    }
}

// A text is cut as the 255-character buffer of the string read cuts it: the
// last place holds the terminator.
TEST(FactoryResourcePass, LongTextsKeep254CharactersAndUnmappableOnesBecomeMarks) {
    // 300 characters are cut to 254, while the second text has exactly 254 and must arrive whole.
    const std::u16string longText(300, u'a');
    // A string block holds 16 texts, and text n lies in block n / 16 + 1. Block 1 therefore holds
    // the identifiers 0 to 15, which is why the reads below begin at 0.
    const auto image = test::BuildPeImage(true, {{platform::ResourceTypeString, std::uint16_t{1},
                                                  test::StringBlock({longText, std::u16string(254, u'b'), u"\u03A9mega"})}});
    test::ScopedDriveC drive;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the pass opens it.
    std::ofstream(platform::MapPath("C:\\lib.dll"), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.bytes.data()), static_cast<std::streamsize>(image.bytes.size()));
    const FactoryResourcePass pass("C:\\LIB.DLL");
    ASSERT_TRUE(pass.IsLoaded());
    EXPECT_EQ(pass.ReadStringResource(0), std::string(254, 'a'));
    EXPECT_EQ(pass.ReadStringResource(1), std::string(254, 'b'));
    EXPECT_EQ(pass.ReadStringResource(2), "?mega");
}

// Every cut of the real library is refused; none may crash (the Sanitize
// build checks the reads).
TEST(FactoryResourcePass, TruncatedLibraryCannotBeLoaded) {
    const auto built = test::BuiltResourceDir() / "QXx64.dll";
    std::ifstream in(built, std::ios::binary);
    ASSERT_TRUE(in) << built;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    test::ScopedDriveC drive;
    const std::string path = "C:\\QXx64.dll";
    // The loop below takes wide steps near the end, so cuts just short of the full size are listed
    // here. The library must have at least 0x200 bytes, or the last subtraction wraps.
    std::vector<std::size_t> lengths = {bytes.size() - 1, bytes.size() - 2, bytes.size() - 0x200};
    // The step grows with the length: 0 to 8 are tried one by one, then 10, 12, 14, 16, 19 and so
    // on. Cuts in the headers are dense, yet the number of files stays small.
    for (std::size_t length = 0; length < bytes.size(); length += 1 + length / 8) lengths.push_back(length);
    for (std::size_t length : lengths) {
        // Each round starts from an empty file, so no tail of a longer cut remains when the
        // lengths drop back to 0.
        std::ofstream(platform::MapPath(path), std::ios::binary | std::ios::trunc).write(bytes.data(), length);
        EXPECT_FALSE(FactoryResourcePass(path).IsLoaded()) << "length " << length;
    }
}

}  // namespace
}  // namespace glimra::catalog
