#pragma once
// The byte layout of the four user catalog files. Integers are little-endian
// 32-bit signed, flags one byte, texts an int32 byte count and the ANSI
// bytes, decimal quantities int32 thousandths rounded half to even.
//
// Readers take whatever was read before a file ends or goes wrong: a record
// is kept only when all of its fields were read.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "catalog/CatalogRecords.h"

namespace glimra::catalog {

using ByteBuffer = std::vector<std::uint8_t>;

inline constexpr std::uint8_t SeriesFileVersion = 1;
inline constexpr std::uint8_t SizesFileVersion = 1;
inline constexpr std::uint8_t ColorsFileVersion = 1;
inline constexpr std::uint8_t StonesFileVersion = 2;

// value * 1000 rounded half to even, when it fits an int32.
std::optional<std::int32_t> ScaleToThousandths(double value);

// Values read from outside that the files can hold: a price not below 0, a
// diameter that stays above 0 once stored.
bool IsStorablePrice(double price);
bool IsStorableDiameter(double diameter);

// The header's largest ID is absent when the file ends before it.
struct SeriesFileContent {
    std::optional<int> MaxID;
    TOneSeriesArr Records;
};
struct SizesFileContent {
    std::optional<int> MaxID;
    TOneSizeArr Records;
};
struct ColorsFileContent {
    std::optional<int> MaxID;
    TOneColorArr Records;
};

// count is written as given (-1 says "no series at all"); records holds the
// ones that follow. Sizes and stones must hold storable values (see
// ScaleToThousandths); the writers throw std::range_error otherwise.
ByteBuffer WriteSeriesFile(int maxID, int count, std::span<const TOneSeries> records);
ByteBuffer WriteSizesFile(int maxID, std::span<const TOneSize> records);
ByteBuffer WriteColorsFile(int maxID, std::span<const TOneColor> records);
ByteBuffer WriteStonesFile(std::span<const TOneStone> records);

SeriesFileContent ReadSeriesFile(std::span<const std::uint8_t> bytes);
SizesFileContent ReadSizesFile(std::span<const std::uint8_t> bytes);
ColorsFileContent ReadColorsFile(std::span<const std::uint8_t> bytes);
// Prices are thousandths in version 2 files, hundredths in any other; an
// older price beyond what thousandths hold is read as the nearest that does.
TOneStoneArr ReadStonesFile(std::span<const std::uint8_t> bytes);

}  // namespace glimra::catalog
