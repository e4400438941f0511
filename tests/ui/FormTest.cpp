/*
 * Checks how Form windows behave in a live event loop: flags and size, key preview, modal runs,
 * guarded handlers and timers, and beside them the clipboard. Input is sent from code, and waiting
 * means processing events until a condition holds. ShowModal blocks until the window closes, so
 * whatever is to happen inside it is scheduled beforehand, together with a late done(99) that
 * turns a hang into a wrong result. Exceptions from handlers end up in a scripted message service,
 * where the tests count them.
 */
#include "platform/ui/Form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "SampleSettingsForm.h"
#include "platform/MessageService.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FormSettings.h"
#include "platform/ui/Timer.h"
#include "ui_SampleSettingsFm.h"

namespace glimra::platform {
namespace {

// Delivers both events straight to the target and returns after they are handled, so the result
// can be checked at once and the events can live on the stack.
void SendKey(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Runs the event loop until done() holds or two seconds pass.
bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks once more, so a condition met during the last round counts even when the time is up.
    return done();
}

TEST(Form, WindowConventions) {
    test::SampleSettingsForm form;
    const QSize before = form.size();
    form.ApplyWindowConventions();
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(IsStayOnTop(&form));
    EXPECT_EQ(form.size(), QSize(before.width(), before.height() + 1) * GetFormScaleFactor() / 100);
    EXPECT_EQ(form.minimumSize(), form.maximumSize());  // fixed border
    EXPECT_TRUE(form.KeyPreview());
    {
        // Takes the window out of the stay-on-top state for this block; the end of the block puts
        // it back.
        ScopedNormalStyle normal(&form);
        EXPECT_FALSE(IsStayOnTop(&form));
    }
    EXPECT_TRUE(IsStayOnTop(&form));
}

class KeyWatchingForm : public Form {
public:
    KeyWatchingForm() {
        edit = new QLineEdit(this);
        ApplyWindowConventions(false);
    }
    QLineEdit* edit;
    QString seen;

protected:
    // The key comes by reference, so a change made here decides what the edit receives. It is
    // recorded before the change, which is why "x" is seen but not typed.
    void FormKeyPress(QChar& key) override {
        seen += key;
        if (key == QLatin1Char('x')) key = QChar(0);  // swallowed before the edit sees it
        Form::FormKeyPress(key);
    }
};

TEST(Form, KeyPreviewSeesKeysFirstAndEscClosesTheDialog) {
    KeyWatchingForm form;
    form.show();
    form.activateWindow();
    form.edit->setFocus();
    // Focus arrives through the event loop some time after show, so it has to be waited for.
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == form.edit; }));
    SendKey(form.edit, Qt::Key_A, "a");
    SendKey(form.edit, Qt::Key_X, "x");
    SendKey(form.edit, Qt::Key_Left);  // types nothing
    EXPECT_EQ(form.seen, "ax");
    EXPECT_EQ(form.edit->text(), "a");
    form.hide();

    // Queued now but run only inside the loop of ShowModal, so the key goes to whatever has the
    // focus by then, or to the form if nothing has.
    QTimer::singleShot(0, &form, [&] { SendKey(QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_Escape); });
    QTimer::singleShot(3000, &form, [&] { form.done(99); });  // a failing test must not hang
    EXPECT_EQ(form.ShowModal(), QDialog::Rejected);
}

TEST(Form, HandlerExceptionsStopAtTheEventBoundary) {
    ScriptedMessageService messages;
    // Takes the place of the message service for this test, so the error text is recorded and can
    // be read back.
    ScopedMessageService scope(messages);
    QPushButton button;
    int after = 0;
    OnClick(&button, &button, [] { throw std::runtime_error("Can not read file."); });
    OnClick(&button, &button, [&] { ++after; });
    button.click();
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, "Can not read file.");
    EXPECT_EQ(messages.Shown()[0].icon, MessageIcon::Error);
    EXPECT_EQ(after, 1);  // the next handler still runs
}

TEST(Form, ChangeHandlersFollowTheClassLibrary) {
    test::SampleSettingsForm form;
    int comboChanges = 0, checkClicks = 0;
    OnComboChange(form.ui->MethodCB, &form, [&] { ++comboChanges; });
    OnCheckClick(form.ui->DrawStonesCB, &form, [&] { ++checkClicks; });
    form.ui->MethodCB->setCurrentIndex(2);  // from code: no change event
    form.ui->DrawStonesCB->setChecked(false);  // from code: a click event
    EXPECT_EQ(comboChanges, 0);
    EXPECT_EQ(checkClicks, 1);
    // Emitting the signal leaves the current index alone; the handler follows the signal, not a
    // change of index.
    emit form.ui->MethodCB->activated(1);  // what a choice by the user sends
    EXPECT_EQ(comboChanges, 1);

    // A radio button clicks when it is turned on, not when its group turns it off.
    int insideClicks = 0, outsideClicks = 0;
    // Turned on before the handlers are attached, so this click is not counted.
    form.ui->OrderInside->setChecked(true);
    OnCheckClick(form.ui->OrderInside, &form, [&] { ++insideClicks; });
    OnCheckClick(form.ui->OrderOutside, &form, [&] { ++outsideClicks; });
    form.ui->OrderOutside->setChecked(true);
    EXPECT_EQ(insideClicks, 0);
    EXPECT_EQ(outsideClicks, 1);
    form.ui->OrderInside->click();
    EXPECT_EQ(insideClicks, 1);
    EXPECT_EQ(outsideClicks, 1);
}

TEST(Form, TimerRunsWhileEnabled) {
    Timer timer;
    int ticks = 0;
    timer.OnTimer = [&] {
        // The second tick throws and the test waits for a third, so the timer must keep running
        // after the exception, with exactly one message shown.
        if (++ticks == 2) throw std::runtime_error("guarded");
    };
    ScriptedMessageService messages;
    ScopedMessageService scope(messages);
    timer.SetInterval(10);
    EXPECT_FALSE(timer.Enabled());
    timer.SetEnabled(true);
    ASSERT_TRUE(WaitFor([&] { return ticks >= 3; }));
    EXPECT_EQ(messages.Shown().size(), 1u);
    timer.SetEnabled(false);
    // Counted after switching off; the 50 ms that follow are five intervals, enough for a timer
    // still running to tick.
    const int stopped = ticks;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 50) QApplication::processEvents();
    EXPECT_EQ(ticks, stopped);
}

}  // namespace
}  // namespace glimra::platform

namespace glimra::platform {
namespace {

// The protocol of progress windows: the work runs when the modal window
// becomes active, a short timer closes it afterwards.
class WorkingForm : public Form {
public:
    WorkingForm() {
        resize(200, 50);
        ApplyWindowConventions(false);
        closer.SetInterval(10);
        closer.OnTimer = [this] { close(); };
    }
    Timer closer{this};
    int activations = 0, closes = 0;
    bool modalWhileWorking = false;

protected:
    void FormActivate() override {
        // Activation without a modal run does nothing, so the timer that closes the window is not
        // started.
        if (!ShownModally()) return;
        ++activations;
        // The timer can fire only after this handler has returned to the event loop, so the window
        // stays open until the work is done.
        closer.SetEnabled(true);
        modalWhileWorking = ShownModally();
    }
    void FormClose() override { ++closes; }
};

TEST(Form, ModalWindowWorksOnActivationAndClosesByTimer) {
    WorkingForm form;
    QTimer::singleShot(3000, &form, [&] { form.done(99); });
    // Rejected is what close() from the timer leads to; 99 would mean that the timer never closed
    // the window.
    EXPECT_EQ(form.ShowModal(), QDialog::Rejected);
    EXPECT_EQ(form.activations, 1);
    EXPECT_EQ(form.closes, 1);
    EXPECT_TRUE(form.modalWhileWorking);
    EXPECT_FALSE(form.ShownModally());
}

}  // namespace
}  // namespace glimra::platform

namespace glimra::platform {
namespace {

TEST(Clipboard, TextAndPictureRoundTrip) {
    // The last two bytes are one UTF-8 letter outside ASCII, which would not survive being taken
    // for two separate characters.
    SetClipboardText("QX-00AB03 \xC3\xA9");
    EXPECT_TRUE(ClipboardHasText());
    EXPECT_EQ(ClipboardText(), "QX-00AB03 \xC3\xA9");
    // Width and height differ, so a picture returned with its sides swapped would fail the size
    // check.
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    SetClipboardImage(picture);
    const QImage back = ClipboardImage();
    ASSERT_EQ(back.size(), picture.size());
    EXPECT_EQ(back.pixelColor(1, 1), QColor(Qt::red));
}

}  // namespace
}  // namespace glimra::platform
