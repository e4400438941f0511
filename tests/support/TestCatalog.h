/*
 * Fills a catalog in memory by one of two routes: a list of stones whose linking ids are handed
 * out here, or chained builder calls that name the ids themselves. Both add plain records to a
 * TGlimraLib, sort it once after the last record and pass its ownership to the caller.
 */
#pragma once
// Small catalogs built in code: one series, size and colour per stone, so
// each stone keeps its own diameter, colour and series type.
#include <initializer_list>
#include <memory>
#include <string>

#include "catalog/GlimraLib.h"

namespace glimra::test {

struct TestStone {
    int ID;
    double Diameter;
    int Color;
    int SeriesType = catalog::SeriesCircle;
};

template <class Stones>
std::unique_ptr<catalog::TGlimraLib> MakeTestCatalog(const Stones& stones) {
    auto lib = std::make_unique<catalog::TGlimraLib>();
    // Series, size and colour share one running number, while the stone keeps the ID it came with:
    // a second stone with ID 7 gets series 2, size 2 and colour 2.
    int next = 1;
    for (const TestStone& stone : stones) {
        const int id = next++;
        lib->AddSeries(catalog::TOneSeries{id, "Series", stone.SeriesType});
        catalog::TOneSize size;
        size.ID = id;
        size.SeriesID = id;
        size.Name = "SS";
        size.D = stone.Diameter;
        lib->AddSize(size);
        catalog::TOneColor color;
        color.ID = id;
        color.SeriesID = id;
        color.Name = "Colour";
        color.Color = stone.Color;
        lib->AddColor(color);
        catalog::TOneStone record;
        record.ID = stone.ID;
        record.SeriesID = id;
        record.SizesID = id;
        record.ColorsID = id;
        lib->AddStone(record);
    }
    lib->SortCatalog();
    return lib;
}

// A catalog of several series, each with its own sizes and colours, written
// record by record.
class CatalogBuilder {
public:
    CatalogBuilder& Series(int id, const char* name, int type = catalog::SeriesCircle) {
        lib_->AddSeries({id, name, type});
        return *this;
    }
    CatalogBuilder& Size(int id, int series, double diameter, const char* name = "SS") {
        catalog::TOneSize size;
        size.ID = id;
        size.SeriesID = series;
        size.Name = name;
        size.D = diameter;
        lib_->AddSize(size);
        return *this;
    }
    CatalogBuilder& Color(int id, int series, int rgb, const char* name = "Colour") {
        catalog::TOneColor color;
        color.ID = id;
        color.SeriesID = series;
        color.Name = name;
        color.Color = rgb;
        lib_->AddColor(color);
        return *this;
    }
    // The ids are stored as given; nothing here checks that such a series, size or colour was
    // added.
    CatalogBuilder& Stone(int id, int series, int sizeId, int colorId, double price = 0.0) {
        catalog::TOneStone stone;
        stone.Price = price;
        stone.ID = id;
        stone.SeriesID = series;
        stone.SizesID = sizeId;
        stone.ColorsID = colorId;
        lib_->AddStone(stone);
        return *this;
    }
    // Moves the catalog out and leaves lib_ null, so a builder serves for one Build and takes no
    // further records after it.
    std::unique_ptr<catalog::TGlimraLib> Build() {
        lib_->SortCatalog();
        return std::move(lib_);
    }

private:
    std::unique_ptr<catalog::TGlimraLib> lib_ = std::make_unique<catalog::TGlimraLib>();
};

// A braced list gives a template parameter nothing to be deduced from, so this overload accepts
// it. The explicit template argument is needed: without it the call would pick this overload again
// and never end.
inline std::unique_ptr<catalog::TGlimraLib> MakeTestCatalog(std::initializer_list<TestStone> stones) {
    return MakeTestCatalog<std::initializer_list<TestStone>>(stones);
}

}  // namespace glimra::test
