#pragma once
// The series shape file: the outline a user-shape series draws its stones
// with, normalised so that its larger side spans -5 to 5 around the centre
// of its bounding box (Y up). Little-endian int32: version 1, the point
// count N = 3 * segments + 1, then N times X and Y times 1000, truncated
// toward zero. Points: start node, first and second control point of each
// segment, then the first point again.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glimra::catalog {

inline constexpr const char* SeriesShapeFolder = "C:\\Vorta\\Glimra3\\shape";
inline constexpr std::int32_t SeriesShapeFileVersion = 1;

struct TOneNode {
    double X = 0;
    double Y = 0;
};

// One Bezier segment of the curve, in document millimetres.
struct SeriesShapeSegment {
    TOneNode Head;
    TOneNode Handle1;
    TOneNode Handle2;
};

// The shape's bounding box and size as the host gives them.
struct SeriesShapeBounds {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    double Width = 0;
    double Height = 0;
};

// 3n + 1 points for n segments; a shape smaller than 0.0001 on both sides
// counts as that size.
std::vector<TOneNode> NormaliseSeriesShape(std::span<const SeriesShapeSegment> segments,
                                           const SeriesShapeBounds& bounds);

// Throws std::range_error when a coordinate times 1000 is no int32.
std::vector<std::uint8_t> WriteSeriesShapeFile(std::span<const TOneNode> nodes);

// "C:\Vorta\Glimra3\shape\" + name + ".shp" for a series name (ANSI, as the
// catalog holds it); nothing when the name holds a character no file name
// can (separators, ":", "*", "?", quotes, "<", ">", "|", control codes).
std::optional<std::string> SeriesShapeFileName(std::string_view seriesName);

}  // namespace glimra::catalog
