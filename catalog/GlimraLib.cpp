/*
 * Keeps the catalog's records in plain lists and finds them by position or, through order tables,
 * by ID. Both ways end in the same bounds check, so the -1 a table gives for an unknown ID becomes
 * a neutral record or an ignored write. Adding only appends, while removing also filters out
 * dependent records and then calls the Sort methods, which bring the tables, the Index fields and
 * the stone names back in line with the lists. Stone names are built through the colour, size and
 * series tables, so those have to be current first.
 */
#include "catalog/GlimraLib.h"

#include <algorithm>

#include "platform/Ansi.h"

namespace glimra::catalog {

TGlimraLib* GlimraLib = nullptr;

namespace {

template <typename List>
bool ValidPosition(const List& list, int item) {
    // The sign is tested before the cast, which would turn -1 into a huge position.
    return item >= 0 && static_cast<std::size_t>(item) < list.size();
}

template <typename List>
typename List::value_type CopyAt(const List& list, int item) {
    if (!ValidPosition(list, item)) return typename List::value_type{};
    return list[static_cast<std::size_t>(item)];
}

// A record holds short texts only: longer ones are cut as they are stored.
TOneSeries Stored(TOneSeries r) {
    // The record arrives by value, so the cut changes the stored copy and leaves the caller's
    // record as it was.
    r.Name = ToShortText(std::move(r.Name));
    return r;
}
TOneSize Stored(TOneSize r) {
    r.Name = ToShortText(std::move(r.Name));
    return r;
}
TOneColor Stored(TOneColor r) {
    r.Name = ToShortText(std::move(r.Name));
    r.JPGName = ToShortText(std::move(r.JPGName));
    return r;
}
TOneStone Stored(TOneStone r) {
    r.Memo = ToShortText(std::move(r.Memo));  // the rebuilt Name has no limit
    return r;
}
TOneTexture Stored(TOneTexture r) {
    r.Name = ToShortText(std::move(r.Name));
    r.PNGName = ToShortText(std::move(r.PNGName));
    return r;
}
TOneModel Stored(TOneModel r) {
    r.Name = ToShortText(std::move(r.Name));
    r.PNGName = ToShortText(std::move(r.PNGName));
    r.AIName = ToShortText(std::move(r.AIName));
    return r;
}

// Overwrites the record in place and leaves the order table alone: a value carrying a different ID
// is still found under the old ID until the next rebuild. A position outside the list is ignored.
template <typename List>
void StoreAt(List& list, int item, const typename List::value_type& value) {
    if (ValidPosition(list, item)) list[static_cast<std::size_t>(item)] = Stored(value);
}

// Table length covering the largest ID and every record, so no record is lost
// even when a setter wrote an ID above the largest.
template <typename List>
void RebuildOrder(IdOrder& order, const List& list, int maxID) {
    // Counted in long long so that the + 1 below cannot overflow when an ID is the largest int.
    // With a recorded maximum of 5 and records 3 and 7, the table gets length 8.
    long long largest = maxID;
    for (const auto& record : list) largest = std::max<long long>(largest, record.ID);
    order.Reset(largest + 1, list.size());
    for (std::size_t i = 0; i < list.size(); ++i) order.Set(list[i].ID, static_cast<int>(i));
}

template <typename List>
void NumberPositions(List& list) {
    for (std::size_t i = 0; i < list.size(); ++i) list[i].Index = static_cast<int>(i);
}

// Drops the records that fail keep and leaves the others in their order, as catalog order
// requires. Later positions move down, so the caller has to rebuild the list's order table
// afterwards.
template <typename List, typename Keep>
void KeepOnly(List& list, Keep keep) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return !keep(r); }),
               list.end());
}

}  // namespace

TOneSeries TGlimraLib::GetSeries(int Item) const { return CopyAt(FSeriesList, Item); }
void TGlimraLib::SetSeries(int Item, const TOneSeries& Value) { StoreAt(FSeriesList, Item, Value); }
TOneSize TGlimraLib::GetSize(int Item) const { return CopyAt(FSizesList, Item); }
void TGlimraLib::SetSize(int Item, const TOneSize& Value) { StoreAt(FSizesList, Item, Value); }
TOneColor TGlimraLib::GetColor(int Item) const { return CopyAt(FColorsList, Item); }
void TGlimraLib::SetColor(int Item, const TOneColor& Value) { StoreAt(FColorsList, Item, Value); }
TOneStone TGlimraLib::GetStone(int Item) const { return CopyAt(FStonesList, Item); }
void TGlimraLib::SetStone(int Item, const TOneStone& Value) { StoreAt(FStonesList, Item, Value); }
TOneTexture TGlimraLib::GetTexture(int Item) const { return CopyAt(FTexturesList, Item); }
TOneModel TGlimraLib::GetModel(int Item) const { return CopyAt(FModelsList, Item); }

void TGlimraLib::RebuildSizesOrder() { RebuildOrder(FSizesOrder, FSizesList, FSizesListMaxID); }
void TGlimraLib::RebuildColorsOrder() { RebuildOrder(FColorsOrder, FColorsList, FColorsListMaxID); }

TOneSize TGlimraLib::GetSizeByID(int SizeID) {
    // The length starts at 0, so the first lookup builds the table. With length 8, a size appended
    // with ID 8 is found because 8 >= 8 rebuilds; an appended ID below 8 still needs
    // SortFSizesList. An ID above every record rebuilds on each call and then gives the neutral
    // record.
    if (SizeID >= FSizesOrder.Length()) RebuildSizesOrder();
    return CopyAt(FSizesList, FSizesOrder.Find(SizeID));
}

void TGlimraLib::SetSizeByID(int SizeID, const TOneSize& Value) {
    if (SizeID >= FSizesOrder.Length()) RebuildSizesOrder();
    StoreAt(FSizesList, FSizesOrder.Find(SizeID), Value);
}

TOneColor TGlimraLib::GetColorByID(int ColorID) {
    if (ColorID >= FColorsOrder.Length()) RebuildColorsOrder();
    return CopyAt(FColorsList, FColorsOrder.Find(ColorID));
}

void TGlimraLib::SetColorByID(int ColorID, const TOneColor& Value) {
    // Same rule as for sizes: only an ID outside the table causes a rebuild before the write.
    if (ColorID >= FColorsOrder.Length()) RebuildColorsOrder();
    StoreAt(FColorsList, FColorsOrder.Find(ColorID), Value);
}

TOneStone TGlimraLib::GetStonebyID(int StoneID) const {
    return CopyAt(FStonesList, FStonesOrder.Find(StoneID));
}

void TGlimraLib::SetStonebyID(int StoneID, const TOneStone& Value) {
    StoreAt(FStonesList, FStonesOrder.Find(StoneID), Value);
}

// The table may be stale after removals; a position past the list is no stone.
bool TGlimraLib::IsStoneExistsByStoneID(int StoneID) const { return FindStone(StoneID) != nullptr; }

// The pointer leads into FStonesList, so it holds only until that list is changed; the callers
// here use it at once.
const TOneStone* TGlimraLib::FindStone(int StoneID) const {
    const int position = FStonesOrder.Find(StoneID);
    return ValidPosition(FStonesList, position) ? &FStonesList[static_cast<std::size_t>(position)] : nullptr;
}

// Goes through two tables, stone ID to stone and then the stone's SeriesID to the series. Unlike
// GetSizeByID, this and the two methods below never rebuild, so both tables must be current.
TOneSeries TGlimraLib::GetSeriesByStoneID(int StoneID) const {
    const TOneStone* stone = FindStone(StoneID);
    return stone ? CopyAt(FSeriesList, FSeriesOrder.Find(stone->SeriesID)) : TOneSeries{};
}

TOneSize TGlimraLib::GetSizeByStoneID(int StoneID) const {
    const TOneStone* stone = FindStone(StoneID);
    return stone ? CopyAt(FSizesList, FSizesOrder.Find(stone->SizesID)) : TOneSize{};
}

TOneColor TGlimraLib::GetColorByStoneID(int StoneID) const {
    const TOneStone* stone = FindStone(StoneID);
    return stone ? CopyAt(FColorsList, FColorsOrder.Find(stone->ColorsID)) : TOneColor{};
}

void TGlimraLib::AddSeries(const TOneSeries& Value) {
    FSeriesList.push_back(Stored(Value));
    // The largest ID only rises here and no Remove method lowers it, so a new record numbered from
    // it does not reuse the ID of one just removed.
    FSeriesListMaxID = std::max(FSeriesListMaxID, Value.ID);
}

void TGlimraLib::AddSize(const TOneSize& Value) {
    FSizesList.push_back(Stored(Value));
    FSizesListMaxID = std::max(FSizesListMaxID, Value.ID);
}

void TGlimraLib::AddColor(const TOneColor& Value) {
    FColorsList.push_back(Stored(Value));
    FColorsListMaxID = std::max(FColorsListMaxID, Value.ID);
}

void TGlimraLib::AddStone(const TOneStone& Value) {
    FStonesList.push_back(Stored(Value));
    FStonesListMaxID = std::max(FStonesListMaxID, Value.ID);
}

void TGlimraLib::AddTexture(const TOneTexture& Value) { FTexturesList.push_back(Stored(Value)); }
void TGlimraLib::AddModel(const TOneModel& Value) { FModelsList.push_back(Stored(Value)); }

void TGlimraLib::RemoveSeries(int ItemIndex) {
    if (!ValidPosition(FSeriesList, ItemIndex)) return;
    // The ID is read before anything is erased, because the three filters below need it. They
    // leave FSeriesList alone, so ItemIndex still names the same series at the erase.
    const int seriesID = FSeriesList[static_cast<std::size_t>(ItemIndex)].ID;
    KeepOnly(FSizesList, [&](const TOneSize& r) { return r.SeriesID != seriesID; });
    KeepOnly(FColorsList, [&](const TOneColor& r) { return r.SeriesID != seriesID; });
    KeepOnly(FStonesList, [&](const TOneStone& r) { return r.SeriesID != seriesID; });
    FSeriesList.erase(FSeriesList.begin() + ItemIndex);
    // Positions may have shifted in all four lists, so every table is rebuilt.
    SortCatalog();
}

void TGlimraLib::RemoveSeriesBySeriesID(int SeriesID) {
    if (SeriesID < 0) return;
    // Searches the list itself, so the result does not depend on a current order table. If two
    // series share the ID, the first one is removed.
    const auto found = std::find_if(FSeriesList.begin(), FSeriesList.end(),
                                    [&](const TOneSeries& r) { return r.ID == SeriesID; });
    if (found != FSeriesList.end()) RemoveSeries(static_cast<int>(found - FSeriesList.begin()));
}

void TGlimraLib::RemoveSize(int ItemIndex) {
    if (!ValidPosition(FSizesList, ItemIndex)) return;
    const int sizeID = FSizesList[static_cast<std::size_t>(ItemIndex)].ID;
    KeepOnly(FStonesList, [&](const TOneStone& r) { return r.SizesID != sizeID; });
    // The stones are sorted while FSizesList still matches its order table, because their names
    // are looked up through it. After the erase, and before the table is rebuilt, the positions
    // behind the removed size would be one too high and stones would take a neighbour's name.
    SortFStonesList();
    FSizesList.erase(FSizesList.begin() + ItemIndex);
    SortFSizesList();
}

void TGlimraLib::RemoveColor(int ItemIndex) {
    if (!ValidPosition(FColorsList, ItemIndex)) return;
    const int colorID = FColorsList[static_cast<std::size_t>(ItemIndex)].ID;
    KeepOnly(FStonesList, [&](const TOneStone& r) { return r.ColorsID != colorID; });
    // Done before the colour is erased, for the same reason as in RemoveSize: the stone names are
    // read through the colour table.
    SortFStonesList();
    FColorsList.erase(FColorsList.begin() + ItemIndex);
    SortFColorsList();
}

void TGlimraLib::RemoveStone(int ItemIndex) {
    if (!ValidPosition(FStonesList, ItemIndex)) return;
    FStonesList.erase(FStonesList.begin() + ItemIndex);
    SortFStonesList();
}

// Stones come last because their names are read through the three tables rebuilt before.
void TGlimraLib::SortCatalog() {
    SortFSeriesList();
    SortFSizesList();
    SortFColorsList();
    SortFStonesList();
}

void TGlimraLib::SortFSeriesList() {
    if (FBadDLL) return;
    // Unlike the other three Sort methods, this one writes no Index into the records.
    RebuildOrder(FSeriesOrder, FSeriesList, FSeriesListMaxID);
}

void TGlimraLib::SortFSizesList() {
    if (FBadDLL) return;
    RebuildSizesOrder();
    NumberPositions(FSizesList);
}

void TGlimraLib::SortFColorsList() {
    if (FBadDLL) return;
    RebuildColorsOrder();
    NumberPositions(FColorsList);
}

// Also the step that carries a renamed colour, size or series into the stones, since the setters
// do not touch stone names.
void TGlimraLib::SortFStonesList() {
    if (FBadDLL) return;
    RebuildOrder(FStonesOrder, FStonesList, FStonesListMaxID);
    NumberPositions(FStonesList);
    // A part whose record is missing (user files older than the resource
    // library) stays empty rather than naming some other record.
    auto nameOf = [](const auto& list, const IdOrder& order, int id) -> std::string {
        const int position = order.Find(id);
        return ValidPosition(list, position) ? list[static_cast<std::size_t>(position)].Name
                                             : std::string();
    };
    // Colour "Red", size "10x10" and series "Classic" give "Red, 10x10, Classic"; with the size
    // missing the separators stay and the name is "Red, , Classic".
    for (TOneStone& stone : FStonesList) {
        const std::string ansi = nameOf(FColorsList, FColorsOrder, stone.ColorsID) + ", " +
                                 nameOf(FSizesList, FSizesOrder, stone.SizesID) + ", " +
                                 nameOf(FSeriesList, FSeriesOrder, stone.SeriesID);
        // The record names are ANSI, so they are joined first and converted once; the stone's Name
        // is UTF-8.
        stone.Name = platform::AnsiToUtf8(ansi);
    }
}

}  // namespace glimra::catalog
