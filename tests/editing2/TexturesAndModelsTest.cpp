/*
 * Checks texture pictures and the commands that put textures and models into a drawing. The
 * picture tests need no host: they tile or encode small images made in memory and look at sizes,
 * pixels or bytes. The command tests use a simulated host and a copy of the sample resource
 * library on a private C: drive; SetUp points the global library path at it and TearDown puts the
 * old path back. Items passed to the commands are positions in the lists filled by SetUp, not
 * catalog IDs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "EditingFixture.h"
#include "catalog/CatalogUnit.h"
#include "catalog/FactoryResources.h"
#include "editing/EditEntries.h"
#include "editing/EditState.h"
#include "editing/TexturePicture.h"
#include "editing/TexturesAndModels.h"
#include "glimra/build_config.h"
#include "platform/PngImage.h"
#include "platform/WinPath.h"
#include "support/ScopedDriveC.h"

using namespace glimra;
using namespace glimra::editing;

namespace {

// A picture whose pixel (x, y) holds x in red and y in green.
platform::PngImage Gradient(int w, int h) {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The cast wraps at 256. Where pixels are compared the images stay at 100 or below, so
            // the value equals the coordinate; the larger ones serve only to be accepted or
            // refused.
            rgb.push_back(static_cast<std::uint8_t>(x));
            rgb.push_back(static_cast<std::uint8_t>(y));
            rgb.push_back(7);
        }
    return platform::PngImage(w, h, rgb);
}

std::uint32_t Pixel(const TexturePicture& p, int x, int y) {
    // Rows run from the top, three bytes a pixel without padding: in a picture 50 wide, pixel
    // (3,2) starts at (2 * 50 + 3) * 3 = 309.
    const std::uint8_t* at = &p.Rgb[(static_cast<std::size_t>(y) * p.Width + x) * 3];
    return (at[0] << 16) | (at[1] << 8) | at[2];
}

TEST(TexturePicture, TilingSizesAndContent) {
    struct Case {
        int w, h, tiling, width, height;
    } const cases[] = {
        {100, 80, 0, 50, 40}, {100, 80, 1, 100, 80}, {100, 80, 2, 200, 160}, {64, 64, 3, 256, 256}, {64, 64, 4, 512, 512},
    };
    // Tiling 0 cuts instead of scaling: the 50 x 40 picture holds the top-left quarter, so its
    // pixel (49,39) is pixel (49,39) of the source. Tilings 1 to 4 repeat the image 1, 2, 4 and 8
    // times per side.
    for (const Case& c : cases) {
        const auto picture = TileTexture(Gradient(c.w, c.h), c.tiling);
        ASSERT_TRUE(picture) << c.tiling;
        EXPECT_EQ(picture->Width, c.width);
        EXPECT_EQ(picture->Height, c.height);
        // Every pixel repeats the image from its top-left corner.
        for (int y : {0, c.height / 2, c.height - 1})
            for (int x : {0, c.width / 3, c.width - 1})
                EXPECT_EQ(Pixel(*picture, x, y), static_cast<std::uint32_t>(((x % c.w) << 16) | ((y % c.h) << 8) | 7))
                    << c.tiling << " at " << x << ',' << y;
    }
}

TEST(TexturePicture, RefusesWhatCannotBeMade) {
    EXPECT_FALSE(TileTexture(Gradient(1, 1), 0));  // half of one pixel
    EXPECT_FALSE(TileTexture(Gradient(4, 4), 5));
    EXPECT_FALSE(TileTexture(Gradient(4, 4), -1));
    // 8 x 1100 squared is 77 megapixels.
    EXPECT_FALSE(TileTexture(Gradient(1100, 1100), 4));
    // 8000 squared is 64 million pixels and passes, so the limit lies between that and the 77
    // million refused above.
    EXPECT_TRUE(TileTexture(Gradient(1000, 1000), 4));
}

TEST(TexturePicture, TransparentPartsLieOnWhite) {
    // Both pixels are black, and the second list is their opacity. The finished picture has three
    // bytes a pixel and no place for transparency, so the pixel with opacity 0 has to become plain
    // white.
    const platform::PngImage image(2, 1, {0, 0, 0, 0, 0, 0}, {255, 0});
    const auto picture = TileTexture(image, 1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(Pixel(*picture, 0, 0), 0x000000u);
    EXPECT_EQ(Pixel(*picture, 1, 0), 0xFFFFFFu);
}

TEST(TexturePicture, BitmapDataIsBottomUpBgrWithPaddedRows) {
    TexturePicture picture{2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    const std::vector<std::uint8_t> bmp = EncodeBmp24(picture);
    // A row of two pixels takes 6 bytes and is padded to 8, so 54 header bytes and 16 pixel bytes
    // make 70. Header numbers are little-endian, so values this small show in their first byte.
    ASSERT_EQ(bmp.size(), 54u + 2 * 8);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(bmp[2], 70);   // file size
    EXPECT_EQ(bmp[10], 54);  // pixel data offset
    EXPECT_EQ(bmp[28], 24);  // bits per pixel
    // The bottom row first, blue first, two bytes of padding.
    const std::vector<std::uint8_t> rows(bmp.begin() + 54, bmp.end());
    EXPECT_EQ(rows, (std::vector<std::uint8_t>{9, 8, 7, 12, 11, 10, 0, 0, 3, 2, 1, 6, 5, 4, 0, 0}));
}

TEST(TexturePicture, ContainerNames) {
    // The ID comes in hexadecimal with at least three digits, so 26 becomes 01A, while a longer ID
    // takes the room it needs. The tiling follows in two digits.
    EXPECT_EQ(TextureContainerName(26, 2), "QXF-01A02");
    EXPECT_EQ(TextureContainerName(0x1234, 4), "QXF-123404");
}

// The sample factory library under a C: drive of its own, with two of its
// textures, one texture and one model whose resources it lacks, and a model.
class TexturesAndModels : public ::testing::Test {
protected:
    void SetUp() override {
        const auto built = test::BuiltResourceDir() / build::ResourceLibraryName;
        ASSERT_TRUE(std::filesystem::exists(built)) << built;
        savedPath_ = catalog::ResourceLibraryPath;
        catalog::ResourceLibraryPath = catalog::FactoryResourceLibraryPath();
        const auto target = platform::MapPath(catalog::ResourceLibraryPath);
        // Copying a file does not create its directories, so they are made first. The path was
        // changed before mapping, so the target lies where the commands will look.
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(built, target);
        host.Lib().AddTexture({26, "Satin", "PngTextureSatin"});
        host.Lib().AddTexture({2, "Gone", "PngTextureGone"});
        host.Lib().AddModel({5, "Heart", "PngModelHeart", "SvgModelHeart"});
        host.Lib().AddModel({6, "Gone", "PngModelGone", "SvgModelGone"});
        const catalog::FactoryResourcePass pass(catalog::ResourceLibraryPath);
        const auto png = pass.ReadRawData("PngTextureSatin");
        ASSERT_TRUE(png);
        satin_ = platform::PngImage::LoadFromMemory(*png);
        curve = host.Polygon({{10, 10}, {50, 10}, {50, 30}, {10, 30}});
        curve->MutableState().label = L"Patch";
        host.Select({curve});
        host.Ready();
    }
    void TearDown() override { catalog::ResourceLibraryPath = savedPath_; }

    // Members are built in this order and destroyed in reverse, so the drive is there before the
    // host and outlasts it.
    test::ScopedDriveC drive_;
    test::EditingHost host;
    drawhost::ShapePtr curve;
    platform::PngImage satin_;

private:
    std::string savedPath_;
};

TEST_F(TexturesAndModels, SetPutsTheTiledPictureIntoTheCurveAndOneUndoTakesItOut) {
    const std::string before = host.FullSnapshot();
    for (int tiling : {1, 3, 0}) {
        SCOPED_TRACE("tiling " + std::to_string(tiling));
        StartTextureTools({SetTextureOp}, 0, tiling);
        EXPECT_TRUE(host.messages.Shown().empty());
        // Setting again replaces the contents.
        ASSERT_EQ(curve->ClipContents().size(), 1u);
        const drawhost::ShapePtr picture = curve->ClipContents()[0];
        ASSERT_EQ(picture->State().kind, hostapi::ShapeBitmap);
        const int tiles = TilesPerSide(tiling);
        // Tiling 0 halves the source width; the others multiply it by the tiles per side, which is
        // 4 for tiling 3.
        EXPECT_EQ(picture->State().bitmap->pixelWidth, tiling == 0 ? satin_.Width() / 2 : satin_.Width() * tiles);
        // A square of 1.1 times the curve's larger side (40 mm), in the user's unit.
        const drawhost::Box box = picture->Bounds();
        EXPECT_NEAR(box.Width(), 44.0, 1e-6);
        EXPECT_NEAR(box.Height(), 44.0, 1e-6);
        EXPECT_EQ(curve->State().label, hostapi::HostString(L"QXF-01A0") + std::to_wstring(tiling));
        EXPECT_EQ(host.doc->Selection(), drawhost::ShapeList{curve});
        host.ExpectFrameClosed();
    }
    // Nothing is reset between the rounds, so the three settings add up to three steps, and going
    // back through them also restores the first label.
    EXPECT_EQ(host.doc->HistoryCount(), 3u);
    host.doc->StepsBack(3);
    EXPECT_EQ(host.FullSnapshot(), before);
    EXPECT_TRUE(curve->ClipContents().empty());
    EXPECT_EQ(curve->State().label, L"Patch");
}

TEST_F(TexturesAndModels, RemoveEmptiesTheContentsAndKeepsTheName) {
    StartTextureTools({SetTextureOp}, 0, 2);
    ASSERT_EQ(curve->ClipContents().size(), 1u);
    const std::size_t shapes = host.doc->AllShapes().size();
    StartTextureTools({RemoveTextureOp}, 0, 0);
    EXPECT_TRUE(curve->ClipContents().empty());
    // One shape fewer in the whole document means that the picture was deleted, not moved out of
    // the curve onto the page.
    EXPECT_EQ(host.doc->AllShapes().size(), shapes - 1);
    EXPECT_EQ(curve->State().label, L"QXF-01A02");
    host.ExpectFrameClosed();
}

TEST_F(TexturesAndModels, TexturesAreRefusedForOtherSelectionsAndBadIndexes) {
    host.Open("shapes.svg");
    const drawhost::ShapeList drawing = host.DrawingShapes();
    struct Case {
        drawhost::ShapeList selection;
        int item, tiling;
        const char* message;  // nullptr: silently nothing
    } const cases[] = {
        {{drawing[0], drawing[1]}, 0, 1, SelectOneCurveShapeText},
        {{}, 0, 1, SelectOneCurveShapeText},
        {{drawing[0]}, 0, 1, ConvertToCurveText},  // a rectangle
        {{drawing[2]}, -1, 1, nullptr},
        {{drawing[2]}, 4, 1, nullptr},
        {{drawing[2]}, 0, 5, nullptr},
        {{drawing[2]}, 1, 1, nullptr},  // its picture is not in the library
    };
    // From the fourth row on the selection is a fitting curve, so the item or the tiling alone
    // stops the command. Item 4 lies past the two listed textures, and tiling 5 past the last one.
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item));
        host.Select(c.selection);
        host.Ready();
        host.messages.Clear();
        const std::string before = host.FullSnapshot();
        StartTextureTools({SetTextureOp}, c.item, c.tiling);
        ASSERT_EQ(host.messages.Shown().size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(host.messages.Shown()[0].text, c.message);
        }
        EXPECT_EQ(host.FullSnapshot(), before);
        EXPECT_EQ(host.doc->HistoryCount(), 0u);
    }
}

TEST_F(TexturesAndModels, AFailingImportLeavesTheCurveAsItWas) {
    // When the second operation fails, the picture has already been imported but is not yet in the
    // curve. It must be deleted again, so that the page holds just the curve.
    for (const char* operation : {"IVGLayer.FileImport", "IVGShape.PlaceInsideContainer"}) {
        SCOPED_TRACE(operation);
        host.app->Diagnostics().FailOperation(operation, "injected", 0, 1);
        StartTextureTools({SetTextureOp}, 0, 1);
        host.app->Diagnostics().ClearFailures();
        host.ExpectFrameClosed();
        EXPECT_TRUE(curve->ClipContents().empty());
        EXPECT_EQ(host.DrawingShapes(), drawhost::ShapeList{curve});
        // The failed attempt still leaves one step, which is taken back before the next round.
        EXPECT_EQ(host.doc->HistoryCount(), 1u);
        host.doc->StepsBack(1);
    }
}

TEST_F(TexturesAndModels, ImportModelCentresTheDrawingInTheVisibleArea) {
    // The centre of this area is (200,100). The drawing may arrive as several shapes, so their
    // boxes are joined before the centre is compared.
    host.doc->SetVisibleArea(drawhost::Box{100, 50, 300, 150});
    StartTextureTools({ImportModelOp}, 0, 0);
    const drawhost::ShapeList imported = host.doc->Selection();
    ASSERT_FALSE(imported.empty());
    drawhost::Box box;
    for (const drawhost::ShapePtr& shape : imported) box.Add(shape->Bounds());
    EXPECT_NEAR(box.Centre().x, 200, 1e-6);
    EXPECT_NEAR(box.Centre().y, 100, 1e-6);
    EXPECT_EQ(host.doc->Anchor(), hostapi::AnchorTopRight);
    EXPECT_EQ(host.doc->OpenGroupDepth(), 0);
    ASSERT_EQ(host.doc->HistoryNames(), std::vector<hostapi::HostString>{L"Import"});
    host.doc->StepsBack(1);
    EXPECT_EQ(host.DrawingShapes(), drawhost::ShapeList{curve});
}

TEST_F(TexturesAndModels, ModelsOutsideTheListOrMissingFromTheLibraryImportNothing) {
    StartTextureTools({ImportModelOp}, 0, 0);  // leaves a drawing file behind
    host.doc->ClearHistory();
    const std::size_t shapes = host.doc->AllShapes().size();
    // Items -1 and 2 lie outside the list of two models. Item 1 is listed but has no drawing in
    // the library, so a new shape would mean that the file left by the first call was imported
    // again.
    for (int item : {-1, 2, 1}) {
        StartTextureTools({ImportModelOp}, item, 0);
        EXPECT_EQ(host.doc->AllShapes().size(), shapes) << item;
        EXPECT_EQ(host.doc->HistoryCount(), 0u) << item;
    }
}

}  // namespace
