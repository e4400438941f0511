#pragma once
// The class library decides by a control's exact class what the settings
// walk stores, which containers it enters and what the scaling touches; a
// derived class is not matched. Here the exact C++ type decides for the Qt
// classes that stand in, and the system's own controls declare their kind
// with Q_CLASSINFO(StoredKindInfo, "...") in the class itself (a subclass
// that does not repeat it is not matched).
#include <QWidget>
#include <vector>

namespace glimra::platform {

enum class ControlKind {
    Other,
    Form,         // derives directly from platform::Form
    Panel,        // exactly QWidget or QFrame (also the pages of a tab widget)
    GroupBox,     // exactly QGroupBox
    PageControl,  // exactly QTabWidget
    ScrollBox,    // exactly QScrollArea
    Edit,         // exactly QLineEdit
    NumericEdit,  // declares "NumericEdit": stores the Qt property "Value"
    CheckBox,     // exactly QCheckBox
    RadioButton,  // exactly QRadioButton
    ComboBox,     // exactly QComboBox, or declares "ComboBox"
    ListBox,      // exactly QListWidget
};

inline constexpr const char* StoredKindInfo = "GlimraControlKind";

ControlKind ExactKind(const QObject* object);

// The child controls of a container in index order: the pages of a tab
// widget, the controls inside a scroll area, the child widgets otherwise.
std::vector<QWidget*> ChildControls(QWidget* container);

// Tag, the free integer every control carries (dynamic property "Tag"; 0 when unset).
int ControlTag(const QObject* object);
void SetControlTag(QObject* object, int tag);

}  // namespace glimra::platform
