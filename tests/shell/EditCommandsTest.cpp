// The Edit, Search and Tools pages, the quick tool bar, the popup menus and
// the catalog editor entry: which operation each control starts, with which
// parameters, and what it refuses.
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <functional>

#include "ui_QX3CatalogEditorFm.h"
#include "ui_TQX3MainFm.h"
#include "ShellFixture.h"
#include "catalog/ui/QX3CatalogEditorForm.h"
#include "controls/VortaSpinEdit.h"
#include "editing/EditState.h"
#include "platform/WinPath.h"
#include "platform/ui/Form.h"
#include "shapes/StoneFilter.h"
#include "shell/Favorites.h"

namespace glimra::test {
namespace {

// The operation sets in the order the entries own them: convert,
// intersections, replace, align, line end, edit tools, search, textures.
using OpMasks = std::array<unsigned, 8>;

// Takes all eight sets at once, so that a comparison also fails when a control starts something
// extra in a set the test was not thinking of.
OpMasks CurrentOps() {
    using namespace editing;
    return {ConvertOps.Bitmask(),   IntersectionOps.Bitmask(), ReplaceOps.Bitmask(), AlignOps.Bitmask(),
            LineEndOps.Bitmask(),   EditToolOps.Bitmask(),     SearchOps.Bitmask(),  TextureOps.Bitmask()};
}

// Builds the expected state: zero everywhere except in one or two sets. Only(Align, 1u << 1,
// LineEnd, 1u << 0) gives {0, 0, 0, 2, 1, 0, 0, 0}. A set2 of -1 means there is no second set.
OpMasks Only(int set, unsigned mask, int set2 = -1, unsigned mask2 = 0) {
    OpMasks masks{};
    masks[static_cast<std::size_t>(set)] = mask;
    if (set2 >= 0) masks[static_cast<std::size_t>(set2)] = mask2;
    return masks;
}

// The values are used as indexes into OpMasks, so their order must stay the same as in CurrentOps:
// Convert is 0 and Texture is 7.
enum Set { Convert, Intersection, Replace, Align, LineEnd, EditTool, Search, Texture };

class EditCommandsTest : public DrawingFixture {
protected:
    void SetUp() override {
        DrawingFixture::SetUp();
        Start();
        // One chosen stone is the state in which the stone commands agree to run; with none or
        // several they refuse.
        SelectRows(Ui().FStones, {0});
        // Comes last, so that each test begins with empty sets whatever the start and the
        // selection did.
        editing::ClearEditOps();
    }
    // Holds Shift (or not) while the button is clicked with the mouse.
    static void ClickWith(QAbstractButton* button, Qt::KeyboardModifiers modifiers) {
        // A real mouse event is sent because QAbstractButton::click() has no way to carry a
        // modifier key.
        QTest::mouseClick(button, Qt::LeftButton, modifiers);
    }
    static void Trigger(QAction* item) { item->trigger(); }
};

TEST_F(EditCommandsTest, EveryControlStartsItsOperation) {
    Ui::TQX3MainFm& u = Ui();
    // Each row pairs an action with the exact sets it must leave behind. The actions are only
    // stored here and run in the loop below. Several controls may share one operation, and the two
    // quick line buttons start two at once, one in Align and one in LineEnd.
    const std::pair<std::function<void()>, OpMasks> table[] = {
        {[&] { u.EDF_ConvertToStones->click(); }, Only(Convert, 1u << 0)},
        {[&] { u.EDF_ConvertToCircles->click(); }, Only(Convert, 1u << 1)},
        {[&] { Trigger(u.EditDeleteStones_Delete); }, Only(Intersection, 1u << 0)},
        {[&] { Trigger(u.EditDeleteStones_DeleteAndShift); }, Only(Intersection, 1u << 1)},
        {[&] { Trigger(u.EditDeleteStones_Select); }, Only(Intersection, 1u << 2)},
        {[&] { u.QuickFixIntersections->click(); }, Only(Intersection, 1u << 0)},
        {[&] { u.EDF_ReplaceWithStones->click(); }, Only(Replace, 1u << 0)},
        {[&] { Trigger(u.EditMasterShape_Set); }, Only(Replace, 1u << 1)},
        {[&] { Trigger(u.EditMasterShape_Replace); }, Only(Replace, 1u << 2)},
        {[&] { Trigger(u.EditSpacing_PlaceOnCurve); }, Only(Align, 1u << 0)},
        {[&] { Trigger(u.EditSpacing_Distribute); }, Only(Align, 1u << 1)},
        {[&] { Trigger(u.EditSpacing_BetweenNodes); }, Only(Align, 1u << 2)},
        {[&] { u.QuickAlignStonesAlongCurve->click(); }, Only(Align, 1u << 1)},
        {[&] { u.QuickAddStoneToLine->click(); }, Only(Align, 1u << 1, LineEnd, 1u << 0)},
        {[&] { u.QuickRemoveStoneFromLine->click(); }, Only(Align, 1u << 1, LineEnd, 1u << 1)},
        {[&] { u.EDF_DeleteCurves->click(); }, Only(EditTool, 1u << 0)},
        {[&] { u.EDF_ConnectStones->click(); }, Only(EditTool, 1u << 2)},
        {[&] { Trigger(u.Menu_GuidePrintout); }, Only(EditTool, 1u << 3)},
        {[&] { u.TLS_CreateCenterLine->click(); }, Only(EditTool, 1u << 4)},
        {[&] { Trigger(u.Menu_CreateCenterLine); }, Only(EditTool, 1u << 4)},
        {[&] { u.QuickResizeDesign->click(); }, Only(EditTool, 1u << 5)},
        {[&] { Trigger(u.FStonesPU_ResizeDesign); }, Only(EditTool, 1u << 5)},
        {[&] { u.TLS_IntersectionsButton->click(); }, Only(EditTool, 1u << 6)},
        {[&] { u.SRF_SelectAllStones->click(); }, Only(Search, 1u << 0)},
        {[&] { u.SRF_SelectBySize->click(); }, Only(Search, 1u << 1)},
        {[&] { u.SRF_SelectByColor->click(); }, Only(Search, 1u << 2)},
        {[&] { u.SRF_SelectSameStones->click(); }, Only(Search, 1u << 3)},
        {[&] { u.SRF_Replace->click(); }, Only(Search, 1u << 4)},
        {[&] { Trigger(u.FStonesPU_ApplyToSelected); }, Only(Search, 1u << 4)},
        {[&] { u.SRF_ChangeColor->click(); }, Only(Search, 1u << 5)},
        {[&] { Trigger(u.FStonesPU_ApplyOnlyColor); }, Only(Search, 1u << 5)},
        {[&] { u.SRF_ChangeSize->click(); }, Only(Search, 1u << 6)},
        {[&] { Trigger(u.FStonesPU_ApplyOnlySize); }, Only(Search, 1u << 6)},
        {[&] { u.SRF_SelectUnderOutline->click(); }, Only(Search, 1u << 7)},
        {[&] { u.SRF_SelectUnderShape->click(); }, Only(Search, 1u << 8)},
        {[&] { u.SRF_SelectBetweenStones->click(); }, Only(Search, 1u << 9)},
        {[&] { Trigger(u.FStonesPU_SearchSameSize); }, Only(Search, 1u << 1)},
        {[&] { Trigger(u.FStonesPU_SearchSameColor); }, Only(Search, 1u << 2)},
        {[&] { Trigger(u.FStonesPU_SearchSameStone); }, Only(Search, 1u << 3)},
        {[&] { u.TLS_TextureSet->click(); }, Only(Texture, 1u << 0)},
        {[&] { u.TLS_TextureRemove->click(); }, Only(Texture, 1u << 1)},
        {[&] { u.TLS_ModelImport->click(); }, Only(Texture, 1u << 2)},
    };
    int row = 0;
    for (const auto& [run, expected] : table) {
        // The comparison is exact, so a bit left by the row before would fail this one. The
        // selection is renewed as well, because a row that changed it could make the next command
        // refuse.
        editing::ClearEditOps();
        SelectRows(Ui().FStones, {0});
        run();
        // The rows have no names, so a failure reports the position in the table, counted from 0.
        EXPECT_EQ(CurrentOps(), expected) << "row " << row;
        ++row;
    }
}

// These buttons only lead to a menu; an operation starts when one of the menu's items is
// triggered.
TEST_F(EditCommandsTest, MenuRowsOnlyOpenTheirMenu) {
    const std::pair<QAbstractButton*, QMenu*> rows[] = {{Ui().EDF_FixIntersections, Ui().PopupMenuEditDeleteStones},
                                                        {Ui().EDF_ReplaceWithShape, Ui().PopupMenuEditSetMasterShape},
                                                        {Ui().EDF_Align, Ui().PopupMenuEditSpacingStones}};
    for (const auto& [button, menu] : rows) {
        // The click has to return while the menu is still open. A menu run with a blocking exec
        // would stop the test here.
        button->click();
        EXPECT_TRUE(menu->isVisible()) << button->objectName().toStdString();
        EXPECT_EQ(CurrentOps(), OpMasks{}) << button->objectName().toStdString();
        // Closes the popup so that the next button is clicked with no other menu open.
        menu->hide();
    }
}

// The parameters travel through variables in the editing namespace, which each command fills from
// the controls when it starts. That is why every control is set before its command is triggered.
TEST_F(EditCommandsTest, CommandsPassTheirParameters) {
    Ui().EDF_IntersectionsDistance->SetValue(0.75);
    Ui().EditDeleteStones_Select->trigger();
    EXPECT_DOUBLE_EQ(editing::IntersectionDistance, 0.75);

    Ui().ACF_dx->SetValue(2.5);
    Ui().EDF_ConnectStones->click();
    EXPECT_DOUBLE_EQ(editing::ConnectSpacing, 2.5);

    // Two textures are needed so that the chosen index 1 differs from the first entry.
    ASSERT_GE(Ui().TLS_TextureCB->count(), 2);
    Ui().TLS_TextureCB->setCurrentIndex(1);
    Ui().TLS_TextureTilingCB->setCurrentIndex(3);
    Ui().TLS_TextureSet->click();
    EXPECT_EQ(editing::TextureItem, 1);
    EXPECT_EQ(editing::TextureTiling, 3);

    ASSERT_GE(Ui().TLS_ModelCB->count(), 1);
    // Takes the last model, whatever the length of the list, so that a fixed index would be
    // noticed as soon as there is more than one model.
    Ui().TLS_ModelCB->setCurrentIndex(Ui().TLS_ModelCB->count() - 1);
    Ui().TLS_ModelImport->click();
    EXPECT_EQ(editing::TextureItem, Ui().TLS_ModelCB->count() - 1);
    // The texture command above left the tiling at 3, so 0 shows that a model import resets it and
    // does not take over the old value.
    EXPECT_EQ(editing::TextureTiling, 0);
}

// The three commands need exactly one chosen stone; none and several are both refused with the
// same message.
TEST_F(EditCommandsTest, CommandsNeedingChosenStonesRefuse) {
    ASSERT_GE(Ui().FStones->model()->rowCount(), 2);
    // Each entry holds the rows to choose and whether the command may run. The one accepted choice
    // is row 1, not the row 0 that SetUp selects.
    const std::pair<std::vector<int>, bool> choices[] = {{{}, false}, {{0, 1}, false}, {{1}, true}};
    for (const auto& [rows, runs] : choices) {
        for (QAbstractButton* button : {Ui().SRF_Replace, Ui().SRF_ChangeColor, Ui().SRF_ChangeSize}) {
            editing::ClearEditOps();
            messages.Clear();
            SelectRows(Ui().FStones, rows);
            button->click();
            // A refusal means both that the message appears and that the search set stays empty;
            // an accepted command shows the opposite on both counts.
            EXPECT_EQ(Shown("Select stones from list."), !runs) << button->objectName().toStdString();
            EXPECT_EQ(editing::SearchOps.Empty(), !runs) << button->objectName().toStdString();
            // This holds for refused commands too: the counts are 0, 2 and 1 for the three
            // choices.
            EXPECT_EQ(shapes::StoneFilter.Count, static_cast<int>(rows.size()));  // the filter follows the lists
        }
    }
    editing::ClearEditOps();
    messages.Clear();
    Ui().FStones->clearSelection();
    Ui().FStonesPU_ApplyOnlyColor->trigger();
    Ui().EDF_ConnectStones->click();
    // One message comes from the popup entry and one from the connect button, so both refuse an
    // empty selection as well.
    EXPECT_EQ(messages.Shown().size(), 2u);
    EXPECT_EQ(CurrentOps(), OpMasks{});
}

TEST_F(EditCommandsTest, ShiftInvertsOnlyTheSelectingSearches) {
    // The flag tells whether Shift must invert the search. For the last two buttons Shift has to
    // be ignored.
    const std::pair<QAbstractButton*, bool> rows[] = {{Ui().SRF_SelectBySize, true},
                                                      {Ui().SRF_SelectAllStones, true},
                                                      {Ui().SRF_SelectUnderOutline, false},
                                                      {Ui().SRF_SelectBetweenStones, false}};
    // The buttons get real mouse events, so the page they are on is brought to the front first.
    Ui().FunctionPageControl->setCurrentWidget(Ui().SRF_Tab);
    for (const auto& [button, inverts] : rows) {
        ClickWith(button, Qt::ShiftModifier);
        EXPECT_EQ(editing::SearchInvert, inverts) << button->objectName().toStdString();
        EXPECT_FALSE(editing::SearchInSelection);
        // The plain click must clear the flag again; otherwise one search with Shift would invert
        // the searches after it.
        ClickWith(button, Qt::NoModifier);
        EXPECT_FALSE(editing::SearchInvert) << button->objectName().toStdString();
    }
    // The popup entry limits the search to the current selection, while the buttons above leave
    // SearchInSelection off.
    Ui().FStonesPU_SearchSameColor->trigger();
    EXPECT_TRUE(editing::SearchInSelection);
}

TEST_F(EditCommandsTest, TextureAndModelCommandsRefuseAnIndexOutsideTheirBox) {
    // An index of -1 is how a combo box says that nothing is chosen.
    Ui().TLS_TextureCB->setCurrentIndex(-1);
    Ui().TLS_TextureSet->click();
    EXPECT_TRUE(editing::TextureOps.Empty());
    Ui().TLS_TextureRemove->click();  // removing needs no texture
    EXPECT_TRUE(editing::TextureOps.Has(editing::RemoveTextureOp));

    // The remove operation just checked is still in the set and would hide whether the next
    // command was refused.
    editing::ClearEditOps();
    Ui().TLS_TextureCB->setCurrentIndex(0);
    // The texture is valid this time, so the refusal comes from the tiling box alone.
    Ui().TLS_TextureTilingCB->setCurrentIndex(-1);
    Ui().TLS_TextureSet->click();
    EXPECT_TRUE(editing::TextureOps.Empty());

    // Clearing the box leaves no entry and no current index, so there is no model to import.
    Ui().TLS_ModelCB->clear();
    Ui().TLS_ModelImport->click();
    EXPECT_TRUE(editing::TextureOps.Empty());
}

// The catalog editor entry, over the sample drawing (stones 1 to 4).
class CatalogEntryTest : public DrawingFixture {
protected:
    // Opens the editor from the menu and runs act inside it.
    void ShowCatalogThen(std::function<void(catalog::TQX3CatalogEditorFm&)> act) {
        bool ownerOnTop = true;
        // The timer fires inside the editor's modal loop, while trigger is still waiting; this
        // keeps ownerOnTop alive for the capture by reference. The given act has to close the
        // editor, or trigger would not return.
        QTimer::singleShot(0, [&, act] {
            ownerOnTop = platform::IsStayOnTop(shell::MainWindow());
            // If no editor is open, act is skipped and the null pointer is not followed.
            if (catalog::QX3CatalogEditorFm) act(*catalog::QX3CatalogEditorFm);
        });
        Ui().Menu_ShowCatalog->trigger();
        EXPECT_FALSE(ownerOnTop);
        EXPECT_TRUE(platform::IsStayOnTop(shell::MainWindow()));
    }
    static void SaveAndClose(catalog::TQX3CatalogEditorFm& e) { e.ui->SSaveAndClose->click(); }
    static void Discard(catalog::TQX3CatalogEditorFm& e) { e.Close1->trigger(); }
    // The program's file names are Windows paths; this gives the place on the test's disk, where a
    // test can put something in their way.
    std::filesystem::path Native(std::string_view windowsPath) const { return platform::MapPath(windowsPath); }
};

TEST_F(CatalogEntryTest, FavouritesComeBackExactlyWhateverTheEditorDid) {
    shell::TQX3MainFm& window = Start();
    // A stale favourites file the main window cannot replace: its stone must not come back.
    {
        // Stone 3 carries the flag only while the file is written. Afterwards the file names it as
        // a favourite and the catalog in memory does not.
        catalog::TOneStone stone = catalog::GlimraLib->GetStonebyID(3);
        stone.ShowInFavorite = true;
        catalog::GlimraLib->SetStonebyID(3, stone);
        ASSERT_TRUE(shell::SaveFavoritesFile(*catalog::GlimraLib));
        stone.ShowInFavorite = false;
        catalog::GlimraLib->SetStonebyID(3, stone);
    }
    // A folder under the temporary file's name keeps the save from creating that file, so the
    // stale one stays in place.
    std::filesystem::create_directories(Native(catalog::FavoriteCatFileName).concat(".tmp"));
    SelectRows(Ui().FStones, {0, 1});
    Ui().FStonesPU_AddToFavorites->trigger();
    const std::vector<int> favourites = RowIds(window.FavoritesRows());
    ASSERT_EQ(favourites.size(), 2u);

    // Both ways out are tried in turn, and each must bring back the same two stones and not stone
    // 3 from the file.
    ShowCatalogThen(Discard);  // the catalog comes back from its files, without favourite flags
    EXPECT_EQ(RowIds(window.FavoritesRows()), favourites);
    ShowCatalogThen(SaveAndClose);
    EXPECT_EQ(RowIds(window.FavoritesRows()), favourites);
    EXPECT_EQ(Ui().FSeries->currentIndex(), 0);
    EXPECT_FALSE(window.StonesRows().empty());
}

TEST_F(CatalogEntryTest, SelectedListDropsStonesTheEditorRemoved) {
    shell::TQX3MainFm& window = Start();
    ListStonesOfTheDrawing();
    ASSERT_EQ(RowIds(window.SelectedRows()), (std::vector<int>{1, 2, 3, 4}));

    ShowCatalogThen([](catalog::TQX3CatalogEditorFm& e) {
        // RemoveStone takes a position, so the ID is translated first. The change is made on the
        // shared catalog while the editor is open.
        catalog::GlimraLib->RemoveStone(catalog::GlimraLib->StonePositionByID(2));
        SaveAndClose(e);
    });
    EXPECT_EQ(RowIds(window.SelectedRows()), (std::vector<int>{1, 3, 4}));
}

// Removes stone 1 and lets the save fail. The check for the window being on top again is made by
// ShowCatalogThen after the editor has closed.
TEST_F(CatalogEntryTest, AFailedSaveIsReportedAndTheWindowIsOnTopAgain) {
    shell::TQX3MainFm& window = Start();
    std::filesystem::create_directories(Native(catalog::SeriesCatFileName).concat(".new"));  // blocks the write
    ShowCatalogThen([](catalog::TQX3CatalogEditorFm& e) {
        catalog::GlimraLib->RemoveStone(catalog::GlimraLib->StonePositionByID(1));
        SaveAndClose(e);
    });
    EXPECT_EQ(messages.Shown().size(), 1u);
    // The lists follow the catalog that stayed in memory.
    for (const shell::TLI& row : window.StonesRows()) EXPECT_NE(row.ID, 1);
}

}  // namespace
}  // namespace glimra::test
