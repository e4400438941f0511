// The main window: option controls of the command pages.
#include <QComboBox>
#include <QGroupBox>
#include <typeinfo>

#include "controls/VortaSpinEdit.h"
#include "platform/ui/ControlKind.h"
#include "shell/MainForm.h"
#include "ui_TQX3MainFm.h"

namespace glimra::shell {

// Takes the page from the sender, so one handler serves both the line and the fill combo box. Of
// the tagged groups only the one whose tag equals the index stays visible; at index -1 none does.
void TQX3MainFm::ACF_MethodCBChange(QComboBox* sender) {
    QWidget* page = sender->parentWidget();
    const int method = sender->currentIndex();
    // The chosen method's group sits right under the last group that is always shown.
    int top = sender->geometry().bottom() + 1;
    for (QWidget* child : platform::ChildControls(page)) {
        // The exact type test passes over classes derived from QGroupBox.
        if (typeid(*child) != typeid(QGroupBox)) continue;
        const int tag = platform::ControlTag(child);
        if (tag < 0) {
            top = std::max(top, child->geometry().bottom() + 1);
            continue;
        }
        const bool shown = tag == method;
        // Uses top as found so far, so the groups that are always shown must precede the tagged
        // ones in child order. If the last of them has its bottom at 119, top is 120 and the
        // chosen group moves to y 122.
        if (shown) child->move(child->x(), top + 2);
        child->setVisible(shown);
    }
}

void TQX3MainFm::FL6F_MethodCBChange() {
    const int method = ui->FL6F_MethodCB->currentIndex();
    ui->FL6F_SetMasterShape->setEnabled(method == 3);
    ui->FL6F_MethodParameter->setVisible(method == 2);
    ui->FL6F_MethodParameterLabel->setVisible(method == 2);
}

void TQX3MainFm::FL7F_MetodCBChange() { ui->FL7F_RandomStonesCount->setEnabled(ui->FL7F_MetodCB->currentIndex() == 0); }

void TQX3MainFm::ACF_OrderInsideClick() {
    const bool on = ui->ACF_OrderInside->isChecked();
    ui->ACF_AccelerationDX->setEnabled(on);
    ui->ACF_AccelerationDY->setEnabled(on);
}

void TQX3MainFm::FUnitsCBChange() {
    controls::SetSpinEditUnits(this, ui->FUnitsCB->currentIndex() == 0 ? controls::ctMM : controls::ctInch, 2);
}

}  // namespace glimra::shell
