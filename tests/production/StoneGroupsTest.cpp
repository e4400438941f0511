// Counting, pricing and the export text of the statistics, without a host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "catalog/GlimraLib.h"
#include "shell/StoneGroups.h"
#include "support/TempDir.h"
#include "support/TestCatalog.h"

namespace glimra::shell {
namespace {

// X counts up from 0 in input order, so a test can see whether a later sort moved stones with
// equal IDs past each other.
shapes::TOneSelectedStoneArr StonesWithIDs(std::initializer_list<int> ids) {
    shapes::TOneSelectedStoneArr stones;
    double x = 0;
    for (int id : ids) {
        shapes::TOneSelectedStone stone;
        stone.StoneID = id;
        stone.X = x++;  // tells equal IDs apart
        stones.push_back(stone);
    }
    return stones;
}

// Series A / SS10 / Red at 0.25 (stone 5), Series A / SS20 / Blue at 1.5
// (stone 12), and a series whose name holds the separator (stone 20).
std::unique_ptr<catalog::TGlimraLib> PricedCatalog() {
    // Sizes and colours carry their own ID and then that of their series; a stone lists its ID,
    // series, size, colour and price. The IDs must agree with each other, as the expected export
    // names are put together from them.
    return test::CatalogBuilder()
        .Series(1, "Series A")
        .Series(2, "Odd; \"name\"")
        .Size(1, 1, 2.8, "SS10")
        .Size(2, 1, 4.6, "SS20")
        .Size(3, 2, 2.0, "SS6")
        .Color(1, 1, 0x0000FF, "Red")
        .Color(2, 1, 0xFF0000, "Blue")
        .Color(3, 2, 0x000000, "Jet")
        .Stone(5, 1, 1, 1, 0.25)
        .Stone(12, 1, 2, 2, 1.5)
        .Stone(20, 2, 3, 3, 0.125)
        .Build();
}

// Each expected group is ID, count and price. BuildStoneGroups also sorts the stones it is given,
// which is why every case works on its own vector: 12, 5, 12, 12 becomes 5, 12, 12, 12.
TEST(StoneGroups, OneGroupPerIDAscendingWithCountsAndCatalogPrices) {
    const auto lib = PricedCatalog();
    struct Case {
        std::initializer_list<int> ids;
        TCatalogItemArr groups;
    } const cases[] = {
        {{12, 5, 12, 12}, {{5, 1, 0.25}, {12, 3, 1.5}}},
        {{5}, {{5, 1, 0.25}}},
        {{}, {}},
        // A stone the catalog lacks is counted at no price.
        {{99, 5, 99}, {{5, 1, 0.25}, {99, 2, 0.0}}},
    };
    for (const Case& c : cases) {
        shapes::TOneSelectedStoneArr stones = StonesWithIDs(c.ids);
        EXPECT_EQ(BuildStoneGroups(stones, *lib), c.groups);
        for (std::size_t i = 1; i < stones.size(); ++i) {
            EXPECT_LE(stones[i - 1].StoneID, stones[i].StoneID);
            // Equal IDs keep their order.
            if (stones[i - 1].StoneID == stones[i].StoneID) {
                // The strict comparison proves the sort stable: the three stones 12 above must
                // keep X at 0, 2, 3.
                EXPECT_LT(stones[i - 1].X, stones[i].X);
            }
        }
    }
}

// The mark-up is a percentage on the stones alone; the design price is added once and labour per
// stone. First case: 10 * 0.5 + 5 * 1.0 = 10, plus 20% is 12, plus 100, plus 15 * 0.1 gives 113.5.
TEST(StoneGroups, TotalsApplyMarkUpDesignAndLabour) {
    const TCatalogItemArr groups = {{1, 10, 0.5}, {2, 5, 1.0}};
    struct Case {
        double markUp, design, labour;
        double stonesPrice, total;
    } const cases[] = {
        {20, 100, 0.1, 12.0, 113.5},
        {0, 0, 0, 10.0, 10.0},
        {100, 0, 0, 20.0, 20.0},
        {0, 2.5, 0.125, 10.0, 10.0 + 2.5 + 15 * 0.125},
    };
    for (const Case& c : cases) {
        const TStoneTotals totals = ComputeTotals(groups, c.markUp, c.design, c.labour);
        EXPECT_EQ(totals.StonesCount, 15);
        EXPECT_NEAR(totals.StonesPrice, c.stonesPrice, 1e-12);
        EXPECT_NEAR(totals.TotalPrice, c.total, 1e-12);
    }
    // Without stones the design price is still charged.
    const TStoneTotals none = ComputeTotals({}, 20, 100, 0.1);
    EXPECT_EQ(none.StonesCount, 0);
    EXPECT_EQ(none.TotalPrice, 100.0);
}

TEST(StatisticsCsv, TextByteForByte) {
    const auto lib = PricedCatalog();
    const TCatalogItemArr groups = {{5, 3, 0.25}, {12, 1, 1.5}, {20, 2, 0.125}};
    // Only the name holding a separator and quotes is quoted, with its inner quotes doubled.
    EXPECT_EQ(StatisticsCsvText(groups, *lib, '.'),
              "Stone name;Count;Stone price\r\n"
              "Series A  SS10  Red;3;0.25\r\n"
              "Series A  SS20  Blue;1;1.5\r\n"
              "\"Odd; \"\"name\"\"  SS6  Jet\";2;0.125\r\n");
    // A decimal comma needs no quoting because fields are separated by semicolons.
    EXPECT_EQ(StatisticsCsvText({{5, 3, 0.25}}, *lib, ','),
              "Stone name;Count;Stone price\r\nSeries A  SS10  Red;3;0,25\r\n");
    EXPECT_EQ(StatisticsCsvText({}, *lib, '.'), "Stone name;Count;Stone price\r\n");
}

TEST(StatisticsCsv, SaveReplacesTheFileWholeAndRaisesWhenItCannot) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "stones.csv";
    {
        // The inner scope closes this stream, so the old text is on disk before the save. It is
        // longer than the new text, so a save that did not truncate would leave its tail behind.
        std::ofstream old(file, std::ios::binary);
        old << "an older and much longer export that must not survive";
    }
    SaveStatisticsCsv(file, "a;1;2\r\n");
    // Binary mode keeps the line ending from being translated, so the comparison sees the bytes as
    // written.
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a;1;2\r\n");
    // A missing folder is an error and is not created on the way.
    EXPECT_THROW(SaveStatisticsCsv(dir / "missing" / "x.csv", "a"), catalog::CatalogFileError);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
}  // namespace glimra::shell
