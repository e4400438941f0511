/*
 * Sends one catalog series through an exchange file and back, checking what export writes and what
 * import changes in memory and on the drive. Files come from a real export or from a
 * SeriesExchangeContent altered in memory and then written out. The scripted message service takes
 * its answers before ImportSeries runs, and its shown messages are checked afterwards.
 * AddPearlSeries changes only the catalog in memory, so assigning Load() to lib both forgets an
 * unsaved Pearl and proves that an import reached the files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CatalogFilesFixture.h"
#include "catalog/SeriesExchange.h"

namespace glimra::catalog {
namespace {

namespace fs = std::filesystem;
using platform::MessageResult;
using test::Bytes;

class SeriesExchange : public test::CatalogFilesTest {
protected:
    // The position is an index into the series list, not a series ID. A caller that exports two
    // series in one test passes a second name to keep the files apart.
    fs::path Exported(int position, const std::string& name = "series.qxc") {
        const fs::path file = outside / name;
        ExportSeries(*lib, position, file);
        return file;
    }
    // A file written from content, as another installation might.
    fs::path Crafted(const SeriesExchangeContent& content) {
        // Each call uses the same path, so a test that crafts several files has to import one
        // before it makes the next.
        const fs::path file = outside / "crafted.qxc";
        WriteNative(file, WriteSeriesExchange(content));
        return file;
    }
    // The answers must be queued first, because ImportSeries asks its questions during the call
    // and returns only when they are answered.
    SeriesImportResult ImportAnswering(const fs::path& file, std::initializer_list<MessageResult> answers) {
        for (MessageResult answer : answers) messages.QueueAnswer(answer);
        return ImportSeries(*lib, file);
    }
    // Returns copies, so the result stays valid after lib is replaced by a fresh load.
    std::vector<TOneSeries> SeriesNamed(const std::string& name) const {
        std::vector<TOneSeries> found;
        for (const TOneSeries& s : lib->SeriesList())
            if (s.Name == name) found.push_back(s);
        return found;
    }
};

TEST_F(SeriesExchange, ExportCarriesTheSeriesRecordsAndExistingImages) {
    const int pearl = AddPearlSeries(*lib);
    const SeriesExchangeContent content = ReadSeriesExchange(ReadNative(Exported(pearl)));
    EXPECT_EQ("Pearl", content.Series.Name);
    ASSERT_EQ(2u, content.Sizes.size());
    EXPECT_EQ(2.5, content.Sizes[1].D);
    ASSERT_EQ(2u, content.Colors.size());
    EXPECT_EQ(test::CatalogFilesTest::PearlPicture, content.Colors[0].Image.value_or(Bytes{}));
    EXPECT_FALSE(content.Colors[1].Image.has_value());  // its file does not exist
    ASSERT_EQ(4u, content.Stones.size());
    EXPECT_EQ("memo 10", content.Stones[3].Memo);
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(SeriesExchange, ImportAddsTheSeriesWithNewIdsAndKeepsItsStonesConnected) {
    // The export has to come before the reload below, which drops Pearl from memory.
    const fs::path file = Exported(AddPearlSeries(*lib));
    // Another installation: the factory only, and no picture yet.
    fs::remove_all(Native(ImageFolder));
    lib = Load();
    // The highest IDs before the import are the baseline: each size and colour reached through an
    // imported stone must have a higher one.
    const int sizesBefore = lib->SizesListMaxID(), colorsBefore = lib->ColorsListMaxID();

    ASSERT_EQ(SeriesImportResult::AddedAsNew, ImportAnswering(file, {MessageResult::Yes}));
    ASSERT_EQ(1u, messages.Shown().size());
    EXPECT_EQ("Import Pearl ?", messages.Shown()[0].text);
    EXPECT_EQ(platform::MessageButtons::YesNo, messages.Shown()[0].buttons);

    // What the import saved is what a fresh load finds.
    lib = Load();
    const auto pearls = SeriesNamed("Pearl");
    ASSERT_EQ(1u, pearls.size());
    // The factory series is the only other one and has ID 1, so the import gives the next number,
    // 2.
    EXPECT_EQ(2, pearls[0].ID);
    int stones = 0;
    for (const TOneStone& stone : lib->StonesList()) {
        if (stone.SeriesID != pearls[0].ID) continue;
        ++stones;
        const TOneSize size = lib->GetSizeByStoneID(stone.ID);
        const TOneColor color = lib->GetColorByStoneID(stone.ID);
        // The size must name the new series as its owner, which shows that the size's own link was
        // rewritten along with the stone's.
        EXPECT_EQ(pearls[0].ID, size.SeriesID);
        EXPECT_GT(size.ID, sizesBefore);
        EXPECT_GT(color.ID, colorsBefore);
        // Prices were given pair by pair: P1 White 1.25, P1 Black 2.5, ...
        const double expected = 1.25 * (1 + (size.Name == "P2" ? 2 : 0) + (color.Name == "Black" ? 1 : 0));
        // The four prices are 1.25, 2.5, 3.75 and 5; P2 Black, for example, is 1.25 * (1 + 2 + 1)
        // = 5. They are exact in binary, so no tolerance is needed.
        EXPECT_EQ(expected, stone.Price) << stone.Name;
        EXPECT_EQ(color.Name + ", " + size.Name + ", Pearl", stone.Name);
    }
    EXPECT_EQ(4, stones);
    // The image folder was deleted before the import, so these bytes can only come from the
    // exchange file, and the subfolder had to be created again.
    EXPECT_EQ(test::CatalogFilesTest::PearlPicture, ReadBytes(std::string(ImageFolder) + "sub\\pearl.jpg"));
}

TEST_F(SeriesExchange, NameClashesAddUnderscoreAndTheCountOfEqualNames) {
    const fs::path file = Exported(AddPearlSeries(*lib));
    for (int i = 0; i < 2; ++i) ImportAnswering(file, {MessageResult::Yes});
    // The second import again finds one series of the unchanged name.
    ASSERT_EQ(1u, SeriesNamed("Pearl").size());
    // The suffix counts series with the name in the file, not names already suffixed. Both imports
    // find one "Pearl", so both become "Pearl_1".
    EXPECT_EQ(2u, SeriesNamed("Pearl_1").size());
    // The factory series has ID 1 and the original Pearl 2; the two imports took 3 and 4.
    EXPECT_EQ(4, lib->SeriesListMaxID());

    lib->AddSeries({10, std::string(255, 'n'), SeriesCircle});
    const fs::path longName = Exported(lib->GetSeriesCount() - 1, "long.qxc");
    ImportAnswering(longName, {MessageResult::Yes});
    // The name is cut to make room for the suffix: 253 characters plus "_1" is again the 255 of
    // the original.
    EXPECT_EQ(std::string(253, 'n') + "_1", lib->GetSeries(lib->GetSeriesCount() - 1).Name);
}

TEST_F(SeriesExchange, FactorySeriesFileUpdatesOnlyMemosAndPricesOfKnownStones) {
    SeriesExchangeContent content = CollectSeries(*lib, 0);
    for (TOneStone& stone : content.Stones) {
        // A price derived from the ID differs for each stone, so a price given to the wrong stone
        // would show.
        stone.Price = stone.ID * 10.0;
        stone.Memo = "new memo";
        stone.ShowInCatalog = false;  // not taken
    }
    content.Stones[0].ID = 99;  // no such stone here
    const auto before = lib->StonesList();

    // The first answer agrees to the import and the second declines a new series, which leads to
    // the update of the stones already there.
    ASSERT_EQ(SeriesImportResult::PricesUpdated, ImportAnswering(Crafted(content), {MessageResult::Yes, MessageResult::No}));
    EXPECT_EQ("Do you want to add this series as new?", messages.Shown().at(1).text);
    lib = Load();
    ASSERT_EQ(before.size(), lib->StonesList().size());
    EXPECT_EQ(1, lib->GetSeriesCount());
    for (const TOneStone& stone : lib->StonesList()) {
        // The file's first stone had ID 1 before it was changed to 99, so stone 1 has no
        // counterpart and must keep price 0 and its empty memo.
        const bool updated = stone.ID != 1;
        EXPECT_EQ(updated ? stone.ID * 10.0 : 0.0, stone.Price) << stone.ID;
        EXPECT_EQ(updated ? "new memo" : "", stone.Memo);
        EXPECT_TRUE(stone.ShowInCatalog);
    }
}

TEST_F(SeriesExchange, AnsweringNoChangesNothing) {
    const fs::path file = Exported(AddPearlSeries(*lib));
    lib = Load();
    // DriveFiles pairs each file with its bytes, so the later comparison catches changed content
    // as well as added or missing files.
    const auto files = DriveFiles();
    EXPECT_EQ(SeriesImportResult::Declined, ImportAnswering(file, {MessageResult::No}));
    EXPECT_EQ(files, DriveFiles());
    EXPECT_EQ(1, lib->GetSeriesCount());
}

// A damaged file changes neither the catalog in memory nor any file.
class DamagedSeriesFile : public SeriesExchange {
protected:
    // Two Yes answers are on offer, so a refusal cannot come from a declined question. Clearing
    // the messages first makes the count of one apply to this call alone: the error must appear
    // without any question before it.
    void ExpectRefused(const fs::path& file, const std::string& message) {
        const auto files = DriveFiles();
        const int series = lib->GetSeriesCount(), stones = lib->GetStonesCount();
        messages.Clear();
        EXPECT_EQ(SeriesImportResult::NotRead, ImportAnswering(file, {MessageResult::Yes, MessageResult::Yes}));
        EXPECT_EQ(files, DriveFiles());
        EXPECT_EQ(series, lib->GetSeriesCount());
        EXPECT_EQ(stones, lib->GetStonesCount());
        ASSERT_EQ(1u, messages.Shown().size());
        EXPECT_EQ(message, messages.Shown()[0].text);
    }
    const std::string damaged = "The series file is damaged or cut short; nothing was imported.";
    const std::string unstorable =
        "The series file holds diameters or prices that the catalog cannot store; nothing was imported.";
};

TEST_F(DamagedSeriesFile, CutShortAtEveryByte) {
    const Bytes whole = ReadNative(Exported(AddPearlSeries(*lib)));
    // With the picture gone from the drive, an import that wrote it before noticing the damage
    // would show up as an extra file.
    fs::remove(Native(std::string(ImageFolder) + "sub\\pearl.jpg"));
    const fs::path part = outside / "part.qxc";
    // Runs from the empty file up to one byte less than the whole; the complete file is left out
    // because it is valid.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        WriteNative(part, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
        SCOPED_TRACE(n);
        ExpectRefused(part, damaged);
    }
}

TEST_F(DamagedSeriesFile, ValuesTheCatalogCannotStore) {
    const SeriesExchangeContent good = CollectSeries(*lib, AddPearlSeries(*lib));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 0.0004 mm would be stored as 0 thousandths.
    for (double d : {nan, inf, 0.0, -1.0, 3e6, 0.0004}) {
        SeriesExchangeContent content = good;
        // Each round starts from a fresh copy of the good content and spoils the second size, so a
        // check of the first record alone would not be enough.
        content.Sizes[1].D = d;
        SCOPED_TRACE(d);
        ExpectRefused(Crafted(content), unstorable);
    }
    for (double price : {nan, -inf, -0.5, 1e300}) {
        SeriesExchangeContent content = good;
        content.Stones[2].Price = price;
        SCOPED_TRACE(price);
        ExpectRefused(Crafted(content), unstorable);
    }
    // The unaltered content goes through, so the refusals above were due to the single changed
    // value.
    EXPECT_EQ(SeriesImportResult::AddedAsNew, ImportAnswering(Crafted(good), {MessageResult::Yes}));
}

TEST_F(SeriesExchange, ImageNamesNeverLeadOutOfTheImageFolder) {
    // Four backslashes in a literal are two in the name, so "sub\\\\b.jpg" holds a doubled
    // separator and must still end up as sub/b.jpg.
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        {"a.jpg", true},          {"sub\\\\b.jpg", true},    {"sub/c.jpg", true},
        {"..\\\\ini\\\\x.jpg", false}, {"sub\\\\..\\\\..\\\\x.jpg", false}, {"../x.jpg", false},
        {"...\\\\x.jpg", false},  {"C:\\\\x.jpg", false},    {"c:x.jpg", false},
        {"\\\\x.jpg", false},     {"/tmp/x.jpg", false},     {"", false},
        {"sub\\\\", false},       {"a:b.jpg", false},        {".\\\\d.jpg", true},
    };
    SeriesExchangeContent content;
    content.Series = {5, "Crafted", SeriesCircle};
    for (const Case& c : cases) {
        EXPECT_EQ(c.safe, IsSafeImageName(c.name)) << c.name;
        TOneColor color;
        // Numbers the colours from 1 upwards, so that no two of them share an ID in the file.
        color.ID = static_cast<int>(content.Colors.size()) + 1;
        color.Name = c.name;
        color.JPGName = c.name;
        content.Colors.push_back({color, Bytes{'j', 'p', 'g'}});
    }
    const fs::path outsideBefore = outside.path();
    ASSERT_EQ(SeriesImportResult::AddedAsNew, ImportAnswering(Crafted(content), {MessageResult::Yes}));

    // Every colour was kept; only the safe names got their picture, inside
    // the image folder.
    int added = 0;
    for (const TOneColor& color : lib->ColorsList())
        if (color.SeriesID == lib->GetSeries(lib->GetSeriesCount() - 1).ID) ++added;
    EXPECT_EQ(static_cast<int>(std::size(cases)), added);
    std::vector<std::string> pictures;
    // Looks for pictures by content over the whole drive, so one written to an unexpected folder
    // would be listed too.
    for (const auto& [file, bytes] : DriveFiles())
        if (bytes == Bytes{'j', 'p', 'g'} && file.find("temp.jpg") == std::string::npos) pictures.push_back(file);
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ((std::vector<std::string>{"Vorta/Glimra3/img/a.jpg", "Vorta/Glimra3/img/d.jpg",
                                        "Vorta/Glimra3/img/sub/b.jpg", "Vorta/Glimra3/img/sub/c.jpg"}),
              pictures);
    // The folder beside the drive may hold just crafted.qxc; a second entry would be a picture
    // that escaped.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(outsideBefore), fs::directory_iterator()));
}

TEST_F(SeriesExchange, ExistingImageFilesAreNeverReplaced) {
    const fs::path file = Exported(AddPearlSeries(*lib));
    const Bytes mine = {'m', 'i', 'n', 'e'};
    // Written after the export, so the file and the drive hold different pictures under one name
    // and the import has to choose.
    WriteBytes(std::string(ImageFolder) + "sub\\pearl.jpg", mine);
    ImportAnswering(file, {MessageResult::Yes});
    EXPECT_EQ(mine, ReadBytes(std::string(ImageFolder) + "sub\\pearl.jpg"));
}

// In a crafted file two stones share an ID; each still finds its own
// colour and size.
TEST_F(SeriesExchange, StonesAreMappedByTheirOwnColourAndSizeIds) {
    SeriesExchangeContent content = CollectSeries(*lib, AddPearlSeries(*lib));
    for (TOneStone& stone : content.Stones) stone.ID = 42;
    // The file's sizes carry the IDs the import gives, the other way round:
    // only the file's own IDs connect the right records.
    std::swap(content.Sizes[0].ID, content.Sizes[1].ID);
    // The stones follow the swapped sizes: P1 now has ID 4 and its stones change from 3 to 4, so
    // each stone still means the same size as before.
    for (TOneStone& stone : content.Stones) stone.SizesID = stone.SizesID == 3 ? 4 : 3;
    TOneStone orphan = content.Stones[0];
    orphan.ColorsID = 999;  // no colour of the file
    content.Stones.push_back(orphan);
    lib = Load();
    ImportAnswering(Crafted(content), {MessageResult::Yes});

    std::vector<std::string> names;
    for (const TOneStone& stone : lib->StonesList())
        if (stone.SeriesID == 2) names.push_back(stone.Name);
    // The file holds five stones but four arrive: the orphan is dropped because its colour ID 999
    // leads nowhere.
    EXPECT_EQ((std::vector<std::string>{"White, P1, Pearl", "Black, P1, Pearl", "White, P2, Pearl", "Black, P2, Pearl"}),
              names);
}

TEST_F(SeriesExchange, AFailedExportLeavesNoFileAndRaises) {
    const int pearl = AddPearlSeries(*lib);
    EXPECT_THROW(ExportSeries(*lib, pearl, outside / "missing folder" / "x.qxc"), CatalogFileError);
    EXPECT_FALSE(fs::exists(outside / "missing folder"));
    // A picture that cannot be read fails the export too, before any file is made.
    fs::permissions(Native(std::string(ImageFolder) + "sub\\pearl.jpg"), fs::perms::none);
    const bool readable = std::ifstream(Native(std::string(ImageFolder) + "sub\\pearl.jpg")).good();  // root reads all
    // Where the permission change has no effect the picture is still readable and the export would
    // succeed, so the check is skipped.
    if (!readable) {
        EXPECT_THROW(ExportSeries(*lib, pearl, outside / "y.qxc"), CatalogFileError);
        EXPECT_FALSE(fs::exists(outside / "y.qxc"));
    }
    fs::permissions(Native(std::string(ImageFolder) + "sub\\pearl.jpg"), fs::perms::owner_all);
}

// A missing file gives the same result as a damaged one but shows no message.
TEST_F(SeriesExchange, AMissingFileIsNoImport) {
    EXPECT_EQ(SeriesImportResult::NotRead, ImportSeries(*lib, outside / "nothing.qxc"));
    EXPECT_TRUE(messages.Shown().empty());
}

}  // namespace
}  // namespace glimra::catalog
