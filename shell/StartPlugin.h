#pragma once
// The way into the plug-in: each call of the export builds the main window
// afresh over the drawing and shows it, modeless and on top.
namespace glimra::shell {

class TQX3MainFm;

inline constexpr const char* CatalogMissingText = "Can not find catalog!";

// Checks the update server, creates the working folders, then replaces the
// main window by a new one filled from the catalog and the settings file.
// A missing factory resource library shows "Can not find catalog!" and
// leaves everything as it was. Raises nothing.
void StartPlugin();

// The main window of the last successful start, or null.
TQX3MainFm* MainWindow();

// Frees the main window and the bitmap wizard that works for it, and the
// preview window unless kept (a new start keeps it); the library's unload
// leaves them alone.
enum class PreviewOnFree { Release, Keep };
void FreeMainWindow(PreviewOnFree preview = PreviewOnFree::Release);

}  // namespace glimra::shell
