#pragma once
// Reading an integer from text the way the class library's StrToInt does:
// optional blanks before, an optional sign, then decimal digits, or
// hexadecimal digits after "$" (or "0x"/"0X"). Nothing may follow. Decimal
// values must fit 32 bits; hexadecimal values up to 8 digits wrap into the
// signed range ("$FFFFFFFF" is -1), as colour values are written that way.
#include <cstdint>
#include <optional>
#include <string_view>

namespace glimra::platform {

std::optional<std::int32_t> ParseInteger(std::string_view text);

// ParseInteger, or defaultValue when the text is no number.
std::int32_t StrToIntDef(std::string_view text, std::int32_t defaultValue);

}  // namespace glimra::platform
