#pragma once
// The stone catalog: series, sizes, colours, stones, textures and models,
// loaded from the factory resource library and the user's catalog files.
//
// Lists keep catalog order (factory records first, then the user's). Lookups
// by ID go through order tables rebuilt by SortCatalog and the Sort* methods;
// those methods never reorder a list. Every lookup is bounds-checked: a
// position or ID that no record has gives a neutral record (ID -1) and a
// setter given one changes nothing.
#include <stdexcept>
#include <string>

#include "catalog/CatalogRecords.h"
#include "catalog/CatalogUnit.h"
#include "catalog/IdOrder.h"

namespace glimra::catalog {

// Raised by SaveToFile when the catalog cannot be stored; the files on disk
// are then left as they were.
class FactoryResourcePass;

class CatalogFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TGlimraLib {
public:
    TGlimraLib() = default;
    ~TGlimraLib() = default;
    TGlimraLib(const TGlimraLib&) = delete;
    TGlimraLib& operator=(const TGlimraLib&) = delete;

    // Counts.
    int GetSeriesCount() const { return static_cast<int>(FSeriesList.size()); }
    int GetSizesCount() const { return static_cast<int>(FSizesList.size()); }
    int GetColorsCount() const { return static_cast<int>(FColorsList.size()); }
    int GetStonesCount() const { return static_cast<int>(FStonesList.size()); }
    int GetTexturesCount() const { return static_cast<int>(FTexturesList.size()); }
    int GetModelsCount() const { return static_cast<int>(FModelsList.size()); }
    int SeriesCount() const { return GetSeriesCount(); }
    int SizesCount() const { return GetSizesCount(); }
    int ColorsCount() const { return GetColorsCount(); }
    int StonesCount() const { return GetStonesCount(); }
    int TexturesCount() const { return GetTexturesCount(); }
    int ModelsCount() const { return GetModelsCount(); }

    // Largest ID seen of each kind; a new record gets the largest + 1.
    int SeriesListMaxID() const { return FSeriesListMaxID; }
    int SizesListMaxID() const { return FSizesListMaxID; }
    int ColorsListMaxID() const { return FColorsListMaxID; }
    int StonesListMaxID() const { return FStonesListMaxID; }
    // True when the factory resource library was missing at loading.
    bool BadCatalog() const { return FBadDLL; }

    // By list position (0-based). Getters return a copy.
    TOneSeries GetSeries(int Item) const;
    void SetSeries(int Item, const TOneSeries& Value);
    TOneSize GetSize(int Item) const;
    void SetSize(int Item, const TOneSize& Value);
    TOneColor GetColor(int Item) const;
    void SetColor(int Item, const TOneColor& Value);
    TOneStone GetStone(int Item) const;
    void SetStone(int Item, const TOneStone& Value);
    TOneTexture GetTexture(int Item) const;
    TOneModel GetModel(int Item) const;

    // By ID. An ID beyond the size or colour order table rebuilds that table
    // first (Index is not touched).
    TOneSize GetSizeByID(int SizeID);
    void SetSizeByID(int SizeID, const TOneSize& Value);
    TOneColor GetColorByID(int ColorID);
    void SetColorByID(int ColorID, const TOneColor& Value);
    // Stones by ID need SortFStonesList (or SortCatalog) after additions.
    TOneStone GetStonebyID(int StoneID) const;
    void SetStonebyID(int StoneID, const TOneStone& Value);
    bool IsStoneExistsByStoneID(int StoneID) const;
    // The series, size or colour of a stone; neutral when the stone or its
    // record is missing.
    TOneSeries GetSeriesByStoneID(int StoneID) const;
    TOneSize GetSizeByStoneID(int StoneID) const;
    TOneColor GetColorByStoneID(int StoneID) const;
    // Position of a record in its list, -1 when no record has the ID (as of
    // the last rebuild).
    int SeriesPositionByID(int SeriesID) const { return FSeriesOrder.Find(SeriesID); }
    int SizePositionByID(int SizeID) const { return FSizesOrder.Find(SizeID); }
    int ColorPositionByID(int ColorID) const { return FColorsOrder.Find(ColorID); }
    int StonePositionByID(int StoneID) const { return FStonesOrder.Find(StoneID); }

    // Append a copy and raise the largest ID of the kind. No rebuild: call the
    // matching Sort* before looking the new record up by ID.
    void AddSeries(const TOneSeries& Value);
    void AddSize(const TOneSize& Value);
    void AddColor(const TOneColor& Value);
    void AddStone(const TOneStone& Value);
    void AddTexture(const TOneTexture& Value);
    void AddModel(const TOneModel& Value);

    // Removing a series drops its sizes, colours and stones; removing a size
    // or colour drops its stones. Out-of-range positions change nothing.
    void RemoveSeries(int ItemIndex);
    void RemoveSeriesBySeriesID(int SeriesID);
    void RemoveSize(int ItemIndex);
    void RemoveColor(int ItemIndex);
    void RemoveStone(int ItemIndex);

    // Order rebuilds; nothing when the catalog is bad. SortFStonesList also
    // rebuilds every stone's Name as "colour, size, series".
    void SortCatalog();
    void SortFSeriesList();
    void SortFSizesList();
    void SortFColorsList();
    void SortFStonesList();

    // Appends the factory catalog and the user's catalog files; call on a new
    // object, then SortCatalog. Damaged user files lose only what could not
    // be read.
    void LoadFromFile();
    // Writes "Series.cat", "Sizes.cat", "Colors.cat" and "Stones.cat" as a
    // whole: either all four are replaced or none is. Throws CatalogFileError.
    void SaveToFile() const;

    // Whole lists, for readers that walk them.
    const TOneSeriesArr& SeriesList() const { return FSeriesList; }
    const TOneSizeArr& SizesList() const { return FSizesList; }
    const TOneColorArr& ColorsList() const { return FColorsList; }
    const TOneStoneArr& StonesList() const { return FStonesList; }
    const TOneTextureArr& TexturesList() const { return FTexturesList; }
    const TOneModelArr& ModelsList() const { return FModelsList; }

private:
    struct FactoryCounts {
        int Series = 0;
        int Sizes = 0;
        int Colors = 0;
    };
    FactoryCounts LoadFactoryCatalog(const FactoryResourcePass& pass);
    void LoadUserFiles();
    void GenerateStones(const FactoryCounts& factory);
    // The stone with the ID as of the last rebuild, or null.
    const TOneStone* FindStone(int StoneID) const;
    void RebuildSizesOrder();
    void RebuildColorsOrder();

    TOneSeriesArr FSeriesList;
    TOneSizeArr FSizesList;
    TOneColorArr FColorsList;
    TOneStoneArr FStonesList;
    TOneTextureArr FTexturesList;
    TOneModelArr FModelsList;
    bool FBadDLL = false;
    IdOrder FSeriesOrder;
    IdOrder FSizesOrder;
    IdOrder FColorsOrder;
    IdOrder FStonesOrder;
    int FSeriesListMaxID = 0;
    int FSizesListMaxID = 0;
    int FColorsListMaxID = 0;
    int FStonesListMaxID = 0;
};

// The one catalog of the plug-in, created by InitializeCatalogUnit.
extern TGlimraLib* GlimraLib;
}  // namespace glimra::catalog

