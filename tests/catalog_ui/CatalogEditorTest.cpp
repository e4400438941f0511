/*
 * Operates the catalog editor through its own widgets and checks each step twice, in the form's
 * row lists and in the global catalog behind it. Choosing a series fills the size and colour rows,
 * and the chosen sizes and colours together decide which stones are listed, so tests select in
 * that order. Edits reach the catalog in memory at once; the files change only through "Save and
 * close". The later tests replace the fixture's open editor with a modal run of ShowCatalogEditor
 * to check how it ends.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTimer>

#include "EditorFixture.h"
#include "ui_QX3CatalogEditorFm.h"
#include "controls/VortaSpinEdit.h"

namespace glimra::test {
namespace {

using Strings = std::vector<std::string>;

class CatalogEditor : public EditorTest {
protected:
    void SelectPearl() { Select(ui().FSeries, {1}); }
    // Gives size ID and colour ID of Pearl's stones in catalog order, so a comparison checks the
    // order as well as the pairs.
    std::vector<std::pair<int, int>> PearlStones() const {
        std::vector<std::pair<int, int>> stones;
        for (const catalog::TOneStone& s : Lib().StonesList())
            if (s.SeriesID == 2) stones.push_back({s.SizesID, s.ColorsID});
        return stones;
    }
};

TEST_F(CatalogEditor, FactorySeriesLeavesOnlyItsStonesEditable) {
    EXPECT_EQ((Strings{"Crystal", "Pearl"}), Captions(editor->FSeriesList));
    EXPECT_TRUE(editor->FSizesList.empty());
    Select(ui().FSeries, {0});
    Select(ui().FSizes, {0, 1});
    Select(ui().FColors, {0});
    EXPECT_EQ((Strings{"Red, SS6, Crystal", "Red, SS10, Crystal"}), Captions(editor->FStonesList));
    for (QWidget* w : std::initializer_list<QWidget*>{ui().ESeriesName, ui().ESeriesType, ui().ESetSeriesShape,
                                                       ui().SSeriesRem, ui().SSizeAdd, ui().SColorAdd, ui().SStoneAdd,
                                                       ui().SSizeRem, ui().SColorRem, ui().EColorHex, ui().SStoneRem})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(ui().SSeriesAdd->isEnabled());
    // No stone row is selected yet, so there is nothing the price could apply to.
    EXPECT_FALSE(ui().EStonePrice->isEnabled());

    Select(ui().FStones, {1});
    EXPECT_TRUE(ui().EStonePrice->isEnabled());
    ui().EStonePrice->SetValue(12.5);
    ui().EStoneMemo->setText("on sale");
    ui().EStoneShowInCatalog->setChecked(false);
    const catalog::TOneStone stone = Lib().GetStonebyID(2);
    EXPECT_EQ(12.5, stone.Price);
    EXPECT_EQ("on sale", stone.Memo);
    EXPECT_FALSE(stone.ShowInCatalog);

    // The buttons refuse too, whatever their state.
    ui().SSizeAdd->setEnabled(true);
    // Qt ignores click() on a disabled button, so the button was enabled to let the click reach
    // the handler, which must refuse by itself. The count stays at two factory sizes plus Pearl's
    // two.
    ui().SSizeAdd->click();
    EXPECT_EQ(4, Lib().GetSizesCount());
}

TEST_F(CatalogEditor, AddRenameAndRemoveSizes) {
    SelectPearl();
    EXPECT_EQ((Strings{"P1", "P2"}), Captions(editor->FSizesList));
    EXPECT_EQ("1.5", editor->FSizesList[0].SubItem1);
    ui().SSizeAdd->click();
    ASSERT_EQ(3u, editor->FSizesList.size());
    // The number is the row count after adding: two rows were there, so the new one is #3.
    EXPECT_EQ("New size #3", editor->FSizesList[2].Caption);
    EXPECT_EQ(1, editor->FSizesListSelectedCount);
    // The highest size ID in the whole catalog was 4, so the new size gets 5, and it becomes the
    // only selected row.
    EXPECT_EQ(5, editor->FSizesListSelected[0].ID);

    ui().ESizeName->setText("P3");
    ui().ESizeD->SetValue(3.25);
    EXPECT_EQ("P3", Lib().GetSizeByID(5).Name);
    EXPECT_EQ(3.25, Lib().GetSizeByID(5).D);
    EXPECT_EQ("P3", editor->FSizesList[2].Caption);
    EXPECT_EQ("3.25", editor->FSizesList[2].SubItem1);

    // Removing the middle of three selects the row that took its place.
    Select(ui().FSizes, {1});
    ui().SSizeRem->click();
    EXPECT_EQ((Strings{"P1", "P3"}), Captions(editor->FSizesList));
    EXPECT_EQ("P3", editor->FSizesListSelected.at(0).Caption);
    // The numbering counts rows, so a name can repeat.
    ui().SSizeAdd->click();
    EXPECT_EQ("New size #3", editor->FSizesList.back().Caption);
}

TEST_F(CatalogEditor, StonesAreAddedSizeMajorForEveryPairWithoutOne) {
    SelectPearl();
    ui().SColorAdd->click();  // a third colour
    EXPECT_EQ(0xFFFFFF, Lib().GetColorByID(6).Color);  // the hex box still shows its design text
    Select(ui().FSizes, {0, 1});
    Select(ui().FColors, {0, 1, 2});
    ui().SStoneAdd->click();
    // The size is the outer loop: size 3 is paired with colours 4, 5 and 6 before size 4 is begun.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 4}, {3, 5}, {3, 6}, {4, 4}, {4, 5}, {4, 6}}), PearlStones());
    EXPECT_EQ((Strings{"Ivory, P1, Pearl", "Onyx, P1, Pearl", "New Color #3, P1, Pearl", "Ivory, P2, Pearl",
                       "Onyx, P2, Pearl", "New Color #3, P2, Pearl"}),
              Captions(editor->FStonesList));
    EXPECT_EQ(1, editor->FStonesListSelectedCount);  // the last row
    // Six stones were added and the last has ID 12, so they carry on from the factory stones with
    // IDs 7 to 12.
    EXPECT_EQ(12, editor->FStonesListSelected[0].ID);
    ui().SStoneAdd->click();  // every pair has its stone now
    EXPECT_EQ(6u, PearlStones().size());

    Select(ui().FStones, {0, 1});
    ui().SStoneRem->click();
    // The two selected rows were the pairs {3, 4} and {3, 5}. The selection then falls on the row
    // that moved up into their place.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 6}, {4, 4}, {4, 5}, {4, 6}}), PearlStones());
    EXPECT_EQ("New Color #3, P1, Pearl", editor->FStonesListSelected.at(0).Caption);
}

TEST_F(CatalogEditor, RemovingEverySizeEmptiesTheStoneRows) {
    SelectPearl();
    Select(ui().FSizes, {0, 1});
    Select(ui().FColors, {0});
    ui().SStoneAdd->click();
    ASSERT_EQ(2u, editor->FStonesList.size());
    Select(ui().FSizes, {0, 1});
    ui().SSizeRem->click();
    EXPECT_TRUE(editor->FSizesList.empty());
    EXPECT_TRUE(editor->FStonesList.empty());
    // The colour selection is cleared while the series stays selected, so Pearl's colours are
    // still listed below.
    EXPECT_EQ(0, editor->FColorsListSelectedCount);
    EXPECT_EQ(1, editor->FSeriesListSelectedCount);
    EXPECT_TRUE(PearlStones().empty());
    EXPECT_EQ((Strings{"Ivory", "Onyx"}), Captions(editor->FColorsList));
}

TEST_F(CatalogEditor, ColoursMoveWithinTheCatalogOrder) {
    SelectPearl();
    // Reads the colours of all series, so a move that disturbed the factory colours would be
    // noticed.
    auto order = [] {
        Strings names;
        for (const catalog::TOneColor& c : Lib().ColorsList()) names.push_back(c.Name);
        return names;
    };
    const Strings start = {"Red", "Green", "Blue", "Ivory", "Onyx"};
    Select(ui().FColors, {0});
    // Ivory is first among Pearl's colours but fourth in the catalog. Moving up must not swap it
    // with Blue, which belongs to the factory series.
    ui().SColorUp->click();  // already first
    EXPECT_EQ(start, order());
    ui().SColorDn->click();
    EXPECT_EQ((Strings{"Red", "Green", "Blue", "Onyx", "Ivory"}), order());
    EXPECT_EQ((Strings{"Onyx", "Ivory"}), Captions(editor->FColorsList));
    EXPECT_EQ("Ivory", editor->FColorsListSelected.at(0).Caption);  // the selection moved along
    ui().SColorDn->click();  // already last
    EXPECT_EQ((Strings{"Red", "Green", "Blue", "Onyx", "Ivory"}), order());
    // Positions count from 0, so 4 is the last of the five colours.
    EXPECT_EQ(4, Lib().ColorPositionByID(4));

    Select(ui().FSizes, {1});
    ui().SSizeUp->click();
    EXPECT_EQ((Strings{"P2", "P1"}), Captions(editor->FSizesList));
}

TEST_F(CatalogEditor, ColourEditsStoreNameHexColourAndChosenPicture) {
    SelectPearl();
    Select(ui().FColors, {1});
    EXPECT_EQ("202020", ui().EColorHex->text().toStdString());
    // The library: three factory entries, then the folder's files.
    ASSERT_EQ(5u, editor->ColorImages.Entries.size());
    EXPECT_EQ(4, ui().EColorImageCB->currentIndex());
    EXPECT_EQ("sub\\\\onyx.jpg", editor->ColorImages.Entries[4].ColorFileName);

    ui().EColorName->setText("Jet");
    ui().EColorHex->setText("0000FF");  // blue first: red
    catalog::TOneColor jet = Lib().GetColorByID(5);
    EXPECT_EQ("Jet", jet.Name);
    // The text is read as blue, green, red, so "0000FF" is the number 0x0000FF with red in its
    // lowest byte, and the swatch below comes out pure red.
    EXPECT_EQ(0x0000FF, jet.Color);
    EXPECT_EQ(QColor(255, 0, 0), editor->ImageList1.at(1).toImage().pixelColor(5, 5));
    ui().EColorImageCB->setCurrentIndex(3);
    EXPECT_EQ("pearl.jpg", Lib().GetColorByID(5).JPGName);

    // A picture outside the library shows no entry, and a rename keeps it.
    jet = Lib().GetColorByID(5);
    jet.JPGName = "gone.jpg";
    // Writes to the catalog behind the form's back; selecting another row and returning makes the
    // form read the colour again.
    Lib().SetColorByID(5, jet);
    Select(ui().FColors, {0});
    Select(ui().FColors, {1});
    EXPECT_EQ(-1, ui().EColorImageCB->currentIndex());
    ui().EColorName->setText("Jet 2");
    // With no entry chosen in the picture box, storing the new name must leave the picture name
    // alone rather than clear it.
    EXPECT_EQ("gone.jpg", Lib().GetColorByID(5).JPGName);
}

TEST_F(CatalogEditor, ColourChartGivesTheColourUnderTheMouse) {
    SelectPearl();
    Select(ui().FColors, {0});
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(ui().HSVImage, &press);
    EXPECT_EQ("0000FF", ui().EColorHex->text().toStdString());  // pure red, blue first
    EXPECT_EQ(0x0000FF, Lib().GetColorByID(4).Color);

    // Without one colour row the chart gives nothing.
    Select(ui().FColors, {0, 1});
    QMouseEvent again(QEvent::MouseButtonPress, QPointF(239, 89), QPointF(239, 89), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(ui().HSVImage, &again);
    EXPECT_EQ(0x0000FF, Lib().GetColorByID(4).Color);
}

TEST_F(CatalogEditor, SeriesAreAddedRenamedTypedAndRemovedWithTheirRecords) {
    ui().SSeriesAdd->click();
    ASSERT_EQ(3u, editor->FSeriesList.size());
    EXPECT_EQ("New series #3", editor->FSeriesList[2].Caption);
    EXPECT_EQ(3, editor->FSeriesListSelected.at(0).ID);
    ui().ESeriesName->setText("Star dust");
    ui().ESeriesType->setCurrentIndex(1);
    EXPECT_EQ("Star dust", Lib().GetSeries(2).Name);
    EXPECT_EQ(catalog::SeriesStar, Lib().GetSeries(2).Type_);
    EXPECT_EQ("Star dust", editor->FSeriesList[2].Caption);

    SelectPearl();
    EXPECT_EQ("Pearl", ui().ESeriesName->text().toStdString());
    ui().SSeriesRem->click();
    EXPECT_EQ((Strings{"Crystal", "Star dust"}), Captions(editor->FSeriesList));
    // A size that is gone has position -1, so adding 1 gives 0.
    EXPECT_EQ(0, Lib().SizePositionByID(3) + 1);  // the size went with it
    EXPECT_EQ(3, Lib().GetColorsCount());
    // Here the selection goes to the first row, unlike the removal of a size, which selects the
    // row that took its place.
    EXPECT_EQ("Crystal", editor->FSeriesListSelected.at(0).Caption);
}

// The modal run: "Save and close" writes the files, every other way out
// reloads the catalog from them.
class EditorRun : public CatalogEditor {
protected:
    // The fixture's editor is dropped first so that ShowCatalogEditor can make its own. The timer
    // is set before the call and fires inside the modal event loop, where act works on the form
    // through the global pointer. ShowCatalogEditor returns only after the form closes, so act has
    // to end the run.
    bool RunAndThen(std::function<void(catalog::TQX3CatalogEditorFm&)> act) {
        editor.reset();
        QTimer::singleShot(0, [act] {
            ASSERT_NE(nullptr, catalog::QX3CatalogEditorFm);
            act(*catalog::QX3CatalogEditorFm);
        });
        return catalog::ShowCatalogEditor();
    }
    // Works on the form it is given, because the fixture's editor is null during a modal run and
    // Select and ui() would go through it.
    static void RenamePearl(catalog::TQX3CatalogEditorFm& e, const char* name) {
        e.SelectRow(e.ui->FSeries, 1);
        e.ui->ESeriesName->setText(name);
    }
};

TEST_F(EditorRun, SaveAndCloseStoresTheChanges) {
    EXPECT_TRUE(RunAndThen([](catalog::TQX3CatalogEditorFm& e) {
        RenamePearl(e, "Pearl white");
        e.ui->SSaveAndClose->click();
    }));
    EXPECT_EQ(nullptr, catalog::QX3CatalogEditorFm);
    // A separate load reads the files, so this does not merely see the edited catalog in memory.
    EXPECT_EQ("Pearl white", LoadCatalog()->GetSeries(1).Name);

    // After a reload the lists show what was saved.
    OpenEditor();
    EXPECT_EQ((Strings{"Crystal", "Pearl white"}), Captions(editor->FSeriesList));
}

TEST_F(EditorRun, AFailedSaveReachesTheCallerAndKeepsTheChanges) {
    // A directory at this path cannot be opened as a file. concat adds ".new" to the file name
    // itself, without a separator.
    std::filesystem::create_directories(Native(catalog::SeriesCatFileName).concat(".new"));  // blocks the write
    // The error arises in a click handler inside the modal loop, yet it must come out of
    // ShowCatalogEditor as an exception.
    EXPECT_THROW(RunAndThen([](catalog::TQX3CatalogEditorFm& e) {
                     RenamePearl(e, "Unsaved");
                     e.ui->SSaveAndClose->click();
                 }),
                 catalog::CatalogFileError);
    // After the failure memory holds the new name and the files the old one, so the edit is not
    // lost.
    EXPECT_EQ("Unsaved", Lib().GetSeries(1).Name);
    EXPECT_EQ("Pearl", LoadCatalog()->GetSeries(1).Name);
}

TEST_F(EditorRun, EveryOtherWayOutDropsTheChanges) {
    const std::function<void(catalog::TQX3CatalogEditorFm&)> ways[] = {
        [](catalog::TQX3CatalogEditorFm& e) { e.Close1->trigger(); },
        [](catalog::TQX3CatalogEditorFm& e) { e.close(); },
        [](catalog::TQX3CatalogEditorFm& e) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
            // Escape is sent to the name box just edited, not to the form, so the key has to work
            // from within a child control.
            QApplication::sendEvent(e.ui->ESeriesName, &escape);
        },
    };
    for (const auto& way : ways) {
        // The old pointer is kept for comparison only; dropping the changes replaces the whole
        // catalog object, so it must not be dereferenced afterwards.
        const catalog::TGlimraLib* before = catalog::GlimraLib;
        EXPECT_FALSE(RunAndThen([&](catalog::TQX3CatalogEditorFm& e) {
            RenamePearl(e, "Changed");
            way(e);
        }));
        EXPECT_NE(before, catalog::GlimraLib);
        EXPECT_EQ("Pearl", Lib().GetSeries(1).Name);
        EXPECT_EQ("Pearl", LoadCatalog()->GetSeries(1).Name);
    }
}

}  // namespace
}  // namespace glimra::test
