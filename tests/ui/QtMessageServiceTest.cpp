/*
 * Runs the Qt message boxes and file dialogs for real and answers them from a timer. Show and
 * AskFileName block in a modal event loop, so each test starts a polling timer first; it fires
 * inside that loop, notes what the dialog shows and closes it, which lets the call return. The
 * filter conversion and the installing of the window layer are checked without a dialog.
 */
#include "platform/ui/QtMessageService.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "platform/PendingMessages.h"
#include "platform/WinPath.h"
#include "support/ScopedDriveC.h"

namespace glimra::platform {
namespace {

// Holds copies taken while the box is open, because the test has no access to the box once Show
// has returned.
struct Seen {
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool onTop = false;
    bool modal = false;
};

// Answers the next box by clicking one of its buttons, and notes what it showed.
void AnswerNextBox(QMessageBox::StandardButton answer, Seen& seen) {
    // The timer keeps a reference to seen, so seen must live until the box has been answered.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Until a visible message box is the active modal widget, the tick does nothing and the
        // next one, 10 ms later, tries again.
        if (!box || !box->isVisible()) return;
        // Has to come before the click, which closes the box.
        seen = {box->windowTitle(), box->icon(), box->standardButtons(),
                box->windowFlags().testFlag(Qt::WindowStaysOnTopHint), box->windowModality() == Qt::ApplicationModal};
        box->button(answer)->click();
        // This runs inside the timer's own signal, so deleting it directly would destroy the
        // sender while it is still emitting.
        poll->deleteLater();
    });
    poll->start(10);
}

TEST(QtMessageService, ShowsTheBoxesAPersonSees) {
    struct Case {
        MessageStyle style;
        MessageIcon icon;
        MessageButtons buttons;
        QMessageBox::StandardButton click;
        MessageResult result;
        const char* title;
        QMessageBox::Icon qtIcon;
        QMessageBox::StandardButtons qtButtons;
        bool onTop;
    };
    // The style decides more than looks: GlimraBox alone stays on top, and StandardDialog takes
    // its title from the icon, here Error, where the other two show Glimra.
    const Case cases[] = {
        {MessageStyle::GlimraBox, MessageIcon::Warning, MessageButtons::YesNo, QMessageBox::Yes, MessageResult::Yes,
         "Glimra", QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, true},
        {MessageStyle::GlimraBox, MessageIcon::Error, MessageButtons::YesNoCancel, QMessageBox::Cancel,
         MessageResult::Cancel, "Glimra", QMessageBox::Critical,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, true},
        {MessageStyle::GlimraBox, MessageIcon::Information, MessageButtons::Ok, QMessageBox::Ok, MessageResult::Ok,
         "Glimra", QMessageBox::Information, QMessageBox::Ok, true},
        {MessageStyle::PlainDialog, MessageIcon::None, MessageButtons::Ok, QMessageBox::Ok, MessageResult::Ok,
         "Glimra", QMessageBox::NoIcon, QMessageBox::Ok, false},
        {MessageStyle::StandardDialog, MessageIcon::Error, MessageButtons::Ok, QMessageBox::Ok, MessageResult::Ok,
         "Error", QMessageBox::Critical, QMessageBox::Ok, false},
    };
    QtMessageService service;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        MessageRequest request;
        request.style = c.style;
        request.text = "Select stones from list.";
        request.icon = c.icon;
        request.buttons = c.buttons;
        Seen seen;
        // Must precede Show, which does not return before a button is clicked.
        AnswerNextBox(c.click, seen);
        EXPECT_EQ(service.Show(request), c.result);
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(seen.icon, c.qtIcon);
        EXPECT_EQ(seen.buttons, c.qtButtons);
        EXPECT_EQ(seen.onTop, c.onTop);
        EXPECT_TRUE(seen.modal);
    }
}

TEST(QtMessageService, FileFiltersInQtSpelling) {
    // The pattern is appended even when the label already names it.
    EXPECT_EQ(QtFileFilter("Price list (*.csv)|*.csv"), "Price list (*.csv) (*.csv)");
    // Label and pattern alternate between the bars; filters are joined with two semicolons, and a
    // semicolon between patterns becomes a blank.
    EXPECT_EQ(QtFileFilter("Series|*.qxc|Images|*.jpg;*.jpeg"), "Series (*.qxc);;Images (*.jpg *.jpeg)");
    EXPECT_EQ(QtFileFilter(""), "");
}

TEST(QtMessageService, FileDialogsMapWindowsFoldersAndReturnTheChoice) {
    test::ScopedDriveC dir;
    std::filesystem::create_directories(dir / "Vorta" / "temp");
    FileDialogRequest request;
    request.save = true;
    request.title = "Save price list";
    request.filter = "Price list|*.csv";
    request.defaultExt = "csv";
    request.initialDir = "C:\\Vorta\\temp";
    QString shownFolder, shownFilter;
    bool shownSave = false;
    // The first round confirms the dialog and the second cancels it, with the same request.
    for (const bool accept : {true, false}) {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll, accept] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            shownFolder = dialog->directory().absolutePath();
            shownFilter = dialog->selectedNameFilter();
            shownSave = dialog->acceptMode() == QFileDialog::AcceptSave;
            if (accept) {
                // Typed without an extension, so the .csv expected below has to come from
                // defaultExt.
                dialog->selectFile("prices");
                // QFileDialog declares accept as protected; through QDialog it is public, and the
                // virtual call still runs the file dialog's own version.
                static_cast<QDialog*>(dialog)->accept();
            } else {
                dialog->reject();
            }
            poll->deleteLater();
        });
        poll->start(10);
        const auto chosen = QtMessageService().AskFileName(request);
        // The drive-letter folder of the request must reach Qt as the real folder behind
        // ScopedDriveC.
        EXPECT_EQ(shownFolder.toStdString(), (dir / "Vorta" / "temp").string());
        EXPECT_EQ(shownFilter, "Price list (*.csv)");
        EXPECT_TRUE(shownSave);
        if (accept) {
            ASSERT_TRUE(chosen.has_value());
            // The choice comes back as a real path, not turned back into a drive-letter one.
            EXPECT_EQ(*chosen, (dir / "Vorta" / "temp" / "prices.csv").string());
        } else {
            EXPECT_FALSE(chosen.has_value());
        }
    }
}

TEST(QtMessageService, WindowLayerProcessesPendingMessages) {
    InstallWindowLayer();
    EXPECT_NE(dynamic_cast<QtMessageService*>(&Messages()), nullptr);
    bool delivered = false;
    // A queued call is only posted, so delivered stays false until ProcessPendingMessages runs the
    // event loop; a direct call would prove nothing.
    QMetaObject::invokeMethod(qApp, [&] { delivered = true; }, Qt::QueuedConnection);
    ProcessPendingMessages();
    EXPECT_TRUE(delivered);
    // The service and the handler are global and would outlast this test, so both are taken out
    // again.
    SetMessageService(nullptr);
    SetPendingMessagesHandler({});
}

}  // namespace
}  // namespace glimra::platform
