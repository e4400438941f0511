// The statistics window on the stand-in host: groups and totals, price
// edits, selecting a group in the document, the export and the command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <fstream>
#include <iterator>

#include "ProductionFixture.h"
#include "controls/VortaSpinEdit.h"
#include "platform/IniFile.h"
#include "platform/ui/FormSettings.h"
#include "platform/JpegImage.h"
#include "platform/WinPath.h"
#include "shapes/DocumentStones.h"
#include "shell/StatisticsWindow.h"

namespace glimra::shell {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StatisticsWindow : public ::testing::Test {
protected:
    StatisticsWindow() {
        // Three of 11 (0.5), two of 12 (1.0), one of 21 (0.25), and a curve.
        const int ids[] = {12, 11, 21, 11, 12, 11};
        for (int i = 0; i < 6; ++i) host.PlaceStone(ids[i], 10.0 + 5 * i, 10.0);
        host.Polygon({{0, 0}, {40, 0}, {40, 30}});
        host.Select(host.Layer().Shapes());
        host.Ready();
        shapes::ConnectHost();
        StatisticsStones = shapes::GetSelectedStones();
        host.doc->ClearHistory();
    }
    ~StatisticsWindow() override {
        StatisticsStones.clear();
        StoneGroups.clear();
    }
    std::unique_ptr<TQX3StatisticsFm> Window() {
        auto form = std::make_unique<TQX3StatisticsFm>();
        form->BuildStoneGroups();
        form->GroupsList()->setCurrentRow(0);
        return form;
    }
    test::ProductionHost host;
};

TEST_F(StatisticsWindow, GroupsTotalsAndPriceEditsStayInTheWindow) {
    auto form = Window();
    ASSERT_EQ(form->GroupsList()->count(), 3);
    EXPECT_EQ(form->GroupsList()->item(2)->text(), "2");
    EXPECT_EQ(StoneGroups, (TCatalogItemArr{{11, 3, 0.5}, {12, 2, 1.0}, {21, 1, 0.25}}));
    EXPECT_EQ(form->StatusText(0), "Stones count: 6");
    EXPECT_EQ(form->StatusText(1), "Stones price: 3.75");
    EXPECT_EQ(form->StatusText(2), "Total price: 3.75");
    // The first group's price, shown with three decimals.
    EXPECT_EQ(form->StonePrice()->text(), "0.500");

    form->MarkUp()->SetValue(20);
    form->DesignPrice()->SetValue(10);
    form->LaborPrice()->SetValue(0.5);
    EXPECT_EQ(form->StatusText(1), "Stones price: 4.5");
    EXPECT_EQ(form->StatusText(2), "Total price: 17.5");

    // A click shows the group's price without changing anything.
    form->GroupsList()->setCurrentRow(1);
    EXPECT_EQ(form->StonePrice()->text(), "1.000");
    EXPECT_EQ(StoneGroups[1].Price, 1.0);
    form->StonePrice()->SetValue(2.125);
    EXPECT_EQ(StoneGroups[1].Price, 2.125);
    EXPECT_EQ(form->StonePrice()->text(), "2.125");
    EXPECT_EQ(form->StatusText(1), "Stones price: 7.2");
    EXPECT_EQ(form->StatusText(2), "Total price: 20.2");
    EXPECT_EQ(catalog::GlimraLib->GetStonebyID(12).Price, 1.0);
    // Going back to the group keeps its edited price.
    form->GroupsList()->setCurrentRow(0);
    form->GroupsList()->setCurrentRow(1);
    EXPECT_EQ(form->StonePrice()->Value(), 2.125);

    form->show();
    QApplication::processEvents();
    // Rows alternate white and grey; the chosen one is light blue.
    form->GroupsList()->setCurrentRow(0);
    const QImage rows = form->GroupsList()->viewport()->grab().toImage();
    EXPECT_EQ(rows.pixelColor(32, 15), QColor(238, 238, 255));
    EXPECT_EQ(rows.pixelColor(32, 45), QColor(238, 238, 238));
    EXPECT_EQ(rows.pixelColor(32, 75), QColor(255, 255, 255));
    EXPECT_EQ(rows.pixelColor(2, 45), QColor(0, 0, 0));  // the picture's frame
    // The frame holds the 24-pixel picture at (3, 3) snugly: its lines are
    // at 2 and 27, the pixels beside them are the row's background.
    struct Pixel {
        int x, y;
        bool frame;
    } const pixels[] = {{2, 15, true},  {27, 15, true}, {15, 2, true},  {15, 27, true},
                        {3, 15, false}, {28, 15, false}, {15, 3, false}, {15, 28, false}};
    for (const Pixel& p : pixels)
        EXPECT_EQ(rows.pixelColor(p.x, p.y), p.frame ? QColor(0, 0, 0) : QColor(238, 238, 255)) << p.x << "," << p.y;
    const auto shot = test::SaveWindowShot(*form, "statistics_window");
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(StatisticsWindow, SelectInDocumentSelectsExactlyTheGroupAsOneStep) {
    auto form = Window();
    for (int row : {0, 1, 2}) {
        SCOPED_TRACE(row);
        host.Select(host.Layer().Shapes());
        host.doc->ClearHistory();
        form->GroupsList()->setCurrentRow(row);
        form->SelectInDocumetClick();
        const int id = StoneGroups[static_cast<std::size_t>(row)].StoneID;
        EXPECT_EQ(host.SelectedStoneIDs(), std::vector<int>(static_cast<std::size_t>(StoneGroups[row].Count), id));
        EXPECT_EQ(host.doc->Selection().size(), static_cast<std::size_t>(StoneGroups[row].Count));
        EXPECT_EQ(host.doc->HistoryCount(), 1u);
        host.ExpectFrameClosed();
    }
    // A stone that cannot be selected is left out; the others still are.
    host.app->Diagnostics().FailOperation("IVGShape.SelectionAdd", "refused", 1, 1);
    form->GroupsList()->setCurrentRow(0);
    form->SelectInDocumetClick();
    EXPECT_EQ(host.SelectedStoneIDs(), (std::vector<int>{11, 11}));
    host.ExpectFrameClosed();
}

TEST_F(StatisticsWindow, SaveAsWritesTheExportOrSaysWhyNot) {
    auto form = Window();
    form->GroupsList()->setCurrentRow(2);
    form->StonePrice()->SetValue(0.125);
    const std::filesystem::path file = host.drive / "stones";
    host.messages.QueueFileName(file.string());
    form->SaveAsClick();
    ASSERT_EQ(host.messages.FileDialogs().size(), 1u);
    EXPECT_EQ(host.messages.FileDialogs()[0].filter, "CSV files (*.csv)|*.csv");
    EXPECT_EQ(host.messages.FileDialogs()[0].defaultExt, "csv");
    EXPECT_EQ(ReadAll(host.drive / "stones.csv"),
              "Stone name;Count;Stone price\r\n"
              "Crystal  SS  Colour;3;0.5\r\n"
              "Crystal  SS  Colour;2;1\r\n"
              "Crystal  SS  Colour;1;0.125\r\n");
    EXPECT_TRUE(host.messages.Shown().empty());
    // A name that is all extension is kept as it is.
    host.messages.QueueFileName((host.drive / ".csv").string());
    form->SaveAsClick();
    EXPECT_TRUE(std::filesystem::exists(host.drive / ".csv"));
    EXPECT_FALSE(std::filesystem::exists(host.drive / ".csv.csv"));

    host.messages.QueueFileName((host.drive / "no folder" / "x.csv").string());
    form->SaveAsClick();
    EXPECT_TRUE(host.Shown(WrongFileNameText));
    // A cancelled dialog writes nothing and says nothing.
    host.messages.Clear();
    form->SaveAsClick();
    EXPECT_TRUE(host.messages.Shown().empty());
    // The window is back on top after the dialog.
    EXPECT_TRUE(platform::IsStayOnTop(form.get()));
}

TEST_F(StatisticsWindow, GroupPicturesSurviveAnUndecodableImage) {
    const std::filesystem::path img = platform::MapPath("C:\\Vorta\\Glimra3\\img\\");
    std::filesystem::create_directories(img);
    std::vector<std::uint8_t> rgb(8 * 8 * 3, 0);
    for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 220;
    platform::JpegImage(8, 8, rgb).SaveToFile(img / "red.jpg");
    std::ofstream(img / "broken.jpg") << "no picture";
    catalog::TOneColor red = host.Lib().GetColorByID(1);
    red.JPGName = "red.jpg";
    host.Lib().SetColorByID(1, red);

    auto form = Window();
    ASSERT_EQ(StatisticsColorImages.Entries.size(), 2u);
    // Stones 11 and 12 are red, 21 green without a picture.
    ASSERT_NE(form->GroupPicture(0), nullptr);
    EXPECT_GT(form->GroupPicture(0)->toImage().pixelColor(12, 12).red(), 180);
    EXPECT_NE(form->GroupPicture(1), nullptr);
    EXPECT_EQ(form->GroupPicture(2), nullptr);
}

TEST_F(StatisticsWindow, TheCommandRunsTheWindowAndKeepsItsValues) {
    // A stone price kept from an earlier opening must not become a group's price.
    ASSERT_TRUE(platform::WriteIniInteger(platform::ConfIniFileName, StatisticsSection, "StonePrice", 7));
    QTimer closer;
    bool shown = false;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!QX3StatisticsFm || !QX3StatisticsFm->isVisible()) return;
        shown = true;
        // The first group's price replaces the one loaded from the file.
        EXPECT_EQ(QX3StatisticsFm->StonePrice()->Value(), 0.5);
        EXPECT_EQ(StoneGroups.at(0).Price, 0.5);
        EXPECT_EQ(QX3StatisticsFm->StatusText(1), "Stones price: 3.75");
        QX3StatisticsFm->MarkUp()->SetValue(35);
        test::SaveWindowShot(*QX3StatisticsFm, "statistics_command");
        QX3StatisticsFm->done(1);
    });
    closer.start(20);
    ShowStatistics();
    EXPECT_TRUE(shown);
    EXPECT_EQ(QX3StatisticsFm, nullptr);
    EXPECT_EQ(platform::ReadIniInteger(platform::ConfIniFileName, StatisticsSection, "MarkUp", -1), 35);
    // Reading the selection leaves no undo step behind.
    EXPECT_EQ(host.doc->HistoryCount(), 0u);

    // With no stones selected nothing opens and nothing is said.
    shown = false;
    host.Select({});
    ShowStatistics();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(host.messages.Shown().empty());
}

}  // namespace
}  // namespace glimra::shell
