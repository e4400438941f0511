#pragma once
// Small pictures, filters and shapes for the bitmap sampling tests.
#include <functional>
#include <initializer_list>

#include "fills/BitmapSampling.h"
#include "fills/PolygonShapes.h"
#include "shapes/GlimraShapes.h"
#include "shapes/OnePath.h"
#include "shapes/StoneFilter.h"

namespace glimra::test {

inline constexpr std::uint32_t Packed(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
}

inline constexpr std::uint32_t White = Packed(255, 255, 255);
inline constexpr std::uint32_t Grey = Packed(128, 128, 128);
inline constexpr std::uint32_t Black = Packed(0, 0, 0);
inline constexpr std::uint32_t Red = Packed(255, 0, 0);
inline constexpr std::uint32_t Green = Packed(0, 255, 0);
inline constexpr std::uint32_t Blue = Packed(0, 0, 255);

// A picture whose pixel (column, row from the top) is Colour(column, row).
inline fills::BitmapPixels Picture(int width, int height, const std::function<std::uint32_t(int, int)>& colour) {
    fills::BitmapPixels picture;
    picture.Width = width;
    picture.Height = height;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) picture.Pixel.push_back(colour(column, row));
    return picture;
}

inline fills::BitmapPixels Plain(int width, int height, std::uint32_t colour) {
    return Picture(width, height, [colour](int, int) { return colour; });
}

struct ChosenStone {
    int ID;
    double D;
    int Color = 0;
};

// The stone filter of the main window: ascending diameters.
inline shapes::TFilterStones Chosen(std::initializer_list<ChosenStone> stones) {
    shapes::TFilterStones filter;
    for (const ChosenStone& s : stones) {
        filter.Stone.push_back({s.ID, s.D, s.D / 2, s.Color});
        filter.MaxStoneRadius = std::max(filter.MaxStoneRadius, s.D / 2);
    }
    filter.Count = static_cast<int>(filter.Stone.size());
    filter.Rotate = 2;
    return filter;
}

// The curve boxes and the list's box, as the selection reader leaves them.
inline void ReadBoxes(shapes::TGlimraShapesNew& list) {
    for (int s = 0; s < list.ShapeCount(); ++s) list.GetShape(s).Curve().ApproximateCurve();
    list.UpdateBoundBox();
}

// A list of one shape per polygon, its box updated as the reader leaves it.
inline shapes::TGlimraShapesNew ListOf(std::initializer_list<Polygon> polygons) {
    shapes::TGlimraShapesNew list;
    for (const Polygon& polygon : polygons) list.AddShape(ShapeOf({polygon}));
    ReadBoxes(list);
    return list;
}

inline std::vector<shapes::TOneStone> FillStones(const shapes::TGlimraShapesNew& list) {
    std::vector<shapes::TOneStone> stones;
    for (int s = 0; s < list.ShapeCount(); ++s) {
        const shapes::TOneCurveNew& fill = list.GetShape(s).Fill();
        for (int p = 0; p < fill.PathCount(); ++p)
            for (const shapes::TOneStone& stone : fill.GetPath(p).Stones()) stones.push_back(stone);
    }
    return stones;
}

}  // namespace glimra::test
