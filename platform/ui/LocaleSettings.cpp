/*
 * Converts calendar dates to text and back by walking a pattern such as dd.mm.yyyy the same way in
 * both directions: runs of d, m or y stand for fields, and other characters stand for themselves.
 * The settings in force are one shared object that is read by reference, replaced as a whole and
 * put back by the scoped object's destructor.
 */
#include "platform/ui/LocaleSettings.h"

namespace glimra::platform {
namespace {

// Made on first use, so a caller that runs during static initialization finds it ready.
FormatSettings& Settings() {
    static FormatSettings settings;
    return settings;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month indexes the table and must be 1..12; TextToDate checks it before calling.
int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

std::string Padded(int value, std::size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

// Length of the run of pattern letter c starting at pos.
std::size_t RunLength(std::string_view pattern, std::size_t pos) {
    // Setting bit 0x20 folds ASCII letters to lower case, so "DD" and "Dd" are one run of two.
    std::size_t end = pos;
    while (end < pattern.size() && (pattern[end] | 0x20) == (pattern[pos] | 0x20)) ++end;
    return end - pos;
}

}  // namespace

const FormatSettings& CurrentFormatSettings() { return Settings(); }
void SetFormatSettings(const FormatSettings& settings) { Settings() = settings; }

std::string DateToText(const CalendarDate& date, const FormatSettings& settings) {
    const std::string_view pattern = settings.ShortDateFormat;
    std::string text;
    for (std::size_t pos = 0; pos < pattern.size();) {
        const char letter = static_cast<char>(pattern[pos] | 0x20);
        if (letter != 'd' && letter != 'm' && letter != 'y') {
            text += pattern[pos++];
            continue;
        }
        const std::size_t run = RunLength(pattern, pos);
        pos += run;
        if (letter == 'd') text += Padded(date.Day, run >= 2 ? 2 : 1);
        else if (letter == 'm') text += Padded(date.Month, run >= 2 ? 2 : 1);
        else if (run <= 2) text += Padded(date.Year % 100, 2);
        else text += Padded(date.Year, 4);
    }
    return text;
}

std::optional<CalendarDate> TextToDate(std::string_view text, const FormatSettings& settings) {
    const std::string_view pattern = settings.ShortDateFormat;
    CalendarDate date;
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    for (std::size_t pos = 0; pos < pattern.size();) {
        const char letter = static_cast<char>(pattern[pos] | 0x20);
        if (letter != 'd' && letter != 'm' && letter != 'y') {
            if (at >= text.size() || text[at] != pattern[pos]) return std::nullopt;
            ++at;
            ++pos;
            continue;
        }
        const std::size_t run = RunLength(pattern, pos);
        pos += run;
        int value = 0;
        std::size_t digits = 0;
        // The length of the run is not enforced: one to four digits are taken, so "1.2.2024" also
        // fits dd.mm.yyyy.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4) {
            value = value * 10 + (text[at++] - '0');
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        if (letter == 'd') date.Day = value;
        else if (letter == 'm') date.Month = value;
        else date.Year = digits <= 2 ? 2000 + value : value;
    }
    while (at < text.size() && text[at] == ' ') ++at;
    if (at != text.size()) return std::nullopt;
    if (date.Month < 1 || date.Month > 12 || date.Year < 1) return std::nullopt;
    // Comes after the month check because the month is used as an index here.
    if (date.Day < 1 || date.Day > DaysInMonth(date.Year, date.Month)) return std::nullopt;
    return date;
}

// The old settings are copied before the new ones replace them, so nested objects unwind in
// reverse order.
ScopedFormatSettings::ScopedFormatSettings(const FormatSettings& settings) : previous_(Settings()) {
    Settings() = settings;
}

ScopedFormatSettings::~ScopedFormatSettings() { Settings() = previous_; }

}  // namespace glimra::platform
