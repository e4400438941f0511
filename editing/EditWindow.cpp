/*
 * Runs the edit operations inside a modal window and keeps a pointer to that window, through which
 * progress texts reach its label.
 */
#include "editing/EditWindow.h"

#include <QString>

#include "editing/EditDispatch.h"

namespace glimra::editing {

namespace {
TQX3EditFm* editWindow = nullptr;
}  // namespace

void TQX3EditFm::RunWork() {
    SetProgressText(QStringLiteral("Wait"));
    RunEditOperations();
}

void RunEditWindow() {
    TQX3EditFm window;
    // The outer window is remembered for nested runs; without putting it back, also on failure,
    // the pointer would outlive this local window.
    TQX3EditFm* outer = editWindow;
    editWindow = &window;
    try {
        window.RunModal();
    } catch (...) {
        editWindow = outer;
        throw;
    }
    editWindow = outer;
}

TQX3EditFm* CurrentEditWindow() { return editWindow; }

void SetEditProgressText(const std::string& Text) {
    try {
        if (editWindow)
            editWindow->SetProgressText(QString::fromStdString(Text));
        else
            shapes::ProgressWindow::SetCurrentProgressText(QString::fromStdString(Text));
    } catch (...) {
        // A label that cannot be updated must not stop the operation.
    }
}

}  // namespace glimra::editing
