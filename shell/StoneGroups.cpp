/*
 * Turns a list of selected stones into priced groups, then derives totals and an export text from
 * them. The groups that BuildStoneGroups returns feed both ComputeTotals and StatisticsCsvText,
 * and the finished text goes to SaveStatisticsCsv. The functions keep no state between calls.
 */
#include "shell/StoneGroups.h"

#include <vector>

#include "catalog/AtomicFiles.h"
#include "platform/IniFile.h"

namespace glimra::shell {

namespace {

// Plain text passes through unchanged. Otherwise the field is wrapped in quotes and inner quotes
// are doubled, so a;b"c becomes "a;b""c". Line breaks also trigger quoting, or they would end the
// row early.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace

TCatalogItemArr BuildStoneGroups(shapes::TOneSelectedStoneArr& Stones, const catalog::TGlimraLib& Lib) {
    TCatalogItemArr groups = editing::GroupStonesByID(Stones);
    // Existence is checked before the lookup; a group the catalog lacks keeps the price it came
    // with.
    for (TCatalogItem& group : groups)
        if (Lib.IsStoneExistsByStoneID(group.StoneID)) group.Price = Lib.GetStonebyID(group.StoneID).Price;
    return groups;
}

TStoneTotals ComputeTotals(const TCatalogItemArr& Groups, double MarkUpPercent, double DesignPrice,
                           double LaborPrice) {
    TStoneTotals totals;
    const double markUp = MarkUpPercent / 100.0 + 1.0;
    for (const TCatalogItem& group : Groups) {
        totals.StonesCount += group.Count;
        totals.StonesPrice += group.Count * group.Price * markUp;
    }
    // Mark-up touches the stones alone: 10 stones at 2.0 with 50 percent, design 5 and labour 0.1
    // give 30 + 5 + 1 = 36.
    totals.TotalPrice = totals.StonesPrice + DesignPrice + static_cast<double>(totals.StonesCount) * LaborPrice;
    return totals;
}

std::string StoneGroupName(const catalog::TGlimraLib& Lib, int StoneID) {
    return Lib.GetSeriesByStoneID(StoneID).Name + "  " + Lib.GetSizeByStoneID(StoneID).Name + "  " +
           Lib.GetColorByStoneID(StoneID).Name;
}

std::string StatisticsCsvText(const TCatalogItemArr& Groups, const catalog::TGlimraLib& Lib,
                              char DecimalSeparator) {
    std::string text = "Stone name;Count;Stone price\r\n";
    for (const TCatalogItem& group : Groups) {
        text += CsvField(StoneGroupName(Lib, group.StoneID));
        text += ';';
        text += std::to_string(group.Count);
        text += ';';
        text += platform::FloatToGeneralText(group.Price, DecimalSeparator);
        text += "\r\n";
    }
    return text;
}

void SaveStatisticsCsv(const std::filesystem::path& File, const std::string& Text) {
    catalog::ReplaceFile(File, std::vector<std::uint8_t>(Text.begin(), Text.end()));
}

}  // namespace glimra::shell
