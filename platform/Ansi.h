#pragma once
// Catalog short texts are 8-bit text in one ANSI code page (Windows-1252);
// the rest of the system speaks UTF-8. These convert at the edges.
#include <string>
#include <string_view>

namespace glimra::platform {

std::string AnsiToUtf8(std::string_view ansi);
// Characters that Windows-1252 cannot hold become '?'; malformed UTF-8
// bytes too.
std::string Utf8ToAnsi(std::string_view utf8);
std::string Utf16ToAnsi(std::u16string_view utf16);
std::u16string AnsiToUtf16(std::string_view ansi);

// UTF-8 <-> UTF-16 (malformed input becomes U+FFFD).
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace glimra::platform
