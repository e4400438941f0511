#pragma once
// The price list: every stone's price in a semicolon-separated text for a
// spreadsheet, in ANSI text with CR LF line ends:
//   ";;;;;"
//   "ID;Series;Color;Size;Price;"
//   one line per stone in catalog order: ID;series;colour;size;price;
// Prices are in general notation with up to 15 significant digits and the
// given decimal separator. Only prices are read back.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/GlimraLib.h"

namespace glimra::catalog {

// A ";" in a name becomes ",", a line break a blank, so the columns hold.
std::string WritePriceList(const TGlimraLib& lib, char decimalSeparator);

struct PriceListResult {
    int Taken = 0;    // lines whose price was set
    int Skipped = 0;  // other lines that are neither blank nor a header line
};

// Sets the price of every stone named by a line: the ID before the first
// ";", the price after the fourth, up to the next ";" or the line's end.
// Lines without such fields, with an ID no stone has, or with a price that
// is no number, negative or beyond what the catalog stores are skipped; of
// two lines with one ID the later wins.
PriceListResult ApplyPriceList(TGlimraLib& lib, std::string_view text, char decimalSeparator);

// Writes the list to file (native path). A failure shows "ERROR saving
// catalog!." and leaves no partial file; false then.
bool ExportPricesCsv(const TGlimraLib& lib, const std::filesystem::path& file, char decimalSeparator);

// Reads file into lib's prices and saves the catalog; says how many lines
// were skipped. Nothing when the file does not exist; a file that cannot be
// read shows "ERROR saving catalog!." and changes nothing. A failed save
// throws CatalogFileError.
std::optional<PriceListResult> ImportPricesCsv(TGlimraLib& lib, const std::filesystem::path& file,
                                               char decimalSeparator);

}  // namespace glimra::catalog
