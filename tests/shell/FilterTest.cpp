// The catalog lists of the filter pane, favourites and the stone filter the
// commands receive.
#include <QMenu>
#include <fstream>
#include <numeric>

#include "ui_TQX3MainFm.h"
#include "ShellFixture.h"
#include "drawhost/Application.h"
#include "drawhost/Document.h"
#include "hostapi/HostRegistry.h"
#include "fills/ui/BitmapFillWizard.h"
#include "shapes/SharedRandom.h"
#include "shapes/StoneFilter.h"
#include "shell/Favorites.h"
#include "shell/StoneFilterBuilder.h"
#include "support/TestCatalog.h"

namespace glimra::test {
namespace {

// The tests rely on this content of the catalog: series 0 has stones 10 to 13, where 10 and 12 are
// 2 mm, 11 and 13 are 3 mm, and 10 and 11 are red. Series 1 has stone 20 only.
class FilterTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Set before a test calls Start, so that the main window fills its lists from this
        // catalog.
        UseCatalog(FilterCatalog());
    }
    std::filesystem::path FavoritesPath() const { return drive / "Vorta" / "Glimra3" / "ini" / "Favorite.cat"; }
    // Keeps the filter's own order, so that comparing the result also checks the sorting.
    std::vector<int> FilterIds() const {
        std::vector<int> ids;
        for (const auto& stone : shapes::StoneFilter.Stone) ids.push_back(stone.ID);
        return ids;
    }
    // Writes raw bytes, which lets a test store a file that the program itself would not produce.
    void WriteFavorites(const std::vector<unsigned char>& bytes) {
        std::filesystem::create_directories(FavoritesPath().parent_path());
        std::ofstream(FavoritesPath(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                               static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(FilterTest, SeriesSizeAndColourChooseTheStones) {
    shell::TQX3MainFm& window = Start();
    EXPECT_EQ(Ui().FSeries->count(), 2);
    EXPECT_EQ(Ui().FSizes->itemText(0), "All sizes");
    EXPECT_EQ(Ui().FColors->itemText(0), "All colors");
    // Two sizes and the "All sizes" entry at index 0 make three.
    EXPECT_EQ(Ui().FSizes->count(), 3);
    EXPECT_EQ(window.SizesRows().Rows[1].SubItem1, "3");

    struct Case {
        int series, size, color;
        std::vector<int> stones;
    };
    const Case cases[] = {
        {0, 0, 0, {10, 11, 12, 13}},  // everything of the series, catalog order
        {0, 0, 1, {10, 11}},          // all sizes in red
        {0, 2, 0, {11, 13}},          // 3 mm in every colour
        {0, 1, 2, {12}},
        {1, 0, 0, {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.series << ' ' << c.size << ' ' << c.color);
        // The series comes first because choosing it sets size and colour back to "All", which
        // would undo the two choices below.
        if (Ui().FSeries->currentIndex() != c.series) Choose(Ui().FSeries, c.series);
        Choose(Ui().FSizes, c.size);
        Choose(Ui().FColors, c.color);
        EXPECT_EQ(RowIds(window.StonesRows()), c.stones);
        EXPECT_EQ(Ui().FStones->model()->rowCount(), static_cast<int>(c.stones.size()));
    }
    // The series box resets size and colour to "All".
    Choose(Ui().FSeries, 0);
    EXPECT_EQ(Ui().FSizes->currentIndex(), 0);
    EXPECT_EQ(RowIds(window.StonesRows()).size(), 4u);
    EXPECT_EQ(Ui().FStones->model()->data(Ui().FStones->model()->index(1, 1)).toString(), "3");
}

// Replaces the fixture's catalog with an empty one. Even the "All" entries are gone then: the
// boxes hold 0 entries, not 1.
TEST_F(FilterTest, NoSeriesGivesEmptyLists) {
    UseCatalog(std::make_unique<catalog::TGlimraLib>());
    shell::TQX3MainFm& window = Start();
    EXPECT_EQ(Ui().FSeries->count(), 0);
    EXPECT_EQ(Ui().FSizes->count(), 0);
    EXPECT_EQ(Ui().FColors->count(), 0);
    EXPECT_TRUE(window.StonesRows().empty());
    EXPECT_FALSE(Ui().FStones->currentIndex().isValid());
}

TEST_F(FilterTest, CollectStoneFilterSortsByDiameterAndReadsTheOptions) {
    shell::TQX3MainFm& window = Start();
    // The boxes do not share one meaning for their index: 1 turns drawing on but sharp nodes off,
    // and 0 turns fixing on. The rotation index is passed on as it is.
    Ui().FDrawStonesCB->setCurrentIndex(1);
    Ui().FRotateCB->setCurrentIndex(3);
    Ui().FFixIntersectionsCB->setCurrentIndex(0);
    Ui().FDetectSharpNodesCB->setCurrentIndex(1);
    SelectRows(Ui().FStones, {1, 0, 2});  // 3 mm, 2 mm, 2 mm in row order 10, 11, 12
    window.CollectStoneFilter(false);
    // By diameter the stones are 2, 2 and 3 mm, so 11 comes last. Stones 10 and 12 are equal and
    // stay in row order; the order in which the rows were chosen plays no part.
    EXPECT_EQ(FilterIds(), (std::vector<int>{10, 12, 11}));
    EXPECT_EQ(shapes::StoneFilter.Count, 3);
    EXPECT_TRUE(shapes::StoneFilter.DrawStones);
    EXPECT_EQ(shapes::StoneFilter.Rotate, 3);
    EXPECT_TRUE(shapes::StoneFilter.FixIntersections);
    EXPECT_FALSE(shapes::StoneFilter.DetectSharpNodes);
    // The largest chosen stone measures 3 mm across, which gives a radius of 1.5.
    EXPECT_DOUBLE_EQ(shapes::StoneFilter.MaxStoneRadius, 1.5);
    // Stone 10 is red, so red is in the lowest byte of the colour value.
    EXPECT_EQ(shapes::StoneFilter.Stone[0].Color, 0x0000FF);
    EXPECT_DOUBLE_EQ(shapes::StoneFilter.Stone[2].R, 1.5);

    // The active tab's list decides: nothing chosen on "Favorites".
    Ui().FilterPageControl->setCurrentIndex(1);
    window.CollectStoneFilter(false);
    EXPECT_EQ(shapes::StoneFilter.Count, 0);
}

TEST(StoneFilterBuilder, RandomOrderShufflesOnlyMoreThanTwoStones) {
    std::vector<TestStone> stones;
    // Gives stones 100 to 107 with diameters 1.0 to 8.0, so the order by diameter is the same as
    // the order by ID.
    for (int i = 0; i < 8; ++i) stones.push_back({100 + i, 1.0 + i, 0});
    const auto lib = MakeTestCatalog(stones);
    shell::StoneFilterOptions random;
    random.OrderIndex = 4;
    // A fixed seed makes the shuffles the same in each run of this test.
    shapes::SeedSharedRandom(7);

    auto ids = [](const shapes::TFilterStones& filter) {
        std::vector<int> out;
        for (const auto& stone : filter.Stone) out.push_back(stone.ID);
        return out;
    };
    // With two stones the random order is not applied, and they come out by diameter.
    EXPECT_EQ(ids(shell::BuildStoneFilter({101, 100}, random, false, *lib)), (std::vector<int>{100, 101}));

    const std::vector<int> chosen = {107, 106, 105, 104, 103, 102, 101, 100};
    const std::vector<int> ascending = {100, 101, 102, 103, 104, 105, 106, 107};
    bool shuffledOnce = false;
    for (int run = 0; run < 5; ++run) {
        const shapes::TFilterStones filter = shell::BuildStoneFilter(chosen, random, false, *lib);
        std::vector<int> sorted = ids(filter);
        // A shuffle may by chance return the ascending order, so it is enough that one of the five
        // runs differs.
        shuffledOnce = shuffledOnce || sorted != ascending;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, ascending);  // a permutation
        EXPECT_EQ(filter.Order, 4);
        // Each stone keeps its own size and colour.
        for (const auto& stone : filter.Stone) EXPECT_DOUBLE_EQ(stone.D, 1.0 + (stone.ID - 100));
    }
    EXPECT_TRUE(shuffledOnce);

    // The true argument overrides the random option: the stones come sorted and Order is reported
    // as 0, not 4.
    const shapes::TFilterStones forced = shell::BuildStoneFilter(chosen, random, true, *lib);
    EXPECT_EQ(ids(forced), ascending);
    EXPECT_EQ(forced.Order, 0);
    // A stone the catalog lacks is left out.
    EXPECT_EQ(shell::BuildStoneFilter({999, 100}, {}, false, *lib).Count, 1);
}

TEST_F(FilterTest, AnOpenBitmapWizardFollowsTheChosenStones) {
    UseCatalog(FilterCatalog());
    Start();
    // The flag is global, so the destructor clears it however the test ends.
    struct WizardFlag {
        WizardFlag() { fills::BitmapFillWizardOpen = true; }
        ~WizardFlag() { fills::BitmapFillWizardOpen = false; }
    } open;
    SelectRows(Ui().FStones, {0, 1});
    // CollectStoneFilter is not called here; with the wizard marked as open, the change of
    // selection alone updates the filter.
    EXPECT_EQ(shapes::StoneFilter.Count, 2);
    Choose(Ui().FSeries, 1);  // the new list has nothing chosen
    EXPECT_EQ(shapes::StoneFilter.Count, 0);
    SelectRows(Ui().FStones, {0});
    EXPECT_EQ(shapes::StoneFilter.Count, 1);
}

TEST_F(FilterTest, FavouritesSurviveACloseAndAReload) {
    shell::TQX3MainFm& window = Start();
    // Moves the focus to a control outside the stone lists; the popup must still offer the right
    // entries for the open tab.
    Ui().ACF_MethodCB->setFocus();
    window.PopupMenuFStonesRightClickPopup();
    EXPECT_TRUE(Ui().FStonesPU_AddToFavorites->isVisible());
    EXPECT_FALSE(Ui().FStonesPU_RemoveFromFavorites->isVisible());
    SelectRows(Ui().FStones, {3, 1});
    window.FStonesPU_AddToFavoritesClick();
    // Rows 3 and 1 are stones 13 and 11, and the favourites list them in ascending order, not in
    // the order of choosing.
    EXPECT_EQ(RowIds(window.FavoritesRows()), (std::vector<int>{11, 13}));
    EXPECT_FALSE(std::filesystem::exists(FavoritesPath()));  // written at the close only

    Ui().FilterPageControl->setCurrentIndex(1);
    window.PopupMenuFStonesRightClickPopup();
    EXPECT_FALSE(Ui().FStonesPU_AddToFavorites->isVisible());
    EXPECT_TRUE(Ui().FStonesPU_RemoveFromFavorites->isVisible());
    SelectRows(Ui().FFavorites, {0});
    window.FStonesPU_RemoveFromFavoritesClick();
    EXPECT_EQ(RowIds(window.FavoritesRows()), std::vector<int>{13});
    Ui().FilterPageControl->setCurrentIndex(2);
    window.PopupMenuFStonesRightClickPopup();
    EXPECT_FALSE(Ui().FStonesPU_AddToFavorites->isVisible());
    EXPECT_FALSE(Ui().FStonesPU_RemoveFromFavorites->isVisible());

    window.close();
    // One favourite is left, stone 13, and an ID takes four bytes.
    EXPECT_EQ(std::filesystem::file_size(FavoritesPath()), 4u);
    EXPECT_FALSE(std::filesystem::exists(FavoritesPath().string() + ".tmp"));
    // A fresh catalog carries no favourite flags, so stone 13 can only come back from the file.
    UseCatalog(FilterCatalog());
    shell::TQX3MainFm& reloaded = Start();
    EXPECT_EQ(RowIds(reloaded.FavoritesRows()), std::vector<int>{13});
}

// IDs are stored low byte first, so 0xE7, 0x03 reads as 0x03E7 = 999. The two bytes at the end
// start with 10, an ID the catalog has, so taking the broken piece for a whole ID would add a
// stone to the list.
TEST_F(FilterTest, FavouritesFileOfOddLengthAndUnknownIds) {
    // 10 bytes: stones 12 and 999 (unknown), then a piece of an ID.
    WriteFavorites({12, 0, 0, 0, 0xE7, 0x03, 0, 0, 10, 0});
    shell::TQX3MainFm& window = Start();
    EXPECT_EQ(RowIds(window.FavoritesRows()), std::vector<int>{12});
    window.FStonesPU_SelectAllClick();  // on "Filter": every row of FStones
    EXPECT_EQ(Ui().FStones->selectionModel()->selectedRows().size(), 4);
}

using HostListTest = DrawingFixture;

TEST_F(HostListTest, SelectedTabListsTheDistinctStonesOfTheSelectionAscending) {
    shell::TQX3MainFm& window = Start();
    ListStonesOfTheDrawing();
    EXPECT_EQ(RowIds(window.SelectedRows()), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Ui().FSelected->model()->rowCount(), 4);
}

TEST_F(HostListTest, DoubleClickPlacesOneChosenStone) {
    shell::TQX3MainFm& window = Start();
    // The sample drawing already holds stones, so only the difference counts: none for two chosen
    // rows, and exactly one for a single row.
    const std::size_t before = StoneShapes();
    SelectRows(Ui().FStones, {0, 1});
    window.FStonesDblClick();
    EXPECT_EQ(StoneShapes(), before);
    SelectRows(Ui().FStones, {1});
    window.FStonesDblClick();
    EXPECT_EQ(StoneShapes(), before + 1);
}

}  // namespace
}  // namespace glimra::test
