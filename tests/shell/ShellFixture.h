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
#include "glimra/build_config.h"
#include "platform/MessageService.h"
#include "shapes/HostConnection.h"
#include "shell/MainForm.h"
#include "shell/StartPlugin.h"
#include "support/ScopedDriveC.h"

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
    static void SelectRows(QTreeView* view, std::initializer_list<int> rows) {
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

// Two series: "Round" with sizes 2 and 3 mm in red and blue (stones 10..13,
// catalog order size-major) and "Star" with one 4 mm green stone (20).
inline std::unique_ptr<catalog::TGlimraLib> FilterCatalog() {
    auto lib = std::make_unique<catalog::TGlimraLib>();
    lib->AddSeries({1, "Round", catalog::SeriesCircle});
    lib->AddSeries({2, "Star", catalog::SeriesStar});
    auto size = [&](int id, int series, const char* name, double d) {
        catalog::TOneSize one;
        one.ID = id;
        one.SeriesID = series;
        one.Name = name;
        one.D = d;
        lib->AddSize(one);
    };
    auto color = [&](int id, int series, const char* name, int rgb) {
        catalog::TOneColor one;
        one.ID = id;
        one.SeriesID = series;
        one.Name = name;
        one.Color = rgb;
        lib->AddColor(one);
    };
    size(1, 1, "SS6", 2.0);
    size(2, 1, "SS12", 3.0);
    size(3, 2, "SS20", 4.0);
    color(1, 1, "Red", 0x0000FF);
    color(2, 1, "Blue", 0xFF0000);
    color(3, 2, "Green", 0x00FF00);
    auto stone = [&](int id, int series, int sizeId, int colorId) {
        catalog::TOneStone one;
        one.ID = id;
        one.SeriesID = series;
        one.SizesID = sizeId;
        one.ColorsID = colorId;
        lib->AddStone(one);
    };
    stone(10, 1, 1, 1);
    stone(11, 1, 2, 1);
    stone(12, 1, 1, 2);
    stone(13, 1, 2, 2);
    stone(20, 2, 3, 3);
    lib->SortCatalog();
    return lib;
}

inline std::vector<int> RowIds(const shell::TLIArr& rows) {
    std::vector<int> ids;
    for (const shell::TLI& row : rows) ids.push_back(row.ID);
    return ids;
}

}  // namespace glimra::test
