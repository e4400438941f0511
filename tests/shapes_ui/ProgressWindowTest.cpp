/*
 * Exercises the modal progress window by handing it a work callback, showing it and checking both
 * what the work saw while it ran and what is left afterwards. The results travel through local
 * variables captured by reference, because the current window and the modal state are only there
 * while the work runs. The fixture connects the platform's pending-messages hook to Qt event
 * processing for the length of one test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <stdexcept>

#include "platform/PendingMessages.h"
#include "shapes/ui/ProgressWindow.h"

using glimra::shapes::ProgressWindow;

namespace {

// The handler is global state, so the teardown puts an empty one back and no later test pumps Qt
// events through this one.
class PendingMessagesThroughQt : public ::testing::Test {
protected:
    void SetUp() override {
        glimra::platform::SetPendingMessagesHandler([] { QCoreApplication::processEvents(); });
    }
    void TearDown() override { glimra::platform::SetPendingMessagesHandler({}); }
};

using ProgressWindowTest = PendingMessagesThroughQt;

TEST_F(ProgressWindowTest, RunsItsWorkOnceWhileVisibleAndClosesAfterIt) {
    int runs = 0;
    bool visibleDuringWork = false;
    ProgressWindow* seenAsCurrent = nullptr;
    QWidget* modalDuringWork = nullptr;
    ProgressWindow window([&] {
        ++runs;
        modalDuringWork = QApplication::activeModalWidget();
        // Current() is tested before it is used, so a missing window shows up as a failed
        // expectation and not as a crash.
        visibleDuringWork = ProgressWindow::Current() && ProgressWindow::Current()->isVisible();
        seenAsCurrent = ProgressWindow::Current();
    });
    window.RunModal();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(visibleDuringWork);
    EXPECT_EQ(seenAsCurrent, &window);
    EXPECT_EQ(modalDuringWork, &window);  // the plug-in's other windows take no input meanwhile
    EXPECT_TRUE(window.WorkFinished());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ProgressWindow::Current(), nullptr);
    EXPECT_EQ(window.windowTitle(), "Glimra");
}

// Shown through the form's own ShowModal, the window must not wait for ever
// for work that never starts.
TEST_F(ProgressWindowTest, ShowModalRunsTheWorkAsRunModalDoes) {
    int runs = 0;
    ProgressWindow window([&] { ++runs; });
    // The window is also the timer's context object, so a timer still pending when the test ends
    // dies with it and cannot call done on a destroyed window.
    QTimer::singleShot(2000, &window, [&] { window.done(QDialog::Rejected); });  // a hung window fails, not blocks
    // The timeout above ends the dialog with Rejected, so Accepted proves that the finished work
    // closed it.
    EXPECT_EQ(window.ShowModal(), QDialog::Accepted);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(window.WorkFinished());
}

// Label updates let messages through: a timer queued before the work fires
// during it, and neither those passes, nor a close request, nor a nested
// modal box, nor a later activation ends the window early or reruns the work.
TEST_F(ProgressWindowTest, LetsMessagesThroughWithoutClosingOrRerunning) {
    int runs = 0;
    int timerTicks = 0;
    bool stillOpenAfterPasses = false;
    ProgressWindow* windowPtr = nullptr;
    ProgressWindow window([&] {
        ++runs;
        QTimer::singleShot(0, [&] { ++timerTicks; });
        for (int i = 0; i < 20; ++i) ProgressWindow::SetCurrentProgressText(QString("Step %1/20").arg(i + 1));
        // A plain QDialog would go away on either the close request or the Escape key; here both
        // must be ignored while the work runs.
        windowPtr->close();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(windowPtr, &escape);
        QDialog nested;
        // Closes the nested box from inside its own loop; without it exec would not return.
        QTimer::singleShot(20, &nested, &QDialog::accept);
        nested.exec();
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(windowPtr, &activate);
        // Gives anything the requests above may have queued, such as a delayed close or a second
        // start, time to happen before visibility is read.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        stillOpenAfterPasses = windowPtr->isVisible();
    });
    // The callback holds this pointer by reference, so it is enough to set it before RunModal
    // starts the work.
    windowPtr = &window;
    window.RunModal();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(timerTicks, 1);
    EXPECT_TRUE(stillOpenAfterPasses);
    EXPECT_EQ(window.ProgressText(), "Step 20/20");
    EXPECT_FALSE(window.isVisible());
}

// An exception from the work must stay inside RunModal and still count as finished. The second
// half shows a window with show(), where neither the activation nor an event pass may start the
// work.
TEST_F(ProgressWindowTest, ClosesWhenTheWorkRaisesAndNeverRunsUnlessShownModally) {
    ProgressWindow failing([] { throw std::runtime_error("host failed"); });
    failing.RunModal();
    EXPECT_TRUE(failing.WorkFinished());
    EXPECT_FALSE(failing.isVisible());

    int runs = 0;
    ProgressWindow modeless([&] { ++runs; });
    modeless.show();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&modeless, &activate);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
    modeless.hide();
}

TEST_F(ProgressWindowTest, NestedWindowsTrackTheInnermostOne) {
    ProgressWindow* innerSeen = nullptr;
    ProgressWindow* outerAfterInner = nullptr;
    ProgressWindow outer([&] {
        ProgressWindow inner([&] { innerSeen = ProgressWindow::Current(); });
        inner.RunModal();
        // Read after the inner window is done: the outer one must be current again, not null.
        outerAfterInner = ProgressWindow::Current();
        EXPECT_NE(innerSeen, ProgressWindow::Current());
    });
    outer.RunModal();
    EXPECT_NE(innerSeen, nullptr);
    EXPECT_EQ(outerAfterInner, &outer);
}

}  // namespace
