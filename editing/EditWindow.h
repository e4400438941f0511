#pragma once
// The edit progress window: "Wait..." while the edit operations of the
// current sets run; it runs them once and closes itself.
#include <string>

#include "shapes/ui/ProgressWindow.h"

namespace glimra::editing {

class TQX3EditFm : public shapes::ProgressWindow {
    Q_OBJECT
public:
    TQX3EditFm() = default;

protected:
    void RunWork() override;
};

// Creates the window, shows it modally until its work has run, frees it.
void RunEditWindow();

// The open edit window, or nullptr (owner of the operations' messages).
TQX3EditFm* CurrentEditWindow();

// Sets the edit window's label and lets pending messages through; never
// raises.
void SetEditProgressText(const std::string& Text);

}  // namespace glimra::editing
