#pragma once
// Whether the update server can be reached: a TCP connect, nothing more.
// The host name and port come from section "Updates" ("ServerHost",
// "ServerPort", default 80); an empty host, the default, means no server is
// configured and nothing is tried.
#include <string>

namespace glimra::shell {

inline constexpr const char* BadConnectionText = "Bad internet connection. Can not connect to server.";
inline constexpr const char* DefaultCheckDay = "01.01.2014";
inline constexpr int ServerConnectTimeoutMs = 1000;

// userAsked: the About window's button; it always connects and reports a
// failure. At start-up (false) the check runs at most once in six days and
// is silent. "CheckDay" is rewritten when the stored day is more than five
// days away, in either direction.
void CheckServer(bool userAsked);

// A TCP connect within the time-out.
bool CanConnect(const std::string& host, int port, int timeoutMs);

// Whole days between the day text (the locale's short date) and today, in either
// direction; an unreadable text counts as long past.
int DaysSince(const std::string& dayText);

std::string GetVersionText();

}  // namespace glimra::shell
