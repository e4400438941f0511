// End to end: the desktop host loads the built plug-in, the designer picks
// stones in the main window and presses the Line and Fill buttons.
#include "PluginWindowFixture.h"

namespace glimra::test {
namespace {

TEST_F(PluginWindowTest, LineAndFillPagesPlaceChosenStonesInTheDrawing) {
    const std::size_t sampleStones = SavedStones().size();
    ASSERT_TRUE(window.RunPlugin());
    ASSERT_NE(MainWindow(), nullptr) << "the plug-in opened no window";
    EXPECT_TRUE(boxes.texts.empty());
    auto* series = Find<QComboBox>("FSeries");
    ASSERT_GT(series->count(), 0);
    EXPECT_EQ(series->currentIndex(), 0);
    auto* stones = Find<QTreeView>("FStones");
    ASSERT_GE(stones->model()->rowCount(), 3);

    // Line page, create: stones along the guide curve.
    SelectShape(L"Guide");
    ChooseStoneRows({0});
    SetValue("ACF_dx", 1.0);
    Click("ACF_StonesCreate");
    const std::vector<int> afterLine = SavedStones();
    EXPECT_GT(afterLine.size(), sampleStones + 20);
    EXPECT_EQ(NewStoneKinds(afterLine, sampleStones), 1u);
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();

    // Line page, preview: the stones go to the preview window, not the drawing.
    Click("ACF_StonesPreview");
    EXPECT_EQ(SavedStones().size(), afterLine.size());
    ASSERT_NE(PreviewWindow(), nullptr);
    PreviewWindow()->close();
    QTest::mouseClick(Find<QToolButton>("ToolButton1"), Qt::LeftButton);
    EXPECT_NE(PreviewWindow(), nullptr);  // shown again from the tool bar
    PreviewWindow()->close();

    // Fill page, create: a matrix fill of the heart with two stone sizes.
    boxes.texts.clear();
    Find<QWidget>("FunctionPageControl")->setProperty("currentIndex", 1);
    SelectShape(L"Heart");
    ChooseStoneRows({0, 1});
    SetValue("FLF_dx", 0.5);
    SetValue("FLF_dy", 0.5);
    Click("FLF_StonesCreate");
    const std::vector<int> afterFill = SavedStones();
    EXPECT_GT(afterFill.size(), afterLine.size() + 50);
    const std::size_t fillKinds = NewStoneKinds(afterFill, afterLine.size());
    EXPECT_TRUE(fillKinds == 1 || fillKinds == 2) << fillKinds;
    SaveScreenshot("drawing_after_line_and_fill");
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();

    // Fill page, preview.
    Click("FLF_StonesPreview");
    EXPECT_EQ(SavedStones().size(), afterFill.size());
    EXPECT_NE(PreviewWindow(), nullptr);
    SaveScreenshot("preview_of_fill");
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();

    // With nothing chosen the commands refuse.
    boxes.texts.clear();
    stones->clearSelection();
    Click("FLF_StonesCreate");
    EXPECT_TRUE(boxes.Saw("Select stones from list."));
    EXPECT_EQ(SavedStones().size(), afterFill.size());
}

TEST_F(PluginWindowTest, MissingCatalogShowsTheMessageAndNoWindow) {
    std::filesystem::remove(drive.path() / "Vorta" / "Glimra3" / "DLL" / build::ResourceLibraryName);
    ASSERT_TRUE(window.RunPlugin());
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Can not find catalog!"});
}

}  // namespace
}  // namespace glimra::test
