/*
 * Moves one series between catalogs. Exporting gathers the series' records and picture bytes in
 * memory, encodes them and replaces the target file in one go. Importing reads and decodes the
 * whole file, checks its values and asks the user before the first change to the catalog; then it
 * either copies memos and prices onto stones with the same IDs or adds everything under new IDs,
 * and finally sorts and saves. That order lets a bad file or a No leave the catalog as it was.
 */
#include "catalog/SeriesExchange.h"

#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "catalog/AtomicFiles.h"
#include "catalog/CatalogFileFormat.h"
#include "platform/Ansi.h"
#include "platform/MessageService.h"
#include "platform/WinPath.h"

namespace glimra::catalog {

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* TempFolder = "C:\\Vorta\\temp\\";
// Must stay inside TempFolder, since that is the folder created before this file is opened. The
// one name serves every picture, each overwriting the last.
constexpr const char* StagedImageFileName = "C:\\Vorta\\temp\\temp.jpg";
constexpr const char* DamagedFileMessage = "The series file is damaged or cut short; nothing was imported.";
constexpr const char* UnstorableValuesMessage =
    "The series file holds diameters or prices that the catalog cannot store; nothing was imported.";

// Nothing means no regular file or one that cannot be opened; an empty file gives an empty vector
// instead. The error_code overload keeps a failed lookup from throwing.
std::optional<Bytes> ReadFileBytes(const fs::path& native) {
    std::error_code error;
    if (!fs::is_regular_file(native, error)) return std::nullopt;
    std::ifstream in(native, std::ios::binary);
    if (!in) return std::nullopt;
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// The catalog holds the name as ANSI while paths are built in UTF-8, hence the conversion before
// mapping. Callers pass the name through IsSafeImageName first, because nothing here keeps it
// below the image folder.
fs::path ImageFilePath(const std::string& jpgName) {
    return platform::MapPath(std::string(ImageFolder) + platform::AnsiToUtf8(jpgName));
}

bool HoldsOnlyStorableValues(const SeriesExchangeContent& content) {
    for (const TOneSize& size : content.Sizes)
        if (!IsStorableDiameter(size.D)) return false;
    for (const TOneStone& stone : content.Stones)
        if (!IsStorablePrice(stone.Price)) return false;
    return true;
}

// Any answer other than Yes counts as No.
bool Ask(const std::string& question) {
    return platform::GlimraMessage(question, platform::MessageIcon::Information, platform::MessageButtons::YesNo) ==
           platform::MessageResult::Yes;
}

// The image is staged in the temporary folder, then copied to a name that
// does not exist yet; any failure leaves the colour without its picture.
void StoreCarriedImage(const ExchangeColor& entry) {
    // Leaving early is no failure of the import: the caller adds the colour record either way.
    if (!entry.Image || !IsSafeImageName(entry.Color.JPGName)) return;
    const fs::path target = ImageFilePath(entry.Color.JPGName);
    std::error_code error;
    // A lookup error is treated like an existing file, so when in doubt nothing is written.
    if (fs::exists(target, error) || error) return;
    platform::ForceDirectories(TempFolder);
    const fs::path staged = platform::MapPath(StagedImageFileName);
    {
        std::ofstream out(staged, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(entry.Image->data()), static_cast<std::streamsize>(entry.Image->size()));
        // Closing flushes the buffer, so a full disk shows in the stream state before the copy
        // starts.
        out.close();
        if (!out) return;
    }
    // The name may contain subfolders, as in "a\b.jpg". The call also returns false when the
    // folder already exists, so the error code is tested instead.
    fs::create_directories(target.parent_path(), error);
    if (error) return;
    // A file that appeared meanwhile is someone else's; only a partial copy
    // of our own goes.
    if (!fs::copy_file(staged, target, fs::copy_options::none, error) && error &&
        error != std::errc::file_exists)
        fs::remove(target, error);
}

// A size or colour of the file takes its new ID and the new series;
// returns the new ID.
template <class Record>
int JoinSeries(Record& record, int newID, int seriesID) {
    // Overwrites the ID that the file's stones refer to, so callers save it beforehand to key
    // their maps.
    record.ID = newID;
    record.SeriesID = seriesID;
    record.NewIndex = -1;
    return newID;
}

std::string UniqueSeriesName(const TGlimraLib& lib, const std::string& name) {
    // Counts exact matches only: with one "Oval" in the catalog, an imported "Oval" becomes
    // "Oval_1".
    int same = 0;
    for (const TOneSeries& series : lib.SeriesList())
        if (series.Name == name) ++same;
    if (same == 0) return name;
    // The suffix is what tells the names apart: a long name gives way to it.
    std::string suffix = "_";
    suffix += std::to_string(same);
    return name.substr(0, std::min(name.size(), ShortTextMaxLength - suffix.size())) + suffix;
}

}  // namespace

bool IsSafeImageName(std::string_view name) {
    if (name.empty() || name.front() == '\\' || name.front() == '/' || name.back() == '\\' || name.back() == '/')
        return false;
    // A colon would allow a drive ("C:x.jpg") or a named stream of a file.
    if (name.find(':') != std::string_view::npos) return false;
    std::size_t start = 0;
    // Checks the name part by part: "a\..\b.jpg" fails at its second part, while "a\.\b.jpg"
    // passes because a single dot stays in place. After the last part, start is one past the size,
    // which ends the loop.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("\\/", start), name.size());
        const std::string_view part = name.substr(start, end - start);
        // Windows drops trailing dots and blanks, so "..." or ". ." climb too.
        if (!part.empty() && part.find_first_not_of(". ") == std::string_view::npos && part != ".") return false;
        start = end + 1;
    }
    return true;
}

// Expects a valid itemIndex; ExportSeries checks it before calling.
SeriesExchangeContent CollectSeries(const TGlimraLib& lib, int itemIndex) {
    SeriesExchangeContent content;
    content.Series = lib.GetSeries(itemIndex);
    const int seriesID = content.Series.ID;
    for (const TOneSize& size : lib.SizesList())
        if (size.SeriesID == seriesID) content.Sizes.push_back(size);
    for (const TOneColor& color : lib.ColorsList()) {
        if (color.SeriesID != seriesID) continue;
        ExchangeColor entry{color, std::nullopt};
        if (IsSafeImageName(color.JPGName)) {
            const fs::path image = ImageFilePath(color.JPGName);
            std::error_code error;
            // A picture that does not exist is no error: the colour travels without one. Only a
            // file that is there but cannot be read stops the export.
            if (fs::is_regular_file(image, error)) {
                entry.Image = ReadFileBytes(image);
                if (!entry.Image)
                    throw CatalogFileError("Cannot read the image \"" + platform::AnsiToUtf8(color.JPGName) + "\".");
            }
        }
        content.Colors.push_back(std::move(entry));
    }
    for (const TOneStone& stone : lib.StonesList())
        if (stone.SeriesID == seriesID) content.Stones.push_back(stone);
    return content;
}

void ExportSeries(const TGlimraLib& lib, int itemIndex, const std::filesystem::path& file) {
    if (itemIndex < 0 || itemIndex >= lib.GetSeriesCount()) throw CatalogFileError("No such series.");
    // Collecting and encoding finish before ReplaceFile is called, so an unreadable picture leaves
    // an existing target untouched.
    ReplaceFile(file, WriteSeriesExchange(CollectSeries(lib, itemIndex)));
}

// Changes lib in memory and may write picture files; sorting and saving are left to the caller.
void MergeSeriesAsNew(TGlimraLib& lib, const SeriesExchangeContent& content) {
    TOneSeries series = content.Series;
    series.ID = lib.SeriesListMaxID() + 1;
    // Must run before AddSeries, or the new series would count as its own namesake.
    series.Name = UniqueSeriesName(lib, series.Name);
    lib.AddSeries(series);
    const int newSeriesID = series.ID;

    // The file's own IDs only connect its stones to its sizes and colours;
    // of two records with one ID the later one is found, as in a catalog.
    std::map<int, int> newSizeIDs;
    for (TOneSize size : content.Sizes) {
        const int fileID = size.ID;
        // The highest ID is asked for again for each size, so each must be added before the next
        // one is numbered. With 40 as the highest, file IDs 3 and 7 become 41 and 42, and a stone
        // that refers to size 7 gets 42.
        newSizeIDs[fileID] = JoinSeries(size, lib.SizesListMaxID() + 1, newSeriesID);
        lib.AddSize(size);
    }
    std::map<int, int> newColorIDs;
    for (const ExchangeColor& entry : content.Colors) {
        StoreCarriedImage(entry);
        TOneColor color = entry.Color;
        const int fileID = color.ID;
        newColorIDs[fileID] = JoinSeries(color, lib.ColorsListMaxID() + 1, newSeriesID);
        lib.AddColor(color);
    }
    for (TOneStone stone : content.Stones) {
        const auto size = newSizeIDs.find(stone.SizesID);
        const auto color = newColorIDs.find(stone.ColorsID);
        // A stone whose size or colour the file does not hold has no place.
        if (size == newSizeIDs.end() || color == newColorIDs.end()) continue;
        stone.ID = lib.StonesListMaxID() + 1;
        stone.SeriesID = newSeriesID;
        stone.SizesID = size->second;
        stone.ColorsID = color->second;
        stone.Name.clear();
        stone.ShowInFavorite = false;
        lib.AddStone(stone);
    }
}

// Matches by stone ID alone and starts from the catalog's own record, so all fields but memo and
// price keep their values. IDs unknown to the catalog are passed over.
void UpdateStonePrices(TGlimraLib& lib, const SeriesExchangeContent& content) {
    for (const TOneStone& fileStone : content.Stones) {
        if (!lib.IsStoneExistsByStoneID(fileStone.ID)) continue;
        TOneStone stone = lib.GetStonebyID(fileStone.ID);
        stone.Memo = fileStone.Memo;
        stone.Price = fileStone.Price;
        lib.SetStonebyID(fileStone.ID, stone);
    }
}

SeriesImportResult ImportSeries(TGlimraLib& lib, const std::filesystem::path& file) {
    platform::ForceDirectories(ImageFolder);
    platform::ForceDirectories(TempFolder);
    const std::optional<Bytes> bytes = ReadFileBytes(file);
    if (!bytes) return SeriesImportResult::NotRead;

    SeriesExchangeContent content;
    try {
        content = ReadSeriesExchange(*bytes);
    } catch (const SeriesExchangeFormatError&) {
        platform::GlimraMessage(DamagedFileMessage);
        return SeriesImportResult::NotRead;
    }
    // Comes before the questions and the merge, so one bad value rejects the whole file rather
    // than half of it.
    if (!HoldsOnlyStorableValues(content)) {
        platform::GlimraMessage(UnstorableValuesMessage);
        return SeriesImportResult::NotRead;
    }

    if (!Ask("Import " + platform::AnsiToUtf8(content.Series.Name) + " ?")) return SeriesImportResult::Declined;
    SeriesImportResult result = SeriesImportResult::AddedAsNew;
    // The second question appears only for series ID 1; any other ID goes straight to the merge.
    // No leads to the price update, which uses only the file's stones.
    if (content.Series.ID == 1 && !Ask("Do you want to add this series as new?")) {
        UpdateStonePrices(lib, content);
        result = SeriesImportResult::PricesUpdated;
    } else {
        MergeSeriesAsNew(lib, content);
    }
    lib.SortCatalog();
    // If this throws, lib already holds the imported data in memory.
    lib.SaveToFile();
    return result;
}

}  // namespace glimra::catalog
