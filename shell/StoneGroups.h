#pragma once
// The counting and pricing behind the statistics window, free of windows
// and of the host: the groups of equal stones with their catalog prices,
// the totals with mark-up, design and labour prices, and the export text.
#include <filesystem>
#include <string>

#include "catalog/GlimraLib.h"
#include "editing/StencilStoneTypes.h"
#include "shapes/DocumentStones.h"

namespace glimra::shell {

using editing::TCatalogItem;
using editing::TCatalogItemArr;

// Sorts Stones by StoneID (stable) and returns one group per ID, ascending,
// each priced with its catalog stone (0 for a stone the catalog lacks).
TCatalogItemArr BuildStoneGroups(shapes::TOneSelectedStoneArr& Stones, const catalog::TGlimraLib& Lib);

struct TStoneTotals {
    long long StonesCount = 0;
    double StonesPrice = 0.0;  // the stones with mark-up
    double TotalPrice = 0.0;   // stones, design and labour
};

// N = sum of counts; P = sum of count x price x (markUp / 100 + 1);
// T = P + designPrice + N x laborPrice.
TStoneTotals ComputeTotals(const TCatalogItemArr& Groups, double MarkUpPercent, double DesignPrice,
                           double LaborPrice);

// "series  size  colour" of a catalog stone (ANSI, as the catalog holds it).
std::string StoneGroupName(const catalog::TGlimraLib& Lib, int StoneID);

// The export file's bytes (ANSI, CR LF): the header "Stone name;Count;Stone
// price", then "name;count;price" per group, the price in general notation
// with DecimalSeparator. A name holding ';' or '"' is quoted (inner quotes
// doubled) so that it stays one column.
std::string StatisticsCsvText(const TCatalogItemArr& Groups, const catalog::TGlimraLib& Lib,
                              char DecimalSeparator);

// Writes the text through a temporary file beside the target, so a failed
// save leaves any earlier file whole. Throws catalog::CatalogFileError.
void SaveStatisticsCsv(const std::filesystem::path& File, const std::string& Text);

}  // namespace glimra::shell
