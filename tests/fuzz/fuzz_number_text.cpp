// Number texts of settings and numeric input: any text is a number or not,
// and every number read formats and reads back.
#include <cmath>
#include <string>

#include "FuzzInput.h"
#include "controls/VortaNumberText.h"
#include "platform/IniFile.h"
#include "platform/IntegerText.h"

using namespace glimra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz::Require;
    if (size == 0) return 0;
    // The first byte picks the separator and the decimals; the rest is the text.
    const char separator = (data[0] & 1) ? ',' : '.';
    const int decimals = (data[0] >> 1) % 8;
    const std::string_view text = fuzz::AsText(data + 1, size - 1);

    if (const auto integer = platform::ParseInteger(text))
        Require(platform::StrToIntDef(text, *integer == 0 ? 1 : 0) == *integer, "StrToIntDef agrees");
    if (const auto typed = controls::ParseTypedInteger(text))
        Require(platform::ParseInteger(std::to_string(*typed)) == *typed, "a typed integer reads back");

    for (const auto value : {platform::TextToFloat(text, separator), controls::ParseTypedFloat(text, separator)}) {
        if (!value) continue;
        (void)controls::RoundHalfEven(*value);
        (void)controls::FormatRoundedInteger(*value);
        (void)controls::FormatFixed(*value, decimals, separator);
        if (std::isfinite(*value)) {
            const auto again = platform::TextToFloat(platform::FloatToGeneralText(*value, separator), separator);
            Require(again.has_value(), "a general float text reads back");
            Require(*again == *value || std::fabs(*again - *value) <= 1e-14 * std::fabs(*value),
                    "a general float text keeps 15 digits");
        }
    }
    return 0;
}
