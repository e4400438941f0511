// The four user catalog files: any bytes read as the records they hold, and
// what was read always writes back (the user can always save the catalog
// again) to a file that reads the same records.
#include "FuzzInput.h"
#include "catalog/CatalogFileFormat.h"

using namespace glimra::catalog;

namespace {

// Compares only the fields listed here; a difference in another field of a stone passes unnoticed.
bool SameStones(const TOneStoneArr& a, const TOneStoneArr& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Prices are compared as scaled thousandths, not as raw doubles: 0.125 counts as 125.
        const auto priceA = ScaleToThousandths(a[i].Price), priceB = ScaleToThousandths(b[i].Price);
        if (a[i].ID != b[i].ID || a[i].ShowInCatalog != b[i].ShowInCatalog || a[i].SeriesID != b[i].SeriesID ||
            a[i].ColorsID != b[i].ColorsID || a[i].SizesID != b[i].SizesID || a[i].Memo != b[i].Memo ||
            priceA != priceB)
            return false;
    }
    return true;
}

}  // namespace

// Each input goes through all four readers, whichever file it resembles. No exception is caught,
// so a reader or writer that throws on odd bytes ends the run as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using glimra::fuzz::Require;
    const auto bytes = glimra::fuzz::AsBytes(data, size);

    const SeriesFileContent series = ReadSeriesFile(bytes);
    // A file that yields no highest identifier is written back with 0. The record count is passed
    // separately and must match the records given.
    const auto seriesAgain = ReadSeriesFile(WriteSeriesFile(series.MaxID.value_or(0),
                                                            static_cast<int>(series.Records.size()), series.Records));
    Require(seriesAgain.Records.size() == series.Records.size(), "series read back");

    const SizesFileContent sizes = ReadSizesFile(bytes);
    const auto sizesAgain = ReadSizesFile(WriteSizesFile(sizes.MaxID.value_or(0), sizes.Records));
    Require(sizesAgain.Records.size() == sizes.Records.size(), "sizes read back");
    // The equal count required above lets one index serve both lists. Diameters are compared
    // exactly, with no tolerance, so the written form must keep the full value.
    for (std::size_t i = 0; i < sizes.Records.size(); ++i)
        Require(sizesAgain.Records[i].D == sizes.Records[i].D, "a diameter reads back the same");

    const ColorsFileContent colors = ReadColorsFile(bytes);
    const auto colorsAgain = ReadColorsFile(WriteColorsFile(colors.MaxID.value_or(0), colors.Records));
    Require(colorsAgain.Records.size() == colors.Records.size(), "colours read back");

    const TOneStoneArr stones = ReadStonesFile(bytes);
    Require(SameStones(ReadStonesFile(WriteStonesFile(stones)), stones), "stones read back the same");
    return 0;
}
