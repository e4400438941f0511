#pragma once
// The 15 significant decimal digits of a double, correctly rounded from the
// binary value: the shared first step of every fixed and general number text.
#include <string>

namespace glimra::platform {

struct DecimalDigits {
    bool negative = false;
    std::string digits;  // 15 digits, trailing zeros kept
    int exponent = 0;    // value = d1.d2d3... x 10^exponent
};

// For finite values other than zero.
DecimalDigits SignificantDigits(double value);

}  // namespace glimra::platform
