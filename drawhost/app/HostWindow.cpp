/*
 * Joins the application, the canvas and the plug-in in one main window. Menu actions call methods
 * that alter the active document and then Changed, which brings the selection count, title and
 * canvas up to date. The document counts as modified when it or its change count differs from what
 * MarkSaved last recorded. Redo works on a stack of whole drawings as SVG text, usable only while
 * the history count is the one left by the last undo or redo. The plug-in reaches the window
 * through callbacks that the constructor installs and the destructor removes.
 */
#include "drawhost/app/HostWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QColorDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "drawhost/DrawingTransfer.h"
#include "drawhost/HostGeometryWaits.h"
#include "drawhost/SvgReader.h"
#include "drawhost/SvgWriter.h"
#include "hostapi/HostError.h"
#include "platform/MessageService.h"

namespace glimra::drawhost::app {

using namespace hostapi;

namespace {

constexpr const char* HostName = "drawhost";

// The host's own boxes carry its name, not the plug-in's.
void Report(const std::string& text) {
    platform::MessageRequest request;
    request.style = platform::MessageStyle::PlainDialog;
    request.text = text;
    request.caption = HostName;
    platform::Messages().Show(request);
}


}  // namespace

HostWindow::HostWindow(std::shared_ptr<Application> application, QWidget* parent)
    : QMainWindow(parent), application_(std::move(application)), plugin_(application_),
      pluginLibrary_(PluginLoader::DefaultLibrary()) {
    if (!application_->ActiveDocument()) application_->NewDocument();
    canvas_ = new Canvas(application_, this);
    setCentralWidget(canvas_);
    status_ = new QLabel(this);
    statusBar()->addWidget(status_);
    BuildMenus();
    connect(canvas_, &Canvas::selectionChanged, this, [this] { Changed(); });
    // The plug-in's window stays open beside this one: what it does to the
    // drawing is shown as soon as control comes back to the event loop.
    application_->Session().viewChanged = [window = QPointer<HostWindow>(this)] {
        if (window) window->ScheduleRefresh();
    };
    // This answerer and the colour one capture the bare window pointer, so they must be taken back
    // before the window is gone.
    SetClickAnswerer([this](Document&, Point& at, int& shift, int timeout) {
        statusBar()->showMessage("Click in the drawing (Esc cancels)");
        const int result = canvas_->WaitForClick(at, shift, timeout);
        statusBar()->clearMessage();
        return result;
    });
    SetColourAnswerer([this](Rgb& colour) {
        const QColor chosen = QColorDialog::getColor(QColor(colour.red, colour.green, colour.blue), this);
        // A cancelled dialog returns an invalid colour; the caller's colour then stays as it was.
        if (!chosen.isValid()) return false;
        colour = Rgb{chosen.red(), chosen.green(), chosen.blue()};
        return true;
    });
    // The first window fits the screen it opens on.
    QSize size(1100, 800);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
    // Has to come before Changed; with no saved document recorded yet, the title would show a
    // fresh drawing as modified.
    MarkSaved();
    Changed();
}

HostWindow::~HostWindow() {
    application_->Session().viewChanged = nullptr;
    SetClickAnswerer(nullptr);
    SetColourAnswerer(nullptr);
}

void HostWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    file->addAction("&Open...", QKeySequence::Open, this, [this] { AskOpen(); });
    file->addAction("&Save", QKeySequence::Save, this, [this] { Save(); });
    QAction* saveAs = file->addAction("Save &As...", this, [this] { AskSave(); });
    // Not every platform theme binds the standard key.
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    file->addAction("&Quit", QKeySequence::Quit, this, [this] { close(); });

    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->addAction("&Undo", QKeySequence::Undo, this, [this] { Undo(); });
    edit->addAction("&Redo", QKeySequence::Redo, this, [this] { Redo(); });
    edit->addAction("&Delete", QKeySequence::Delete, this, [this] { DeleteSelection(); });
    nodeMode_ = edit->addAction("Pick &nodes");
    nodeMode_->setCheckable(true);
    nodeMode_->setShortcut(QKeySequence("N"));
    // The menu and the tool bar share this action, so either one switches the canvas and both show
    // the same state.
    connect(nodeMode_, &QAction::toggled, this, [this](bool on) { canvas_->SetNodeMode(on); });

    QMenu* view = menuBar()->addMenu("&View");
    // Both zooms hold the middle of the canvas in place, and 1.25 x 0.8 = 1, so one step in and
    // one out cancel.
    view->addAction("Zoom &in", QKeySequence::ZoomIn, this,
                    [this] { canvas_->ZoomBy(1.25, QPointF(canvas_->width() / 2.0, canvas_->height() / 2.0)); });
    view->addAction("Zoom &out", QKeySequence::ZoomOut, this,
                    [this] { canvas_->ZoomBy(0.8, QPointF(canvas_->width() / 2.0, canvas_->height() / 2.0)); });
    view->addAction("&Fit drawing", QKeySequence("F"), this, [this] { canvas_->ZoomToFit(); });

    QMenu* plugin = menuBar()->addMenu("&Plug-in");
    runPlugin_ = plugin->addAction("Run &Glimra3", this, [this] { RunPlugin(); });

    QToolBar* bar = addToolBar("Tools");
    bar->setObjectName("tools");
    bar->addAction(runPlugin_);
    bar->addAction(nodeMode_);
}

void HostWindow::Changed() {
    auto doc = application_->ActiveDocument();
    const std::size_t selected = doc ? doc->Selection().size() : 0;
    status_->setText(QString("%1 selected").arg(selected));
    ShowTitle();
    canvas_->update();
}

// Gathers a burst of changes into one refresh: the first call starts a zero timer, which fires
// once the event loop runs again, and further calls until then return at once. The timer is tied
// to the window and lapses with it.
void HostWindow::ScheduleRefresh() {
    if (refreshPending_) return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the suspension check, so that a skipped refresh doesn't block later ones.
        refreshPending_ = false;
        // The end of the suspension reports a change of its own.
        if (application_->Session().redrawSuspended) return;
        Changed();
    });
}

void HostWindow::ShowTitle() {
    auto doc = application_->ActiveDocument();
    const std::string name = doc && !doc->FileName().empty() ? doc->FileName() : std::string("Untitled");
    // Qt shows the [*] as its modified mark or hides it, and setWindowModified expects it to be in
    // the title already.
    setWindowTitle(QString("%1[*] - %2").arg(QString::fromStdString(name), HostName));
    setWindowModified(Modified());
}

void HostWindow::MarkSaved() {
    // Holding the document keeps it alive after it is closed, so a new one can't be mistaken for
    // it by address.
    savedDocument_ = application_->ActiveDocument();
    savedChangeCount_ = savedDocument_ ? savedDocument_->ChangeCount() : 0;
}

bool HostWindow::Modified() const {
    auto doc = application_->ActiveDocument();
    return doc && (doc != savedDocument_ || doc->ChangeCount() != savedChangeCount_);
}

// True means the caller may go on: nothing was modified, the save succeeded or the user chose No.
// A failed or cancelled save gives false, like Cancel, so closing or opening stops and the changes
// stay.
bool HostWindow::MayDiscardChanges() {
    if (!Modified()) return true;
    auto doc = application_->ActiveDocument();
    platform::MessageRequest request;
    request.text = "Save the changes to " + (doc->FileName().empty() ? std::string("the drawing") : doc->FileName()) +
                   " before they are lost?";
    request.icon = platform::MessageIcon::Warning;
    request.buttons = platform::MessageButtons::YesNoCancel;
    request.caption = HostName;
    switch (platform::Messages().Show(request)) {
        case platform::MessageResult::Yes: return Save();
        case platform::MessageResult::No: return true;
        default: return false;
    }
}

void HostWindow::closeEvent(QCloseEvent* event) {
    if (MayDiscardChanges()) event->accept();
    else event->ignore();
}

bool HostWindow::Save() {
    auto doc = application_->ActiveDocument();
    if (!doc) return false;
    // A drawing without a name has to get one from the dialog first.
    if (doc->FileName().empty()) return AskSave();
    return SaveFile(doc->FileName());
}

bool HostWindow::OpenFile(const std::string& fileName) {
    if (!MayDiscardChanges()) return false;
    try {
        // The previous document is closed only after the new one has been read, so a file that
        // fails to open leaves the old drawing in place.
        auto previous = application_->ActiveDocument();
        application_->OpenSvg(fileName);
        if (previous) application_->CloseDocument(previous);
    } catch (const std::exception& error) {
        Report(error.what());
        return false;
    }
    // The stored texts belong to the previous document and must not be redone into this one.
    redo_.clear();
    MarkSaved();
    canvas_->ZoomToFit();
    Changed();
    return true;
}

bool HostWindow::SaveFile(const std::string& fileName) {
    auto doc = application_->ActiveDocument();
    if (!doc) return false;
    try {
        WriteSvgFile(*doc, fileName);
        // The name is taken over only after the write succeeded. MarkSaved follows, so that any
        // change counted for the new name is included.
        doc->SetFileName(fileName);
    } catch (const std::exception& error) {
        Report(error.what());
        return false;
    }
    MarkSaved();
    Changed();
    return true;
}

void HostWindow::AskOpen() {
    platform::FileDialogRequest request;
    request.title = "Open drawing";
    request.filter = "SVG drawings|*.svg|All files|*.*";
    request.defaultExt = "svg";
    if (auto name = platform::Messages().AskFileName(request)) OpenFile(*name);
}

bool HostWindow::AskSave() {
    platform::FileDialogRequest request;
    request.save = true;
    request.title = "Save drawing";
    request.filter = "SVG drawings|*.svg";
    request.defaultExt = "svg";
    if (auto doc = application_->ActiveDocument()) request.fileName = doc->FileName();
    if (auto name = platform::Messages().AskFileName(request)) return SaveFile(*name);
    return false;
}

void HostWindow::DeleteSelection() {
    auto doc = application_->ActiveDocument();
    if (!doc || doc->Selection().empty()) return;
    application_->BeginUserCommand();
    try {
        // The group makes the whole deletion one undo step. If a shape throws, the groups still
        // open are closed so that later commands don't end up inside them.
        doc->UndoGroupOpen(L"Delete");
        // Erasing may alter the selection, so the loop runs over a copy and passes over shapes
        // that are no longer alive.
        for (const ShapePtr& shape : ShapeList(doc->Selection()))
            if (shape->Alive()) shape->Erase();
        doc->UndoGroupClose();
    } catch (const std::exception& error) {
        while (doc->OpenGroupDepth() > 0) doc->UndoGroupClose();
        Report(error.what());
    }
    Changed();
}

void HostWindow::Undo() {
    auto doc = application_->ActiveDocument();
    if (!doc || doc->HistoryCount() == 0) return;
    application_->BeginUserCommand();
    // Suppose an undo leaves a count of 4. Another undo finds 4 and keeps the stored texts; after
    // a new edit the count is 5, and they are dropped because they no longer follow from the
    // drawing.
    if (doc->HistoryCount() != historyAfterUndo_) redo_.clear();
    // The drawing must be written before the step back, since this text is what Redo restores.
    redo_.push_back(WriteSvgText(*doc));
    doc->StepsBack(1);
    historyAfterUndo_ = doc->HistoryCount();
    Changed();
}

void HostWindow::ReplaceContents(const std::string& svgText) {
    auto doc = application_->ActiveDocument();
    // The text is read into a scratch document first, so a reading error leaves the real one
    // untouched. Its separate session keeps the changes made while reading from reaching this
    // window's viewChanged callback.
    auto scratch = Document::Create(std::make_shared<HostSession>());
    ReadSvgText(svgText, *scratch, "redo");
    doc->UndoGroupOpen(L"Redo");
    ReplaceDrawing(*doc, *scratch);
    doc->UndoGroupClose();
}

void HostWindow::Redo() {
    auto doc = application_->ActiveDocument();
    if (!doc || redo_.empty()) return;
    if (doc->HistoryCount() != historyAfterUndo_) {
        redo_.clear();  // something changed since the undo
        return;
    }
    application_->BeginUserCommand();
    // Taken off the stack before the attempt, so a text that fails is not offered again.
    const std::string text = std::move(redo_.back());
    redo_.pop_back();
    try {
        ReplaceContents(text);
    } catch (const std::exception& error) {
        while (doc->OpenGroupDepth() > 0) doc->UndoGroupClose();
        Report(error.what());
    }
    // The redo is a step of its own: undoing it goes back as before.
    historyAfterUndo_ = doc->HistoryCount();
    Changed();
}

bool HostWindow::RunPlugin() {
    // An empty string means success; otherwise the text is the error to show.
    const std::string error = plugin_.Run(pluginLibrary_);
    if (!error.empty()) {
        Report(error);
        return false;
    }
    statusBar()->showMessage(QString("Glimra3 was called from %1").arg(QString::fromStdString(pluginLibrary_.string())), 5000);
    Changed();
    return true;
}

}  // namespace glimra::drawhost::app
