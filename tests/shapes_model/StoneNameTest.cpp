/*
 * Checks the conversion between stone ids and names made of "QX-", four hexadecimal id digits and
 * two flag digits. Parsing also depends on the catalog, so the ids used there are registered
 * first.
 */
#include <gtest/gtest.h>

#include "ModelFixtures.h"
#include "shapes/OnePath.h"
#include "shapes/StoneName.h"

using namespace glimra::shapes;
using glimra::test::ScopedTestCatalog;

namespace {

TEST(StoneNameTest, NamesAreWrittenWithFourIdAndTwoFlagDigits) {
    // 18 is 0x0012, and the flags default to 03 when none are given.
    EXPECT_EQ(FormatStoneName(18), "QX-001203");
    EXPECT_EQ(FormatStoneName(0xABCD, 0x01), "QX-ABCD01");
    // 0x10000 would need a fifth digit, so it is refused rather than cut off.
    EXPECT_THROW(FormatStoneName(0x10000), std::out_of_range);
    EXPECT_THROW(FormatStoneName(-1), std::out_of_range);
}

TEST(StoneNameTest, ParsesOnlyNamesOfExistingStonesWithBitZero) {
    ScopedTestCatalog catalog({{18, 2.0, 0xFF}, {171, 3.0, 0xFF00}});
    struct Case {
        const char* name;
        int id;  // -1: no stone name
    } cases[] = {
        {"QX-001203", 18},   {"QX-001202", -1},  {"QX-0012zz", 18},  // unreadable flags pass
        {"QX-00ab03", 171},  {"qx-001203", -1},  {"QX-0012031", -1}, {"QX-0012", -1},
        {"QX-001303", -1},   {"QX-00G203", -1},  {"", -1},
    };
    for (const Case& c : cases) {
        TOneStone stone;
        // A preset id shows that a failed parse resets it to -1 instead of leaving the old value.
        stone.ID = 5;
        const bool parsed = ParseStoneName(std::string_view(c.name), stone);
        EXPECT_EQ(parsed, c.id >= 0) << c.name;
        EXPECT_EQ(stone.ID, c.id) << c.name;
        if (parsed) {
            EXPECT_EQ(stone.Color, -1);
            EXPECT_DOUBLE_EQ(stone.Size, -1.0);
        }
    }
    TOneStone wide;
    EXPECT_TRUE(ParseStoneName(std::wstring_view(L"QX-00AB03"), wide));
    EXPECT_EQ(wide.ID, 171);
    // A character outside ASCII fails the whole name, even in the flag digits where "zz" passes.
    EXPECT_FALSE(ParseStoneName(std::wstring_view(L"QX-00AB0\u00e9"), wide));
}

}  // namespace
