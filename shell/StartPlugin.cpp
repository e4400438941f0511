/*
 * Replaces the plug-in's main window by a new one on each start, inside a guard. The catalog check
 * comes before the old window is freed, so a missing library leaves that window standing.
 * QX3MainFm is the state shared here: building sets it, freeing clears it and MainWindow() hands
 * it out.
 */
#include "shell/StartPlugin.h"

#include <QPointer>
#include <exception>

#include "catalog/CatalogUnit.h"
#include "fills/ui/BitmapFillWizard.h"
#include "platform/MessageService.h"
#include "platform/WinPath.h"
#include "platform/ui/EventGuard.h"
#include "shell/CheckServer.h"
#include "shell/MainForm.h"
#include "shell/PreviewWindow.h"

namespace glimra::shell {
namespace {

QPointer<TQX3MainFm> QX3MainFm;

// Parents are listed before their subfolders, and each folder has its own try, so one failure does
// not stop the rest.
void CreateWorkingFolders() {
    for (const char* folder :
         {"C:\\Vorta\\Glimra3", "C:\\Vorta\\Glimra3\\ini", "C:\\Vorta\\Glimra3\\img", "C:\\Vorta\\temp"}) {
        try {
            // One level only: a missing parent is not made here.
            const auto path = platform::MapPath(folder);
            if (!std::filesystem::exists(path)) std::filesystem::create_directory(path);
        } catch (...) {
        }
    }
}

void BuildMainWindow() {
    auto* window = new TQX3MainFm();
    // Stored before anything is loaded, so that StartPlugin can free the half-built window when a
    // later step throws.
    QX3MainFm = window;
    window->LoadFavorites();
    window->LoadColorImages();
    window->LoadStoneImages();
    window->LoadTextureImages();
    window->LoadModelImages();
    window->FillSeriesList();
    window->FillFavoritesList();
    window->RestoreSettings();
    window->ApplyRestoredValues();
    window->WireHints(window);
    window->SelectFirstStoneRow();
    // Shown last, once the lists are filled and the restored settings applied.
    window->show();
}

}  // namespace

TQX3MainFm* MainWindow() { return QX3MainFm.data(); }

void FreeMainWindow() {
    try {
        ReleasePreview();
        fills::ReleaseBitmapFillWizard();
        delete QX3MainFm.data();
    } catch (...) {
    }
    QX3MainFm = nullptr;
}

void StartPlugin() {
    platform::RunGuarded([] {
        CheckServer(false);
        CreateWorkingFolders();
        if (!platform::FileExists(catalog::ResourceLibraryPath)) {
            platform::StandardMessage(CatalogMissingText, platform::MessageIcon::Error);
            return;
        }
        FreeMainWindow();
        try {
            BuildMainWindow();
        } catch (...) {
            // A half-built window is never left behind.
            FreeMainWindow();
            throw;
        }
    });
}

}  // namespace glimra::shell
