/*
 * Stores the values of a window's controls in an ini file, reads them back, and enlarges windows
 * by a percentage. Both jobs walk the controls through ExactKind and ChildControls; the object
 * name of a control is its ini key. The window scale factor is read on first use and then kept in
 * a global shared by later calls. ScaleForm handles item heights first, then layouts and children,
 * then the form's font and size, and this order keeps values from being scaled twice.
 */
#include "platform/ui/FormSettings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QStackedWidget>
#include <algorithm>
#include <limits>
#include <typeinfo>

#include "platform/IniFile.h"
#include "platform/WinPath.h"
#include "platform/ui/ControlKind.h"
#include "platform/ui/Form.h"
#include "platform/ui/LocaleSettings.h"

namespace glimra::platform {
namespace {

int g_formScaleFactor = 100;
bool g_formScaleFactorLoaded = false;

// Combo boxes with a lower tag, which leaves -2147483648 and -2147483647, are skipped in both
// saving and loading.
constexpr int LowestStoredComboTag = std::numeric_limits<int>::min() + 2;  // -2147483646

// Keeps the trailing separator: "C:\Vorta\Q3.ini" gives "C:\Vorta\". A bare file name gives an
// empty string, and EnsureFolderOf then creates nothing.
std::string WindowsFolderOf(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of("\\/");
    return slash == std::string_view::npos ? std::string() : std::string(fileName.substr(0, slash + 1));
}

void EnsureFolderOf(std::string_view fileName) {
    const std::string folder = WindowsFolderOf(fileName);
    if (!folder.empty() && !DirectoryExists(folder)) CreateDirectoryPath(folder);
}

// Unchecking the checked button of an exclusive group is refused by Qt; the
// class library allows it, and the group's stored state says which is on.
void SetChecked(QAbstractButton* button, bool checked) {
    if (!checked && button->isChecked() && button->autoExclusive()) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
        return;
    }
    button->setChecked(checked);
}

void LoadComboIndex(QComboBox* box, const IniFile& file, std::string_view section, const std::string& key) {
    try {
        // The current index is passed as the default. A stored -1 is accepted, since it means no
        // selection; with 3 items, a stored 3 falls back to item 0.
        const int stored = file.ReadInteger(section, key, box->currentIndex());
        // An index outside the list is a failed load, which chooses the first item.
        if (stored < -1 || stored >= box->count()) box->setCurrentIndex(box->count() > 0 ? 0 : -1);
        else box->setCurrentIndex(stored);
    } catch (...) {
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    }
}

bool IsWalkedContainer(ControlKind kind) {
    return kind == ControlKind::Form || kind == ControlKind::Panel || kind == ControlKind::ScrollBox ||
           kind == ControlKind::GroupBox || kind == ControlKind::PageControl;
}

// Scales by a percentage and rounds halves away from zero: 13 at 150 is 1950, plus 50 is 2000,
// giving 20, and -13 gives -20. The half takes the product's sign because integer division
// truncates toward zero. The product is 64-bit so that it cannot overflow.
int MulDiv100(int value, int factor) {
    const long long product = static_cast<long long>(value) * factor;
    const long long half = product >= 0 ? 50 : -50;
    return static_cast<int>((product + half) / 100);
}

bool IsOwnerDrawn(const QObject* object, std::initializer_list<const char*> styles) {
    const QString style = object->property("Style").toString();
    return std::any_of(styles.begin(), styles.end(), [&](const char* s) { return style == QLatin1String(s); });
}

void ScaleFont(QWidget* widget, int factor) {
    QFont font = widget->font();
    // pixelSize() is -1 for a font set in points, which is scaled in points instead. The lower
    // bound of 1 is needed because Qt refuses a pixel size of 0.
    if (font.pixelSize() > 0) font.setPixelSize(std::max(1, MulDiv100(font.pixelSize(), factor)));
    else font.setPointSizeF(font.pointSizeF() * factor / 100.0);
    widget->setFont(font);
}

void ScaleLayout(QLayout* layout, int factor) {
    if (!layout) return;
    const QMargins m = layout->contentsMargins();
    layout->setContentsMargins(MulDiv100(m.left(), factor), MulDiv100(m.top(), factor),
                               MulDiv100(m.right(), factor), MulDiv100(m.bottom(), factor));
    if (layout->spacing() > 0) layout->setSpacing(MulDiv100(layout->spacing(), factor));
    // layout() is null for items holding a widget or a spacer, and the call returns at once.
    // Layouts owned by child widgets are reached through ScaleChild instead.
    for (int i = 0; i < layout->count(); ++i) ScaleLayout(layout->itemAt(i)->layout(), factor);
}

void ScaleSizeLimits(QWidget* widget, int factor) {
    const QSize min = widget->minimumSize();
    const QSize max = widget->maximumSize();
    if (min.width() > 0 || min.height() > 0)
        widget->setMinimumSize(MulDiv100(min.width(), factor), MulDiv100(min.height(), factor));
    // QWIDGETSIZE_MAX means no upper limit and must stay as it is; scaling it would turn it into
    // an ordinary number.
    const int maxW = max.width() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : MulDiv100(max.width(), factor);
    const int maxH = max.height() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : MulDiv100(max.height(), factor);
    widget->setMaximumSize(maxW, maxH);
}

bool IsOwnerDrawnCombo(const QObject* object) {
    return typeid(*object) == typeid(QComboBox) && IsOwnerDrawn(object, {"csOwnerDrawFixed", "csOwnerDrawVariable"});
}

// Matches the condition under which ScaleControls resizes a combo box. If the two drifted apart, a
// height would be scaled twice or not at all.
bool IsScaledByItemHeight(const QWidget* widget) {
    return IsOwnerDrawnCombo(widget) && widget->property("ItemHeight").isValid();
}

// The class library's proportional scaling: positions, sizes and fonts.
void ScaleChild(QWidget* widget, int factor) {
    // A larger least size grows the control at once: take its bounds first.
    const QRect r = widget->geometry();
    ScaleSizeLimits(widget, factor);
    QWidget* parent = widget->parentWidget();
    // A layout, or the stack holding the pages of a tab widget, assigns the geometry itself, so
    // bounds set here would be overwritten.
    const bool placedByLayout = parent && (parent->layout() || qobject_cast<QStackedWidget*>(parent));
    if (!placedByLayout) {
        // An owner-drawn combo box has its height from its item height, which
        // ScaleControls has scaled already.
        const int height = IsScaledByItemHeight(widget) ? r.height() : MulDiv100(r.height(), factor);
        widget->setGeometry(MulDiv100(r.x(), factor), MulDiv100(r.y(), factor), MulDiv100(r.width(), factor),
                            height);
    }
    if (widget->testAttribute(Qt::WA_SetFont) && (widget->font().resolveMask() & QFont::SizeResolved))
        ScaleFont(widget, factor);
    ScaleLayout(widget->layout(), factor);
    const ControlKind kind = ExactKind(widget);
    if (kind == ControlKind::ScrollBox) {
        // The scrolled contents grow with the controls on them.
        auto* scroll = static_cast<QScrollArea*>(widget);
        QWidget* contents = scroll->widget();
        if (contents && !scroll->widgetResizable())
            contents->resize(MulDiv100(contents->width(), factor), MulDiv100(contents->height(), factor));
    }
    // Child positions are relative to their parent, so each level is scaled by the plain factor
    // without adding offsets.
    if (IsWalkedContainer(kind))
        for (QWidget* child : ChildControls(widget)) ScaleChild(child, factor);
}

}  // namespace

// Walks depth first: children of a container are handled before the container's own name is looked
// at, so an unnamed panel still has its named controls stored. Containers themselves hold no value
// and end in the default case. When loading, the present value of a control is handed over as the
// default.
void SaveLoadControlValues(QWidget* control, IniFile& file, std::string_view section, bool load,
                           bool withComboBoxes) {
    if (!control) return;
    const ControlKind kind = ExactKind(control);
    if (IsWalkedContainer(kind))
        for (QWidget* child : ChildControls(control)) SaveLoadControlValues(child, file, section, load, withComboBoxes);

    const std::string key = control->objectName().toStdString();
    if (key.empty()) return;
    const char separator = CurrentFormatSettings().DecimalSeparator;
    switch (kind) {
        case ControlKind::Edit: {
            auto* edit = static_cast<QLineEdit*>(control);
            if (load) {
                const std::string current = edit->text().toStdString();
                edit->setText(QString::fromStdString(file.ReadString(section, key, current)));
            } else {
                file.WriteString(section, key, edit->text().toStdString());
            }
            break;
        }
        case ControlKind::NumericEdit: {
            const double current = control->property("Value").toDouble();
            if (load) control->setProperty("Value", file.ReadFloat(section, key, current, separator));
            else file.WriteFloat(section, key, current, separator);
            break;
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: {
            auto* button = static_cast<QAbstractButton*>(control);
            if (load) SetChecked(button, file.ReadBool(section, key, button->isChecked()));
            else file.WriteBool(section, key, button->isChecked());
            break;
        }
        case ControlKind::ComboBox: {
            // The cast can fail although the kind matches, because a class may declare "ComboBox"
            // without deriving from QComboBox.
            auto* box = qobject_cast<QComboBox*>(control);
            if (!box || !withComboBoxes || ControlTag(box) < LowestStoredComboTag) break;
            if (load) LoadComboIndex(box, file, section, key);
            else file.WriteInteger(section, key, box->currentIndex());
            break;
        }
        default:
            break;
    }
}

bool SaveLoadFormValues(QWidget* control, std::string_view fileName, std::string_view section,
                        bool withComboBoxes, int mode) {
    EnsureFolderOf(fileName);
    IniFile file;
    const bool read = file.Load(fileName);
    const bool load = mode == IniLoad;
    // An unreadable file stops a save before anything is written. A load still walks the controls
    // with their defaults and then reports false.
    if (!read && !load) return false;
    SaveLoadControlValues(control, file, section, load, withComboBoxes);
    if (load) return read;
    return file.Save(fileName);
}

bool WriteIniInteger(std::string_view fileName, std::string_view section, std::string_view key, int value) {
    try {
        EnsureFolderOf(fileName);
        IniFile file;
        if (!file.Load(fileName)) return false;
        file.WriteInteger(section, key, value);
        return file.Save(fileName);
    } catch (...) {
        return false;
    }
}

// The result of Load is not checked, and exceptions pass to the caller, unlike in WriteIniInteger;
// LoadFormScaleFactor catches them for itself.
int ReadIniInteger(std::string_view fileName, std::string_view section, std::string_view key, int defaultValue) {
    IniFile file;
    file.Load(fileName);
    return file.ReadInteger(section, key, defaultValue);
}

void LoadFormScaleFactor(std::string_view fileName) {
    int factor = 100;
    try {
        factor = ReadIniInteger(fileName, "Window", "FormScaleFactor", 100);
    } catch (...) {
        factor = 100;
    }
    // A stored 80 becomes 100 and 250 becomes 200, so windows are never shrunk. The flag is set
    // after a failed read too, so GetFormScaleFactor does not try again on every call.
    g_formScaleFactor = std::clamp(factor, 100, 200);
    g_formScaleFactorLoaded = true;
}

int GetFormScaleFactor() {
    if (!g_formScaleFactorLoaded) LoadFormScaleFactor();
    return g_formScaleFactor;
}

// Rounds halves to the even neighbour, unlike MulDiv100: 15 at 150 is 22.5 and gives 22, while 25
// at 150 is 37.5 and gives 38. C++ division leaves a negative remainder for negative products, so
// the quotient is first moved down to the floor: -2250 becomes -23 with remainder 50, then rounds
// to -22.
int ScaledItemHeight(int value, int factor) {
    const long long product = static_cast<long long>(value) * factor;
    long long quotient = product / 100;
    long long remainder = product % 100;
    if (remainder < 0) {
        remainder += 100;
        --quotient;
    }
    if (remainder > 50 || (remainder == 50 && (quotient & 1) != 0)) ++quotient;
    return static_cast<int>(quotient);
}

void ScaleControls(QObject* component, int factor) {
    if (!component) return;
    // Goes through children() rather than ChildControls, so it also enters objects that the
    // settings walk passes over.
    for (QObject* child : component->children()) ScaleControls(child, factor);
    const QVariant itemHeight = component->property("ItemHeight");
    if (!itemHeight.isValid()) return;
    if (IsOwnerDrawnCombo(component)) {
        auto* box = static_cast<QComboBox*>(component);
        box->setProperty("ItemHeight", ScaledItemHeight(itemHeight.toInt(), factor));
        box->resize(box->width(), ScaledItemHeight(box->height(), factor));
    } else if (typeid(*component) == typeid(QListWidget) && IsOwnerDrawn(component, {"lbOwnerDrawFixed"})) {
        component->setProperty("ItemHeight", ScaledItemHeight(itemHeight.toInt(), factor));
    }
}

void ScaleForm(QWidget* form, int factor) {
    if (!form) return;
    // Runs before the kind check, so item heights are scaled even when the widget is not a Form
    // and nothing else is touched.
    ScaleControls(form, factor);
    if (ExactKind(form) != ControlKind::Form || factor == 100) return;
    // Bounds before the font: a control whose least height follows its font
    // (the numeric input) would otherwise be scaled twice.
    ScaleLayout(form->layout(), factor);
    for (QWidget* child : ChildControls(form)) ScaleChild(child, factor);
    ScaleFont(form, factor);
    const QSize size(MulDiv100(form->width(), factor), MulDiv100(form->height(), factor));
    // Equal limits mark a fixed-size window; a plain resize would be held to the old size, so both
    // limits move with it.
    if (form->minimumSize() == form->maximumSize()) form->setFixedSize(size);
    else form->resize(size);
}

// Turns an exception from ForceDirectories into false, so callers have a single failure result to
// check.
bool CreateDirectoryPath(std::string_view path) {
    try {
        return ForceDirectories(path);
    } catch (...) {
        return false;
    }
}

}  // namespace glimra::platform
