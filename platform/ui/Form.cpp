/*
 * Gives dialogs their window style, key preview and guarded show, activate and close hooks.
 * ApplyWindowConventions freezes the size and turns on key preview, which installs the form as
 * event filter on itself and its widgets. A key press then reaches FormKeyDown and, unless
 * swallowed, FormKeyPress as a character, before the control gets it. The stay-on-top helpers also
 * serve windows that are not a Form.
 */
#include "platform/ui/Form.h"

#include <QApplication>
#include <QChildEvent>
#include <QLayout>

#include "platform/ui/EventGuard.h"
#include "platform/ui/FormSettings.h"

namespace glimra::platform {

Form::Form(QWidget* parent) : QDialog(parent) {}

void Form::ApplyWindowConventions(bool scale) {
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    if (layout() && !testAttribute(Qt::WA_Resized)) adjustSize();
    // Comes before scaling, so the extra pixel is scaled too: a height of 200 becomes 201, and at
    // factor 150 ScaleForm makes it 302. setFixedSize follows last because it freezes the size
    // reached.
    resize(width(), height() + 1);
    if (scale) ScaleForm(this);
    setFixedSize(size());
    SetKeyPreview(true);
}

void Form::SetKeyPreview(bool on) {
    if (on == keyPreview_) return;
    keyPreview_ = on;
    if (on) {
        WatchChildren(this);
    } else {
        const auto widgets = findChildren<QWidget*>();
        // findChildren covers all levels below the form but not the form itself, hence the
        // separate removal after the loop.
        for (QWidget* widget : widgets) widget->removeEventFilter(this);
        removeEventFilter(this);
    }
}

void Form::WatchChildren(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType()) WatchChildren(child);
}

void Form::SetClientSize(int width, int height) {
    setFixedSize(width, height);
}

int Form::ShowModal() {
    const bool wasModal = shownModally_;
    shownModally_ = true;
    const int result = exec();
    shownModally_ = wasModal;
    return result;
}

// FormClose runs while the dialog is still open; an exception in it is reported and the closing
// goes on.
void Form::done(int result) {
    // Every way out (close button, Esc, a modal result) passes here once.
    RunGuarded([this] { FormClose(); });
    QDialog::done(result);
}

bool Form::FormKeyDown(QKeyEvent*) { return false; }

void Form::FormKeyPress(QChar& key) {
    if (key == QChar(27) && closeOnEscape_) {
        // The zeroed key tells eventFilter to swallow Esc, so QDialog does not act on it a second
        // time.
        key = QChar(0);
        close();
    }
}

bool Form::event(QEvent* event) {
    bool handled = true;
    if (event->type() == QEvent::Paint) {
        // A box shown from inside a paint would only paint and fail again.
        try {
            handled = QDialog::event(event);
        } catch (...) {
        }
        return handled;
    }
    RunGuarded([&] {
        handled = QDialog::event(event);
        switch (event->type()) {
            case QEvent::Show: FormShow(); break;
            case QEvent::WindowActivate: FormActivate(); break;
            default: break;
        }
    });
    return handled;
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (!keyPreview_) return false;
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // The new child may already have children, so its whole subtree is watched; later
        // additions arrive through their own parent's ChildAdded.
        if (child->isWidgetType()) WatchChildren(child);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    // A key the control ignores travels up to its parents; the form sees it once.
    QWidget* target = QApplication::focusWidget();
    if (watched != (target ? static_cast<QObject*>(target) : this)) return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    bool swallowed = false;
    RunGuarded([&] {
        if (FormKeyDown(keyEvent)) {
            swallowed = true;
            return;
        }
        QChar key = TypedCharacter(keyEvent);
        if (key.isNull()) return;
        FormKeyPress(key);
        swallowed = key.isNull();
    });
    return swallowed;
}

QChar TypedCharacter(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Backspace: return QChar(8);
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return QChar(9);
        case Qt::Key_Return:
        case Qt::Key_Enter: return QChar(13);
        case Qt::Key_Escape: return QChar(27);
        default: break;
    }
    const QString text = event->text();
    if (text.isEmpty()) return QChar(0);
    const QChar c = text.at(0);
    // Delete can carry character 127 as its text, yet counts as typing nothing.
    if (c.unicode() == 127) return QChar(0);
    return c;
}

bool IsStayOnTop(const QWidget* window) {
    return window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void SetStayOnTop(QWidget* window, bool stayOnTop) {
    if (!window || IsStayOnTop(window) == stayOnTop) return;
    const bool visible = window->isVisible();
    const QPoint position = window->pos();
    // Changing the flags hides a visible window and may move it, so visibility and position are
    // taken beforehand and restored below.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
    if (visible) {
        window->move(position);
        window->show();
    }
}

ScopedNormalStyle::ScopedNormalStyle(QWidget* window) : window_(window), wasOnTop_(IsStayOnTop(window)) {
    if (wasOnTop_) SetStayOnTop(window_, false);
}

ScopedNormalStyle::~ScopedNormalStyle() {
    // window_ becomes null if the window was destroyed meanwhile, and SetStayOnTop ignores null.
    if (wasOnTop_) SetStayOnTop(window_, true);
}

}  // namespace glimra::platform
