/*
 * Checks the conversions between Windows-1252, UTF-8 and UTF-16, first on chosen characters, then
 * on the byte values 1 to 255, and last on text that the target cannot express.
 */
#include "platform/Ansi.h"

#include <gtest/gtest.h>

namespace glimra::platform {
namespace {

TEST(Ansi, ConvertsWindows1252BothWays) {
    struct Case {
        const char* ansi;
        const char* utf8;
    } const cases[] = {
        {"Crystal AB", "Crystal AB"},
        {"Cr\xE8me", "Crème"},
        {"\x80 5", "€ 5"},
        {"\x8A\x9A\x9F", "ŠšŸ"},
        {"\x93quoted\x94", "“quoted”"},
        {"\xFF\xA0", "ÿ\u00A0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8) << c.utf8;
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
        EXPECT_EQ(Utf16ToAnsi(AnsiToUtf16(c.ansi)), c.ansi) << c.utf8;
    }
}

TEST(Ansi, EveryByteSurvivesTheRoundTrips) {
    std::string all;
    // Windows-1252 leaves a few of these values undefined, such as 0x81, and they must come back
    // unchanged too. Zero is left to the embedded-zero case of the next test.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
    EXPECT_EQ(Utf16ToAnsi(AnsiToUtf16(all)), all);
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(AnsiToUtf8(all))), AnsiToUtf8(all));
}

TEST(Ansi, UnmappableAndMalformedTextBecomesQuestionMarks) {
    struct Case {
        std::string utf8;
        std::string ansi;
    } const cases[] = {
        {"Ω-3", "?-3"},
        {"a😀b", "a?b"},              // one mark per character, not per byte
        {"x\xC3", "x?"},             // cut sequence
        {"\xC0\xAF", "??"},          // overlong
        {"\xED\xA0\x80z", "???z"},   // surrogate encoded in UTF-8
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
    // The x keeps the two halves from forming a pair, so each gets a mark of its own.
    EXPECT_EQ(Utf16ToAnsi(u"\xD800x\xDC00"), "?x?");  // lone surrogates
    EXPECT_EQ(Utf16ToAnsi(u"\U0001F600"), "?");
    // Going into UTF-16, a malformed byte becomes the replacement character U+FFFD instead of a
    // question mark.
    EXPECT_EQ(Utf8ToUtf16("\xFF"), u"\uFFFD");
}

}  // namespace
}  // namespace glimra::platform
