/*
 * Checks conversion between numbers and their text in both directions. Formatting follows two
 * rounding rules: fixed decimals round halves away from zero, while whole numbers round them to
 * even. The parsers return an optional value, which is empty for text that is not a complete
 * number.
 */
#include "controls/VortaNumberText.h"

#include <gtest/gtest.h>

#include <limits>

namespace glimra::controls {
namespace {

TEST(VortaNumberText, FixedFromFifteenDigitsHalfAwayFromZero) {
    struct Case { double value; int decimals; char separator; const char* text; };
    // A negative value that rounds to zero loses its sign, and 1e15, with sixteen digits before
    // the point, switches to exponent form.
    const Case cases[] = {
        {12.345, 2, '.', "12.35"},      // the double lies below 12.345; its decimal form does not
        {1.005, 2, '.', "1.01"},        {12.3456, 2, '.', "12.35"},
        {2.5, 0, '.', "3"},             {-2.5, 0, '.', "-3"},
        {0.125, 2, '.', "0.13"},        {-0.001, 2, '.', "0.00"},
        {0.0005, 3, '.', "0.001"},      {0.0004, 2, '.', "0.00"},
        {999.995, 2, '.', "1000.00"},   {0, 2, '.', "0.00"},
        {10 / 25.4, 4, '.', "0.3937"},  {25.4 / 25.4, 4, '.', "1.0000"},
        {2.5, 2, ',', "2,50"},          {-90, 1, '.', "-90.0"},
        {1.0 / 3, 18, '.', "0.333333333333333000"},  // 15 significant digits, then zeros
        {123456.789, 0, '.', "123457"}, {1e15, 2, '.', "1E15"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals, c.separator), c.text) << c.value;
}

TEST(VortaNumberText, IntegersRoundHalvesToEven) {
    struct Case { double value; const char* text; std::int32_t rounded; };
    const Case cases[] = {{2.5, "2", 2}, {3.5, "4", 4}, {-2.5, "-2", -2}, {-0.4, "0", 0}, {99.6, "100", 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(FormatRoundedInteger(c.value), c.text) << c.value;
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
    }
    // The text form may exceed 32 bits, but RoundHalfEven stops at the nearest 32-bit limit
    // instead of overflowing.
    EXPECT_EQ(FormatRoundedInteger(1e10), "10000000000");
    EXPECT_EQ(RoundHalfEven(1e12), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(RoundHalfEven(-1e12), std::numeric_limits<std::int32_t>::min());
}

TEST(VortaNumberText, TypedNumbers) {
    EXPECT_EQ(ParseTypedFloat("12.5", '.'), 12.5);
    EXPECT_EQ(ParseTypedFloat("-0,25", ','), -0.25);
    EXPECT_EQ(ParseTypedFloat("5.", '.'), 5.0);
    // The separator must match exactly, so a comma fails when a point is expected.
    for (const char* bad : {"", "-", ".", "-.", "1e5", " 1", "1,5"})
        EXPECT_FALSE(ParseTypedFloat(bad, '.').has_value()) << bad;
    EXPECT_EQ(ParseTypedInteger("-42"), -42);
    // A number too large for the integer is refused here, not clamped as in RoundHalfEven.
    for (const char* bad : {"", "-", "4-", "99999999999", "1.0"})
        EXPECT_FALSE(ParseTypedInteger(bad).has_value()) << bad;
}

}  // namespace
}  // namespace glimra::controls
