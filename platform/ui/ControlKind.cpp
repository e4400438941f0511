/*
 * Sorts an object into a ControlKind by its exact runtime type and lists the children a walk over
 * a window visits. ExactKind first looks for direct derivation from Form, then for a kind the
 * class declares itself, then compares with the plain Qt classes. Callers recurse by pairing it
 * with ChildControls; null gives Other or an empty list. Tags live in a dynamic property of the
 * object, so no table is kept here.
 */
#include "platform/ui/ControlKind.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QMetaClassInfo>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <cstring>
#include <typeinfo>

#include "platform/ui/Form.h"

namespace glimra::platform {
namespace {

// The kind a class of the system declares for itself, not inherited.
ControlKind DeclaredKind(const QMetaObject* meta) {
    const int index = meta->indexOfClassInfo(StoredKindInfo);
    // indexOfClassInfo searches base classes too: an inherited entry has an index below this
    // class's own offset, and a missing one gives -1, which also fails this test.
    if (index < meta->classInfoOffset()) return ControlKind::Other;
    const char* value = meta->classInfo(index).value();
    if (std::strcmp(value, "NumericEdit") == 0) return ControlKind::NumericEdit;
    if (std::strcmp(value, "ComboBox") == 0) return ControlKind::ComboBox;
    return ControlKind::Other;
}

template <class T>
bool IsExactly(const QObject* object) {
    // Dereferencing makes typeid report the dynamic type; on a null pointer it would throw, so
    // ExactKind rules null out first.
    return typeid(*object) == typeid(T);
}

}  // namespace

ControlKind ExactKind(const QObject* object) {
    if (!object) return ControlKind::Other;
    const QMetaObject* meta = object->metaObject();
    if (meta->superClass() == &Form::staticMetaObject) return ControlKind::Form;
    // A window class written without Q_OBJECT shares the meta-object of Form.
    if (meta == &Form::staticMetaObject && typeid(*object) != typeid(Form)) return ControlKind::Form;
    if (const ControlKind declared = DeclaredKind(meta); declared != ControlKind::Other) return declared;
    if (IsExactly<QWidget>(object) || IsExactly<QFrame>(object)) return ControlKind::Panel;
    if (IsExactly<QGroupBox>(object)) return ControlKind::GroupBox;
    if (IsExactly<QTabWidget>(object)) return ControlKind::PageControl;
    if (IsExactly<QScrollArea>(object)) return ControlKind::ScrollBox;
    if (IsExactly<QLineEdit>(object)) return ControlKind::Edit;
    if (IsExactly<QCheckBox>(object)) return ControlKind::CheckBox;
    if (IsExactly<QRadioButton>(object)) return ControlKind::RadioButton;
    if (IsExactly<QComboBox>(object)) return ControlKind::ComboBox;
    if (IsExactly<QListWidget>(object)) return ControlKind::ListBox;
    return ControlKind::Other;
}

std::vector<QWidget*> ChildControls(QWidget* container) {
    std::vector<QWidget*> controls;
    if (!container) return controls;
    if (auto* tabs = qobject_cast<QTabWidget*>(container)) {
        for (int i = 0; i < tabs->count(); ++i) controls.push_back(tabs->widget(i));
        return controls;
    }
    QWidget* parent = container;
    if (auto* scroll = qobject_cast<QScrollArea*>(container)) {
        parent = scroll->widget();
        if (!parent) return controls;
    }
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // A dialog parented to this container is a window of its own, not a control on it.
        if (widget && !widget->isWindow()) controls.push_back(widget);
    }
    return controls;
}

int ControlTag(const QObject* object) { return object ? object->property("Tag").toInt() : 0; }

void SetControlTag(QObject* object, int tag) {
    if (object) object->setProperty("Tag", tag);
}

}  // namespace glimra::platform
