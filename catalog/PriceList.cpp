/*
 * Turns the stones' prices into semicolon-separated text and back. Export writes two header lines
 * and one row per stone; import reads the whole file, applies it line by line and then saves the
 * catalog. Only the ID and price columns are taken back, and a line that cannot be used is counted
 * without stopping the rest. Both directions find stones by ID, so the stone order table has to be
 * current beforehand.
 */
#include "catalog/PriceList.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "catalog/AtomicFiles.h"
#include "catalog/CatalogFileFormat.h"
#include "platform/IniFile.h"
#include "platform/IntegerText.h"
#include "platform/MessageService.h"

namespace glimra::catalog {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view FirstHeaderLine = ";;;;;";
constexpr std::string_view SecondHeaderLine = "ID;Series;Color;Size;Price;";
constexpr const char* ErrorMessage = "ERROR saving catalog!.";

// A semicolon inside a name would move the price to another column and a line break would split
// the row, so "Red;Matt" is written as "Red,Matt".
std::string Column(std::string name) {
    for (char& c : name) {
        if (c == ';') c = ',';
        else if (c == '\r' || c == '\n') c = ' ';
    }
    return name;
}

// The line's price text, or nothing when its fields are missing.
std::optional<std::string_view> PriceField(std::string_view rest) {
    // Skips series, colour and size: "Classic;Red;10x10;12.5;" is reduced to "12.5;".
    for (int field = 0; field < 3; ++field) {
        const std::size_t end = rest.find(';');
        if (end == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(end + 1);
    }
    // Without a closing semicolon find gives npos, and the whole remainder is the price.
    return rest.substr(0, rest.find(';'));
}

// The ID column is decimal: blanks, a sign, digits; "$1F" names no stone.
int DecimalID(std::string_view text) {
    // For an all-blank text the search gives npos, which substr would answer with an exception;
    // min turns it into the length and leaves an empty view.
    std::string_view digits = text.substr(std::min(text.find_first_not_of(" \t"), text.size()));
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    // Blanks are accepted only in front, so "12 " gives -1.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return -1;
    return platform::StrToIntDef(text, -1);
}

bool TakeLine(TGlimraLib& lib, std::string_view line, char decimalSeparator) {
    const std::size_t firstSeparator = line.find(';');
    if (firstSeparator == std::string_view::npos || firstSeparator == 0) return false;
    const int id = DecimalID(line.substr(0, firstSeparator));
    // This also ends the -1 of an unreadable ID, and with it the header line that begins with
    // "ID".
    if (id < 1 || !lib.IsStoneExistsByStoneID(id)) return false;
    const auto priceText = PriceField(line.substr(firstSeparator + 1));
    if (!priceText) return false;
    const auto price = platform::TextToFloat(*priceText, decimalSeparator);
    if (!price || !IsStorablePrice(*price)) return false;
    // Every check is done by now, so a refused line changes nothing. The stone is copied, given
    // its price and stored under the same ID, which keeps its other fields and leaves the order
    // table valid.
    TOneStone stone = lib.GetStonebyID(id);
    stone.Price = *price;
    lib.SetStonebyID(id, stone);
    return true;
}

}  // namespace

std::string WritePriceList(const TGlimraLib& lib, char decimalSeparator) {
    std::string text;
    text.append(FirstHeaderLine).append("\r\n");
    text.append(SecondHeaderLine).append("\r\n");
    for (const TOneStone& stone : lib.StonesList()) {
        // With "." as separator a row reads "7;Classic;Red;10x10;12.5;", the column order
        // PriceField relies on.
        text += std::to_string(stone.ID) + ";";
        text += Column(lib.GetSeriesByStoneID(stone.ID).Name) + ";";
        text += Column(lib.GetColorByStoneID(stone.ID).Name) + ";";
        text += Column(lib.GetSizeByStoneID(stone.ID).Name) + ";";
        text += platform::FloatToGeneralText(stone.Price, decimalSeparator) + ";\r\n";
    }
    return text;
}

PriceListResult ApplyPriceList(TGlimraLib& lib, std::string_view text, char decimalSeparator) {
    PriceListResult result;
    while (!text.empty()) {
        // A line ends at CR LF, CR or LF.
        const std::size_t end = text.find_first_of("\r\n");
        // On a last line without a line end, end is npos and substr takes all that is left.
        const std::string_view line = text.substr(0, end);
        if (end == std::string_view::npos) {
            text = {};
        } else {
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            text.remove_prefix(end + (crlf ? 2 : 1));
        }

        // Header and blank lines are refused by TakeLine too, but are left out of the skipped
        // count.
        if (TakeLine(lib, line, decimalSeparator)) ++result.Taken;
        else if (!line.empty() && line != FirstHeaderLine && line != SecondHeaderLine) ++result.Skipped;
    }
    return result;
}

bool ExportPricesCsv(const TGlimraLib& lib, const std::filesystem::path& file, char decimalSeparator) {
    const std::string text = WritePriceList(lib, decimalSeparator);
    try {
        // The text is complete before the file is touched. Only CatalogFileError becomes a message
        // and false; other exceptions reach the caller.
        ReplaceFile(file, std::vector<std::uint8_t>(text.begin(), text.end()));
    } catch (const CatalogFileError&) {
        platform::GlimraMessage(ErrorMessage, platform::MessageIcon::Error);
        return false;
    }
    return true;
}

std::optional<PriceListResult> ImportPricesCsv(TGlimraLib& lib, const std::filesystem::path& file,
                                               char decimalSeparator) {
    std::error_code error;
    // A missing file gives nothing without a message, while an unreadable one gives nothing after
    // a message. With the error argument a failed check counts as missing instead of throwing.
    if (!fs::exists(file, error)) return std::nullopt;
    // Only a plain file is opened: a pipe or device would block the editor.
    std::optional<std::string> text;
    if (fs::is_regular_file(file, error)) {
        std::ifstream in(file, std::ios::binary);
        if (in) text.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A read error drops the part already read, so half a price list is not applied. An empty
        // file still counts as read.
        if (in.bad()) text.reset();
    }
    if (!text) {
        platform::GlimraMessage(ErrorMessage, platform::MessageIcon::Error);
        return std::nullopt;
    }
    const PriceListResult result = ApplyPriceList(lib, *text, decimalSeparator);
    // Saves even when no line was taken. The new prices are already in lib at this point, and a
    // CatalogFileError from the save goes on to the caller.
    lib.SaveToFile();
    if (result.Skipped == 1)
        platform::GlimraMessage("1 line of the price list could not be read and was skipped.",
                                platform::MessageIcon::Information);
    else if (result.Skipped > 1)
        platform::GlimraMessage(std::to_string(result.Skipped) +
                                    " lines of the price list could not be read and were skipped.",
                                platform::MessageIcon::Information);
    return result;
}

}  // namespace glimra::catalog
