/*
 * Reads the sign and the base prefix first, then gathers digits in a 64-bit value checked after
 * each one, and only at the end fits it to 32 signed bits.
 */
#include "platform/IntegerText.h"

#include <cstdint>

namespace glimra::platform {

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    bool hex = false;
    if (pos < text.size() && text[pos] == '$') {
        hex = true;
        ++pos;
    } else if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        hex = true;
        pos += 2;
    }
    // No digits followed: empty text, a lone sign, "$" or "0x".
    if (pos == text.size()) return std::nullopt;

    std::uint64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * (hex ? 16 : 10) + digit;
        // Testing at each digit keeps long input from overflowing value. The decimal limit is one
        // above the largest int so that "-2147483648" gets through.
        if (value > (hex ? 0xFFFFFFFFull : 0x80000000ull)) return std::nullopt;
    }
    if (hex) {
        // Hexadecimal digits give the bit pattern.
        auto bits = static_cast<std::uint32_t>(value);
        // Two's complement negation: "-$1" gives 0xFFFFFFFF, which is -1.
        if (negative) bits = ~bits + 1u;
        return static_cast<std::int32_t>(bits);
    }
    // Negated in 64 bits, as 2147483648 has no positive 32-bit form.
    if (negative) return static_cast<std::int32_t>(-static_cast<std::int64_t>(value));
    if (value > 0x7FFFFFFFull) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t defaultValue) {
    return ParseInteger(text).value_or(defaultValue);
}

}  // namespace glimra::platform
