// Loading the catalog from the factory resource library and the user files,
// and saving the user files.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "catalog/AtomicFiles.h"
#include "catalog/CatalogFileFormat.h"
#include "catalog/FactoryResources.h"
#include "catalog/GlimraLib.h"
#include "platform/IntegerText.h"
#include "platform/WinPath.h"

namespace glimra::catalog {

namespace {

namespace fs = std::filesystem;

// The whole file, or what could be read of it; nothing when it is missing.
std::optional<ByteBuffer> ReadWholeFile(const char* windowsPath) {
    const fs::path native = platform::MapPath(windowsPath);
    std::error_code missing;
    // A folder of that name counts as missing too.
    if (!fs::is_regular_file(native, missing)) return std::nullopt;
    std::ifstream in(native, std::ios::binary);
    // An empty buffer differs from no buffer: an existing stone file that cannot be opened yields
    // no stones, whereas a missing one makes LoadFromFile generate them.
    if (!in) return ByteBuffer{};
    return ByteBuffer(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Each list has its count at a round resource number, and the fields of its entries lie in
// parallel blocks above it, all indexed by the same i. The third colour, i = 2, has its name at
// 11003, image name at 12003, ID at 13003, colour value at 14003 and flag at 15003.
TGlimraLib::FactoryCounts TGlimraLib::LoadFactoryCatalog(const FactoryResourcePass& pass) {
    // The Add* methods cut texts to short texts.
    auto text = [&](int id) { return pass.ReadStringResource(id); };
    auto number = [&](int id) { return pass.ReadStringResourceInt(id); };
    FactoryCounts counts;

    FSeriesListMaxID = 0;
    counts.Series = pass.ReadListCount(31000);
    for (int i = 0; i < counts.Series; ++i) {
        TOneSeries series;
        series.ID = number(32001 + i);
        series.Name = text(31001 + i);
        series.Type_ = SeriesCircle;
        AddSeries(series);
    }

    // Factory sizes and colours hang on the factory series with the largest ID.
    const int factorySeriesID = FSeriesListMaxID;
    FSizesListMaxID = 0;
    counts.Sizes = pass.ReadListCount(21000);
    for (int i = 0; i < counts.Sizes; ++i) {
        TOneSize size;
        size.ID = number(23001 + i);
        size.SeriesID = factorySeriesID;
        size.Name = text(21001 + i);
        // The resource holds whole hundredths of a millimetre: 250 becomes 2.5.
        size.D = number(22001 + i) / 100.0;
        AddSize(size);
    }

    FColorsListMaxID = 0;
    counts.Colors = pass.ReadListCount(11000);
    for (int i = 0; i < counts.Colors; ++i) {
        TOneColor color;
        color.ID = number(13001 + i);
        color.SeriesID = factorySeriesID;
        color.Name = text(11001 + i);
        // The resource holds the hexadecimal digits alone, and the "$" marks them as such for the
        // parser. Text that is no number gives white.
        std::string hexColor = "$";
        hexColor += pass.ReadStringResource(14001 + i);
        color.Color = platform::ParseInteger(hexColor).value_or(0xFFFFFF);
        color.JPGName = text(12001 + i);
        color.UseToGetColor = number(15001 + i) == 1;
        AddColor(color);
    }

    const int textures = pass.ReadListCount(41000);
    for (int i = 0; i < textures; ++i) {
        TOneTexture texture;
        texture.ID = number(43001 + i);
        texture.Name = text(41001 + i);
        texture.PNGName = text(42001 + i);
        AddTexture(texture);
    }

    const int models = pass.ReadListCount(51000);
    for (int i = 0; i < models; ++i) {
        TOneModel model;
        model.ID = number(53001 + i);
        model.Name = text(51001 + i);
        model.PNGName = text(52001 + i);
        model.AIName = text(54001 + i);
        AddModel(model);
    }
    // The counts let GenerateStones tell factory entries from the user entries that are added
    // behind them.
    return counts;
}

// Adds the user's records to the factory ones already in the lists, so it has to run after
// LoadFactoryCatalog, which resets the largest IDs. Each file is handled on its own, and a missing
// one is skipped.
void TGlimraLib::LoadUserFiles() {
    if (const auto bytes = ReadWholeFile(SeriesCatFileName)) {
        const SeriesFileContent content = ReadSeriesFile(*bytes);
        // Takes the larger of both: with a factory maximum of 5, a header of 12 gives 12 and a
        // header of 3 leaves 5. The header can exceed every ID among the records that follow it.
        if (content.MaxID) FSeriesListMaxID = std::max(FSeriesListMaxID, *content.MaxID);
        for (const TOneSeries& r : content.Records) AddSeries(r);
    }
    if (const auto bytes = ReadWholeFile(SizesCatFileName)) {
        const SizesFileContent content = ReadSizesFile(*bytes);
        if (content.MaxID) FSizesListMaxID = std::max(FSizesListMaxID, *content.MaxID);
        for (const TOneSize& r : content.Records) AddSize(r);
    }
    if (const auto bytes = ReadWholeFile(ColorsCatFileName)) {
        const ColorsFileContent content = ReadColorsFile(*bytes);
        if (content.MaxID) FColorsListMaxID = std::max(FColorsListMaxID, *content.MaxID);
        for (const TOneColor& r : content.Records) AddColor(r);
    }
}

// Makes one stone for every combination of factory series, colour and size, with the size changing
// fastest. One series, three colours and two sizes give six stones, where IDs 1 and 2 are the
// first colour in both sizes. Entries are found by position, so the factory ones must still be at
// the front of their lists, before any sorting.
void TGlimraLib::GenerateStones(const FactoryCounts& factory) {
    FStonesListMaxID = 0;
    int k = 0;
    for (int s = 0; s < factory.Series; ++s)
        for (int c = 0; c < factory.Colors; ++c)
            for (int z = 0; z < factory.Sizes; ++z) {
                TOneStone stone;
                stone.ID = ++k;
                stone.ShowInCatalog = true;
                stone.ShowInFavorite = false;
                stone.SeriesID = FSeriesList[static_cast<std::size_t>(s)].ID;
                stone.ColorsID = FColorsList[static_cast<std::size_t>(c)].ID;
                stone.SizesID = FSizesList[static_cast<std::size_t>(z)].ID;
                stone.Price = 0.0;
                AddStone(stone);
            }
}

// The bad-library flag is set first and cleared only once the library has loaded, so both early
// returns leave it set and read no user files.
void TGlimraLib::LoadFromFile() {
    FBadDLL = true;
    if (!platform::FileExists(ResourceLibraryPath)) return;
    FactoryCounts factory;
    {
        // A file that is there but is no loadable library counts as missing.
        // The library is let go before the user files are read.
        const FactoryResourcePass pass(ResourceLibraryPath);
        if (!pass.IsLoaded()) return;
        FBadDLL = false;
        factory = LoadFactoryCatalog(pass);
    }
    LoadUserFiles();
    // An existing stone file replaces the generated stones entirely; the two are not merged. A
    // file without readable records therefore leaves the catalog without stones.
    if (const auto bytes = ReadWholeFile(StonesCatFileName)) {
        for (const TOneStone& r : ReadStonesFile(*bytes)) AddStone(r);
    } else {
        GenerateStones(factory);
    }
}

void TGlimraLib::SaveToFile() const {
    // The factory series is position 0; its sizes and colours come from the
    // resource library and are not stored. Without any series every size
    // and colour is the user's.
    const bool hasFactorySeries = !FSeriesList.empty();
    const int factorySeriesID = hasFactorySeries ? FSeriesList.front().ID : -1;
    // Ownership is decided by series ID alone: a size or colour attached to the factory series is
    // left out of the files.
    auto isUsers = [&](const auto& r) { return !hasFactorySeries || r.SeriesID != factorySeriesID; };

    TOneSizeArr sizes;
    std::copy_if(FSizesList.begin(), FSizesList.end(), std::back_inserter(sizes), isUsers);
    TOneColorArr colors;
    std::copy_if(FColorsList.begin(), FColorsList.end(), std::back_inserter(colors), isUsers);
    // An empty list gives -1, the factory series alone gives 0, and three series give 2, which
    // matches the span below that starts at position 1.
    const int seriesCount = GetSeriesCount() - 1;  // -1 says "no series at all"
    const std::span<const TOneSeries> series =
        hasFactorySeries ? std::span<const TOneSeries>(FSeriesList).subspan(1) : std::span<const TOneSeries>();

    // All four buffers are complete before a file is touched, so a value that cannot be stored
    // leaves the files on disk as they were.
    std::vector<PendingFile> files;
    try {
        files.push_back({platform::MapPath(SeriesCatFileName), WriteSeriesFile(FSeriesListMaxID, seriesCount, series)});
        files.push_back({platform::MapPath(SizesCatFileName), WriteSizesFile(FSizesListMaxID, sizes)});
        files.push_back({platform::MapPath(ColorsCatFileName), WriteColorsFile(FColorsListMaxID, colors)});
        // Stones are written without a filter, factory combinations included, because the resource
        // library does not hold them.
        files.push_back({platform::MapPath(StonesCatFileName), WriteStonesFile(FStonesList)});
    } catch (const std::range_error& error) {
        // Callers then meet one exception type, whether encoding or writing failed.
        throw CatalogFileError(error.what());
    }
    ReplaceFilesTogether(files);
}

}  // namespace glimra::catalog
