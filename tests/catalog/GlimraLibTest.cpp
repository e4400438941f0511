/*
 * Checks the catalog container through its public calls, working on small catalogs whose contents
 * can be traced by hand. Records enter through the Add calls, a sort call then rebuilds the tables
 * that turn IDs into list positions, and the tests read the result back by position, by record ID
 * or by way of a stone. Much depends on that order: a stone added after the last sort is in the
 * list but cannot be found by its ID. Failed lookups are recognised by a returned record whose ID
 * is -1. The fixture gives each test a freshly filled catalog, so changes do not leak between
 * tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "catalog/GlimraLib.h"

namespace glimra::catalog {
namespace {

TOneSeries Series(int id, const std::string& name) { return {id, name, SeriesCircle}; }
// A new size carries -1 as its Index until a full sort assigns the list position; one lookup test
// relies on this starting value.
TOneSize Size(int id, int series, const std::string& name, double d) { return {id, series, name, d, -1, -1}; }
TOneColor Color(int id, int series, const std::string& name, int rgb) {
    return {id, series, name, rgb, "JpgImage" + name, false, -1, -1};
}
// Takes the colour before the size, the reverse of the order in which the catalog is filled. Name
// and Index are not set here because sorting the stones fills them.
TOneStone Stone(int id, int series, int color, int size, double price = 0.0) {
    TOneStone s;
    s.ID = id;
    s.SeriesID = series;
    s.ColorsID = color;
    s.SizesID = size;
    s.Price = price;
    return s;
}

// Two series; series 2 has its own size and colour. Stones cover every
// combination within a series.
void FillSmallCatalog(TGlimraLib& lib) {
        lib.AddSeries(Series(1, "Crystal"));
        lib.AddSeries(Series(2, "Pearl"));
        lib.AddSize(Size(1, 1, "SS6", 2.0));
        lib.AddSize(Size(2, 1, "SS10", 2.8));
        lib.AddSize(Size(3, 2, "P4", 4.0));
        lib.AddColor(Color(1, 1, "Red", 0x0000FF));
        lib.AddColor(Color(2, 1, "Blue", 0xFF0000));
        lib.AddColor(Color(3, 2, "White", 0xFFFFFF));
        // The colour is the outer loop, so the stones are 1 Red SS6, 2 Red SS10, 3 Blue SS6 and 4
        // Blue SS10, priced 0.5 to 2.0. Stone 5 is White P4 in series 2. The expected IDs in the
        // tests below follow from this numbering.
        int id = 0;
        for (int c : {1, 2})
            for (int z : {1, 2}) {
                ++id;
                lib.AddStone(Stone(id, 1, c, z, id * 0.5));
            }
        lib.AddStone(Stone(++id, 2, 3, 3));
        // Without this call no stone could be found by ID and the stone names would not be built.
        lib.SortCatalog();
}

// Returns the IDs in list order, so comparing the result checks both which stones are left and
// their order.
std::vector<int> StoneIDs(const TGlimraLib& lib) {
    std::vector<int> ids;
    for (const TOneStone& s : lib.StonesList()) ids.push_back(s.ID);
    return ids;
}

class SmallCatalog : public ::testing::Test {
protected:
    void SetUp() override { FillSmallCatalog(lib); }
    TGlimraLib lib;
};

TEST(GlimraLibEmpty, HasNoRecordsAndFindsNothing) {
    TGlimraLib lib;
    EXPECT_FALSE(lib.BadCatalog());
    // Counts cannot be negative, so a sum of zero means that each list is empty.
    EXPECT_EQ(0, lib.GetSeriesCount() + lib.GetSizesCount() + lib.GetColorsCount() + lib.GetStonesCount() +
                     lib.GetTexturesCount() + lib.GetModelsCount());
    EXPECT_EQ(0, lib.SeriesListMaxID() + lib.SizesListMaxID() + lib.ColorsListMaxID() + lib.StonesListMaxID());
    for (int id : {INT_MIN, -1, 0, 1, 1000, INT_MAX}) {
        EXPECT_FALSE(lib.IsStoneExistsByStoneID(id)) << id;
        EXPECT_EQ(-1, lib.GetStonebyID(id).ID) << id;
        EXPECT_EQ(-1, lib.GetSizeByID(id).ID) << id;
        EXPECT_EQ(-1, lib.GetColorByID(id).ID) << id;
        EXPECT_EQ(-1, lib.GetSizeByStoneID(id).ID) << id;
        // Setting by an unknown ID must not add a record; the counts after the loop confirm it.
        lib.SetStonebyID(id, Stone(5, 1, 1, 1));
        lib.SetSizeByID(id, Size(5, 1, "x", 1));
    }
    EXPECT_EQ(0, lib.GetStonesCount() + lib.GetSizesCount());
}

TEST_F(SmallCatalog, PositionAccessorsCopyAndIgnoreBadPositions) {
    EXPECT_EQ("Pearl", lib.GetSeries(1).Name);
    EXPECT_EQ(2.8, lib.GetSize(1).D);
    EXPECT_EQ(0xFF0000, lib.GetColor(1).Color);
    EXPECT_EQ(2, lib.GetStone(1).ID);

    TOneSize renamed = lib.GetSize(0);
    renamed.Name = "SS6 new";
    EXPECT_EQ("SS6", lib.GetSize(0).Name);  // a copy
    lib.SetSize(0, renamed);
    EXPECT_EQ("SS6 new", lib.GetSize(0).Name);
    lib.SetSeries(1, Series(2, "Pearl new"));
    EXPECT_EQ("Pearl new", lib.GetSeries(1).Name);

    // Position 5 is the first one past the five stones, and it also lies beyond the shorter
    // series, size and colour lists.
    for (int bad : {-1, 5, INT_MAX, INT_MIN}) {
        EXPECT_EQ(-1, lib.GetSeries(bad).ID);
        EXPECT_EQ(-1, lib.GetSize(bad).ID);
        EXPECT_EQ(-1, lib.GetColor(bad).ID);
        EXPECT_EQ(-1, lib.GetStone(bad).ID);
        EXPECT_EQ(-1, lib.GetTexture(bad).ID);
        EXPECT_EQ(-1, lib.GetModel(bad).ID);
        // A write to a bad position must neither append nor replace anything, hence the counts at
        // the end.
        lib.SetSeries(bad, Series(9, "x"));
        lib.SetSize(bad, Size(9, 1, "x", 1));
        lib.SetColor(bad, Color(9, 1, "x", 1));
        lib.SetStone(bad, Stone(9, 1, 1, 1));
    }
    EXPECT_EQ(2, lib.GetSeriesCount());
    EXPECT_EQ(5, lib.GetStonesCount());
}

TEST_F(SmallCatalog, StoredTextsAreCutTo255Bytes) {
    const std::string longText(300, 'n');
    const std::string cut(255, 'n');
    // The long texts enter by different routes, through adding, setting by position and setting by
    // ID, because each of them has to apply the limit.
    lib.AddSeries(Series(3, longText));
    lib.SetSize(0, Size(1, 1, longText, 2.0));
    TOneColor color = Color(2, 1, longText, 0);
    color.JPGName = longText;
    lib.SetColorByID(2, color);
    TOneStone stone = lib.GetStonebyID(1);
    stone.Memo = longText;
    lib.SetStonebyID(1, stone);
    lib.AddTexture({1, longText, longText});
    lib.AddModel({1, longText, longText, longText});
    // Sorting rebuilds the name of stone 1 from Red, the cut size name and Crystal. That gives 5 +
    // 255 + 9 = 269 bytes, more than a stored text may hold.
    lib.SortCatalog();

    EXPECT_EQ(cut, lib.GetSeries(2).Name);
    EXPECT_EQ(cut, lib.GetSizeByID(1).Name);
    EXPECT_EQ(cut, lib.GetColorByID(2).Name);
    EXPECT_EQ(cut, lib.GetColorByID(2).JPGName);
    EXPECT_EQ(cut, lib.GetStonebyID(1).Memo);
    EXPECT_EQ(cut, lib.GetTexture(0).PNGName);
    EXPECT_EQ(cut, lib.GetModel(0).AIName);
    // The rebuilt stone name joins whole short texts and has no limit.
    EXPECT_EQ("Red, " + cut + ", Crystal", lib.GetStonebyID(1).Name);
}

TEST_F(SmallCatalog, TexturesAndModelsKeepOrderAndNoLargestID) {
    lib.AddTexture({7, "Wave", "PngWave"});
    // The larger ID is added first. If models were sorted by ID, Star would move to position 0 and
    // the check of position 1 would fail.
    lib.AddModel({3, "Heart", "PngHeart", "AiHeart"});
    lib.AddModel({1, "Star", "PngStar", "AiStar"});
    EXPECT_EQ(1, lib.GetTexturesCount());
    EXPECT_EQ("PngWave", lib.GetTexture(0).PNGName);
    ASSERT_EQ(2, lib.GetModelsCount());
    EXPECT_EQ("AiStar", lib.GetModel(1).AIName);
}

TEST_F(SmallCatalog, ByStoneAccessorsFollowTheStone) {
    for (int id = 1; id <= 5; ++id) EXPECT_TRUE(lib.IsStoneExistsByStoneID(id)) << id;
    EXPECT_EQ(2.8, lib.GetSizeByStoneID(2).D);
    EXPECT_EQ(0xFF0000, lib.GetColorByStoneID(3).Color);
    EXPECT_EQ("Pearl", lib.GetSeriesByStoneID(5).Name);
    EXPECT_EQ(4.0, lib.GetSizeByStoneID(5).D);

    TOneStone stone = lib.GetStonebyID(4);
    // Index is the zero-based list position, so the stone with ID 4 stands at 3. The flag set
    // through the ID must then show up at that position.
    EXPECT_EQ(3, stone.Index);
    stone.ShowInFavorite = true;
    lib.SetStonebyID(4, stone);
    EXPECT_TRUE(lib.GetStone(3).ShowInFavorite);

    for (int missing : {0, 6, -1}) {
        EXPECT_FALSE(lib.IsStoneExistsByStoneID(missing));
        EXPECT_EQ(-1, lib.GetSeriesByStoneID(missing).ID);
        EXPECT_EQ(-1, lib.GetColorByStoneID(missing).ID);
    }
}

TEST_F(SmallCatalog, StoneWhoseRecordsAreMissingGetsNeutralRecordsAndPartialName) {
    // Colour 3 belongs to series 2, not to the stone's series 9, and is still found, because the
    // lookup goes by colour ID alone. The two missing parts of the name stay empty but keep their
    // separators.
    lib.AddStone(Stone(6, 9, 3, 77));  // series 9 and size 77 do not exist
    lib.SortFStonesList();
    ASSERT_TRUE(lib.IsStoneExistsByStoneID(6));
    EXPECT_EQ(-1, lib.GetSizeByStoneID(6).ID);
    EXPECT_EQ(0.0, lib.GetSizeByStoneID(6).D);
    EXPECT_EQ(-1, lib.GetSeriesByStoneID(6).ID);
    EXPECT_EQ("White", lib.GetColorByStoneID(6).Name);
    EXPECT_EQ("White, , ", lib.GetStonebyID(6).Name);
}

TEST_F(SmallCatalog, LookupsByIDNeedTheRightRebuild) {
    // Sizes and colours rebuild by themselves for an ID beyond the table.
    lib.AddSize(Size(10, 1, "SS20", 4.6));
    // The largest size ID was 3, so asking for 10 goes beyond the table and triggers the rebuild.
    EXPECT_EQ(4.6, lib.GetSizeByID(10).D);
    EXPECT_EQ(-1, lib.GetSizeByID(10).Index);  // the lazy rebuild leaves Index alone
    lib.AddColor(Color(8, 1, "Jet", 0));
    EXPECT_EQ("Jet", lib.GetColorByID(8).Name);
    lib.SetColorByID(8, Color(8, 1, "Jet AB", 0));
    // Jet was appended behind three colours and is therefore at position 3. Reading it there shows
    // that the change by ID reached the list itself.
    EXPECT_EQ("Jet AB", lib.GetColor(3).Name);

    // Stones do not.
    lib.AddStone(Stone(6, 1, 8, 10));
    // Stone 6 is already in the list at this point; only the table from ID to position does not
    // know it yet.
    EXPECT_FALSE(lib.IsStoneExistsByStoneID(6));
    EXPECT_EQ(-1, lib.GetStonebyID(6).ID);
    lib.SortFStonesList();
    EXPECT_TRUE(lib.IsStoneExistsByStoneID(6));
    EXPECT_EQ(5, lib.GetStonebyID(6).Index);
    EXPECT_EQ("Jet AB, SS20, Crystal", lib.GetStonebyID(6).Name);
}

TEST_F(SmallCatalog, LaterRecordWithSameIDWins) {
    // Size ID 2 now occurs at positions 1 and 3, and stone ID 3 at positions 2 and 5. After
    // sorting, an ID leads to the later position, so stone 2 also gets the diameter 3.0 instead of
    // 2.8.
    lib.AddSize(Size(2, 1, "SS10 twin", 3.0));
    lib.AddStone(Stone(3, 2, 3, 3));
    lib.SortCatalog();
    EXPECT_EQ("SS10 twin", lib.GetSizeByID(2).Name);
    EXPECT_EQ(5, lib.GetStonebyID(3).Index);
    EXPECT_EQ(3.0, lib.GetSizeByStoneID(2).D);
}

TEST_F(SmallCatalog, AddingRaisesLargestIDsOnly) {
    lib.AddSeries(Series(40, "A"));
    // Adding ID 3 after 40 must not lower the maximum. No sort is called in this test, so the
    // values come from the Add calls alone.
    lib.AddSeries(Series(3, "B"));
    lib.AddSize(Size(20, 40, "s", 1));
    lib.AddColor(Color(30, 40, "c", 1));
    lib.AddStone(Stone(50, 40, 30, 20));
    lib.AddStone(Stone(7, 40, 30, 20));
    EXPECT_EQ(40, lib.SeriesListMaxID());
    EXPECT_EQ(20, lib.SizesListMaxID());
    EXPECT_EQ(30, lib.ColorsListMaxID());
    EXPECT_EQ(50, lib.StonesListMaxID());
}

TEST_F(SmallCatalog, NamesAreRebuiltFromAnsiOnlyBySortFStonesList) {
    EXPECT_EQ("Red, SS6, Crystal", lib.GetStonebyID(1).Name);
    EXPECT_EQ("White, P4, Pearl", lib.GetStonebyID(5).Name);
    TOneColor red = lib.GetColorByID(1);
    red.Name = "Ros\xE9";  // Windows-1252 e acute
    lib.SetColorByID(1, red);
    // The stone name is a stored copy and stays stale until the stones are sorted. The rebuild
    // also converts it to UTF-8, turning the single byte E9 into C3 A9.
    EXPECT_EQ("Red, SS6, Crystal", lib.GetStonebyID(1).Name);
    lib.SortFStonesList();
    EXPECT_EQ("Ros\xC3\xA9, SS6, Crystal", lib.GetStonebyID(1).Name);
}

// Each case calls one removal through a member pointer. Removing SS6 takes stones 1 and 3 with it,
// Blue takes 3 and 4, and Crystal takes its two sizes, two colours and four stones. Position 3 is
// just past the three sizes and must change nothing.
TEST_F(SmallCatalog, RemovingDropsDependentStonesAndRenumbers) {
    struct Case {
        const char* what;
        void (TGlimraLib::*remove)(int);
        int position;
        std::vector<int> stonesLeft;
        int sizes, colors, series;
    };
    const Case cases[] = {
        {"size SS6", &TGlimraLib::RemoveSize, 0, {2, 4, 5}, 2, 3, 2},
        {"colour Blue", &TGlimraLib::RemoveColor, 1, {1, 2, 5}, 3, 2, 2},
        {"stone 2", &TGlimraLib::RemoveStone, 1, {1, 3, 4, 5}, 3, 3, 2},
        {"series Crystal", &TGlimraLib::RemoveSeries, 0, {5}, 1, 1, 1},
        {"bad position", &TGlimraLib::RemoveSize, 3, {1, 2, 3, 4, 5}, 3, 3, 2},
        {"negative position", &TGlimraLib::RemoveSeries, -1, {1, 2, 3, 4, 5}, 3, 3, 2},
    };
    for (const Case& c : cases) {
        // Hides the fixture's catalog on purpose of scope: each case needs all five stones again.
        TGlimraLib lib;
        FillSmallCatalog(lib);
        (lib.*c.remove)(c.position);
        EXPECT_EQ(c.stonesLeft, StoneIDs(lib)) << c.what;
        EXPECT_EQ(c.sizes, lib.GetSizesCount()) << c.what;
        EXPECT_EQ(c.colors, lib.GetColorsCount()) << c.what;
        EXPECT_EQ(c.series, lib.GetSeriesCount()) << c.what;
        // No sort is called after the removal, so it has to renumber Index and refresh the ID
        // lookup by itself.
        for (int i = 0; i < lib.GetStonesCount(); ++i) {
            EXPECT_EQ(i, lib.GetStone(i).Index) << c.what;
            EXPECT_EQ(i, lib.GetStonebyID(lib.GetStone(i).ID).Index) << c.what;
        }
        for (int i = 0; i < lib.GetSizesCount(); ++i) EXPECT_EQ(i, lib.GetSize(i).Index) << c.what;
        for (int id = 1; id <= 5; ++id) {
            const bool kept = std::find(c.stonesLeft.begin(), c.stonesLeft.end(), id) != c.stonesLeft.end();
            EXPECT_EQ(kept, lib.IsStoneExistsByStoneID(id)) << c.what << " stone " << id;
        }
    }
}

TEST_F(SmallCatalog, RemoveSeriesBySeriesIDTakesTheFirstMatchOnly) {
    lib.RemoveSeriesBySeriesID(-1);
    lib.RemoveSeriesBySeriesID(9);
    EXPECT_EQ(2, lib.GetSeriesCount());
    EXPECT_EQ(5, lib.GetStonesCount());
    // Both records have ID 2, at positions 1 and 2. Removing the first takes White and stone 5
    // along, since they refer to that ID, and the twin moves up to position 1 without stones.
    lib.AddSeries(Series(2, "Pearl twin"));
    lib.RemoveSeriesBySeriesID(2);
    ASSERT_EQ(2, lib.GetSeriesCount());
    EXPECT_EQ("Pearl twin", lib.GetSeries(1).Name);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), StoneIDs(lib));
    EXPECT_EQ(2, lib.GetColorsCount());
}

TEST_F(SmallCatalog, ExtremeIDsStayCheap) {
    // A damaged file can claim any ID; the order tables must not grow with it.
    lib.AddStone(Stone(INT_MAX, 1, 1, 1));
    lib.AddStone(Stone(-7, 1, 1, 1));
    lib.AddSize(Size(INT_MAX - 1, 1, "huge", 9.0));
    lib.SortCatalog();
    EXPECT_EQ(INT_MAX, lib.StonesListMaxID());
    EXPECT_TRUE(lib.IsStoneExistsByStoneID(INT_MAX));
    EXPECT_TRUE(lib.IsStoneExistsByStoneID(3));
    // The stone with the negative ID stays in the list, but a lookup by ID does not reach it.
    EXPECT_FALSE(lib.IsStoneExistsByStoneID(-7));
    EXPECT_FALSE(lib.IsStoneExistsByStoneID(INT_MAX - 1));
    EXPECT_EQ(5, lib.GetStonebyID(INT_MAX).Index);
    EXPECT_EQ(9.0, lib.GetSizeByID(INT_MAX - 1).D);
    // One above the largest size ID, so this takes the path for IDs beyond the table and must
    // still end without a match.
    EXPECT_EQ(-1, lib.GetSizeByID(INT_MAX).ID);
    EXPECT_EQ(2.0, lib.GetSizeByStoneID(INT_MAX).D);
}

}  // namespace
}  // namespace glimra::catalog
