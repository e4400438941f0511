/*
 * Drives the up and down buttons of the numeric field through real Qt widgets and events. Mouse
 * delivers presses and releases directly, while WaitFor keeps the event loop running so that
 * repeat timers can fire. The tests follow a press through the button and its timer to the value
 * and the focus of the field. They need a running QApplication, and the repeat tests take real
 * time.
 */
#include "controls/VortaSpinButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>

#include "controls/VortaSpinEdit.h"

namespace glimra::controls {
namespace {

// Delivers the event synchronously at the centre of the widget. Qt reports the buttons held after
// the event, so a release carries none.
void Mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Gives up after 3 seconds. The condition is evaluated once more at the end, so the result
// reflects the final state and not the clock.
bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(VortaSpinButton, PresentOnlyWhenAsked) {
    TVortaSpinEdit without(nullptr, false);
    EXPECT_EQ(without.SpinButton(), nullptr);
    without.SetHideSpin(false);  // no pair to show in the 64-bit setting
    EXPECT_EQ(without.findChild<TVortaSpinButton*>(), nullptr);

    TVortaSpinEdit with(nullptr, true);
    ASSERT_NE(with.SpinButton(), nullptr);
    with.resize(80, 24);
    // isVisible() is true only once the parent widget is shown too, so the field must be shown
    // first.
    with.show();
    EXPECT_TRUE(with.SpinButton()->isVisible());
    EXPECT_EQ(with.SpinButton()->width(), 15);
    // QRect::right() is left + width - 1, which makes width() - 1 the last pixel column of the
    // field.
    EXPECT_LE(with.SpinButton()->geometry().right(), with.width() - 1);
    with.SetHideSpin(true);
    EXPECT_FALSE(with.SpinButton()->isVisible());

    TVortaSpinEdit byBuild;
    // Without the second argument the build setting decides whether the pair exists.
    EXPECT_EQ(byBuild.SpinButton() != nullptr, build::SpinButtons);
}

TEST(VortaSpinButton, ButtonLayout) {
    TVortaSpinButton pair;
    EXPECT_EQ(pair.size(), QSize(20, 25));
    EXPECT_EQ(pair.UpButton()->geometry(), QRect(0, 0, 20, 12));
    // The upper button takes half the height rounded down, and the lower one starts a pixel higher
    // and fills the rest: 25 gives 12, then 11 + 14.
    EXPECT_EQ(pair.DownButton()->geometry(), QRect(0, 11, 20, 14));
    // Qt holds back resize events of a hidden widget until it is shown, so the pair is shown
    // before its size changes.
    pair.show();
    pair.SetBounds(0, 0, 10, 17);
    EXPECT_EQ(pair.width(), 15);  // never narrower
    EXPECT_EQ(pair.UpButton()->geometry(), QRect(0, 0, 15, 8));
    EXPECT_EQ(pair.DownButton()->geometry(), QRect(0, 7, 15, 10));  // one pixel overlap
    pair.resize(12, 30);
    EXPECT_EQ(pair.width(), 15);
    EXPECT_EQ(pair.DownButton()->geometry(), QRect(0, 14, 15, 16));

    const QImage up = TVortaSpinButton::DefaultUpGlyph().toImage();
    ASSERT_EQ(up.size(), QSize(9, 6));
    EXPECT_EQ(up.pixelColor(4, 1), QColor(Qt::black));  // apex in the second row
    EXPECT_EQ(up.pixelColor(1, 4), QColor(Qt::black));  // 7-pixel base
    EXPECT_EQ(up.pixelColor(0, 4).alpha(), 0);
    // The down glyph is the up glyph mirrored: in six rows, the apex moves from row 1 to row 4.
    EXPECT_EQ(TVortaSpinButton::DefaultDownGlyph().toImage().pixelColor(4, 4), QColor(Qt::black));
}

TEST(VortaSpinButton, ClicksStepTheEdit) {
    TVortaSpinEdit edit(nullptr, true);
    edit.SetIncrement(0.5);
    edit.SetValue(1);
    edit.SpinButton()->UpButton()->click();
    EXPECT_EQ(edit.Value(), 1.5);
    edit.SpinButton()->DownButton()->click();
    edit.SpinButton()->DownButton()->click();
    EXPECT_EQ(edit.Value(), 0.5);
}

TEST(VortaSpinButton, HeldButtonRepeatsAfter400MsThenEvery100Ms) {
    TVortaSpinEdit edit(nullptr, true);
    edit.resize(80, 24);
    edit.show();
    auto* up = edit.SpinButton()->UpButton();
    Mouse(up, QEvent::MouseButtonPress, Qt::LeftButton);
    ASSERT_NE(up->RepeatTimer(), nullptr);
    EXPECT_TRUE(up->RepeatTimer()->isActive());
    EXPECT_EQ(up->RepeatTimer()->interval(), TTimerSpeedButton::FirstRepeatDelay);
    EXPECT_EQ(edit.Value(), 0);  // nothing until the delay or the release
    ASSERT_TRUE(WaitFor([&] { return edit.Value() >= 1; }));
    EXPECT_EQ(up->RepeatTimer()->interval(), TTimerSpeedButton::RepeatInterval);
    ASSERT_TRUE(WaitFor([&] { return edit.Value() >= 2; }));
    // No events are processed between this read and the release, so no timer tick can slip in and
    // the extra step comes from the release alone.
    const double beforeRelease = edit.Value();
    Mouse(up, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(edit.Value(), beforeRelease + 1);  // the click of the release
    EXPECT_FALSE(up->RepeatTimer()->isActive());
}

TEST(VortaSpinButton, RightButtonStartsTheTimerButNeverClicksNorFocuses) {
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* edit = new TVortaSpinEdit(&window, true);
    edit->setGeometry(0, 30, 80, 24);
    window.show();
    window.activateWindow();
    other->setFocus();
    // Window activation may complete later through the event loop, so the focus has to be waited
    // for before it can be tested.
    ASSERT_TRUE(WaitFor([&] { return other->hasFocus(); }));
    auto* down = edit->SpinButton()->DownButton();
    Mouse(down, QEvent::MouseButtonPress, Qt::RightButton);
    ASSERT_NE(down->RepeatTimer(), nullptr);
    EXPECT_TRUE(down->RepeatTimer()->isActive());
    QElapsedTimer clock;
    // 550 ms is longer than the first delay plus one repeat, so ticks have had time to occur and
    // the value must still be 0.
    clock.start();
    while (clock.elapsed() < 550) QApplication::processEvents(QEventLoop::AllEvents, 10);
    Mouse(down, QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_EQ(edit->Value(), 0);
    EXPECT_TRUE(other->hasFocus());
    // The left button takes the focus to the edit.
    Mouse(down, QEvent::MouseButtonPress, Qt::LeftButton);
    // The focus moves on the press already, before the release makes the click.
    EXPECT_TRUE(edit->hasFocus());
    Mouse(down, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(edit->Value(), -1);
}

}  // namespace
}  // namespace glimra::controls
