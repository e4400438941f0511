#include "drawhost/SvgNumber.h"

#include <array>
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

constexpr auto PowersOfTen = [] {
    std::array<std::uint64_t, 18> powers{};
    for (int k = 0; k < 18; ++k) powers[static_cast<std::size_t>(k)] = PowerOfTen(k);
    return powers;
}();

// "00" to "99".
constexpr auto DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int k = 0; k < 100; ++k) {
        pairs[static_cast<std::size_t>(2 * k)] = static_cast<char>('0' + k / 10);
        pairs[static_cast<std::size_t>(2 * k + 1)] = static_cast<char>('0' + k % 10);
    }
    return pairs;
}();

// The four digits of Value, below 10^4, as characters in a word, the first
// in the lowest byte: digits are put together in registers and stored
// once, so that no load waits on a store it only partly overlaps.
std::uint32_t FourDigits(std::uint32_t value) {
    std::uint16_t high, low;
    std::memcpy(&high, &DigitPairs[2 * (value / 100)], 2);
    std::memcpy(&low, &DigitPairs[2 * (value % 100)], 2);
    return static_cast<std::uint32_t>(high) | static_cast<std::uint32_t>(low) << 16;
}

// Trailing '0' characters of the Bytes lowest bytes of Word, last character highest.
int TrailingZeroCharacters(std::uint64_t word, int bytes) {
    const std::uint64_t zeros = 0x3030303030303030ull >> (64 - 8 * bytes);
    const std::uint64_t differing = (word ^ zeros) << (64 - 8 * bytes);
    return differing == 0 ? bytes : std::countl_zero(differing) / 8;
}

void Store(char* at, std::uint64_t word) { std::memcpy(at, &word, 8); }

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
        const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * PowersOfTen[static_cast<std::size_t>(scale)];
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
    static_assert(std::endian::native == std::endian::little, "digits are put together first byte lowest");
    const auto high = static_cast<std::uint32_t>(rounded / 100000000);
    const auto low = static_cast<std::uint32_t>(rounded % 100000000);
    const std::uint64_t first = FourDigits(high) | static_cast<std::uint64_t>(FourDigits(low / 10000)) << 32;
    const std::uint64_t last = FourDigits(low % 10000);
    const int trailing = TrailingZeroCharacters(last, 4);
    const int count = Digits - (trailing < 4 ? trailing : 4 + TrailingZeroCharacters(first, 8));  // the first digit is never 0

    // As %g places them: trailing zeros of the fraction dropped. Written
    // straight into the text, with room for whole words.
    const std::size_t start = text.size();
    text.resize(start + 40);
    char* const begin = text.data() + start;
    char* at = begin;
    *at = '-';
    at += value < 0;
    if (exponent < 0) {
        std::memcpy(at, "0.000", 5);
        at += 1 - exponent;
        Store(at, first);
        Store(at + 8, last);
        at += count;
    } else {
        const int whole = exponent + 1;
        Store(at, first);
        Store(at + 8, last);
        if (count <= whole) {
            at += whole;  // the digits past Count are zeros
        } else {
            at += whole;
            *at++ = '.';
            // The digits from Whole on, moved along by one.
            const unsigned __int128 all = first | static_cast<unsigned __int128>(last) << 64;
            const unsigned __int128 fraction = all >> (8 * whole);
            Store(at, static_cast<std::uint64_t>(fraction));
            Store(at + 8, static_cast<std::uint64_t>(fraction >> 64));
            at += count - whole;
        }
    }
    text.resize(static_cast<std::size_t>(at - text.data()));
}

std::string FormatNumber(double value) {
    std::string text;
    AppendNumber(text, value);
    return text;
}

}  // namespace glimra::drawhost::svg
