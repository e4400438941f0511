#include "drawhost/SvgNumber.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace glimra::drawhost::svg {
namespace {

constexpr int Digits = 12;  // significant digits written

constexpr std::uint64_t PowerOfTen(int exponent) {
    std::uint64_t power = 1;
    while (exponent-- > 0) power *= 10;
    return power;
}

#ifdef __SIZEOF_INT128__
constexpr std::uint64_t TwelveDigitsLow = PowerOfTen(Digits - 1);
constexpr std::uint64_t TwelveDigitsHigh = PowerOfTen(Digits);

// Magnitude rounded half to even to twelve digits, as an integer from 10^11
// to below 10^12, exactly: the magnitude is an integer times a power of two,
// so times a power of ten it is an exact 128-bit integer shifted right. Sets
// Exponent to the decimal exponent of the first digit after rounding. False
// outside the magnitudes %g writes without an exponent.
bool RoundToTwelveDigits(double magnitude, std::uint64_t& digits, int& exponent) {
    if (!(magnitude >= 1e-5 && magnitude < 1e12)) return false;
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int binaryExponent = static_cast<int>(bits >> 52) - 1023;  // normal: magnitude >= 1e-5
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int shift = 52 - binaryExponent;  // magnitude = mantissa / 2^shift, shift from 13 to 69
    // floor(log10(2^binaryExponent)), then at most one step up.
    int decimal = (binaryExponent * 1233) >> 12;
    for (;;) {
        const int scale = Digits - 1 - decimal;  // from 0 to 16
        const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * PowerOfTen(scale);
        std::uint64_t whole = static_cast<std::uint64_t>(scaled >> shift);
        if (whole >= TwelveDigitsHigh) {
            ++decimal;
            continue;
        }
        if (whole < TwelveDigitsLow) {
            --decimal;
            continue;
        }
        const unsigned __int128 rest = scaled & ((static_cast<unsigned __int128>(1) << shift) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (rest > half || (rest == half && (whole & 1))) ++whole;
        if (whole == TwelveDigitsHigh) {
            whole = TwelveDigitsLow;
            ++decimal;
        }
        digits = whole;
        exponent = decimal;
        return exponent >= -4 && exponent < Digits;
    }
}
#else
bool RoundToTwelveDigits(double, std::uint64_t&, int&) { return false; }
#endif

}  // namespace

void AppendNumber(std::string& text, double value) {
    if (std::fabs(value) < 1e-12) value = 0.0;
    std::uint64_t rounded = 0;
    int exponent = 0;
    if (value == 0.0 || !RoundToTwelveDigits(std::fabs(value), rounded, exponent)) {
        // Zero, exponent notation and what is not a number, as printf has them.
        char buffer[40];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, Digits);
        text.append(buffer, written.ptr);
        return;
    }
    char digits[Digits];
    for (int k = Digits - 1; k >= 0; --k, rounded /= 10) digits[k] = static_cast<char>('0' + rounded % 10);
    int count = Digits;
    while (digits[count - 1] == '0') --count;  // the first digit is never 0

    // As %g places them: trailing zeros of the fraction dropped.
    char out[Digits + 8];
    char* at = out;
    if (value < 0) *at++ = '-';
    if (exponent < 0) {
        *at++ = '0';
        *at++ = '.';
        for (int k = -exponent - 1; k > 0; --k) *at++ = '0';
        std::memcpy(at, digits, static_cast<std::size_t>(count));
        at += count;
    } else {
        const int whole = exponent + 1;
        if (count <= whole) {
            std::memcpy(at, digits, static_cast<std::size_t>(count));
            at += count;
            for (int k = whole - count; k > 0; --k) *at++ = '0';
        } else {
            std::memcpy(at, digits, static_cast<std::size_t>(whole));
            at += whole;
            *at++ = '.';
            std::memcpy(at, digits + whole, static_cast<std::size_t>(count - whole));
            at += count - whole;
        }
    }
    text.append(out, at);
}

std::string FormatNumber(double value) {
    std::string text;
    AppendNumber(text, value);
    return text;
}

}  // namespace glimra::drawhost::svg
