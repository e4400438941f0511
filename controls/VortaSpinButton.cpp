/*
 * Builds a spin control from two child buttons whose clicks, whether from mouse, repeat timer or
 * keyboard, all reach ButtonClick and leave as OnUpClick or OnDownClick. Each button runs its own
 * repeat timer from press to release. The parent lays the buttons out and remembers in
 * focusedButton_ which one Space triggers and which shows the focus rectangle. The adjusting_ flag
 * keeps the control's own size changes from starting another layout in resizeEvent.
 */
#include "controls/VortaSpinButton.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

#include "platform/ui/EventGuard.h"

namespace glimra::controls {
namespace {

// 9 x 6 black triangle with a 7-pixel base, apex in row 1 (up) or row 4 (down).
QPixmap ArrowGlyph(bool up) {
    QImage image(9, 6, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The rows are 1, 3, 5 and 7 pixels wide around column 4, filled from the apex towards the
    // base.
    for (int step = 0; step < 4; ++step) {
        const int row = up ? 1 + step : 4 - step;
        for (int x = 4 - step; x <= 4 + step; ++x) image.setPixelColor(x, row, Qt::black);
    }
    return QPixmap::fromImage(image);
}

}  // namespace

TTimerSpeedButton::TTimerSpeedButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TTimerSpeedButton::SetFocusRect(bool on) {
    if (on == focusRect_) return;
    focusRect_ = on;
    update();
}

void TTimerSpeedButton::SetGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    update();
}

void TTimerSpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
    const QPoint shift = isDown() ? QPoint(1, 1) : QPoint(0, 0);
    if (!glyph_.isNull()) {
        QPixmap glyph = glyph_;
        if (!isEnabled()) {
            // Works on a copy, so glyph_ keeps its colours for when the button is enabled again.
            // Pixels that are not fully transparent become solid grey, soft edges included.
            QImage dimmed = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < dimmed.height(); ++y)
                for (int x = 0; x < dimmed.width(); ++x)
                    if (dimmed.pixelColor(x, y).alpha() > 0) dimmed.setPixelColor(x, y, QColor(128, 128, 128));
            glyph = QPixmap::fromImage(dimmed);
        }
        const QPoint at((width() - glyph.width()) / 2, (height() - glyph.height()) / 2);
        painter.drawPixmap(at + shift, glyph);
    }
    if (focusRect_) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3).translated(shift);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void TTimerSpeedButton::mousePressEvent(QMouseEvent* event) {
    // The base class goes first because it sets the down state, for the left button only. Other
    // buttons start the timer too, but RepeatTimerExpired sees isDown() false and emits nothing.
    QAbstractButton::mousePressEvent(event);
    emit MouseDown(event->button());
    if (!allowTimer_) return;
    if (!repeatTimer_) {
        repeatTimer_ = new QTimer(this);
        connect(repeatTimer_, &QTimer::timeout, this, &TTimerSpeedButton::RepeatTimerExpired);
    }
    // Set anew on each press, since the last hold left the interval at 100 ms.
    repeatTimer_->setInterval(FirstRepeatDelay);
    repeatTimer_->start();
}

void TTimerSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
    QAbstractButton::mouseReleaseEvent(event);
    if (repeatTimer_) repeatTimer_->stop();
}

void TTimerSpeedButton::RepeatTimerExpired() {
    // The first expiry comes 400 ms after the press and switches to the short interval, so clicks
    // fall at about 400, 500 and 600 ms. Leaving the button only pauses the clicks; the timer runs
    // on until the release.
    repeatTimer_->setInterval(RepeatInterval);
    // Down only while the left button holds it and the pointer is on it.
    if (!isDown()) return;
    try {
        emit clicked(false);
    } catch (const std::exception& error) {
        // Stopping first keeps a failing handler from being reported again every 100 ms while the
        // button is held.
        repeatTimer_->stop();
        platform::ReportHandlerException(error.what());
    } catch (...) {
        repeatTimer_->stop();
        platform::ReportHandlerException("Unknown error.");
    }
}

TVortaSpinButton::TVortaSpinButton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    upButton_ = CreateTimerButton();
    downButton_ = CreateTimerButton();
    // A null picture installs the built-in arrow, so both buttons have a glyph from the start.
    SetUpGlyph(QPixmap());
    SetDownGlyph(QPixmap());
    // Has to be set here, because the key and focus handlers use the pointer without a check.
    focusedButton_ = upButton_;
    // Laid out at once: a hidden widget would see its resize only when shown.
    SetBounds(0, 0, 20, 25);
}

TTimerSpeedButton* TVortaSpinButton::CreateTimerButton() {
    auto* button = new TTimerSpeedButton(this);
    connect(button, &QAbstractButton::clicked, this, [this, button] { ButtonClick(button); });
    connect(button, &TTimerSpeedButton::MouseDown, this,
            [this, button](Qt::MouseButton mouseButton) { ButtonMouseDown(button, mouseButton); });
    button->SetAllowTimer(true);
    button->show();
    return button;
}

QPixmap TVortaSpinButton::DefaultUpGlyph() { return ArrowGlyph(true); }
QPixmap TVortaSpinButton::DefaultDownGlyph() { return ArrowGlyph(false); }

void TVortaSpinButton::SetUpGlyph(const QPixmap& glyph) {
    upButton_->SetGlyph(glyph.isNull() ? DefaultUpGlyph() : glyph);
}

void TVortaSpinButton::SetDownGlyph(const QPixmap& glyph) {
    downButton_->SetGlyph(glyph.isNull() ? DefaultDownGlyph() : glyph);
}

// Raises width in place for the caller and leaves height as it is. At 20 x 25 the upper button is
// 12 high and the lower one starts at 11 with height 14, so it ends exactly at 25.
void TVortaSpinButton::AdjustButtonSize(int& width, int& height) {
    if (!upButton_ || !downButton_) return;
    width = std::max(width, 15);
    upButton_->setGeometry(0, 0, width, height / 2);
    const int upHeight = upButton_->height();
    // The two buttons overlap by one pixel.
    downButton_->setGeometry(0, upHeight - 1, width, height - upHeight + 1);
}

void TVortaSpinButton::SetBounds(int left, int top, int width, int height) {
    AdjustButtonSize(width, height);
    adjusting_ = true;
    setGeometry(left, top, width, height);
    adjusting_ = false;
}

void TVortaSpinButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (adjusting_) return;
    int w = width();
    int h = height();
    AdjustButtonSize(w, h);
    // Only a width below 15 gets here: a layout that sets 10 is answered with a resize to 15. The
    // flag stops the nested resize event from doing the work again.
    if (w != width() || h != height()) {
        adjusting_ = true;
        resize(w, h);
        adjusting_ = false;
    }
}

void TVortaSpinButton::ButtonClick(QObject* sender) {
    platform::RunGuarded([&] {
        if (sender == upButton_) emit OnUpClick(this);
        else emit OnDownClick(this);
    });
}

void TVortaSpinButton::ButtonMouseDown(TTimerSpeedButton* sender, Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    SetFocusedButton(sender);
    QWidget* target = focusControl_;
    // TabFocus is a single bit that StrongFocus and WheelFocus also contain, while ClickFocus does
    // not. The QPointer turns null when the control is deleted, and the focus then falls to this
    // widget if its own policy allows it.
    if (target && (target->focusPolicy() & Qt::TabFocus) && target->isEnabled() && target->isVisible() &&
        !target->hasFocus()) {
        target->setFocus(Qt::OtherFocusReason);
    } else if ((focusPolicy() & Qt::TabFocus) && !hasFocus() && isEnabled() && isVisible()) {
        setFocus(Qt::OtherFocusReason);
    }
}

void TVortaSpinButton::SetFocusedButton(TTimerSpeedButton* button) {
    // With the NoFocus policy set in the constructor this returns at once, so the remembered
    // button changes only after an owner gives the widget Tab focus.
    if (!(focusPolicy() & Qt::TabFocus) || !isEnabled() || button == focusedButton_) return;
    focusedButton_->SetFocusRect(false);
    focusedButton_ = button;
    // Without the focus only the choice is stored; focusInEvent draws the rectangle later.
    if (hasFocus()) {
        focusedButton_->SetFocusRect(true);
        update();
    }
}

void TVortaSpinButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        // click() emits the same clicked signal as the mouse but bypasses mousePressEvent, so no
        // repeat timer starts.
        case Qt::Key_Space: focusedButton_->click(); break;
        case Qt::Key_Up:
            SetFocusedButton(upButton_);
            upButton_->click();
            break;
        case Qt::Key_Down:
            SetFocusedButton(downButton_);
            downButton_->click();
            break;
        // Returns before accept(), so the base class decides about other keys and they can travel
        // on to the parent.
        default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void TVortaSpinButton::focusInEvent(QFocusEvent*) { focusedButton_->SetFocusRect(true); }

void TVortaSpinButton::focusOutEvent(QFocusEvent*) { focusedButton_->SetFocusRect(false); }

}  // namespace glimra::controls
