#pragma once
// The plain form every window of the plug-in derives from. A window calls
// ApplyWindowConventions() once its layout is built (its creation handler):
// fixed-border tool window that stays on top, scaled by the window scale
// factor, client height + 1, key preview on. Esc closes a dialog.
//
// Handlers of its controls are bound with the binders of EventGuard.h, which
// keep exceptions out of Qt; a slot bound by name (on_<control>_<signal>)
// runs unguarded and must catch for itself.
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>

namespace glimra::platform {

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    // scale: false for progress windows, which are not scaled.
    void ApplyWindowConventions(bool scale = true);

    // The form sees every key of its controls first.
    void SetKeyPreview(bool on);
    bool KeyPreview() const { return keyPreview_; }

    void SetCloseOnEscape(bool on) { closeOnEscape_ = on; }

    // A fixed-border window keeps its size against the user; code sets it here.
    void SetClientSize(int width, int height);

    // Shows the window modally; the result of done().
    int ShowModal();
    bool ShownModally() const { return shownModally_; }
    void done(int result) override;

protected:
    // Key preview hooks. FormKeyDown sees the key event before the control;
    // return true to swallow it. FormKeyPress sees the typed character (0
    // for keys without one); set it to 0 to swallow the key.
    virtual bool FormKeyDown(QKeyEvent* event);
    virtual void FormKeyPress(QChar& key);
    // The window was shown, became the active window, or is closing (it is
    // only hidden). All run behind the handler guard.
    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual void FormClose() {}

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WatchChildren(QObject* object);

    bool keyPreview_ = false;
    bool closeOnEscape_ = true;
    bool shownModally_ = false;
};

// The character a key event types, as the class library's KeyPress sees it:
// Backspace 8, Tab 9, Enter 13, Esc 27, a printable character, or 0 for
// keys that type nothing (arrows, Delete, function keys).
QChar TypedCharacter(const QKeyEvent* event);

// Switches a window between the normal style and always on top, keeping its
// place and visibility.
void SetStayOnTop(QWidget* window, bool stayOnTop);
bool IsStayOnTop(const QWidget* window);

// The main window drops always-on-top while a modal window of its own (the
// About window, the catalog editor) is open, and takes it back afterwards.
class ScopedNormalStyle {
public:
    explicit ScopedNormalStyle(QWidget* window);
    ~ScopedNormalStyle();
    ScopedNormalStyle(const ScopedNormalStyle&) = delete;
    ScopedNormalStyle& operator=(const ScopedNormalStyle&) = delete;

private:
    QPointer<QWidget> window_;
    bool wasOnTop_;
};

}  // namespace glimra::platform
