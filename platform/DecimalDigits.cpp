/*
 * Prints the value once in scientific form, then cuts that text into sign, digits and exponent.
 */
#include "platform/DecimalDigits.h"

#include <charconv>
#include <string_view>

namespace glimra::platform {

DecimalDigits SignificantDigits(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
    DecimalDigits out;
    out.negative = sci.front() == '-';
    const std::size_t ePos = sci.find('e');
    for (std::size_t i = out.negative ? 1 : 0; i < ePos; ++i)
        if (sci[i] != '.') out.digits += sci[i];
    // from_chars takes a minus sign but rejects a plus, so "e+03" is read from its 0, "e-03" from
    // its minus.
    std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(), out.exponent);
    return out;
}

}  // namespace glimra::platform
