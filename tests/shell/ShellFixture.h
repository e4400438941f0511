#pragma once
// The main window on a mapped drive C: holding the sample factory library,
// with a recording message service; the window and catalog are rebuilt by
// each start.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QTreeView>
#include <filesystem>
#include <vector>
#include <memory>
#include <string>

#include "catalog/CatalogUnit.h"
#include "catalog/GlimraLib.h"
#include "drawhost/Application.h"
#include "drawhost/Document.h"
#include "hostapi/HostRegistry.h"
#include "glimra/build_config.h"
#include "platform/MessageService.h"
#include "shapes/HostConnection.h"
#include "shell/MainForm.h"
#include "shell/StartPlugin.h"
#include "support/ScopedDriveC.h"
#include "support/TestCatalog.h"
#include "ui_TQX3MainFm.h"

namespace Ui {
class TQX3MainFm;
}

namespace glimra::test {

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto dll = drive / "Vorta" / "Glimra3" / "DLL";
        std::filesystem::create_directories(dll);
        std::filesystem::copy_file(BuiltResourceDir() / build::ResourceLibraryName, dll / build::ResourceLibraryName);
        previousLib_ = catalog::GlimraLib;
        catalog::GlimraLib = nullptr;
        catalog::InitializeCatalogUnit();
    }
    void TearDown() override {
        shell::FreeMainWindow();
        delete catalog::GlimraLib;
        catalog::GlimraLib = previousLib_;
        shapes::ReleaseHostConnection();
    }

    // Starts with this catalog in place of the sample one.
    void UseCatalog(std::unique_ptr<catalog::TGlimraLib> lib) {
        delete catalog::GlimraLib;
        catalog::GlimraLib = lib.release();
    }

    shell::TQX3MainFm& Start() {
        shell::StartPlugin();
        shell::TQX3MainFm* window = shell::MainWindow();
        if (!window) throw std::runtime_error("no main window");
        QApplication::processEvents();
        return *window;
    }
    Ui::TQX3MainFm& Ui() { return *shell::MainWindow()->ui; }

    // Chooses an item as the user does (the change handler runs).
    static void Choose(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    static void SelectRows(QTreeView* view, const std::vector<int>& rows) {
        view->clearSelection();
        for (int row : rows)
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    bool Shown(const std::string& text) const {
        for (const platform::MessageRequest& request : messages.Shown())
            if (request.text == text) return true;
        return false;
    }
    std::filesystem::path IniPath() const { return drive / "Vorta" / "Glimra3" / "ini" / "Q3Conf.ini"; }

    ScopedDriveC drive;
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scopedMessages{messages};

private:
    catalog::TGlimraLib* previousLib_ = nullptr;
};

// The main window over the sample drawing in the stand-in host; its ring
// holds stones 1 to 4, each several times.
class DrawingFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        registration_ = app->RegisterAs(build::HostClassId);
        doc = app->OpenSvg(std::string(GLIMRA_SOURCE_DIR) + "/resources/samples/welcome.svg");
    }
    // The "Selected" tab listing the stones of the whole drawing.
    void ListStonesOfTheDrawing() {
        doc->SetSelection(doc->AllShapes());
        Ui().FilterPageControl->setCurrentIndex(2);
        Ui().FillFSelectedButton->click();
    }
    std::size_t StoneShapes() const {
        std::size_t count = 0;
        for (const auto& shape : doc->AllShapes()) count += shape->State().label.rfind(L"QX-", 0) == 0;
        return count;
    }
    std::shared_ptr<drawhost::Application> app = drawhost::Application::Create();
    std::shared_ptr<drawhost::Document> doc;

private:
    std::unique_ptr<hostapi::ScopedHostRegistration> registration_;
};

// Two series: "Round" with sizes 2 and 3 mm in red and blue (stones 10..13,
// catalog order size-major) and "Star" with one 4 mm green stone (20).
inline std::unique_ptr<catalog::TGlimraLib> FilterCatalog() {
    return CatalogBuilder()
        .Series(1, "Round")
        .Series(2, "Star", catalog::SeriesStar)
        .Size(1, 1, 2.0, "SS6")
        .Size(2, 1, 3.0, "SS12")
        .Size(3, 2, 4.0, "SS20")
        .Color(1, 1, 0x0000FF, "Red")
        .Color(2, 1, 0xFF0000, "Blue")
        .Color(3, 2, 0x00FF00, "Green")
        .Stone(10, 1, 1, 1)
        .Stone(11, 1, 2, 1)
        .Stone(12, 1, 1, 2)
        .Stone(13, 1, 2, 2)
        .Stone(20, 2, 3, 3)
        .Build();
}

inline std::vector<int> RowIds(const shell::TLIArr& rows) {
    std::vector<int> ids;
    for (const shell::TLI& row : rows) ids.push_back(row.ID);
    return ids;
}

}  // namespace glimra::test
