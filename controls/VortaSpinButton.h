#pragma once
// The pair of small arrow buttons at the right edge of a numeric input (the
// x86 builds show it). Each button repeats while held: one click 400 ms
// after the press, then one every 100 ms while the pointer stays on it, and
// the normal click on release.
#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace glimra::controls {

class TTimerSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TTimerSpeedButton(QWidget* parent = nullptr);

    static constexpr int FirstRepeatDelay = 400;
    static constexpr int RepeatInterval = 100;

    void SetAllowTimer(bool allow) { allowTimer_ = allow; }
    void SetFocusRect(bool on);
    bool FocusRect() const { return focusRect_; }
    void SetGlyph(const QPixmap& glyph);
    const QPixmap& Glyph() const { return glyph_; }
    // The repeat timer, created on the first press.
    const QTimer* RepeatTimer() const { return repeatTimer_; }

signals:
    void MouseDown(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void RepeatTimerExpired();

    QTimer* repeatTimer_ = nullptr;
    QPixmap glyph_;
    bool allowTimer_ = true;
    bool focusRect_ = false;
};

class TVortaSpinButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap UpGlyph READ UpGlyph WRITE SetUpGlyph)
    Q_PROPERTY(QPixmap DownGlyph READ DownGlyph WRITE SetDownGlyph)
public:
    explicit TVortaSpinButton(QWidget* parent = nullptr);

    QPixmap UpGlyph() const { return upButton_->Glyph(); }
    QPixmap DownGlyph() const { return downButton_->Glyph(); }
    // A null picture puts the built-in arrow back.
    void SetUpGlyph(const QPixmap& glyph);
    void SetDownGlyph(const QPixmap& glyph);

    // The control that takes the keyboard focus when a button is pressed.
    void SetFocusControl(QWidget* control) { focusControl_ = control; }
    QWidget* FocusControl() const { return focusControl_; }

    // Bounds with the width kept at 15 or more and the buttons laid out.
    void SetBounds(int left, int top, int width, int height);

    TTimerSpeedButton* UpButton() const { return upButton_; }
    TTimerSpeedButton* DownButton() const { return downButton_; }

    static QPixmap DefaultUpGlyph();
    static QPixmap DefaultDownGlyph();

signals:
    void OnUpClick(QObject* sender);
    void OnDownClick(QObject* sender);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TTimerSpeedButton* CreateTimerButton();
    void AdjustButtonSize(int& width, int& height);
    void ButtonClick(QObject* sender);
    void ButtonMouseDown(TTimerSpeedButton* sender, Qt::MouseButton button);
    void SetFocusedButton(TTimerSpeedButton* button);

    TTimerSpeedButton* upButton_ = nullptr;
    TTimerSpeedButton* downButton_ = nullptr;
    TTimerSpeedButton* focusedButton_ = nullptr;
    QPointer<QWidget> focusControl_;
    bool adjusting_ = false;
};

}  // namespace glimra::controls
