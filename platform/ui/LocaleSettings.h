#pragma once
// The number and date format the system writes and reads: stored files were
// written with "." and "dd.mm.yyyy", so those are the defaults whatever the
// desktop's locale says.
#include <optional>
#include <string>
#include <string_view>

namespace glimra::platform {

struct FormatSettings {
    char DecimalSeparator = '.';
    // "d", "dd", "m", "mm", "yy", "yyyy"; every other character is literal.
    std::string ShortDateFormat = "dd.mm.yyyy";
};

const FormatSettings& CurrentFormatSettings();
void SetFormatSettings(const FormatSettings& settings);

struct CalendarDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

std::string DateToText(const CalendarDate& date, const FormatSettings& settings = CurrentFormatSettings());
// Nothing when the text does not follow the pattern or names no real day.
std::optional<CalendarDate> TextToDate(std::string_view text, const FormatSettings& settings = CurrentFormatSettings());

// Puts other settings in force for the lifetime of the object (tests).
class ScopedFormatSettings {
public:
    explicit ScopedFormatSettings(const FormatSettings& settings);
    ~ScopedFormatSettings();
    ScopedFormatSettings(const ScopedFormatSettings&) = delete;
    ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

private:
    FormatSettings previous_;
};

}  // namespace glimra::platform
