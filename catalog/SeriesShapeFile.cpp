/*
 * Scales a curve's points to a common size around the origin, encodes them as integers in
 * thousandths and builds the path for a series name. The functions share no state; the nodes from
 * the first are suitable input for the encoder, and writing the file is left to the caller.
 */
#include "catalog/SeriesShapeFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/Ansi.h"

namespace glimra::catalog {

namespace {

std::int32_t Thousandths(double value) {
    const double scaled = std::trunc(value * 1000.0);
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(scaled >= std::numeric_limits<std::int32_t>::min() && scaled <= std::numeric_limits<std::int32_t>::max()))
        throw std::range_error("A point of the shape cannot be stored.");
    return static_cast<std::int32_t>(scaled);
}

void PutI32(std::vector<std::uint8_t>& out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(u >> shift));
}

}  // namespace

std::vector<TOneNode> NormaliseSeriesShape(std::span<const SeriesShapeSegment> segments,
                                           const SeriesShapeBounds& bounds) {
    // The lower limit keeps unit above zero for a shape without extent.
    const double larger = std::max({bounds.Width, bounds.Height, 0.0001});
    // One scale for both axes keeps the proportions: a 40 by 20 box gives unit 4, so its corners
    // lie at 5 and 2.5 from the centre.
    const double unit = larger / 10;
    const double cx = (bounds.Left + bounds.Right) / 2;
    const double cy = (bounds.Top + bounds.Bottom) / 2;
    auto normal = [&](const TOneNode& p) { return TOneNode{(p.X - cx) / unit, (p.Y - cy) / unit}; };

    std::vector<TOneNode> nodes;
    nodes.reserve(segments.size() * 3 + 1);
    for (const SeriesShapeSegment& segment : segments) {
        nodes.push_back(normal(segment.Head));
        nodes.push_back(normal(segment.Handle1));
        nodes.push_back(normal(segment.Handle2));
    }
    // Closes the outline; without segments the result is a single point at the origin.
    nodes.push_back(nodes.empty() ? TOneNode{} : nodes.front());
    return nodes;
}

std::vector<std::uint8_t> WriteSeriesShapeFile(std::span<const TOneNode> nodes) {
    std::vector<std::uint8_t> out;
    // Two header integers, then two per point: 7 points take 64 bytes.
    out.reserve(8 + nodes.size() * 8);
    PutI32(out, SeriesShapeFileVersion);
    PutI32(out, static_cast<std::int32_t>(nodes.size()));
    for (const TOneNode& node : nodes) {
        PutI32(out, Thousandths(node.X));
        PutI32(out, Thousandths(node.Y));
    }
    return out;
}

std::optional<std::string> SeriesShapeFileName(std::string_view seriesName) {
    // Unsigned, because as signed chars ANSI letters above 127 would be negative and fail the test
    // for control codes.
    for (unsigned char c : seriesName)
        if (c < 32 || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
            return std::nullopt;
    return std::string(SeriesShapeFolder) + "\\" + platform::AnsiToUtf8(seriesName) + ".shp";
}

}  // namespace glimra::catalog
