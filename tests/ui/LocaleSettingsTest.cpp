/*
 * Checks the default format settings and the conversion of dates to text and back.
 * ScopedFormatSettings replaces the current settings until its block ends, and TextToDate called
 * without settings reads dd.mm.yyyy here.
 */
#include "platform/ui/LocaleSettings.h"

#include <gtest/gtest.h>

namespace glimra::platform {
namespace {

TEST(LocaleSettings, DefaultsAreThoseOfStoredFiles) {
    EXPECT_EQ(CurrentFormatSettings().DecimalSeparator, '.');
    EXPECT_EQ(CurrentFormatSettings().ShortDateFormat, "dd.mm.yyyy");
    {
        ScopedFormatSettings comma({',', "d/m/yy"});
        EXPECT_EQ(CurrentFormatSettings().DecimalSeparator, ',');
    }
    EXPECT_EQ(CurrentFormatSettings().DecimalSeparator, '.');
}

TEST(LocaleSettings, ShortDatesBothWays) {
    struct Case { const char* pattern; CalendarDate date; const char* text; };
    const Case cases[] = {
        {"dd.mm.yyyy", {2014, 1, 1}, "01.01.2014"},
        {"dd.mm.yyyy", {2026, 12, 27}, "27.12.2026"},
        {"d/m/yy", {2024, 2, 9}, "9/2/24"},
        {"yyyy-mm-dd", {2000, 2, 29}, "2000-02-29"},
    };
    for (const Case& c : cases) {
        const FormatSettings settings{'.', c.pattern};
        EXPECT_EQ(DateToText(c.date, settings), c.text);
        // The two-digit year in 9/2/24 has to come back as 2024.
        EXPECT_EQ(TextToDate(c.text, settings), c.date) << c.text;
    }
    // Days a month lacks are refused, not carried over: 2023 is no leap year, so its 29 February
    // fails.
    for (const char* bad : {"", "1.1", "31.02.2024", "29.02.2023", "01-01-2014", "01.13.2014", "01.01.2014x"})
        EXPECT_FALSE(TextToDate(bad).has_value()) << bad;
    // Reading is looser than writing: dd and mm also take one digit.
    EXPECT_EQ(TextToDate("1.1.2014"), (CalendarDate{2014, 1, 1}));
}

}  // namespace
}  // namespace glimra::platform
