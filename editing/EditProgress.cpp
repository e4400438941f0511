#include "editing/EditProgress.h"

#include <QString>

#include "shapes/ui/ProgressWindow.h"

namespace glimra::editing {

void ShowEditProgress(const std::string& Text) {
    try {
        shapes::ProgressWindow::SetCurrentProgressText(QString::fromStdString(Text));
    } catch (...) {
        // A label that cannot be shown never stops the work.
    }
}

std::string ItemProgressText(const std::string& Verb, int Index, int Count) {
    return Verb + std::to_string(Index + 1) + "/" + std::to_string(Count);
}

}  // namespace glimra::editing
