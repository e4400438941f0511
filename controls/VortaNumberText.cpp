/*
 * Turns numbers into display text and typed text back into numbers, keeping no state between
 * calls. FormatFixed rounds a string of decimal digits rather than the double, then lays it out
 * around the separator. The integer formatting rounds through std::nearbyint, which takes halves
 * to even under the default rounding mode. The parsers return nullopt for text they refuse, which
 * keeps a refusal apart from a typed zero.
 */
#include "controls/VortaNumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/DecimalDigits.h"
#include "platform/IniFile.h"

namespace glimra::controls {

std::string FormatFixed(double value, int decimals, char decimalSeparator) {
    if (!std::isfinite(value)) return platform::FloatToGeneralText(value, decimalSeparator);
    if (decimals < 0) decimals = 0;
    std::string digits;  // the 15 significant digits, then the decimal exponent
    int exponent = 0;
    bool negative = false;
    if (value != 0) {
        platform::DecimalDigits significant = platform::SignificantDigits(value);
        negative = significant.negative;
        digits = std::move(significant.digits);
        exponent = significant.exponent;
        if (exponent >= 15) return platform::FloatToGeneralText(value, decimalSeparator);
    }

    // Digits kept: those before the point and `decimals` after it.
    const long long keep = static_cast<long long>(exponent) + 1 + decimals;
    // A negative keep means the value is too small to reach the last place shown: 0.004 with one
    // decimal has exponent -3 and keep -1. A keep of 0 still needs the rounding below, as 0.05
    // with one decimal becomes 0.1.
    if (digits.empty() || keep < 0) {
        digits.clear();
        exponent = 0;
    } else if (keep < static_cast<long long>(digits.size())) {
        const bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (roundUp) {
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            // Every kept digit was a nine, so the number gains a place: 9.996 with two decimals
            // goes from 999 to 1000 with exponent 1 and prints as 10.00.
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                ++exponent;
            } else {
                ++digits[i - 1];
            }
        }
    }
    // Lay the digits out around the point: value = 0.d1d2... x 10^(exponent + 1).
    const long long integerCount = static_cast<long long>(exponent) + 1;
    auto digitAt = [&](long long position) {  // position 0 is the first significant digit
        return position >= 0 && position < static_cast<long long>(digits.size())
                   ? digits[static_cast<std::size_t>(position)] : '0';
    };
    std::string integerPart;
    for (long long i = 0; i < integerCount; ++i) integerPart += digitAt(i);
    if (integerPart.empty()) integerPart.push_back('0');
    std::string fraction;
    for (int i = 0; i < decimals; ++i) fraction += digitAt(integerCount + i);

    // Tested after rounding, so -0.004 with two decimals gives 0.00 without a minus.
    const bool allZero = digits.find_first_not_of('0') == std::string::npos;
    std::string text = negative && !allZero ? "-" : "";
    text += integerPart;
    if (decimals > 0) {
        text += decimalSeparator;
        text += fraction;
    }
    return text;
}

std::int32_t RoundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value);
    // The limits come before the cast, which is undefined for a double outside the 32-bit range.
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

std::string FormatRoundedInteger(double value) {
    if (!std::isfinite(value)) return "0";
    const double rounded = std::nearbyint(value);
    // The bound lies below 2^63, about 9.22e18, so the cast cannot overflow.
    if (std::fabs(rounded) < 9.0e18) return std::to_string(static_cast<long long>(rounded));
    return platform::FloatToGeneralText(rounded, '.');
}

std::optional<double> ParseTypedFloat(std::string_view text, char decimalSeparator) {
    if (text.empty()) return std::nullopt;
    // Only the characters are checked here, which refuses forms such as 1e5; their arrangement is
    // left to TextToFloat.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '-' || c == decimalSeparator)) return std::nullopt;
    return platform::TextToFloat(text, decimalSeparator);
}

std::optional<std::int32_t> ParseTypedInteger(std::string_view text) {
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end pointer is what refuses
    // 12a; a number beyond 32 bits sets the error code.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace glimra::controls
