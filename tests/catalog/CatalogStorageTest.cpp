/*
 * Exercises the whole path of a catalog: factory library and user files are loaded, stones are
 * generated or read, records are changed, and the result is saved and loaded again. The tests
 * compare the raw bytes of the four user files as well as the loaded records, so they fix both the
 * stored format and the merging of factory and user data. Several make a save fail on purpose and
 * require the earlier files to survive. Stones added by hand are followed by SortCatalog before
 * they are looked up by ID.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "CatalogFixture.h"
#include "catalog/GlimraLib.h"
#include "glimra/build_config.h"

namespace glimra::catalog {
namespace {

namespace fs = std::filesystem;
using test::CatalogDriveTest;

// The order matters: tests take index 0 as the series file and the first three as the files
// replaced before the stone file.
const std::string UserFiles[] = {SeriesCatFileName, SizesCatFileName, ColorsCatFileName, StonesCatFileName};

// Keeps the list order, so comparing two results also checks the order of the stones.
std::vector<std::pair<int, int>> ColorSizePairs(const TGlimraLib& lib) {
    std::vector<std::pair<int, int>> pairs;
    for (const TOneStone& s : lib.StonesList()) pairs.push_back({s.ColorsID, s.SizesID});
    return pairs;
}

class CatalogStorage : public CatalogDriveTest {
protected:
    // A catalog loaded as the plug-in loads it.
    std::unique_ptr<TGlimraLib> Load() {
        // Loading must come before sorting, since the sort works on the lists that loading fills.
        auto lib = std::make_unique<TGlimraLib>();
        lib->LoadFromFile();
        lib->SortCatalog();
        return lib;
    }
    // The snapshot follows the order of UserFiles. A file that does not exist appears as an empty
    // entry.
    std::vector<std::vector<std::uint8_t>> UserFileBytes() {
        std::vector<std::vector<std::uint8_t>> all;
        for (const std::string& f : UserFiles) all.push_back(ReadBytes(f));
        return all;
    }
};

// The series file written here is complete and valid, with largest ID 5 and one record. A largest
// ID of 0 afterwards therefore shows that user files are not even opened for their headers when
// the factory library is missing.
TEST_F(CatalogStorage, WithoutResourceLibraryNothingIsReadAndRebuildsDoNothing) {
    WriteBytes(SeriesCatFileName, {0x01, 0x05, 0, 0, 0, 0x01, 0, 0, 0, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    auto lib = Load();
    EXPECT_TRUE(lib->BadCatalog());
    EXPECT_EQ(0, lib->GetSeriesCount() + lib->GetStonesCount() + lib->GetTexturesCount());
    EXPECT_EQ(0, lib->SeriesListMaxID());
    lib->AddStone({});
    lib->AddSize({4, 1, "SS4", 1.5});
    lib->SortCatalog();
    EXPECT_FALSE(lib->IsStoneExistsByStoneID(-1));
    EXPECT_EQ(-1, lib->GetSize(0).Index);        // the rebuild did nothing
    EXPECT_EQ(1.5, lib->GetSizeByID(4).D);        // the lazy lookup still works
}

// Here the library file exists but cannot be loaded, and the outcome must match that of a missing
// one.
TEST_F(CatalogStorage, UnloadableResourceLibraryIsABadCatalog) {
    WriteBytes(ResourceLibraryPath, {'M', 'Z', 0x90, 0, 3, 0, 0, 0});  // truncated header
    auto lib = Load();
    EXPECT_TRUE(lib->BadCatalog());
    EXPECT_EQ(0, lib->GetSeriesCount() + lib->GetStonesCount());
}

TEST_F(CatalogStorage, StonesAreGeneratedColourMajorAndStoredByTheFirstSave) {
    InstallSmallFactory();
    auto lib = Load();
    ASSERT_FALSE(lib->BadCatalog());
    // For each colour all sizes follow in turn, and IDs count up from 1. Stone 4 is at index 3: 3
    // / 2 gives the second colour and 3 % 2 the second size, hence Green with SS10.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}), ColorSizePairs(*lib));
    for (int id = 1; id <= 6; ++id) {
        const TOneStone s = lib->GetStonebyID(id);
        EXPECT_EQ(id - 1, s.Index);
        EXPECT_EQ(1, s.SeriesID);
        EXPECT_TRUE(s.ShowInCatalog);
        EXPECT_EQ(0.0, s.Price);
    }
    EXPECT_EQ("Green, SS10, Crystal", lib->GetStonebyID(4).Name);
    EXPECT_EQ(6, lib->StonesListMaxID());
    // Stone 6 is the last pair, Blue with SS10. The factory string "280" is in hundredths and
    // gives 2.8.
    EXPECT_EQ(2.8, lib->GetSizeByStoneID(6).D);
    EXPECT_EQ(0xFF0000, lib->GetColorByStoneID(6).Color);
    // The factory strings name no series for sizes and colours, so these get the ID of the factory
    // series.
    EXPECT_EQ(1, lib->GetSize(1).SeriesID);
    EXPECT_EQ(1, lib->GetColor(2).SeriesID);

    lib->SaveToFile();
    // Factory series, sizes and colours are not stored; the headers keep the largest IDs.
    EXPECT_EQ((std::vector<std::uint8_t>{1, 1, 0, 0, 0, 0, 0, 0, 0}), ReadBytes(SeriesCatFileName));
    EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 0, 0, 0, 0, 0, 0, 0}), ReadBytes(SizesCatFileName));
    EXPECT_EQ((std::vector<std::uint8_t>{1, 3, 0, 0, 0, 0, 0, 0, 0}), ReadBytes(ColorsCatFileName));
    const auto stones = ReadBytes(StonesCatFileName);
    // A stone with an empty memo takes 25 bytes: ID 4, flag 1, three IDs 12, price 4 and text
    // length 4. The 30 bytes compared next are the header and the first stone.
    ASSERT_EQ(5u + 6 * 25, stones.size());
    EXPECT_EQ((std::vector<std::uint8_t>{2, 6, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
              std::vector<std::uint8_t>(stones.begin(), stones.begin() + 30));

    // From now on the stored stones count, even when there are none.
    WriteBytes(StonesCatFileName, {2, 0, 0, 0, 0});
    // A stone file with count 0 differs from a missing one, which would make the six stones be
    // generated again.
    EXPECT_EQ(0, Load()->GetStonesCount());
}

TEST_F(CatalogStorage, FactoryEntriesWithMissingOrOddStrings) {
    FactorySeries(0, 1, "Crystal");
    FactorySize(0, 1, "SS6", "200");
    // Raising the count to 3 makes the loader ask for strings that were never added. A missing
    // number reads as -1, so the diameter becomes -1 / 100 = -0.01 and the missing ID becomes -1.
    factory_.String(21000, "3").String(23002, "2").String(21002, "no diameter");  // no 22002
    factory_.String(21003, "no ID").String(22003, "300");                           // no 23003
    // Text that is no hex number, an empty string and a missing one all end as white. The last
    // argument is the flag, and only "1" of the two values used here sets it.
    FactoryColor(0, 1, "Opal", "zz", "JpgImageOpal", "1");
    FactoryColor(1, 2, "Jet", "", "", "2");
    factory_.String(11000, "3").String(13003, "3").String(11003, "unset");  // no colour string
    factory_.String(41000, "1").String(43001, "7").String(41001, "Satin").String(42001, "PngSatin");
    factory_.String(51000, "1").String(53001, "4").String(51001, "Heart").String(52001, "PngHeart").String(54001, "AiHeart");
    InstallFactory();
    auto lib = Load();

    ASSERT_EQ(3, lib->GetSizesCount());
    EXPECT_DOUBLE_EQ(-0.01, lib->GetSize(1).D);
    EXPECT_EQ(-1, lib->GetSize(2).ID);
    EXPECT_DOUBLE_EQ(3.0, lib->GetSize(2).D);
    ASSERT_EQ(3, lib->GetColorsCount());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(0xFFFFFF, lib->GetColor(i).Color) << i;
    EXPECT_TRUE(lib->GetColor(0).UseToGetColor);
    EXPECT_FALSE(lib->GetColor(1).UseToGetColor);
    EXPECT_EQ("JpgImageOpal", lib->GetColor(0).JPGName);
    EXPECT_EQ("Satin", lib->GetTexture(0).Name);
    EXPECT_EQ(7, lib->GetTexture(0).ID);
    EXPECT_EQ("AiHeart", lib->GetModel(0).AIName);
    // The stone of the size without ID exists but its size is not found.
    EXPECT_EQ(9, lib->GetStonesCount());
    // Three colours with three sizes give nine stones. Stone 3 pairs the first colour with the
    // third size, the one whose ID is -1.
    EXPECT_EQ(-1, lib->GetSizeByStoneID(3).ID);
}

TEST_F(CatalogStorage, ImpossibleFactoryCountsAreBounded) {
    FactorySeries(0, 1, "Crystal");
    FactoryColor(0, 1, "Red", "0000FF");
    // A huge count is cut to 1000, the distance between two blocks of string numbers, and a
    // negative one counts as 0. One colour with 1000 sizes then gives 1000 stones.
    factory_.String(21000, "2000000000").String(51000, "-5");
    InstallFactory();
    auto lib = Load();
    EXPECT_EQ(1000, lib->GetSizesCount());
    EXPECT_EQ(1000, lib->GetStonesCount());
    EXPECT_EQ(0, lib->GetModelsCount());
}

TEST_F(CatalogStorage, SaveAndLoadRoundTripEveryStoredField) {
    InstallSmallFactory();
    auto lib = Load();
    lib->AddSeries({7, "Perle \xE9t\xE9", SeriesUserShape});
    // The literal is split because "\xB05" would be read as one hex escape running on into the
    // digit.
    lib->AddSize({9, 7, "P \xB0" "5", 5.125, -1, 3});
    lib->AddColor({12, 7, "Cr\xE8me", 0x00A0B0C0, "sub\\\\cr\xE8me.jpg", true, -1, 4});
    lib->AddColor({13, 7, "", 0, "", false, -1, -1});
    TOneStone userStone;
    // The favourite flag is set although it is not stored, so the check after loading can show
    // that it is lost. The memo uses bytes above 0x7F to prove that they pass through unchanged.
    userStone = {20, false, true, "", 7, 12, 9, "Memo \x80 \xFF", 0.0035, -1};
    lib->AddStone(userStone);
    lib->SortCatalog();
    // This is a copy, so the edits take effect only through SetStonebyID. The stones are all
    // stored, generated ones included, which is why changes to a factory stone survive.
    TOneStone factoryStone = lib->GetStonebyID(2);
    factoryStone.Price = 1.2345;
    factoryStone.Memo = "bulk";
    factoryStone.ShowInCatalog = false;
    lib->SetStonebyID(2, factoryStone);
    lib->SaveToFile();

    auto back = Load();
    ASSERT_EQ(2, back->GetSeriesCount());
    EXPECT_EQ("Perle \xE9t\xE9", back->GetSeries(1).Name);
    EXPECT_EQ(SeriesUserShape, back->GetSeries(1).Type_);
    ASSERT_EQ(3, back->GetSizesCount());
    const TOneSize size = back->GetSize(2);
    EXPECT_EQ(9, size.ID);
    EXPECT_EQ(7, size.SeriesID);
    EXPECT_EQ("P \xB0" "5", size.Name);
    EXPECT_DOUBLE_EQ(5.125, size.D);
    // Index is not stored but follows from the position: two factory sizes come first, so the user
    // size gets 2.
    EXPECT_EQ(2, size.Index);
    ASSERT_EQ(5, back->GetColorsCount());
    const TOneColor color = back->GetColorByID(12);
    EXPECT_EQ(7, color.SeriesID);
    EXPECT_EQ("Cr\xE8me", color.Name);
    EXPECT_EQ(0x00A0B0C0, color.Color);
    EXPECT_EQ("sub\\\\cr\xE8me.jpg", color.JPGName);
    EXPECT_TRUE(color.UseToGetColor);
    EXPECT_EQ("", back->GetColorByID(13).Name);
    ASSERT_EQ(7, back->GetStonesCount());
    const TOneStone stone = back->GetStonebyID(20);
    EXPECT_FALSE(stone.ShowInCatalog);
    EXPECT_FALSE(stone.ShowInFavorite);  // favourites live elsewhere
    EXPECT_EQ(7, stone.SeriesID);
    EXPECT_EQ(12, stone.ColorsID);
    EXPECT_EQ(9, stone.SizesID);
    EXPECT_EQ("Memo \x80 \xFF", stone.Memo);
    EXPECT_DOUBLE_EQ(0.004, stone.Price);
    // The name is composed from colour, size and series and converted to UTF-8, while the fields
    // themselves stay in single bytes: 0xE8 becomes 0xC3 0xA8.
    EXPECT_EQ("Cr\xC3\xA8me, P \xC2\xB0" "5, Perle \xC3\xA9t\xC3\xA9", stone.Name);
    EXPECT_DOUBLE_EQ(1.234, back->GetStonebyID(2).Price);
    EXPECT_EQ("bulk", back->GetStonebyID(2).Memo);
    EXPECT_FALSE(back->GetStonebyID(2).ShowInCatalog);
    EXPECT_EQ(ColorSizePairs(*lib), ColorSizePairs(*back));

    // A second save of the loaded catalog writes the same bytes.
    const auto first = UserFileBytes();
    // Rounding has settled after the first save: 0.0035 was stored as 4, reads as 0.004 and is
    // stored as 4 again.
    back->SaveToFile();
    EXPECT_EQ(first, UserFileBytes());
}

TEST_F(CatalogStorage, LargestIDsSurviveThroughTheHeadersButNotForStones) {
    InstallSmallFactory();
    auto lib = Load();
    lib->AddSeries({2, "User", 0});
    lib->AddSize({3, 2, "U", 1.0});
    lib->AddStone({7, true, false, "", 2, 1, 3, "", 0, -1});
    lib->SortCatalog();
    // The argument is a position, not an ID: index 1 is the user series with ID 2. Its stone goes
    // with it, which leaves the six factory stones.
    lib->RemoveSeries(1);
    EXPECT_EQ(6, lib->GetStonesCount());
    lib->SaveToFile();

    auto back = Load();
    // The series is gone, yet its ID still counts because the file header carried it over. The
    // stone file has no such field, so its largest ID comes from the stones that remain.
    EXPECT_EQ(2, back->SeriesListMaxID());
    EXPECT_EQ(3, back->SizesListMaxID());
    EXPECT_EQ(6, back->StonesListMaxID());  // 7 is given again

    // A header above every record's ID is kept.
    WriteBytes(SeriesCatFileName, {1, 50, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 'S', 0, 0, 0, 0});
    // The only record has ID 5, so 50 can come from nowhere but the header.
    EXPECT_EQ(50, Load()->SeriesListMaxID());
}

TEST_F(CatalogStorage, DamagedUserFilesLoseOnlyWhatCannotBeRead) {
    InstallSmallFactory();
    WriteBytes(SeriesCatFileName, {});
    // Two sizes announced, the second cut inside its name.
    WriteBytes(SizesCatFileName, {1, 9, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 'A', 0xA0, 0x0F, 0, 0,
                                  9, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 'B'});
    // This file ends inside the largest ID, so it adds nothing and the three factory colours alone
    // decide the largest ID.
    WriteBytes(ColorsCatFileName, {1, 0xFF});
    WriteBytes(StonesCatFileName, {2, 1, 0, 0, 0, 5, 0, 0, 0, 1, 1, 0, 0, 0, 3, 0, 0, 0, 8, 0, 0, 0, 0x10, 0x27, 0, 0,
                                   0, 0, 0, 0});
    auto lib = Load();
    EXPECT_EQ(1, lib->GetSeriesCount());
    ASSERT_EQ(3, lib->GetSizesCount());
    // 0xA0 0x0F is 0x0FA0, or 4000 thousandths. The size is kept even though its series 2 does not
    // exist.
    EXPECT_EQ(4.0, lib->GetSizeByID(8).D);
    // The largest ID comes from the header, although the record with ID 9 was lost.
    EXPECT_EQ(9, lib->SizesListMaxID());
    EXPECT_EQ(3, lib->GetColorsCount());
    EXPECT_EQ(3, lib->ColorsListMaxID());
    ASSERT_EQ(1, lib->GetStonesCount());
    // The stored stone refers to series 1, colour 3 and size 8, so its name mixes factory entries
    // with the user size. Its price 0x2710 is 10000 thousandths.
    EXPECT_EQ("Blue, A, Crystal", lib->GetStonebyID(5).Name);
    EXPECT_EQ(10.0, lib->GetStonebyID(5).Price);
}

TEST_F(CatalogStorage, CatalogWithoutSeriesStoresEverySizeAndColour) {
    // This library is never loaded, so it has no factory series whose sizes and colours would be
    // left out of the files. The series count is then written as -1.
    TGlimraLib lib;
    lib.AddSize({4, 3, "x", 1.0});
    lib.AddColor({2, 3, "c", 5, "", false});
    lib.SaveToFile();
    EXPECT_EQ((std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), ReadBytes(SeriesCatFileName));
    EXPECT_EQ((std::vector<std::uint8_t>{1, 4, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 'x', 0xE8, 3, 0, 0}),
              ReadBytes(SizesCatFileName));
    EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 'c', 5, 0, 0, 0,
                                         0, 0, 0, 0, 0}),
              ReadBytes(ColorsCatFileName));
    EXPECT_EQ((std::vector<std::uint8_t>{2, 0, 0, 0, 0}), ReadBytes(StonesCatFileName));
}

// A save that cannot finish leaves the four files exactly as they were.
TEST_F(CatalogStorage, FailedSaveLeavesEveryFileAsItWas) {
    InstallSmallFactory();
    auto lib = Load();
    lib->AddSeries({2, "User", 0});
    lib->SaveToFile();
    const auto before = UserFileBytes();
    // This unsaved change makes the memory differ from the files, so a save that replaced even the
    // series file alone would show up in the comparison.
    lib->AddSeries({3, "Later", 0});

    // spoil makes the next save fail and undo removes the cause, so the cases can share one
    // library and must each leave it fit for saving.
    struct Case {
        const char* what;
        std::function<void(TGlimraLib&)> spoil;
        std::function<void()> undo;
    };
    const fs::path stones = Native(StonesCatFileName);
    // The stone file is first written under this temporary name. concat changes its object, hence
    // the copy of the path. A folder of that name, with something in it, keeps the file from being
    // created.
    const fs::path blocker = fs::path(stones).concat(".new");
    const Case cases[] = {
        {"temporary stone file cannot be made", [&](TGlimraLib&) { fs::create_directories(blocker / "x"); },
         [&] { fs::remove_all(blocker); }},
        {"price not finite",
         [&](TGlimraLib& l) { TOneStone s = l.GetStone(0); s.Price = std::nan(""); l.SetStone(0, s); },
         [&] { TOneStone s = lib->GetStone(0); s.Price = 0; lib->SetStone(0, s); }},
        {"diameter beyond int32",
         [&](TGlimraLib& l) { l.AddSize({9, 2, "big", 3e6}); },
         [&] { lib->RemoveSize(lib->GetSizesCount() - 1); }},
    };
    for (const Case& c : cases) {
        c.spoil(*lib);
        // Values that do not fit are reported as CatalogFileError too, so a caller of SaveToFile
        // sees one type for bad data and for file trouble.
        EXPECT_THROW(lib->SaveToFile(), CatalogFileError) << c.what;
        EXPECT_EQ(before, UserFileBytes()) << c.what;
        // The undo comes before the folder is listed, because the blocking folder itself ends in
        // ".new" and would fail the check for leftovers.
        c.undo();
        for (const auto& entry : fs::directory_iterator(Native(CatalogFolder)))
            EXPECT_EQ(".cat", entry.path().extension()) << c.what << ": " << entry.path();
    }
    // With the causes removed the pending series is written at last, so the failures did not leave
    // the library unable to save.
    lib->SaveToFile();
    EXPECT_NE(before[0], ReadBytes(SeriesCatFileName));
}

TEST_F(CatalogStorage, FailedReplacementPutsTheOldFilesBack) {
    InstallSmallFactory();
    auto lib = Load();
    lib->SaveToFile();
    const auto before = UserFileBytes();
    lib->AddSeries({2, "User", 0});
    lib->AddSize({9, 2, "U", 1.0});
    lib->AddColor({9, 2, "U", 1, "", false});
    // A folder where the stone file belongs cannot be replaced by a file,
    // so the stone file fails after the other three were renamed.
    fs::remove(Native(StonesCatFileName));
    // The entry inside keeps the folder from being empty, so it cannot simply be removed or
    // renamed over.
    fs::create_directories(Native(StonesCatFileName) / "inside");
    EXPECT_THROW(lib->SaveToFile(), CatalogFileError);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(before[i], ReadBytes(UserFiles[i])) << UserFiles[i];
    EXPECT_TRUE(fs::is_directory(Native(StonesCatFileName) / "inside"));
    // Three restored files and the folder make four entries, so neither temporary files nor
    // backups remain.
    EXPECT_EQ(4, std::distance(fs::directory_iterator(Native(CatalogFolder)), fs::directory_iterator()));
}

TEST_F(CatalogStorage, SaveWithoutCatalogFolderReportsTheError) {
    fs::remove_all(Native(CatalogFolder));
    TGlimraLib lib;
    EXPECT_THROW(lib.SaveToFile(), CatalogFileError);
}

TEST_F(CatalogStorage, UnitStartDeletesLeftoverLibraryAndLoadsTheCatalog) {
    InstallSmallFactory();
    const std::string expectedPlugin = std::string("C:\\Vorta\\Glimra3\\DLL\\") + build::PluginName + ".so";
    // The name with the underscore stands for the leftover that has to go, while the plug-in file
    // beside it must stay.
    WriteBytes(expectedPlugin + "_", {1, 2, 3});
    WriteBytes(expectedPlugin, {4});
    InitializeCatalogUnit();
    EXPECT_EQ(expectedPlugin, PluginLibraryPath);
    EXPECT_EQ(std::string("C:\\Vorta\\Glimra3\\DLL\\") + build::ResourceLibraryName, ResourceLibraryPath);
    EXPECT_FALSE(fs::exists(Native(expectedPlugin + "_")));
    EXPECT_TRUE(fs::exists(Native(expectedPlugin)));
    ASSERT_NE(nullptr, GlimraLib);
    // Stone 6 is the last one generated from the small factory, so finding it shows that the start
    // also loaded and indexed the catalog.
    EXPECT_TRUE(GlimraLib->IsStoneExistsByStoneID(6));
    FinalizeCatalogUnit();
    EXPECT_TRUE(PluginLibraryPath.empty());
    EXPECT_NE(nullptr, GlimraLib);
    // Finalizing clears the path but leaves the library allocated. The test has to free it and
    // reset the global pointer, or later code would find a dangling one.
    delete GlimraLib;
    GlimraLib = nullptr;
}

TEST_F(CatalogStorage, SampleFactoryLibraryLoadsWhole) {
    const fs::path sample = test::BuiltResourceDir() / build::ResourceLibraryName;
    ASSERT_TRUE(fs::exists(sample)) << sample;
    fs::create_directories(Native(ResourceLibraryPath).parent_path());
    fs::copy_file(sample, Native(ResourceLibraryPath));
    auto lib = Load();
    ASSERT_FALSE(lib->BadCatalog());
    ASSERT_EQ(1, lib->GetSeriesCount());
    EXPECT_EQ(1, lib->GetSeries(0).ID);
    ASSERT_GE(lib->GetSizesCount(), 2);
    EXPECT_DOUBLE_EQ(2.0, lib->GetSize(0).D);
    EXPECT_DOUBLE_EQ(6.5, lib->GetSize(lib->GetSizesCount() - 1).D);
    EXPECT_GE(lib->GetColorsCount(), 12);
    for (const TOneColor& c : lib->ColorsList()) EXPECT_EQ("JpgImage", c.JPGName.substr(0, 8)) << c.Name;
    EXPECT_GT(lib->GetTexturesCount(), 0);
    EXPECT_GT(lib->GetModelsCount(), 0);
    // The product holds because no user files exist here, so every stone is a generated pair of
    // colour and size.
    EXPECT_EQ(lib->GetColorsCount() * lib->GetSizesCount(), lib->GetStonesCount());
    // Generated IDs run without gaps from 1 to the count, and each must lead to a size with a
    // usable diameter.
    for (int id = 1; id <= lib->GetStonesCount(); ++id) {
        ASSERT_TRUE(lib->IsStoneExistsByStoneID(id));
        EXPECT_GT(lib->GetSizeByStoneID(id).D, 0.0);
    }
    EXPECT_FALSE(lib->IsStoneExistsByStoneID(lib->GetStonesCount() + 1));
}

}  // namespace
}  // namespace glimra::catalog
