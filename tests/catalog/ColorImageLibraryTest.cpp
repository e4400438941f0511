/*
 * Checks how colour pictures are collected from the factory library and the image folder and
 * scaled to a requested size. The fixture lays out good, broken and missing pictures in both
 * places. The list loader must keep an entry for each and show a blank picture where decoding
 * fails, while the loader for one picture returns nothing instead. Pictures are compared by their
 * centre pixel with a tolerance, and the scaling is checked exactly on a tiny uncompressed source.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CatalogFixture.h"
#include "catalog/ColorImageLibrary.h"
#include "catalog/StretchPicture.h"

namespace glimra::catalog {
namespace {

namespace fs = std::filesystem;

platform::JpegImage Solid(int w, int h, std::uint32_t rgb) { return PlainPicture(w, h, rgb); }

// Colour distance per channel, for lossy JPEG pictures.
bool Near(std::uint32_t a, std::uint32_t b) {
    // Each of the three colour bytes may differ by up to 12. A single difference over the whole
    // number would be useless, since a small change in red outweighs any change in blue.
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > 12 || d < -12) return false;
    }
    return true;
}

std::uint32_t Centre(const platform::JpegImage& picture) {
    return picture.PixelRgb(picture.Width() / 2, picture.Height() / 2);
}

constexpr std::uint32_t Red = 0xE01010, Green = 0x10E010, Blue = 0x1010E0, White = 0xFFFFFF;

class ColorImages : public test::CatalogDriveTest {
protected:
    fs::path Img() { return Native(ImageFolder); }
    void Jpeg(const fs::path& file, std::uint32_t rgb) {
        fs::create_directories(file.parent_path());
        Solid(64, 40, rgb).SaveToFile(file);
    }
    // The image folder: three pictures at the top, one in a subfolder, one
    // broken, files that are no ".jpg", and a link back to the folder.
    void MakeImageFolder() {
        Jpeg(Img() / "a.jpg", Red);
        Jpeg(Img() / "B.JPG", Green);
        Jpeg(Img() / "sub" / "x.Jpg", Blue);
        Jpeg(Img() / "skip.jpeg", Red);
        Jpeg(Img() / ".jpg", Green);  // all extension, as Windows sees it
        WriteBytes(std::string(ImageFolder) + "broken.jpg", {0xFF, 0xD8, 0xFF, 0x00, 'n', 'o'});
        WriteBytes(std::string(ImageFolder) + "notes.txt", {'x'});
        // Following this link would never end, and following the next one would list x.Jpg twice.
        // The expected list has neither, so links to folders are not entered.
        fs::create_directory_symlink(Img(), Img() / "loop");
        fs::create_directory_symlink(Img() / "sub", Img() / "sublink");
    }
    // The three colours cover a good resource, one that is present but cannot be decoded, and one
    // that is absent. The strings are in BGR order, so "1010E0" is the same colour as Red.
    void InstallImageFactory() {
        FactoryColor(0, 1, "Ruby", "1010E0", "JpgImageRuby");
        FactoryColor(1, 2, "Opal", "FFFFFF", "JpgImageOpal");   // not a JPEG
        FactoryColor(2, 3, "Onyx", "000000", "JpgImageOnyx");   // no such resource
        factory_.RawData("JpgImageRuby", Solid(32, 32, Red).SaveToMemory());
        factory_.RawData("JpgImageOpal", {1, 2, 3});
        InstallFactory();
    }
};

TEST_F(ColorImages, EmptyWithoutLibraryOrPictures) {
    // At first neither the library nor the image folder exists. The second call then finds an
    // empty folder, with the same result.
    const TColorImageLibrary none = LoadColorImageLibrary(30, 30);
    EXPECT_TRUE(none.Entries.empty());
    EXPECT_TRUE(none.Pictures.empty());
    fs::create_directories(Img());
    EXPECT_TRUE(LoadColorImageLibrary(30, 30).Entries.empty());
}

TEST_F(ColorImages, ResourceImagesComeFirstThenTheFolderDepthFirst) {
    InstallImageFactory();
    MakeImageFolder();
    const TColorImageLibrary library = LoadColorImageLibrary(48, 24);

    // The resource entries have the IDs 0 to 2. For files the expected ID is the length of the
    // relative path plus one, counting one backslash: "sub\x.Jpg" has 9 characters and gives 10.
    // It is therefore not unique, as a.jpg and B.JPG both have 6. Names sort without regard to
    // case, and the files at the top come before those in the subfolder.
    const struct {
        const char* caption;
        bool fromDll;
        const char* fileName;
        int id;
        std::uint32_t centre;
    } expected[] = {
        {"Ruby", true, "JpgImageRuby", 0, Red},
        {"Opal", true, "JpgImageOpal", 1, White},  // undecodable: blank
        {"Onyx", true, "JpgImageOnyx", 2, White},  // missing: blank
        {".jpg", false, ".jpg", 5, Green},
        {"a.jpg", false, "a.jpg", 6, Red},
        {"B.JPG", false, "B.JPG", 6, Green},
        {"broken.jpg", false, "broken.jpg", 11, White},
        {"x.Jpg", false, "sub\\\\x.Jpg", 10, Blue},
    };
    ASSERT_EQ(std::size(expected), library.Entries.size());
    // Entries and Pictures run in parallel, so index i must mean the same picture in both.
    ASSERT_EQ(library.Entries.size(), library.Pictures.size());
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const TColorImage& e = library.Entries[i];
        EXPECT_EQ(expected[i].caption, e.ColorCaption) << i;
        EXPECT_EQ(expected[i].fromDll, e.ColorFromDLL) << i;
        EXPECT_EQ(expected[i].fileName, e.ColorFileName) << i;
        EXPECT_EQ(expected[i].id, e.ColorID) << i;
        // The source pictures have other proportions than 48 x 24. They are stretched to the full
        // target, without a border.
        EXPECT_EQ(48, library.Pictures[i].Width()) << i;
        EXPECT_EQ(24, library.Pictures[i].Height()) << i;
        EXPECT_TRUE(Near(expected[i].centre, Centre(library.Pictures[i])))
            << i << ": " << std::hex << Centre(library.Pictures[i]);
    }
}

TEST_F(ColorImages, OneColourPictureByItsStoredName) {
    InstallImageFactory();
    MakeImageFolder();
    // A name longer than "JpgImage" that starts with it is looked up in the library, the others in
    // the image folder. Single and doubled backslashes both reach the subfolder.
    const struct {
        std::string jpgName;
        std::optional<std::uint32_t> centre;
    } cases[] = {
        {"JpgImageRuby", Red},
        {"JpgImageOnyx", std::nullopt},
        {"JpgImageOpal", std::nullopt},
        {"sub\\\\x.Jpg", Blue},
        {"sub\\x.Jpg", Blue},
        {"a.jpg", Red},
        {"broken.jpg", std::nullopt},
        {"missing.jpg", std::nullopt},
        {"JpgImage", std::nullopt},  // no longer than the prefix: a file name
    };
    for (const auto& c : cases) {
        const auto picture = LoadColorImage(c.jpgName, 20, 10);
        // This must be an assertion that stops the test, because the lines below read both values
        // once the picture is known to exist.
        ASSERT_EQ(c.centre.has_value(), picture.has_value()) << c.jpgName;
        if (!picture) continue;
        EXPECT_EQ(20, picture->Width());
        EXPECT_EQ(10, picture->Height());
        EXPECT_TRUE(Near(*c.centre, Centre(*picture))) << c.jpgName;
    }
}

TEST(StretchPicture, AveragesWhatEachPixelCoversAndFillsTheWholeTarget) {
    // 4 x 2: left half black, right half white, bottom-right red.
    const platform::JpegImage source(4, 2, {0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255,
                                            0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0});
    // Each source pixel that a target pixel touches counts in full. In the 2 x 1 case the right
    // pixel covers three white and one red, so green is 765 / 4, about 191 or 0xBF. In the 3 x 5
    // case the last pixel touches columns 2 and 3 of the lower row, one white and one red, so
    // green is 127.5, rounded to 0x80.
    const struct {
        int w, h;
        int x, y;
        std::uint32_t rgb;
    } cases[] = {
        {2, 1, 0, 0, 0x000000}, {2, 1, 1, 0, 0xFFBFBF}, {1, 1, 0, 0, 0x806060},
        {8, 4, 7, 3, 0xFF0000}, {8, 4, 0, 0, 0x000000}, {3, 5, 2, 4, 0xFF8080},
    };
    for (const auto& c : cases) {
        const platform::JpegImage out = StretchPicture(source, c.w, c.h);
        ASSERT_EQ(c.w, out.Width());
        ASSERT_EQ(c.h, out.Height());
        EXPECT_EQ(c.rgb, out.PixelRgb(c.x, c.y)) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    }
    // An empty source has nothing to average and gives a white picture of the requested size.
    EXPECT_EQ(White, StretchPicture(platform::JpegImage(), 3, 3).PixelRgb(1, 1));
}

}  // namespace
}  // namespace glimra::catalog
