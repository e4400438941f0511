#pragma once
// The catalog editor on a C: drive of its own: the small factory (series
// Crystal, sizes SS6 and SS10, colours Red, Green and Blue) and a user
// series "Pearl" saved in the user files, installed as the global catalog;
// the editor prepared and shown as ShowCatalogEditor shows it, and the
// messages it shows answered by script.
#include <QApplication>
#include <QTreeView>
#include <memory>

#include "catalog/CatalogFixture.h"
#include "catalog/GlimraLib.h"
#include "catalog/ui/QX3CatalogEditorForm.h"
#include "platform/JpegImage.h"
#include "platform/MessageService.h"
#include "ui_QX3CatalogEditorFm.h"

namespace glimra::test {

using Bytes = std::vector<std::uint8_t>;

class EditorTest : public CatalogDriveTest {
protected:
    void SetUp() override {
        CatalogDriveTest::SetUp();
        InstallSmallFactory();
        WritePicture(std::string(catalog::ImageFolder) + "pearl.jpg", 0xE8E0D0);
        WritePicture(std::string(catalog::ImageFolder) + "sub\\onyx.jpg", 0x202020);
        previous_ = catalog::GlimraLib;
        catalog::GlimraLib = LoadCatalog().release();
        AddPearl();
        catalog::GlimraLib->SaveToFile();
        OpenEditor();
    }
    void TearDown() override {
        editor.reset();
        delete catalog::GlimraLib;
        catalog::GlimraLib = previous_;
        CatalogDriveTest::TearDown();
    }

    static std::unique_ptr<catalog::TGlimraLib> LoadCatalog() {
        auto lib = std::make_unique<catalog::TGlimraLib>();
        lib->LoadFromFile();
        lib->SortCatalog();
        return lib;
    }
    static catalog::TGlimraLib& Lib() { return *catalog::GlimraLib; }

    void OpenEditor() {
        editor = std::make_unique<catalog::TQX3CatalogEditorFm>();
        editor->Prepare();
        editor->show();
        QApplication::processEvents();
    }
    Ui::QX3CatalogEditorFm& ui() const { return *editor->ui; }

    static void WritePicture(const std::string& windowsPath, std::uint32_t rgb) {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < 32 * 32; ++i)
            for (int shift : {16, 8, 0}) pixels.push_back(static_cast<std::uint8_t>((rgb >> shift) & 0xFF));
        std::filesystem::create_directories(Native(windowsPath).parent_path());
        platform::JpegImage(32, 32, std::move(pixels)).SaveToFile(Native(windowsPath));
    }

    // Series Pearl (ID 2): sizes P1, P2 (IDs 3, 4), colours Ivory with the
    // picture "pearl.jpg" and Onyx with "sub\onyx.jpg" (IDs 4, 5), no stones.
    static void AddPearl() {
        catalog::TGlimraLib& lib = Lib();
        lib.AddSeries({2, "Pearl", catalog::SeriesCircle});
        lib.AddSize({3, 2, "P1", 1.5});
        lib.AddSize({4, 2, "P2", 2.0});
        catalog::TOneColor ivory;
        ivory.ID = 4;
        ivory.SeriesID = 2;
        ivory.Name = "Ivory";
        ivory.Color = 0xD0E0E8;
        ivory.JPGName = "pearl.jpg";
        lib.AddColor(ivory);
        catalog::TOneColor onyx = ivory;
        onyx.ID = 5;
        onyx.Name = "Onyx";
        onyx.Color = 0x202020;
        onyx.JPGName = "sub\\\\onyx.jpg";
        lib.AddColor(onyx);
        lib.SortCatalog();
    }

    void Select(QTreeView* list, std::initializer_list<int> rows) {
        list->clearSelection();
        for (int row : rows) editor->SelectRow(list, row);
    }
    static std::vector<std::string> Captions(const catalog::TLIArr& rows) {
        std::vector<std::string> captions;
        for (const catalog::TLI& row : rows) captions.push_back(row.Caption);
        return captions;
    }

    std::unique_ptr<catalog::TQX3CatalogEditorFm> editor;
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService messageScope{messages};

private:
    catalog::TGlimraLib* previous_ = nullptr;
};

}  // namespace glimra::test
