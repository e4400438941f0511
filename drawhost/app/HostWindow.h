#pragma once
// The stand-in host's main window: the canvas with its menus and toolbar,
// opening and saving SVG, undo and redo by command group, deleting, node
// picking, and running the plug-in.
#include <QMainWindow>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drawhost/Application.h"
#include "drawhost/app/Canvas.h"
#include "drawhost/app/PluginLoader.h"

class QAction;
class QLabel;

namespace glimra::drawhost::app {

class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HostWindow(std::shared_ptr<Application> application, QWidget* parent = nullptr);
    ~HostWindow() override;

    Canvas& View() { return *canvas_; }
    std::shared_ptr<Application> App() const { return application_; }
    PluginLoader& Plugin() { return plugin_; }
    // Where the plug-in command loads the library from.
    void SetPluginLibrary(std::filesystem::path library) { pluginLibrary_ = std::move(library); }

    // The commands of the menus; each reports failures in a message box and
    // returns whether it succeeded.
    bool OpenFile(const std::string& fileName);
    bool SaveFile(const std::string& fileName);
    // Saves under the document's own name, or asks for one.
    bool Save();
    // Whether the drawing changed since it was opened or saved.
    bool Modified() const;
    // Asks whether to save changes before they are lost; false when the
    // user cancels (or saving failed).
    bool MayDiscardChanges();
    void DeleteSelection();
    void Undo();
    void Redo();
    bool RunPlugin();

    QAction* RunPluginAction() const { return runPlugin_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void AskOpen();
    bool AskSave();
    void ShowTitle();
    void MarkSaved();
    void Changed();
    // Changed() once the current event is done, however many changes the
    // document reports meanwhile, and not while redraws are suspended.
    void ScheduleRefresh();
    void ReplaceContents(const std::string& svgText);

    std::shared_ptr<Application> application_;
    Canvas* canvas_ = nullptr;
    QLabel* status_ = nullptr;
    PluginLoader plugin_;
    std::filesystem::path pluginLibrary_;
    QAction* runPlugin_ = nullptr;
    QAction* nodeMode_ = nullptr;
    // Redo: the drawing as it was before each undo, while nothing else changed.
    std::vector<std::string> redo_;
    std::size_t historyAfterUndo_ = 0;
    // The document's change count when it was last opened or saved.
    int savedChangeCount_ = 0;
    std::shared_ptr<Document> savedDocument_;
    bool refreshPending_ = false;
};

}  // namespace glimra::drawhost::app
