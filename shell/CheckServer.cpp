/*
 * Decides whether a connection test is due, runs it, and reports a failure only to a user who
 * asked. CheckServer reads day, host and port from the ini file, then passes the address to
 * CanConnect. Exceptions on the way are swallowed, so a check cannot disturb its caller.
 */
#include "shell/CheckServer.h"

#include <QDate>
#include <QTcpSocket>
#include <cstdlib>

#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ui/FormSettings.h"
#include "platform/ui/LocaleSettings.h"

namespace glimra::shell {
namespace {

constexpr const char* UpdatesSection = "Updates";
// 1048576 days, far beyond the five-day limit, so an unreadable day makes a check due.
constexpr int LongPast = 1 << 20;

std::string TodayText() {
    const QDate today = QDate::currentDate();
    return platform::DateToText({today.year(), today.month(), today.day()});
}

}  // namespace

std::string GetVersionText() { return "4.0.0.0"; }

int DaysSince(const std::string& dayText) {
    const auto date = platform::TextToDate(dayText);
    if (!date) return LongPast;
    const QDate day(date->Year, date->Month, date->Day);
    if (!day.isValid()) return LongPast;
    return static_cast<int>(std::llabs(day.daysTo(QDate::currentDate())));
}

bool CanConnect(const std::string& host, int port, int timeoutMs) {
    // The range is tested before the cast to 16 bits, which would turn 65536 into 0.
    if (host.empty() || port <= 0 || port > 65535) return false;
    QTcpSocket socket;
    socket.connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
    const bool connected = socket.waitForConnected(timeoutMs);
    socket.abort();
    return connected;
}

void CheckServer(bool userAsked) {
    try {
        std::string day;
        std::string host;
        int port = 80;
        try {
            platform::IniFile file;
            file.Load(platform::ConfIniFileName);
            day = file.ReadString(UpdatesSection, "CheckDay", "");
            if (day.empty()) day = DefaultCheckDay;
            host = file.ReadString(UpdatesSection, "ServerHost", "");
            port = file.ReadInteger(UpdatesSection, "ServerPort", 80);
            // Only the file gets today's date. The variable keeps the old day, so the test below
            // still sees this check as due.
            if (DaysSince(day) > 5) {
                file.WriteString(UpdatesSection, "CheckDay", TodayText());
                file.Save(platform::ConfIniFileName);
            }
        } catch (...) {
        }
        // Days are whole numbers: at 5 a start-up check ends here, at 6 it goes on.
        if (DaysSince(day) < 6 && !userAsked) return;
        // No server configured: nothing to try, and nothing to report at start-up.
        if (host.empty() && !userAsked) return;
        const bool reachable = CanConnect(host, port, ServerConnectTimeoutMs);
        if (!reachable && userAsked) platform::GlimraMessage(BadConnectionText, platform::MessageIcon::Error);
    } catch (...) {
    }
}

}  // namespace glimra::shell
