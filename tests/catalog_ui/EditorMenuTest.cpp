/*
 * Drives the editor's export and import menu actions end to end: a test triggers an action, then
 * checks the file on disk, the editor's lists and controls, and the messages shown. No real dialog
 * opens; file names and answers are queued in the message service before the trigger, and an
 * action that finds no queued name behaves as cancelled. The tests share a starting state from
 * SetUp, in which Pearl is the selected series with its stones added. Files go to a temporary
 * directory apart from the catalog's own, so reloading the catalog shows separately what was
 * saved.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "catalog/PriceList.h"
#include "catalog/SeriesExchangeFile.h"
#include "controls/VortaSpinEdit.h"
#include "support/TempDir.h"
#include "ui_QX3CatalogEditorFm.h"

namespace glimra::test {
namespace {

namespace fs = std::filesystem;
using platform::MessageResult;

class EditorMenu : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Pearl gets its four stones.
        Select(ui().FSeries, {1});
        // Two sizes by two colours give the 2 x 2 = 4 stones that the export and import tests
        // count.
        Select(ui().FSizes, {0, 1});
        Select(ui().FColors, {0, 1});
        ui().SStoneAdd->click();
    }
    // Must be called before the action is triggered, once for each dialog expected, since one
    // queued name answers one dialog.
    std::string Chosen(const std::string& name) {
        const std::string path = (outside / name).string();
        messages.QueueFileName(path);
        return path;
    }
    TempDir outside;
};

TEST_F(EditorMenu, ExportSeriesAsksForAFileAndWritesTheSelectedSeries) {
    // The name has no extension, so the file has to turn up as "my pearls.qxc".
    Chosen("my pearls");
    editor->ExportSeries1->trigger();
    ASSERT_EQ(1u, messages.FileDialogs().size());
    const platform::FileDialogRequest& dialog = messages.FileDialogs()[0];
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ("Glimra catalog|*.qxc", dialog.filter);
    EXPECT_EQ("Pearl.qxc", dialog.fileName);
    std::ifstream in(outside / "my pearls.qxc", std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const catalog::SeriesExchangeContent content = catalog::ReadSeriesExchange(bytes);
    EXPECT_EQ("Pearl", content.Series.Name);
    EXPECT_EQ(4u, content.Stones.size());
    EXPECT_TRUE(content.Colors[1].Image.has_value());
    EXPECT_TRUE(platform::IsStayOnTop(editor.get()));
    EXPECT_TRUE(messages.Shown().empty());

    Chosen("again.QXC");  // an extension in any case is kept
    editor->ExportSeries1->trigger();
    EXPECT_TRUE(fs::exists(outside / "again.QXC"));
    Chosen(".qxc");  // a name that is all extension
    editor->ExportSeries1->trigger();
    EXPECT_TRUE(fs::exists(outside / ".qxc"));
    EXPECT_FALSE(fs::exists(outside / ".qxc.qxc"));

    // The parent folder does not exist, so the write has to fail. Only the start of the message is
    // compared: rfind with position 0 returns 0 exactly when the text begins with the given words.
    messages.QueueFileName((outside / "no folder" / "x.qxc").string());
    editor->ExportSeries1->trigger();
    ASSERT_EQ(1u, messages.Shown().size());
    EXPECT_EQ(0u, messages.Shown()[0].text.rfind("ERROR saving series file!", 0));
    EXPECT_FALSE(fs::exists(outside / "no folder"));

    // Drops the error shown above, so that the count of one below belongs to the trigger without a
    // series.
    messages.Clear();
    Select(ui().FSeries, {});
    editor->ExportSeries1->trigger();
    ASSERT_EQ(1u, messages.Shown().size());
    EXPECT_EQ("Select series.", messages.Shown()[0].text);
}

TEST_F(EditorMenu, ImportedSeriesIsSelectedWithAllItsSizesAndColours) {
    Chosen("pearl.qxc");
    editor->ExportSeries1->trigger();
    Chosen("pearl.qxc");
    messages.QueueAnswer(MessageResult::Yes);
    editor->ImportSeries1->trigger();

    // Two series existed and the name Pearl was taken, so the copy is renamed and appended at
    // index 2.
    ASSERT_EQ(3u, editor->FSeriesList.size());
    EXPECT_EQ("Pearl_1", editor->FSeriesList[2].Caption);
    EXPECT_EQ("Pearl_1", editor->FSeriesListSelected.at(0).Caption);
    EXPECT_EQ(2, editor->FSizesListSelectedCount);
    EXPECT_EQ(2, editor->FColorsListSelectedCount);
    EXPECT_EQ(4u, editor->FStonesList.size());
    // The import saved the catalog: the new series is in the files.
    EXPECT_EQ("Pearl_1", LoadCatalog()->GetSeries(2).Name);

    // A cancelled dialog does nothing.
    editor->ImportSeries1->trigger();
    EXPECT_EQ(3u, editor->FSeriesList.size());
}

TEST_F(EditorMenu, PricesGoOutAndComeBack) {
    Chosen("prices");
    editor->ExportPricescsv1->trigger();
    EXPECT_EQ("GlimraPrices.csv", messages.FileDialogs().at(0).fileName);
    EXPECT_EQ("CSV|*.csv", messages.FileDialogs().at(0).filter);
    // Opened in binary so that line ends reach the comparison as they were written.
    std::ifstream in(outside / "prices.csv", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(catalog::WritePriceList(Lib(), '.'), text);

    Select(ui().FStones, {0});
    const int id = editor->FStonesListSelected.at(0).ID;
    {
        std::ofstream out(outside / "new.csv", std::ios::binary);
        // Both rows have five semicolons and so six fields. The ID in the first field ties the row
        // to a stone; the price is the fifth field.
        out << ";;;;;\r\n" << id << ";Pearl;Ivory;P1;42.5;\r\n";
    }
    Chosen("new.csv");
    editor->ImportPricescsv1->trigger();
    // 42.5 has an exact binary form, so plain equality holds after the trip through text.
    EXPECT_EQ(42.5, Lib().GetStonebyID(id).Price);
    EXPECT_EQ(42.5, ui().EStonePrice->Value());  // the stone on show follows
    EXPECT_EQ(42.5, LoadCatalog()->GetStonebyID(id).Price);
}

}  // namespace
}  // namespace glimra::test
