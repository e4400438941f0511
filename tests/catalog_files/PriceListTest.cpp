/*
 * Checks the price list as text and as a file. The text tests write the catalog's stones to
 * semicolon-separated lines and apply such lines back to the stones by ID, counting lines taken
 * and skipped. The file tests add reading and writing on disk, the messages shown to the user and
 * the saving of the catalog after an import. The fixture's six factory stones are shared by all of
 * them, with four prices preset to stress number formatting.
 */
#include <gtest/gtest.h>

#include <limits>

#include <sys/stat.h>

#include "CatalogFilesFixture.h"
#include "catalog/PriceList.h"

namespace glimra::catalog {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

class PriceList : public test::CatalogFilesTest {
protected:
    void SetUp() override {
        CatalogFilesTest::SetUp();
        // The four prices cover a plain fraction, a value written with an exponent, a large whole
        // number written without one, and a third, which is cut to 15 digits. Stones 5 and 6 keep
        // the price 0.
        SetPrice(1, 1.5);
        SetPrice(2, 0.0000012);
        SetPrice(3, 2000000);
        SetPrice(4, 1.0 / 3);
    }
    void SetPrice(int id, double price) {
        // The whole stone is fetched and written back so that its other fields survive the price
        // change.
        TOneStone stone = lib->GetStonebyID(id);
        stone.Price = price;
        lib->SetStonebyID(id, stone);
    }
    std::vector<double> Prices() const {
        std::vector<double> prices;
        for (const TOneStone& stone : lib->StonesList()) prices.push_back(stone.Price);
        return prices;
    }
};

TEST_F(PriceList, TextWithHeadersSeparatorAndLineEnds) {
    const std::string expected =
        ";;;;;\r\n"
        "ID;Series;Color;Size;Price;\r\n"
        "1;Crystal;Red;SS6;1,5;\r\n"
        "2;Crystal;Red;SS10;1,2E-6;\r\n"
        "3;Crystal;Green;SS6;2000000;\r\n"
        "4;Crystal;Green;SS10;0,333333333333333;\r\n"
        "5;Crystal;Blue;SS6;0;\r\n"
        "6;Crystal;Blue;SS10;0;\r\n";
    EXPECT_EQ(expected, WritePriceList(*lib, ','));
    // The separator argument affects only the decimal sign; the fields are divided by semicolons
    // either way.
    EXPECT_NE(std::string::npos, WritePriceList(*lib, '.').find("1;Crystal;Red;SS6;1.5;\r\n"));
}

TEST_F(PriceList, SeparatorsInNamesDoNotShiftTheColumns) {
    TOneColor red = lib->GetColorByID(1);
    // The semicolon becomes a comma, and CR and LF become one blank each, which is why two blanks
    // are expected in the line.
    red.Name = "Red;Dark\r\nish";
    lib->SetColorByID(1, red);
    lib->SortCatalog();
    const std::string text = WritePriceList(*lib, '.');
    EXPECT_NE(std::string::npos, text.find("\r\n1;Crystal;Red,Dark  ish;SS6;1.5;\r\n"));
    // A different price is set first, so that finding 1.5 again proves the line was read from the
    // right column.
    SetPrice(1, 7);
    ApplyPriceList(*lib, text, '.');
    EXPECT_EQ(1.5, lib->GetStonebyID(1).Price);
}

TEST_F(PriceList, WrittenListReadsBackUnchanged) {
    const auto before = Prices();
    const std::string text = WritePriceList(*lib, ',');
    // Overwrites every price so that a line that was not applied would show up as 99.
    for (int id = 1; id <= 6; ++id) SetPrice(id, 99);
    const PriceListResult result = ApplyPriceList(*lib, text, ',');
    EXPECT_EQ(6, result.Taken);
    EXPECT_EQ(0, result.Skipped);
    const auto after = Prices();
    ASSERT_EQ(before.size(), after.size());
    // Up to the 15 significant digits of the text.
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(before[i], after[i], before[i] * 1e-14);
}

TEST_F(PriceList, LinesThatCannotBeUsedAreSkippedAndCounted) {
    const struct {
        const char* line;
        double priceOfStone5;  // 0 unless the line sets it
        bool taken;
    } cases[] = {
        {"5;a;b;c;2.5;", 2.5, true},
        {"5;a;b;c;2.5", 2.5, true},        // no final ";"
        {"5;a;b;c;0;", 0.0, true},
        {"  5;a;b;c;4;x;y", 4.0, true},   // blanks before the ID, more fields after
        {"5;a;b;c;-1;", 0.0, false},
        {"5;a;b;c;;", 0.0, false},
        {"5;a;b;c;abc;", 0.0, false},
        {"5;a;b;c;NaN;", 0.0, false},
        {"5;a;b;c;INF;", 0.0, false},
        {"5;a;b;c;1E400;", 0.0, false},
        {"5;a;b;c;3000000;", 0.0, false},  // beyond what the catalog stores
        {"5;a;b;2.5;", 0.0, false},        // a field short
        {"5;a;b;c", 0.0, false},
        {";5;a;b;c;2;", 0.0, false},
        {"0;a;b;c;2;", 0.0, false},
        {"77;a;b;c;2;", 0.0, false},       // no such stone
        {"x5;a;b;c;2;", 0.0, false},
        {"$5;a;b;c;2;", 0.0, false},       // the ID is decimal
        {"0x5;a;b;c;2;", 0.0, false},
        {"+5;a;b;c;3;", 3.0, true},
        {"5;a;b;c;2,5;", 0.0, false},      // the other separator
    };
    for (const auto& c : cases) {
        // Back to 0 before each line, so a skipped line cannot pass with the price of the line
        // before. For the line that sets 0, only the counts tell taken from skipped.
        SetPrice(5, 0);
        const PriceListResult result = ApplyPriceList(*lib, c.line, '.');
        EXPECT_EQ(c.taken ? 1 : 0, result.Taken) << c.line;
        EXPECT_EQ(c.taken ? 0 : 1, result.Skipped) << c.line;
        EXPECT_EQ(c.priceOfStone5, lib->GetStonebyID(5).Price) << c.line;
    }
    // Header lines and blank lines are not counted; the later of two lines wins;
    // any line end is one.
    const PriceListResult result =
        ApplyPriceList(*lib, ";;;;;\r\nID;Series;Color;Size;Price;\n\r\n6;a;b;c;1;\r6;a;b;c;2;\nbad\r\n", '.');
    // Both lines for stone 6 count as taken although the second overwrites the first, and a lone
    // CR separates them. The skipped line is "bad".
    EXPECT_EQ(2, result.Taken);
    EXPECT_EQ(1, result.Skipped);
    EXPECT_EQ(2.0, lib->GetStonebyID(6).Price);
}

TEST_F(PriceList, ImportSavesTheCatalogAndSaysWhatWasSkipped) {
    const fs::path file = outside / "prices.csv";
    // One usable line for stone 3 and one that is not, so that saving and reporting are seen in
    // the same import.
    WriteNative(file, test::Bytes{'3', ';', 'a', ';', 'b', ';', 'c', ';', '9', ';', '\r', '\n', 'x', '\r', '\n'});
    const auto result = ImportPricesCsv(*lib, file, '.');
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(1, result->Taken);
    ASSERT_EQ(1u, messages.Shown().size());
    EXPECT_EQ("1 line of the price list could not be read and was skipped.", messages.Shown()[0].text);
    // Reads the catalog anew from the drive; checking the one in memory would not prove that it
    // was saved.
    EXPECT_EQ(9.0, Load()->GetStonebyID(3).Price);
    EXPECT_EQ(1.5, Load()->GetStonebyID(1).Price);  // the catalog was saved as a whole
    messages.Clear();
    WriteNative(file, test::Bytes{'x', '\r', '\n', 'y', '\r', '\n'});
    ImportPricesCsv(*lib, file, '.');
    ASSERT_EQ(1u, messages.Shown().size());
    EXPECT_EQ("2 lines of the price list could not be read and were skipped.", messages.Shown()[0].text);

    // A missing file or one that cannot be read changes nothing.
    const auto files = DriveFiles();
    messages.Clear();
    EXPECT_FALSE(ImportPricesCsv(*lib, outside / "none.csv", '.').has_value());
    EXPECT_TRUE(messages.Shown().empty());
    // A folder exists but cannot be read as a file, so unlike a missing file it leads to a
    // message.
    EXPECT_FALSE(ImportPricesCsv(*lib, outside.path(), '.').has_value());
    ASSERT_EQ(1u, messages.Shown().size());
    EXPECT_EQ("ERROR saving catalog!.", messages.Shown()[0].text);
    // A pipe is refused without waiting for a writer.
    const fs::path pipe = outside / "pipe.csv";
    // Opening a pipe for reading normally blocks until somebody opens it for writing. Nobody does
    // here, so an import that tried it would hang the test.
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    EXPECT_FALSE(ImportPricesCsv(*lib, pipe, '.').has_value());
    // The messages were not cleared after the folder case, so this is its message plus one for the
    // pipe.
    EXPECT_EQ(2u, messages.Shown().size());
    fs::remove(pipe);
    EXPECT_EQ(files, DriveFiles());
    EXPECT_EQ(9.0, lib->GetStonebyID(3).Price);
}

TEST_F(PriceList, ExportWritesTheFileOrSaysItFailed) {
    const fs::path file = outside / "GlimraPrices.csv";
    ASSERT_TRUE(ExportPricesCsv(*lib, file, '.'));
    const Bytes bytes = ReadNative(file);
    EXPECT_EQ(WritePriceList(*lib, '.'), std::string(bytes.begin(), bytes.end()));
    EXPECT_TRUE(messages.Shown().empty());

    // The export must not create the missing folder; it reports the failure instead.
    EXPECT_FALSE(ExportPricesCsv(*lib, outside / "no folder" / "p.csv", '.'));
    ASSERT_EQ(1u, messages.Shown().size());
    EXPECT_EQ("ERROR saving catalog!.", messages.Shown()[0].text);
    EXPECT_EQ(platform::MessageIcon::Error, messages.Shown()[0].icon);
    EXPECT_FALSE(fs::exists(outside / "no folder"));
}

}  // namespace
}  // namespace glimra::catalog
