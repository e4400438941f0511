#pragma once
// Carrying one series with its sizes, colours (with their image files) and
// stones from one catalog to another through a series exchange file.
#include <filesystem>
#include <string_view>

#include "catalog/GlimraLib.h"
#include "catalog/SeriesExchangeFile.h"

namespace glimra::catalog {

// An image name taken from a colour is used below the image folder only when
// it is a relative path without "..", drive or colon.
bool IsSafeImageName(std::string_view jpgName);

// The series at list position itemIndex with the records that belong to it,
// in catalog order, and the bytes of each colour's image file below the
// image folder. Throws CatalogFileError when an image file cannot be read.
SeriesExchangeContent CollectSeries(const TGlimraLib& lib, int itemIndex);

// Writes the series at list position itemIndex to file (native path); a
// failure throws CatalogFileError and leaves no partial file.
void ExportSeries(const TGlimraLib& lib, int itemIndex, const std::filesystem::path& file);

enum class SeriesImportResult {
    NotRead,        // missing, damaged or holding values the catalog cannot store
    Declined,       // the user answered No
    PricesUpdated,  // a file of the factory series updated memos and prices
    AddedAsNew,     // the series joined the catalog with new IDs
};

// Reads file (native path), asks the user, merges the series into lib and
// saves the catalog. Nothing changes, in the catalog or the image folder,
// unless the whole file was read and its values can be stored; a damaged
// file gives a message. Image files that exist are never overwritten. A
// failed save throws CatalogFileError.
SeriesImportResult ImportSeries(TGlimraLib& lib, const std::filesystem::path& file);

// The parts of an import, for the steps above.
// The series joins lib as a new one: new IDs, name made unique with "_" + j.
void MergeSeriesAsNew(TGlimraLib& lib, const SeriesExchangeContent& content);
// Memo and price of every stone of the file that lib has.
void UpdateStonePrices(TGlimraLib& lib, const SeriesExchangeContent& content);

}  // namespace glimra::catalog
