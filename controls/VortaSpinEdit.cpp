/*
 * Keeps a number in model units and shows it multiplied by a display factor in a line edit. Typed
 * input is filtered first; then each text change reaches Change, which parses the text, divides by
 * koef_ and clamps the result into value_. The setters go the other way and format value_ times
 * koef_ into the text. Two flags hold these directions apart: stopCheck_ marks text the edit
 * writes itself, and fromEdit_ marks a correction written from inside Change. Leaving the field
 * rewrites the text and settles value_ on the digits shown.
 */
#include "controls/VortaSpinEdit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "controls/VortaNumberText.h"
#include "controls/VortaSpinButton.h"
#include "platform/FlagScope.h"
#include "platform/ui/ControlKind.h"
#include "platform/ui/Form.h"
#include "platform/ui/LocaleSettings.h"

namespace glimra::controls {
namespace {

// Asked for on every call, so filtering, parsing and formatting follow the settings in force at
// that moment.
char DecimalSeparator() { return platform::CurrentFormatSettings().DecimalSeparator; }

using platform::FlagScope;

constexpr int SpinButtonWidth = 15;

// Equal bounds mean no range at all.
double ClampToRange(double value, double low, double high) {
    // Both value bounds start at 0, so a new edit is unlimited. With bounds 0 and 10, 12 becomes
    // 10 and -3 becomes 0; a NaN fails both comparisons and comes back unchanged.
    if (low == high) return value;
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

}  // namespace

TVortaSpinEdit::TVortaSpinEdit(QWidget* parent, bool withSpinButtons) : QLineEdit(parent) {
    if (withSpinButtons) {
        button_ = new TVortaSpinButton(this);
        // Only the width lasts: PlaceSpinButton moves the pair to the right edge and sets its
        // height on a resize.
        button_->SetBounds(0, 0, SpinButtonWidth, 17);
        button_->SetFocusControl(this);
        button_->setCursor(Qt::ArrowCursor);
        connect(button_, &TVortaSpinButton::OnUpClick, this, [this](QObject* sender) { UpClick(sender); });
        connect(button_, &TVortaSpinButton::OnDownClick, this, [this](QObject* sender) { DownClick(sender); });
        button_->show();
    }
    // Pasting and dropping go through the same rule; the class library's edit takes no drops.
    setAcceptDrops(false);
    // Connected before the first text is written; stopCheck_ keeps that write from being parsed.
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
    WriteOwnText(QStringLiteral("0"));
    setMinimumHeight(GetMinHeight());
    resize(50, 21);
}

int TVortaSpinEdit::ValueInteger() const { return RoundHalfEven(value_); }

double TVortaSpinEdit::ClampValue(double value) const { return ClampToRange(value, minValue_, maxValue_); }

double TVortaSpinEdit::ClampKoef(double value) const { return ClampToRange(value, minKoef_, maxKoef_); }

// Expects the display number, already multiplied by koef_. Decimal has no effect on a vtInteger
// edit.
QString TVortaSpinEdit::Format(double shown) const {
    if (valueType_ == vtInteger) return QString::fromStdString(FormatRoundedInteger(shown));
    return QString::fromStdString(FormatFixed(shown, decimal_, DecimalSeparator()));
}

void TVortaSpinEdit::WriteOwnText(const QString& text) {
    // textChanged arrives while setText is still running. Without the flag, Change would read the
    // rounded text back: 1.234 shown with two decimals would turn value_ into 1.23. OnChange is
    // still emitted when the text differs.
    FlagScope scope(stopCheck_);
    setText(text);
}

void TVortaSpinEdit::SetValue(double value) {
    try {
        // value_ is stored before the text is written, so a listener of OnChange already reads the
        // new number. The signal depends on the text: going from 1.001 to 1.002 at two decimals
        // emits nothing.
        value_ = ClampValue(value);
        WriteOwnText(Format(value_ * koef_));
    } catch (...) {
    }
}

void TVortaSpinEdit::SetKoef(double koef) {
    try {
        // The limits come first, so under the default bounds a request for 0 becomes 0.001 and is
        // taken. The refusal below acts on the clamped factor, and a NaN ends there too.
        const double clamped = ClampKoef(koef);
        // A factor of zero or below would lose Value on the next typed digit.
        if (!(clamped > 0) || !std::isfinite(clamped)) return;
        koef_ = clamped;
        // Only the text is clamped here; value_ keeps its number until SetValue, typing or leaving
        // the field brings it into range.
        WriteOwnText(Format(ClampValue(value_) * koef_));
    } catch (...) {
    }
}

void TVortaSpinEdit::SetConvertTo(TVortaConvertType unit) {
    if (!enableConvert_) return;
    try {
        convertTo_ = unit;
        double factor = koef_;
        switch (unit) {
            case ctMM:
            case ctMM2: factor = 1.0; break;
            case ctCM: factor = 0.1; break;
            case ctM: factor = 0.001; break;
            // 50.8 mm times 1/25.4 shows as 2 inches.
            case ctInch: factor = 1.0 / 25.4; break;
            default: break;
        }
        // MinKoef and MaxKoef limit the unit factors as well; 0.001 for metres sits exactly on the
        // default lower bound. A unit without a factor of its own passes the current one, which
        // just rewrites the text.
        SetKoef(factor);
    } catch (...) {
    }
}

void TVortaSpinEdit::SetHideSpin(bool hide) {
    hideSpin_ = hide;
    PlaceSpinButton();
}

bool TVortaSpinEdit::IsNumText(const QString& text) const {
    // An empty field or a lone minus is an unfinished entry: it counts as no number, so value_
    // stays while the user types on.
    if (text.isEmpty() || text == QStringLiteral("-")) return false;
    const QChar separator = QChar::fromLatin1(DecimalSeparator());
    int minusCount = 0;
    int separatorCount = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('-')) {
            ++minusCount;
            if (i != 0) return false;
        } else if (valueType_ == vtFloat && c == separator) {
            ++separatorCount;
        } else if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
            return false;
        }
    }
    return minusCount <= 1 && separatorCount <= 1;
}

bool TVortaSpinEdit::IsValidChar(QChar key) const {
    const char16_t code = key.unicode();
    // Going through unsigned char keeps a separator byte above 127 in the range 128 to 255; a
    // signed char would be sign-extended, 0xA0 to 0xFFA0, and never match.
    const char16_t separator = static_cast<unsigned char>(DecimalSeparator());
    bool result = false;
    if (code <= 255) {
        // Control codes such as Backspace (8) pass, but 13 does not. A minus is let through at any
        // cursor position; IsNumText later rejects a text where it is not first.
        result = code == u'-' || (code >= u'0' && code <= u'9') || (valueType_ == vtFloat && code == separator) ||
                 (code < 32 && code != 13);
    }
    const QString current = text();
    if (code == separator && current.contains(QChar(separator))) {
        // Typing over the whole text replaces it.
        result = selectionStart() == 0 && selectionLength() == current.size();
    } else if (code == u'-' && current.contains(QLatin1Char('-'))) {
        result = false;
    }
    // Read-only refuses printable characters and Backspace, while other control codes still pass.
    if (result && isReadOnly() && (code >= 32 || code == 8)) result = false;
    return result;
}

void TVortaSpinEdit::UpClick(QObject*) {
    // The step is in model units, not shown ones: with the inch factor and an Increment of 1, a
    // click from 0 shows 0.04.
    if (isReadOnly()) QApplication::beep();
    else SetValue(value_ + increment_);
}

void TVortaSpinEdit::DownClick(QObject*) {
    if (isReadOnly()) QApplication::beep();
    else SetValue(value_ - increment_);
}

bool TVortaSpinEdit::Cut() {
    // The result tells whether the command was allowed, not whether the text changed.
    if (!CanEditClipboard()) return false;
    QLineEdit::cut();
    return true;
}

bool TVortaSpinEdit::Paste() {
    if (!CanEditClipboard()) return false;
    QLineEdit::paste();
    return true;
}

bool TVortaSpinEdit::MustShowClampedValue(double typed, double clamped) const {
    // Corrects the text only when further digits cannot bring the number into range. For 10 to
    // 100, a typed 5 stays visible because it may become 50, although value_ is already 10; a
    // typed 500 is replaced by 100. Negative numbers mirror this: for -100 to -10, -5 stays and
    // -500 becomes -100.
    bool show = (typed < 0 && clamped < 0) ? clamped > typed : clamped < typed;
    // A sign the range does not contain cannot be mended by more digits either.
    return show || (minValue_ > 0 && typed < 0) || (maxValue_ < 0 && typed > 0);
}

void TVortaSpinEdit::Change() {
    // This is the nested signal of the correction below; the outer call emits OnChange once for
    // both, with value_ already set.
    if (fromEdit_) return;
    if (!stopCheck_) {
        // Any text not written through WriteOwnText counts as typing, a paste included.
        typedSinceEnter_ = true;
        try {
            const QString current = text();
            if (IsNumText(current)) {
                double typed = 0;
                bool readable = true;
                if (valueType_ == vtFloat) {
                    const auto number = ParseTypedFloat(current.toStdString(), DecimalSeparator());
                    readable = number.has_value();
                    if (number) typed = *number / koef_;
                } else {
                    const double number = ParseTypedInteger(current.toStdString()).value_or(RoundHalfEven(value_));
                    // Rounded after the division, so value_ stays whole: 7 typed at a factor of 2
                    // gives 3.5 and is kept as 4.
                    typed = RoundHalfEven(number / koef_);
                }
                if (readable) {
                    const double clamped = ClampValue(typed);
                    if (clamped != value_) value_ = clamped;
                    // Without a range nothing is clamped, so nothing needs showing.
                    if (minValue_ != maxValue_ && MustShowClampedValue(typed, clamped)) {
                        FlagScope scope(fromEdit_);
                        setText(Format(clamped * koef_));
                    }
                }
            }
        } catch (...) {
        }
    }
    // Also sent when the text is no number and value_ did not move, so listeners may read the same
    // Value again.
    emit OnChange();
}

void TVortaSpinEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up) UpClick(this);
    else if (event->key() == Qt::Key_Down) DownClick(this);

    // Clipboard shortcuts are settled before the character filter. Pasted text is judged
    // afterwards, in Change: if it is no number, value_ stays and leaving the field restores the
    // text.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
        if (!CanEditClipboard()) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar key = platform::TypedCharacter(event);
    if (!key.isNull() && !IsValidChar(key)) {
        QApplication::beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TVortaSpinEdit::inputMethodEvent(QInputMethodEvent* event) {
    // What an input method composes is typed as well and passes the same filter.
    const QString commit = event->commitString();
    // A commit is taken whole or not at all: one refused character drops the rest.
    for (QChar c : commit) {
        if (!IsValidChar(c)) {
            QApplication::beep();
            event->accept();
            return;
        }
    }
    QLineEdit::inputMethodEvent(event);
}

void TVortaSpinEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Focus coming back from another window or a popup is not a new entry, so the selection is
    // left alone.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    typedSinceEnter_ = false;
    selectOnMousePress_ = false;
    if (!autoSelect_) {
        // Qt selects the text of a field entered by Tab on its own.
        if (hasSelectedText()) deselect();
        return;
    }
    // Entered by the mouse: the pressed button decides (only the left one places the cursor).
    if (reason == Qt::MouseFocusReason) selectOnMousePress_ = true;
    else selectAll();
}

void TVortaSpinEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A context menu over the field leaves the typing where it is: the user
    // may be about to paste into it.
    if (event->reason() == Qt::PopupFocusReason) return;
    try {
        // Kept unrounded, to compare with what the shown digits read back as.
        const double shownBefore = value_ * koef_;
        WriteOwnText(Format(shownBefore));
        // Snap Value to the shown digits only when the user typed: a value set
        // by code must survive a walk through the field in another unit.
        if (valueType_ == vtFloat && typedSinceEnter_) {
            const auto shown = ParseTypedFloat(text().toStdString(), DecimalSeparator());
            if (shown && *shown != shownBefore) {
                // With the inch factor and two decimals, a typed 1.239 gives 31.4706; the text
                // becomes 1.24 and value_ follows to 31.496.
                value_ = *shown / koef_;
                // The rewrite above signalled, if at all, while value_ still held the old number.
                emit OnChange();
            }
        }
        typedSinceEnter_ = false;
    } catch (...) {
    }
    // Switching to another window is no exit from the field.
    if (event->reason() != Qt::ActiveWindowFocusReason && ClampValue(value_) != value_) SetValue(value_);
}

int TVortaSpinEdit::GetMinHeight() const {
    const int fontHeight = fontMetrics().height();
    const int systemHeight = QFontMetrics(QApplication::font()).height();
    // With both fonts 16 high this gives 16 + 4 + 4 + 2 = 26. The quarter comes from the smaller
    // height, in whole pixels.
    return fontHeight + std::min(systemHeight, fontHeight) / 4 + 4 * 1 + 2;
}

void TVortaSpinEdit::PlaceSpinButton() {
    if (!button_) return;
    if (hideSpin_) {
        button_->hide();
        setTextMargins(0, 0, 0, 0);
        return;
    }
    button_->show();
    // Inside the frame at the right edge; the text stops short of it.
    const int w = button_->width();
    // At 100 by 21 with a button 15 wide, it lands at x 83, y 2, 17 high, and the text keeps 16
    // pixels free on the right.
    button_->SetBounds(width() - w - 2, 2, w, std::max(4, height() - 4));
    setTextMargins(0, 0, w + 1, 0);
}

void TVortaSpinEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    if (height() < GetMinHeight()) {
        // This resize brings its own event, which places the button, hence the return.
        resize(width(), GetMinHeight());
        return;
    }
    PlaceSpinButton();
}

void TVortaSpinEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) setMinimumHeight(GetMinHeight());
}

void TVortaSpinEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (!CanEditClipboard()) {
        for (QAction* action : menu->actions()) {
            const QString name = action->objectName();
            // Matched by Qt's object names, since the visible captions are translated.
            if (name == QLatin1String("edit-cut") || name == QLatin1String("edit-paste")) action->setEnabled(false);
        }
    }
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// The middle button pastes the selection on X11; the same rule holds.
void TVortaSpinEdit::mousePressEvent(QMouseEvent* event) {
    const bool selectAllText = selectOnMousePress_ && event->button() != Qt::LeftButton;
    selectOnMousePress_ = false;
    if (event->button() == Qt::MiddleButton && !CanEditClipboard()) {
        event->accept();
    } else {
        QLineEdit::mousePressEvent(event);
    }
    // Done after the base class has handled the press, so nothing it does to the cursor or
    // selection undoes this.
    if (selectAllText) selectAll();
}

void TVortaSpinEdit::mouseReleaseEvent(QMouseEvent* event) {
    // QLineEdit pastes the X11 selection on release, so refusing the press alone would not stop
    // it.
    if (event->button() == Qt::MiddleButton && !CanEditClipboard()) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void SetSpinEditUnits(QWidget* control, TVortaConvertType units, int decimals) {
    if (!control) return;
    const platform::ControlKind kind = platform::ExactKind(control);
    if (qobject_cast<platform::Form*>(control) || kind == platform::ControlKind::Panel ||
        kind == platform::ControlKind::GroupBox || kind == platform::ControlKind::PageControl) {
        for (QWidget* child : platform::ChildControls(control)) SetSpinEditUnits(child, units, decimals);
        return;
    }
    auto* edit = qobject_cast<TVortaSpinEdit*>(control);
    // Edits without EnableConvert keep both their unit and their decimals.
    if (!edit || !edit->EnableConvert()) return;
    // Decimal must be set first: SetDecimal only stores, and SetConvertTo rewrites the text with
    // it. With decimals 1 and metres, four digits show 1234.5 mm as 1.2345.
    if (units == ctMM || units == ctMM2) edit->SetDecimal(decimals);
    else if (units == ctM) edit->SetDecimal(decimals + 3);
    else edit->SetDecimal(decimals + 2);
    edit->SetConvertTo(units);
    edit->update();
}

}  // namespace glimra::controls
