#pragma once
// The numeric input's number texts, free of any window.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace glimra::controls {

// Fixed-point notation from 15 significant digits with `decimals` digits after
// the separator, the last one rounded half away from zero on the decimal form
// (12.345 gives "12.35" although the double lies just below). Numbers of 1E15
// and more fall back to general notation.
std::string FormatFixed(double value, int decimals, char decimalSeparator);

// Rounded to the nearest integer, halves to even, as a plain integer.
std::string FormatRoundedInteger(double value);

// Round to nearest, halves to even, clamped into the 32-bit range.
std::int32_t RoundHalfEven(double value);

// The typed text as a float: digits, one leading "-", at most one separator.
std::optional<double> ParseTypedFloat(std::string_view text, char decimalSeparator);
// The typed text as a 32-bit integer.
std::optional<std::int32_t> ParseTypedInteger(std::string_view text);

}  // namespace glimra::controls
