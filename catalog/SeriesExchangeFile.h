#pragma once
// The byte layout of the series exchange file (".qxc"): one series with its
// sizes, its colours with the bytes of their image files, and its stones.
// Little-endian int32, one-byte flags, IEEE doubles; texts are an int32
// count of UTF-16 code units followed by the low byte of each.
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "catalog/CatalogRecords.h"

namespace glimra::catalog {

// "qxc" and the byte 1; readers do not compare them.
inline constexpr std::uint8_t SeriesExchangeMagic[4] = {'q', 'x', 'c', 1};

struct ExchangeColor {
    TOneColor Color;
    // The content of the colour's image file, when it was carried.
    std::optional<std::vector<std::uint8_t>> Image;
};

struct SeriesExchangeContent {
    TOneSeries Series;
    TOneSizeArr Sizes;
    std::vector<ExchangeColor> Colors;
    TOneStoneArr Stones;
};

// A file that is cut short or holds a negative count or length.
class SeriesExchangeFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<std::uint8_t> WriteSeriesExchange(const SeriesExchangeContent& content);
// Texts come back as ANSI short texts; stones get an empty Name and are no
// favourites. Throws SeriesExchangeFormatError.
SeriesExchangeContent ReadSeriesExchange(std::span<const std::uint8_t> bytes);

}  // namespace glimra::catalog
