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

inline std::unique_ptr<catalog::TGlimraLib> MakeTestCatalog(std::initializer_list<TestStone> stones) {
    return MakeTestCatalog<std::initializer_list<TestStone>>(stones);
}

}  // namespace glimra::test
