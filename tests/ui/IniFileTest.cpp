/*
 * Pins down the text format that IniFile reads and writes, mostly in memory: Parse takes a whole
 * text, the Read and Write calls work on its sections and keys, and Text gives the text back.
 * FloatToGeneralText and TextToFloat are also checked directly, since the decimal separator is
 * passed in with each call. Only the last test goes to disk, through Load and Save with
 * drive-letter paths that ScopedDriveC maps into a folder of its own.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/WinPath.h"
#include "support/ScopedDriveC.h"

namespace glimra::platform {
namespace {

// The oddities here are what the tests rely on: ACF_dx occurs twice, 2.5 has a trailing blank, and
// the second section ends its lines with a bare LF where the first uses CRLF.
constexpr const char* Sample =
    "; kept comment\r\n"
    "[Line]\r\n"
    "ACF_dx = 2.5 \r\n"
    "acf_GAP=0.3\r\n"
    "Quoted=\"  spaced  \"\r\n"
    "ACF_dx=9\r\n"
    "\r\n"
    "[Window]\n"
    "FormScaleFactor=150\n";

TEST(IniFile, LooksUpLikePrivateProfileFiles) {
    IniFile ini;
    ini.Parse(Sample);
    struct Case { const char* section; const char* key; const char* expected; };
    const Case cases[] = {
        {"Line", "ACF_dx", "2.5"},          // trimmed; the first of two equal keys wins
        {"LINE", "ACF_GAP", "0.3"},         // sections and keys without regard to case
        {" line ", "quoted", "  spaced  "}, // one pair of quotes goes, the blanks inside stay
        {"window", "formscalefactor", "150"},
        {"Line", "Missing", "default"},
        {"Nowhere", "ACF_dx", "default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.expected) << c.section << "/" << c.key;
    // KeyNames keeps file order, stored spelling and duplicates, although ReadString reaches only
    // the first ACF_dx.
    EXPECT_EQ(ini.KeyNames("line"), (std::vector<std::string>{"ACF_dx", "acf_GAP", "Quoted", "ACF_dx"}));
}

TEST(IniFile, WritesKeepPlacesAndAppendNewOnes) {
    IniFile ini;
    ini.Parse(Sample);
    ini.WriteString("LINE", "acf_dx", "4");     // updated in place, keeps its spelling
    ini.WriteString("Line", "ACF_dy", "1.25");  // new key after the section's last key
    // A section that does not exist yet goes to the end, set off by a blank line.
    ini.WriteInteger("Statistics", "MarkUp", 20);
    // The whole text is compared so that untouched lines are checked too. The rewritten line loses
    // its blanks around the equals sign, ACF_dy lands before the blank line that closes its
    // section, and the bare LF endings come out as CRLF.
    EXPECT_EQ(ini.Text(),
              "; kept comment\r\n"
              "[Line]\r\n"
              "ACF_dx=4\r\n"
              "acf_GAP=0.3\r\n"
              "Quoted=\"  spaced  \"\r\n"
              "ACF_dx=9\r\n"
              "ACF_dy=1.25\r\n"
              "\r\n"
              "[Window]\r\n"
              "FormScaleFactor=150\r\n"
              "\r\n"
              "[Statistics]\r\n"
              "MarkUp=20\r\n");
}

// Each case carries a break in a value, key or section name that, written raw, would start a
// header or key line of its own. A CRLF pair becomes one blank, and a break at the end of a value
// leaves nothing behind when read back.
TEST(IniFile, LineBreaksInWrittenTextsNeverStartLinesOfTheirOwn) {
    struct Case { const char* section; const char* key; const char* value; const char* readBack; };
    const Case cases[] = {
        {"Line", "Note", "a\r\n[Window]\r\nFormScaleFactor=300", "a [Window] FormScaleFactor=300"},
        {"Line", "Note", "x\nFormScaleFactor=300\r", "x FormScaleFactor=300"},
        {"Line", "Note\n[Window]\nFormScaleFactor", "300", "300"},
        {"Extra\rFormScaleFactor=300", "Key", "1", "1"},
    };
    for (const Case& c : cases) {
        IniFile ini;
        ini.Parse(Sample);
        ini.WriteString(c.section, c.key, c.value);
        // The check needs a second parse, because a stray break would only turn into a section or
        // key once the text is read again.
        IniFile reread;
        reread.Parse(ini.Text());
        EXPECT_EQ(reread.SectionNames().size(), ini.SectionNames().size()) << c.value;
        EXPECT_EQ(reread.ReadInteger("Window", "FormScaleFactor", 0), 150) << c.value;
        EXPECT_EQ(reread.KeyNames("Window"), std::vector<std::string>{"FormScaleFactor"}) << c.value;
        // The written names hold a blank where the break was, so the lookup must use the same
        // form. Replacing one character kind each is enough, as the cases use only CR in sections
        // and only LF in keys.
        std::string section(c.section), key(c.key);
        std::replace(section.begin(), section.end(), '\r', ' ');
        std::replace(key.begin(), key.end(), '\n', ' ');
        EXPECT_EQ(reread.ReadString(section, key, "missing"), c.readBack) << c.value;
    }
}

TEST(IniFile, ReadsTypedValuesWithDefaults) {
    IniFile ini;
    ini.Parse("[S]\nInt=42\nHex=$1F\nBad=12a\nTrue=7\nFalse=0\nPoint=2.5\nComma=2,5\nExp=1.5E-6\n");
    EXPECT_EQ(ini.ReadInteger("S", "Int", -1), 42);
    // A dollar sign marks hexadecimal: $1F is 16 + 15 = 31.
    EXPECT_EQ(ini.ReadInteger("S", "Hex", -1), 31);
    // Text after the digits spoils the whole value; 12a gives the default, not 12.
    EXPECT_EQ(ini.ReadInteger("S", "Bad", -1), -1);
    EXPECT_TRUE(ini.ReadBool("S", "True", false));  // any non-zero integer
    EXPECT_FALSE(ini.ReadBool("S", "False", true));
    EXPECT_TRUE(ini.ReadBool("S", "Bad", true));    // unreadable: the default
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Point", -1, '.'), 2.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Comma", -1, ','), 2.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Comma", -1, '.'), -1);  // another locale's text
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Point", -1, ','), -1);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Exp", -1, '.'), 1.5e-6);
}

TEST(IniFile, FloatTextsInGeneralNotation) {
    struct Case { double value; char separator; const char* text; };
    // Results carry at most 15 significant digits, so 0.1 + 0.2 gives 0.3 despite its binary
    // error. 123456789012345 just fits in plain notation while 1e15 needs a sixteenth digit and
    // turns to an exponent; among small values 0.00001 stays plain and 1.5e-6 does not.
    const Case cases[] = {
        {0, '.', "0"},          {2.5, '.', "2.5"},         {2.5, ',', "2,5"},
        {-10, '.', "-10"},      {0.1 + 0.2, '.', "0.3"},   {1.0 / 3, '.', "0.333333333333333"},
        {123456789012345.0, '.', "123456789012345"},       {1e15, '.', "1E15"},
        {0.00001, '.', "0.00001"}, {1.5e-6, '.', "1.5E-6"}, {25.4 / 3, '.', "8.46666666666667"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToGeneralText(c.value, c.separator), c.text);
        // Rounding to 15 digits can shift a value by up to 5e-15 of its size, hence a relative
        // tolerance. For zero the tolerance is zero too, so it must come back exactly.
        EXPECT_NEAR(*TextToFloat(c.text, c.separator), c.value, std::abs(c.value) * 1e-14) << c.text;
    }
    for (const char* bad : {"", "-", ".", "1.2.3", "1e", "1x", "1,5"})
        EXPECT_FALSE(TextToFloat(bad, '.').has_value()) << bad;
    // Outer blanks, a plus sign and a separator with no digits after it are accepted, whereas a
    // separator alone is not.
    EXPECT_DOUBLE_EQ(*TextToFloat(" +5. ", '.'), 5.0);
}

TEST(IniFile, FilesThroughWindowsPaths) {
    test::ScopedDriveC dir;
    IniFile ini;
    EXPECT_TRUE(ini.Load("C:\\Vorta\\none.ini"));  // a missing file is empty, not an error
    EXPECT_FALSE(ini.SectionExists("Any"));

    std::filesystem::create_directories(dir / "Vorta");
    ini.WriteFloat("Statistics", "StonePrice", 0.15, '.');
    ASSERT_TRUE(ini.Save("C:\\Vorta\\Q3Conf.ini"));
    IniFile back;
    // The name is given in another case than it was saved with, so the path must be matched
    // without regard to case.
    ASSERT_TRUE(back.Load("c:\\vorta\\q3conf.ini"));
    EXPECT_EQ(back.ReadString("statistics", "stoneprice", ""), "0.15");

    // A file that cannot be written is reported; no temporary file is left.
    EXPECT_FALSE(ini.Save("C:\\Missing\\Q3Conf.ini"));
    // Save does not create the folder it lacks.
    EXPECT_FALSE(std::filesystem::exists(dir / "Missing"));
    // A folder in the file's place cannot be read.
    std::filesystem::create_directories(dir / "Vorta" / "dir.ini");
    EXPECT_FALSE(back.Load("C:\\Vorta\\dir.ini"));
}

}  // namespace
}  // namespace glimra::platform
