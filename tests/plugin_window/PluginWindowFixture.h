/*
 * Runs the built plug-in inside a real host window, so that tests can click through its controls
 * and check what reaches the drawing. SetUp lays out the drive, opens the sample and sets the
 * plug-in library, but a test starts the plug-in itself with RunPlugin, which leaves time to
 * change the drive first. The helpers then look up the plug-in's windows among the application's
 * top-level widgets and drive them with mouse clicks and properties. Results are read from a saved
 * copy of the drawing, not from the open document.
 */
#pragma once
// The desktop host with the built plug-in on a temporary drive C:, the
// sample drawing open; message boxes are recorded and closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QTreeView>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "drawhost/Application.h"
#include "drawhost/Document.h"
#include "drawhost/app/HostWindow.h"
#include "glimra/build_config.h"
#include "platform/MessageService.h"
#include "shapes/StoneName.h"
#include "support/ModalBoxCloser.h"
#include "support/TempDir.h"

namespace glimra::test {

class PluginWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto dll = drive.path() / "Vorta" / "Glimra3" / "DLL";
        std::filesystem::create_directories(dll);
        std::filesystem::copy_file(BuiltResourceDir() / build::ResourceLibraryName, dll / build::ResourceLibraryName);
        // Set before the library loads: the plug-in maps its paths itself.
        setenv("GLIMRA_DRIVE_C", drive.path().c_str(), 1);
        window.resize(900, 700);
        window.show();
        ASSERT_TRUE(window.OpenFile(std::string(GLIMRA_SAMPLE_DIR) + "/welcome.svg"));
        window.SetPluginLibrary(GLIMRA_PLUGIN_FILE);
    }

    std::shared_ptr<drawhost::Document> Doc() { return window.App()->ActiveDocument(); }

    // A window that exists but is hidden counts as absent, so null means "not on screen".
    static QWidget* ShownWindow(const char* name) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String(name) && widget->isVisible()) return widget;
        return nullptr;
    }
    QWidget* MainWindow() { return ShownWindow("TQX3MainFm"); }
    QWidget* PreviewWindow() { return ShownWindow("QX3PreviewFm"); }
    template <class Control>
    Control* Find(const char* name) {
        // Searches below the main window, which must therefore be shown already. A missing control
        // marks the test as failed without ending it, and the caller gets null.
        Control* control = MainWindow()->findChild<Control*>(QLatin1String(name));
        if (!control) ADD_FAILURE() << "no control " << name;
        return control;
    }

    void SelectShape(const std::wstring& label) {
        for (const drawhost::ShapePtr& shape : Doc()->AllShapes())
            if (shape->State().label == label) {
                Doc()->SetSelection({shape});
                return;
            }
        ADD_FAILURE() << "no shape in the drawing";
    }
    // Clicks the rows as the designer does, Ctrl held for every row after the first.
    void ChooseStoneRows(std::initializer_list<int> rows) {
        auto* list = Find<QTreeView>("FStones");
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        for (int row : rows) {
            // visualRect answers in viewport coordinates, so the click goes to the viewport and
            // not to the list.
            const QRect cell = list->visualRect(list->model()->index(row, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, cell.center());
            modifiers = Qt::ControlModifier;
        }
        // For rows {0, 1} the plain click selects row 0 and the Ctrl click adds row 1, which gives
        // 2. A row passed twice cannot reach the count and fails here.
        ASSERT_EQ(list->selectionModel()->selectedRows().size(), static_cast<int>(rows.size()));
    }
    void Click(const char* button) {
        QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton);
        QApplication::processEvents();
    }
    void SetValue(const char* input, double value) { Find<QLineEdit>(input)->setProperty("Value", value); }

    // The stones of the drawing as saved and read back, by catalog ID.
    std::vector<int> SavedStones() {
        // The same file is overwritten on each call. Shapes whose label is not a stone name are
        // skipped, and a stone placed twice is listed twice.
        const std::filesystem::path file = drive.path() / "saved.svg";
        EXPECT_TRUE(window.SaveFile(file.string()));
        auto app = drawhost::Application::Create();
        auto doc = app->OpenSvg(file.string());
        std::vector<int> ids;
        for (const drawhost::ShapePtr& shape : doc->AllShapes()) {
            const std::wstring& label = shape->State().label;
            if (const auto parts = shapes::ReadStoneNameParts(std::string(label.begin(), label.end())))
                ids.push_back(parts->ID);
        }
        return ids;
    }

    // How many different stones the stones past the first `before` are.
    static std::size_t NewStoneKinds(const std::vector<int>& ids, std::size_t before) {
        // With ids {5, 5, 8, 9, 8} and before = 2 the set is {8, 9}, so the answer is 2. New
        // stones must come after the old ones in the list, and before must not exceed its size.
        return std::set<int>(ids.begin() + static_cast<std::ptrdiff_t>(before), ids.end()).size();
    }
    void SaveScreenshot(const std::string& name) {
        const std::filesystem::path dir = std::filesystem::path(GLIMRA_ARTIFACT_DIR) / "plugin_window";
        std::filesystem::create_directories(dir);
        window.grab().save(QString::fromStdString((dir / (name + ".png")).string()));
        MainWindow()->grab().save(QString::fromStdString((dir / (name + "_main_window.png")).string()));
        if (QWidget* preview = PreviewWindow())
            preview->grab().save(QString::fromStdString((dir / (name + "_preview_window.png")).string()));
    }

    // Declared first and so destroyed last: the window goes away while its drive still exists. In
    // the same way scopedMessages has to follow hostMessages, which it is built from.
    TempDir drive;
    platform::ScriptedMessageService hostMessages;
    platform::ScopedMessageService scopedMessages{hostMessages};
    ModalBoxCloser boxes;
    drawhost::app::HostWindow window{drawhost::Application::Create()};
};

}  // namespace glimra::test
