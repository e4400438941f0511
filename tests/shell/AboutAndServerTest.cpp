// The update-server check and the About window.
#include <QDate>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "ui_TQX3AboutFm.h"
#include "ShellFixture.h"
#include "platform/IniFile.h"
#include "platform/ui/FormSettings.h"
#include "platform/ui/LocaleSettings.h"
#include "shell/AboutForm.h"
#include "shell/CheckServer.h"

namespace glimra::test {
namespace {

// Test days are counted from today so that the age limits hold whenever the tests run. The text
// has the form that is compared with the stored day.
std::string DayText(int daysFromToday) {
    const QDate day = QDate::currentDate().addDays(daysFromToday);
    return platform::DateToText({day.year(), day.month(), day.day()});
}

// A real listener on the loopback address stands for the update server, so a check shows up as a
// pending connection. The settings pass through the ini file on disk, and error boxes land in the
// scripted message service.
class ServerCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(drive / "Vorta" / "Glimra3" / "ini");
        // No port is given, so the system picks a free one, which ConfigureLocal later reads from
        // the server.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    }
    // The file is loaded before it is changed, so entries not written here are carried over. A
    // null checkDay leaves the stored day alone, while a pointer to an empty string writes an
    // empty entry.
    void Configure(const std::string& host, int port, const std::string* checkDay) {
        platform::IniFile file;
        file.Load(platform::ConfIniFileName);
        file.WriteString("Updates", "ServerHost", host);
        file.WriteInteger("Updates", "ServerPort", port);
        if (checkDay) file.WriteString("Updates", "CheckDay", *checkDay);
        ASSERT_TRUE(file.Save(platform::ConfIniFileName));
    }
    void ConfigureLocal(const std::string* checkDay) { Configure("127.0.0.1", server.serverPort(), checkDay); }
    std::string StoredDay() {
        platform::IniFile file;
        file.Load(platform::ConfIniFileName);
        return file.ReadString("Updates", "CheckDay", "");
    }
    // Waits up to 200 ms for a connection and also accepts one already queued. A case that expects
    // no connection therefore takes the full wait.
    bool Connected() { return server.waitForNewConnection(200) || server.hasPendingConnections(); }
    // A port nothing listens on.
    static int RefusingPort() {
        // Listening for a moment gets a free port number; the listener is destroyed on return,
        // which releases the port again.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        return closed.serverPort();
    }

    ScopedDriveC drive;
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scopedMessages{messages};
    QTcpServer server;
};

// The cases sit on both sides of the limit: 5 days is still recent and 6 is old. A day in the
// future counts as old too, so a wrong clock cannot put off the check for long.
TEST_F(ServerCheckTest, StartupChecksOnlyWhenTheStoredDayIsOld) {
    struct Case {
        const char* what;
        std::optional<int> daysFromToday;  // nothing: no stored day
        bool connects;
    };
    const Case cases[] = {{"3 days old", -3, false},
                          {"5 days old", -5, false},
                          {"6 days old", -6, true},
                          {"10 days ahead", 10, true},
                          {"missing", std::nullopt, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A missing day is written as an empty entry, since Configure gets a pointer to an empty
        // string and not a null pointer.
        const std::string day = c.daysFromToday ? DayText(*c.daysFromToday) : std::string();
        ConfigureLocal(&day);
        shell::CheckServer(false);
        // Must be read before the queue is emptied below. The emptying matters as well: a
        // connection left over would make the next case look connected.
        EXPECT_EQ(Connected(), c.connects);
        while (server.hasPendingConnections()) server.nextPendingConnection()->abort();
        // A check that connects stamps today's date; one that is skipped leaves the stored text as
        // it was.
        EXPECT_EQ(StoredDay(), c.connects ? DayText(0) : day);
    }
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(ServerCheckTest, TheButtonAlwaysConnectsAndReportsOnlyFailures) {
    // Three days old is too recent for a start-up check, so a connection here can only come from
    // the true argument.
    const std::string recent = DayText(-3);
    ConfigureLocal(&recent);
    shell::CheckServer(true);
    EXPECT_TRUE(Connected());
    EXPECT_EQ(StoredDay(), recent);  // a recent day is kept
    EXPECT_TRUE(messages.Shown().empty());

    Configure("127.0.0.1", RefusingPort(), &recent);
    shell::CheckServer(true);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, shell::BadConnectionText);
    EXPECT_EQ(messages.Shown()[0].icon, platform::MessageIcon::Error);

    messages.Clear();
    shell::CheckServer(false);  // a refusing server is silent at start-up
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(ServerCheckTest, NoConfiguredServerTriesNothingAtStartup) {
    Configure("", 80, nullptr);
    shell::CheckServer(false);
    EXPECT_TRUE(messages.Shown().empty());
    // The day is stamped even though there is no host to reach.
    EXPECT_EQ(StoredDay(), DayText(0));
    // Text that is no date falls on the same side of the limit as the 6-day-old case, so it counts
    // as old.
    EXPECT_GT(shell::DaysSince("not a date"), 5);
}

class AboutTest : public ShellFixture {};

TEST_F(AboutTest, ShowsTheVersionAndScalesItsHeight) {
    // At 150 percent the height is 195 * 1.5 = 292.5, and the expected 292 shows that the half
    // pixel is dropped.
    for (const auto& [scale, height] : {std::pair{100, 195}, std::pair{150, 292}}) {
        platform::WriteIniInteger(platform::ConfIniFileName, "Window", "FormScaleFactor", scale);
        platform::LoadFormScaleFactor();
        QWidget owner;
        owner.setWindowFlag(Qt::WindowStaysOnTopHint);
        int shownHeight = 0;
        bool ownerOnTop = true;
        std::string version;
        // Waits for the window to be up and active, however slow the machine.
        QTimer poll;
        // ShowAbout does not return until the window closes, so the window has to be read and
        // closed by a timer that runs inside its modal loop.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* about = qobject_cast<shell::TQX3AboutFm*>(QApplication::activeModalWidget());
            // A label that still ends after the colon has no version yet; the next tick, 20 ms
            // later, looks again.
            if (!about || !about->isVisible() || about->ui->VersionLabel->text() == "Version: ") return;
            // Stopped before the click, so that no further tick can reach a window that is
            // closing.
            poll.stop();
            shownHeight = about->height();
            ownerOnTop = platform::IsStayOnTop(&owner);
            version = about->ui->VersionLabel->text().toStdString();
            about->ui->Button1->click();
        });
        poll.start(20);
        shell::ShowAbout(&owner);
        EXPECT_EQ(shownHeight, height) << scale;
        // The owner starts on top, loses that while the window is open and has it again
        // afterwards. The starting value true makes this fail if the poll never read the window.
        EXPECT_FALSE(ownerOnTop);
        EXPECT_TRUE(platform::IsStayOnTop(&owner));
        EXPECT_EQ(version, "Version: 4.0.0.0");
    }
    // Puts the loaded scale back to 100, so that it does not carry over into later tests.
    platform::WriteIniInteger(platform::ConfIniFileName, "Window", "FormScaleFactor", 100);
    platform::LoadFormScaleFactor();
}

TEST_F(AboutTest, OpensInTheMiddleOfTheScreenNotOfItsOwner) {
    QWidget owner;
    // The owner's middle lies near (100, 50), far from the middle of an ordinary screen, so
    // centring on the wrong one would be noticed.
    owner.setGeometry(0, 0, 200, 100);
    owner.show();
    QPoint centre;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* about = qobject_cast<shell::TQX3AboutFm*>(QApplication::activeModalWidget());
        if (!about || !about->isVisible()) return;
        poll.stop();
        centre = about->frameGeometry().center();
        about->ui->Button1->click();
    });
    poll.start(20);
    shell::ShowAbout(&owner);
    const QPoint screen = owner.screen()->availableGeometry().center();
    // A pixel or two either way for the frame's rounding.
    EXPECT_LE(std::abs(centre.x() - screen.x()), 3) << centre.x();
    EXPECT_LE(std::abs(centre.y() - screen.y()), 3) << centre.y();
}

}  // namespace
}  // namespace glimra::test
