// End to end: a designer's run through every page and menu of the main
// window, in the desktop host with the built plug-in. Each command's result
// is checked in the drawing and undone; the drawing is saved and opened again.
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <fstream>
#include <functional>
#include <sstream>

#include "PluginWindowFixture.h"
#include "drawhost/SvgWriter.h"

namespace glimra::test {
namespace {

// Helpers for a run in which almost every command goes through Step, which undoes it and compares
// the whole drawing with its earlier text. That way the steps can share one set of counts taken at
// the start. Searches and windows that leave the drawing alone are checked outside Step.
class DesignerRunTest : public PluginWindowTest {
protected:
    std::string Drawing() { return drawhost::WriteSvgText(*Doc()); }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test: a
    // label with QX- further in does not count.
    static bool IsStone(const drawhost::ShapePtr& shape) { return shape->State().label.rfind(L"QX-", 0) == 0; }
    std::size_t Stones() {
        std::size_t count = 0;
        for (const drawhost::ShapePtr& shape : Doc()->AllShapes()) count += IsStone(shape);
        return count;
    }
    std::size_t Shapes() { return Doc()->AllShapes().size(); }
    // Leaves out stones that have a parent shape, while Stones counts those too, so the selection
    // can be smaller than that count.
    void SelectStones() {
        drawhost::ShapeList stones;
        for (const drawhost::ShapePtr& shape : Doc()->AllShapes())
            if (IsStone(shape) && !shape->Parent().shape.lock()) stones.push_back(shape);
        Doc()->SetSelection(stones);
    }
    void SelectStonesAnd(const std::wstring& label) {
        SelectStones();
        // SelectStones replaces the selection, so it is read back and extended; the labelled
        // shapes come after the stones.
        drawhost::ShapeList selection = Doc()->Selection();
        for (const drawhost::ShapePtr& shape : Doc()->AllShapes())
            if (shape->State().label == label) selection.push_back(shape);
        Doc()->SetSelection(selection);
    }
    void Press(const char* button) {
        QTest::mouseClick(Find<QAbstractButton>(button), Qt::LeftButton);
        // Lets events queued by the click run, so that callers see the result as soon as this
        // returns.
        QApplication::processEvents();
    }
    void Trigger(const char* item) {
        Find<QAction>(item)->trigger();
        QApplication::processEvents();
    }
    // A row whose button opens a menu: the designer picks an item of it.
    void PressAndPick(const char* button, const char* item) {
        // The menu has to be open when Press returns, or there is no popup to find. It is closed
        // before the item is triggered directly by its name.
        Press(button);
        QWidget* popup = QApplication::activePopupWidget();
        EXPECT_NE(qobject_cast<QMenu*>(popup), nullptr) << button << " opened no menu";
        if (popup) popup->close();
        Trigger(item);
    }
    void Choose(const char* boxName, int index) {
        auto* box = Find<QComboBox>(boxName);
        box->setCurrentIndex(index);
        // Qt sends activated only when a user picks an item, not for setCurrentIndex, so it is
        // sent by hand for code that listens to it.
        emit box->activated(index);
    }
    // The run uses 0 for lines, 1 for fills, 2 for editing, 3 for searching and 4 for tools.
    void ShowPage(int page) { Find<QWidget>("FunctionPageControl")->setProperty("currentIndex", page); }

    // Runs a command, checks its result, saves a screenshot, undoes it and
    // expects the drawing as it was.
    // Presses a button of a modal window once it shows, after a screenshot.
    void AnswerModalWindow(const char* name, const char* button, bool& shown) {
        // Must be called before the command that opens the window: a modal window keeps that
        // command from returning until it closes, and the timer fires in the window's own event
        // loop. If the window is not up, shown stays false and the caller's check fails. The
        // caller's flag is held by reference, so it must outlive the timer.
        QTimer::singleShot(100, [this, name, button, &shown] {
            QWidget* modal = ShownWindow(name);
            if (!modal) return;
            shown = true;
            modal->grab().save(QString::fromStdString(
                (std::filesystem::path(GLIMRA_ARTIFACT_DIR) / "plugin_window" / (std::string(name) + ".png"))
                    .string()));
            QTest::mouseClick(modal->findChild<QPushButton*>(button), Qt::LeftButton);
        });
    }
    // commands: how many changing commands run runs.
    void Step(const std::string& name, const std::function<void()>& run, const std::function<void()>& check,
              int commands = 1) {
        SCOPED_TRACE(name);
        const std::string before = Drawing();
        const std::size_t history = Doc()->HistoryCount();
        // Kept in a member so that ExpectChanged can compare with it from inside check.
        stepBefore_ = before;
        // Message boxes of earlier steps are dropped, so ExpectNoBox judges this step alone.
        boxes.texts.clear();
        run();
        check();
        // Taken before the undo, while the result is still in the drawing.
        SaveScreenshot("run_" + name);
        // Undo steps since the start: selection changes are steps of their own.
        const std::size_t steps = Doc()->HistoryCount() - history;
        // A lower bound, since selecting shapes adds steps: one selection and one command give 2
        // for commands = 1. Read-only commands pass 0.
        EXPECT_GE(steps, static_cast<std::size_t>(commands));
        for (std::size_t i = 0; i < steps; ++i) window.Undo();
        QApplication::processEvents();
        // Comparing inside EXPECT_TRUE keeps two whole SVG texts out of the failure message.
        EXPECT_TRUE(Drawing() == before) << "undo did not restore the drawing: " << Stones() << " stones";
    }
    // The text after << is evaluated only on failure, when the list has a first entry.
    void ExpectNoBox() { EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front(); }
    // Useful only in the check of a Step, before the undo brings the old drawing back.
    void ExpectChanged() { EXPECT_NE(Drawing(), stepBefore_) << "the command changed nothing"; }
    void SelectTwoStones() {
        drawhost::ShapeList stones;
        for (const drawhost::ShapePtr& shape : Doc()->AllShapes())
            if (IsStone(shape) && !shape->Parent().shape.lock()) stones.push_back(shape);
        ASSERT_GE(stones.size(), 2u);
        // With at least two stones the middle index is 1 or more, so the two differ; of 36 stones
        // they are 0 and 18. The assertion above leaves only this helper, not the test.
        Doc()->SetSelection({stones.front(), stones[stones.size() / 2]});
    }

private:
    std::string stepBefore_;

protected:
};

TEST_F(DesignerRunTest, EveryPageAndMenuOnARealDrawing) {
    ASSERT_TRUE(window.RunPlugin());
    ASSERT_NE(MainWindow(), nullptr);
    // These counts serve as the baseline for the whole run, which works because each Step puts the
    // drawing back.
    const std::size_t sampleStones = Stones();
    const std::size_t sampleShapes = Shapes();
    ASSERT_GT(sampleStones, 0u);

    // Line page.
    Step("line", [&] {
        SelectShape(L"Guide");
        ChooseStoneRows({0});
        SetValue("ACF_dx", 1.0);
        Press("ACF_StonesCreate");
    }, [&] { EXPECT_GT(Stones(), sampleStones + 10); ExpectNoBox(); });

    // Fill page: every method but the bitmap wizard fills the heart.
    ShowPage(1);
    // The settings for methods 0 and 6 or others are made once, ahead of the loop, and stay in
    // their controls while the methods change.
    Choose("FL6F_MethodCB", 0);  // the shape fill's circles, centred where the selection rotates
    Find<QWidget>("FL6F_CenterOnRotation")->setProperty("checked", true);
    SetValue("FL7F_RandomStonesCount", 40);  // random fill
    for (int method = 0; method < 7; ++method)
        Step("fill_" + std::to_string(method), [&] {
            Choose("FLF_MethodCB", method);
            SelectShape(method == 4 ? L"Guide" : L"Heart");  // the blend follows an open path
            ChooseStoneRows({0});
            Press("FLF_StonesCreate");
        }, [&] { EXPECT_GT(Stones(), sampleStones + 5); ExpectNoBox(); });

    // The bitmap wizard: stones from the picture of the heart, created in the drawing.
    Step("bitmap_wizard", [&] {
        // Method 7 is kept out of the loop above because its stones are created from a window of
        // its own.
        Choose("FLF_MethodCB", 7);
        SelectShape(L"Heart");
        ChooseStoneRows({0});
        Press("FL8F_StartWizardButton");
        QPointer<QWidget> wizard = ShownWindow("QX3BitmapFillFm");  // freed once it closes
        // In a lambda this returns from the lambda only; the check and the undo still run.
        ASSERT_NE(wizard, nullptr) << "no wizard";
        wizard->findChild<QLineEdit*>("FL8F_DX")->setProperty("Value", 3.0);
        QTest::mouseClick(wizard->findChild<QPushButton*>("FL8F_StonesPreview"), Qt::LeftButton);
        wizard->grab().save(QString::fromStdString(
            (std::filesystem::path(GLIMRA_ARTIFACT_DIR) / "plugin_window" / "bitmap_wizard.png").string()));
        QTest::mouseClick(wizard->findChild<QPushButton*>("FL8F_StonesCreate"), Qt::LeftButton);
        QApplication::processEvents();
        // The wizard may be deleted or just hidden once the stones are made. The QPointer turns
        // null on deletion, so both count as closed.
        EXPECT_TRUE(!wizard || !wizard->isVisible());
    }, [&] { EXPECT_GT(Stones(), sampleStones + 5); ExpectNoBox(); });

    // Edit page.
    ShowPage(2);
    Step("convert_to_circles", [&] {
        SelectStones();
        // Each stone turns into one circle: the drawing changes but the number of shapes does not.
        Press("EDF_ConvertToCircles");
    }, [&] { ExpectChanged(); EXPECT_EQ(Shapes(), sampleShapes); ExpectNoBox(); });
    Step("replace_with_stones", [&] {
        SelectShape(L"Frame");
        ChooseStoneRows({0});
        // The selected frame gives way to a single stone, hence exactly one more.
        Press("EDF_ReplaceWithStones");
    }, [&] { EXPECT_EQ(Stones(), sampleStones + 1); ExpectNoBox(); });
    Step("fix_intersections_delete", [&] {
        SelectStones();
        // A distance this wide makes stones count as too close to each other, so that the delete
        // has something to remove.
        SetValue("EDF_IntersectionsDistance", 100.0);
        PressAndPick("EDF_FixIntersections", "EditDeleteStones_Delete");
    }, [&] { EXPECT_LT(Stones(), sampleStones); });
    Step("distribute_along_curve", [&] {
        SelectStonesAnd(L"Guide");
        ChooseStoneRows({0});
        PressAndPick("EDF_Align", "EditSpacing_Distribute");
    }, [&] { EXPECT_EQ(Stones(), sampleStones); ExpectNoBox(); });
    Step("delete_curves", [&] {
        SelectStonesAnd(L"Guide");
        // The stones are selected along with the guide, so losing exactly one shape shows that
        // only the curve was deleted.
        Press("EDF_DeleteCurves");
    }, [&] { EXPECT_EQ(Shapes(), sampleShapes - 1); ExpectNoBox(); });
    Step("connect_stones", [&] {
        SelectTwoStones();
        ChooseStoneRows({0});
        SetValue("ACF_dx", 0.5);
        Press("EDF_ConnectStones");
    }, [&] { EXPECT_GT(Stones(), sampleStones); ExpectNoBox(); });
    // Set halfway through run and read by check, because the single added stone is counted from
    // the filled line, not from the sample.
    std::size_t lineStones = 0;
    Step("quick_add_stone", [&] {
        SelectShape(L"Guide");
        ChooseStoneRows({0});
        SetValue("ACF_dx", 1.0);
        Press("ACF_StonesCreate");
        lineStones = Stones();
        SelectStonesAnd(L"Guide");
        Press("QuickAddStoneToLine");
    }, [&] { EXPECT_EQ(Stones(), lineStones + 1); ExpectNoBox(); }, 2);

    // Search page.
    ShowPage(3);
    {
        // Selecting does not alter the stones, so the result is read from the selection directly
        // and there is nothing to undo.
        boxes.texts.clear();
        Doc()->ClearSelection();
        ChooseStoneRows({0});
        Press("SRF_SelectAllStones");
        EXPECT_EQ(Doc()->Selection().size(), sampleStones);
        SaveScreenshot("run_select_all_stones");
    }
    // The ring holds nine stones of each of four sizes, all of one colour; the
    // searches take one selected stone as their sample.
    const std::pair<const char*, std::size_t> searches[] = {
        {"SRF_SelectBySize", sampleStones / 4}, {"SRF_SelectByColor", sampleStones}, {"SRF_SelectSameStones", sampleStones / 4}};
    for (const auto& [button, found] : searches) {
        boxes.texts.clear();
        SelectStones();
        // Cuts the selection down to the first stone as the sample. With 36 stones, the searches
        // by size and for same stones must then find 36 / 4 = 9, the search by colour all 36.
        Doc()->SetSelection({Doc()->Selection().front()});
        ChooseStoneRows({0});
        Press(button);
        EXPECT_EQ(Doc()->Selection().size(), found) << button;
        ExpectNoBox();
    }
    Step("convert_and_back", [&] {
        SelectStones();
        Press("EDF_ConvertToCircles");  // the circles stay selected
        ChooseStoneRows({0});
        Press("EDF_ConvertToStones");
    }, [&] { EXPECT_EQ(Stones(), sampleStones); ExpectNoBox(); }, 2);
    Step("change_size", [&] {
        SelectStones();
        // Row 1, where the other steps take row 0, so that the size chosen differs and the drawing
        // changes.
        ChooseStoneRows({1});
        Press("SRF_ChangeSize");
    }, [&] { ExpectChanged(); EXPECT_EQ(Stones(), sampleStones); ExpectNoBox(); });
    Step("resize_design", [&] {
        SelectStones();
        ChooseStoneRows({0});
        Press("QuickResizeDesign");
    }, [&] { ExpectChanged(); ExpectNoBox(); });
    Step("change_color", [&] {
        SelectStones();
        ChooseStoneRows({0});
        Press("SRF_ChangeColor");
    }, [&] {
        // Counts the stones through the saved data instead of the labels, so it also shows that
        // none was lost there by the new colour.
        const std::vector<int> ids = SavedStones();
        EXPECT_EQ(ids.size(), sampleStones);
    });

    // Tools page.
    ShowPage(4);
    Step("center_line", [&] {
        SelectShape(L"Heart");
        Press("TLS_CreateCenterLine");
    }, [&] { EXPECT_GT(Shapes(), sampleShapes); });
    Step("texture", [&] {
        SelectShape(L"Heart");
        Press("TLS_TextureSet");
    }, [&] { EXPECT_GT(Shapes(), sampleShapes); ExpectNoBox(); });
    Step("model", [&] { Press("TLS_ModelImport"); }, [&] { EXPECT_GT(Shapes(), sampleShapes); ExpectNoBox(); });
    Step("intersections", [&] {
        SelectStones();
        // Changes nothing in the drawing, so Step is told to expect 0 commands; undo steps left by
        // the selection are still taken back.
        Press("TLS_IntersectionsButton");
    }, [&] { ExpectNoBox(); }, 0);

    // Production: statistics, guide printout and stencil of the stones.
    {
        boxes.texts.clear();
        SelectStones();
        bool statisticsShown = false;
        // Armed first, since the press below does not return until the statistics window has been
        // closed.
        AnswerModalWindow("QX3StatisticsFm", "CloseButton", statisticsShown);
        Press("QuickStatistics");
        EXPECT_TRUE(statisticsShown);
        ExpectNoBox();
    }
    Step("guide_printout", [&] {
        SelectStones();
        Trigger("Menu_GuidePrintout");
    }, [&] { EXPECT_GT(Shapes(), sampleShapes); ExpectNoBox(); });
    {
        // The stencil's parameters are taken; what it draws is not settled, so nothing is drawn.
        boxes.texts.clear();
        SelectStones();
        bool stencilShown = false;
        AnswerModalWindow("QX3StencilFm", "CloseButton", stencilShown);  // "Create"
        Trigger("Menu_Stencil");
        EXPECT_TRUE(stencilShown);
        ExpectNoBox();
    }

    // Catalog editor: opened from the menu and closed without saving.
    {
        bool editorShown = false;
        // Has its own timer because this window is closed directly, not through one of its
        // buttons.
        QTimer::singleShot(100, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->objectName() == QLatin1String("QX3CatalogEditorFm") && widget->isVisible()) {
                    editorShown = true;
                    widget->grab().save(QString::fromStdString(
                        (std::filesystem::path(GLIMRA_ARTIFACT_DIR) / "plugin_window" / "catalog_editor.png")
                            .string()));
                    widget->close();
                }
        });
        Trigger("Menu_ShowCatalog");
        EXPECT_TRUE(editorShown);
        // With the editor gone, the main window must still stay on top and its list of series must
        // still be filled.
        EXPECT_TRUE(MainWindow()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_GT(Find<QComboBox>("FSeries")->count(), 0);
    }

    // Form scale: written for the next start only.
    {
        boxes.texts.clear();
        const QSize size = MainWindow()->size();
        Trigger("Menu_Scale150");
        EXPECT_TRUE(boxes.Saw("Restart plugin"));
        // The new scale goes to the ini file and a message asks for a restart; the open window
        // keeps its size.
        EXPECT_EQ(MainWindow()->size(), size);
        std::ifstream ini(drive.path() / "Vorta" / "Glimra3" / "ini" / "Q3Conf.ini");
        std::stringstream text;
        text << ini.rdbuf();
        EXPECT_NE(text.str().find("FormScaleFactor=150"), std::string::npos);
    }

    // One lasting change, saved and opened again.
    ShowPage(0);
    SelectShape(L"Guide");
    ChooseStoneRows({0});
    // No distance is set here, so the line uses what the earlier steps left in ACF_dx.
    Press("ACF_StonesCreate");
    const std::size_t finalStones = Stones();
    EXPECT_EQ(SavedStones().size(), finalStones);
    const std::filesystem::path dir = std::filesystem::path(GLIMRA_ARTIFACT_DIR) / "plugin_window";
    ASSERT_TRUE(window.SaveFile((dir / "designer_run.svg").string()));
    ASSERT_TRUE(window.OpenFile((dir / "designer_run.svg").string()));
    // Stones are recognised by their labels, so an equal count after reopening shows that the
    // labels survive saving.
    EXPECT_EQ(Stones(), finalStones);
    SaveScreenshot("designer_run_reopened");
}

}  // namespace
}  // namespace glimra::test
