/*
 * Turns catalog records into file bytes and back. The writer appends one field after another, and
 * the reader moves a position through the input, reporting failure when a field is cut short. Each
 * read function lists its fields in the order the matching write function stores them, so a
 * changed field must be changed in both. Sizes and prices pass through one scaling function, which
 * decides what can be stored.
 */
#include "catalog/CatalogFileFormat.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace glimra::catalog {

namespace {

class ByteWriter {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void I32(std::int32_t v) {
        // Shifting the unsigned form gives the same bytes on every machine: 258 is stored as 02 01
        // 00 00, and -1 as four FF bytes.
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(u >> shift));
    }
    void Flag(bool v) { U8(v ? 1 : 0); }
    void Text(const std::string& ansi) {
        // Records hold short texts; anything longer is cut as when stored.
        const std::size_t n = std::min(ansi.size(), ShortTextMaxLength);
        // The stored count is that of the cut text, so it matches the bytes that follow and the
        // next field starts where the reader expects it.
        I32(static_cast<std::int32_t>(n));
        bytes_.insert(bytes_.end(), ansi.begin(), ansi.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // The last two parameters serve only the error message. The largest value that fits is
    // 2147483.647.
    void Thousandths(double value, const char* what, int id) {
        const auto scaled = ScaleToThousandths(value);
        if (!scaled)
            throw std::range_error(std::string("The ") + what + " of record " + std::to_string(id) +
                                   " cannot be stored.");
        I32(*scaled);
    }
    // Moves the buffer out, so it must be the last call on a writer.
    ByteBuffer Take() { return std::move(bytes_); }

private:
    ByteBuffer bytes_;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // The length check comes before the access, and the position stays put on failure. The other
    // reads are built on the same pattern.
    bool U8(std::uint8_t& v) {
        if (Remaining() < 1) return false;
        v = bytes_[pos_++];
        return true;
    }
    bool I32(std::int32_t& v) {
        if (Remaining() < 4) return false;
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += 4;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool Flag(bool& v) {
        std::uint8_t b = 0;
        if (!U8(b)) return false;
        // Only the byte 1 means true; 0 and 2 to 255 are read as false.
        v = b == 1;
        return true;
    }
    // The first 255 bytes stay; the rest of a longer text is skipped.
    bool Text(std::string& v) {
        std::int32_t n = 0;
        if (!I32(n)) return false;
        v.clear();
        // A zero or negative count is a valid empty text, and no further bytes are consumed.
        if (n <= 0) return true;
        const auto length = static_cast<std::size_t>(n);
        // Checked before anything is copied, so a damaged, huge count ends the record instead of
        // reaching past the input.
        if (Remaining() < length) return false;
        const std::size_t kept = std::min(length, ShortTextMaxLength);
        v.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), kept);
        // Advances by the full stored length, not the kept one. A 300-byte text yields 255 bytes,
        // yet the next field is read after all 300.
        pos_ += length;
        return true;
    }
    bool Scaled(double& v, double divisor) {
        std::int32_t raw = 0;
        if (!I32(raw)) return false;
        v = raw / divisor;
        return true;
    }

private:
    // Cannot wrap below zero, because the position advances only after a check that enough bytes
    // are left.
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Version byte, largest ID, count; the largest ID counts even when the count
// is missing.
template <typename Content>
bool ReadHeader(ByteReader& in, Content& content, std::int32_t& count) {
    std::uint8_t version = 0;
    std::int32_t maxID = 0;
    if (!in.U8(version) || !in.I32(maxID)) return false;
    content.MaxID = maxID;
    return in.I32(count);
}

// Reads up to count records, stopping at the first one that is cut short.
template <typename Record, typename ReadOne>
void ReadRecords(std::int32_t count, std::vector<Record>& out, ReadOne readOne) {
    // A count of 0 or -1 reads nothing. A count larger than the file holds ends at the first
    // incomplete record, and no memory is reserved from it beforehand.
    for (std::int32_t i = 0; i < count; ++i) {
        Record record;
        if (!readOne(record)) return;
        out.push_back(std::move(record));
    }
}

// Hundredths of older files reach ten times further than the thousandths
// the catalog writes; such a price is read as the nearest one that can be
// written again, so that loading a file never makes every later save fail.
double StorablePrice(double price) {
    // A raw 2147483647 in hundredths is 21474836.47, ten times too large for thousandths, and
    // becomes 2147483.647.
    if (ScaleToThousandths(price)) return price;
    return price < 0 ? std::numeric_limits<std::int32_t>::min() / 1000.0
                     : std::numeric_limits<std::int32_t>::max() / 1000.0;
}

}  // namespace

std::optional<std::int32_t> ScaleToThousandths(double value) {
    const double scaled = value * 1000.0;
    // Rejects NaN and infinity, including a finite value that overflows in the multiplication.
    if (!std::isfinite(scaled)) return std::nullopt;
    // nearbyint rounds half to even in the default rounding mode.
    const int savedMode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(scaled);
    // The rounding mode belongs to the whole thread, so the caller's setting is put back.
    std::fesetround(savedMode);
    // The range is tested after rounding and before the cast, since converting a double outside
    // the int32 range is undefined. Both limits are exact as doubles.
    if (rounded < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

// NaN fails the comparison. A tiny negative such as -0.0001 is refused too, although it would
// round to 0.
bool IsStorablePrice(double price) { return price >= 0 && ScaleToThousandths(price).has_value(); }

bool IsStorableDiameter(double diameter) {
    const auto stored = ScaleToThousandths(diameter);
    // Tests the rounded value: 0.0004 becomes 0 and is refused, 0.0006 becomes 1 and is accepted.
    return stored && *stored > 0;
}

ByteBuffer WriteSeriesFile(int maxID, int count, std::span<const TOneSeries> records) {
    ByteWriter out;
    out.U8(SeriesFileVersion);
    out.I32(maxID);
    out.I32(count);
    for (const TOneSeries& r : records) {
        out.I32(r.ID);
        out.Text(r.Name);
        out.I32(r.Type_);
    }
    return out.Take();
}

ByteBuffer WriteSizesFile(int maxID, std::span<const TOneSize> records) {
    ByteWriter out;
    out.U8(SizesFileVersion);
    out.I32(maxID);
    out.I32(static_cast<std::int32_t>(records.size()));
    for (const TOneSize& r : records) {
        out.I32(r.ID);
        out.I32(r.SeriesID);
        out.Text(r.Name);
        out.Thousandths(r.D, "diameter", r.ID);
    }
    return out.Take();
}

ByteBuffer WriteColorsFile(int maxID, std::span<const TOneColor> records) {
    ByteWriter out;
    out.U8(ColorsFileVersion);
    out.I32(maxID);
    out.I32(static_cast<std::int32_t>(records.size()));
    for (const TOneColor& r : records) {
        out.I32(r.ID);
        out.I32(r.SeriesID);
        out.Text(r.Name);
        out.I32(r.Color);
        out.Text(r.JPGName);
        out.Flag(r.UseToGetColor);
    }
    return out.Take();
}

// Unlike the other three files, this one has no largest ID: the count follows the version byte
// directly. The favourite flag and the rebuilt name are not written.
ByteBuffer WriteStonesFile(std::span<const TOneStone> records) {
    ByteWriter out;
    out.U8(StonesFileVersion);
    out.I32(static_cast<std::int32_t>(records.size()));
    for (const TOneStone& r : records) {
        out.I32(r.ID);
        out.Flag(r.ShowInCatalog);
        out.I32(r.SeriesID);
        out.I32(r.ColorsID);
        out.I32(r.SizesID);
        out.Thousandths(r.Price, "price", r.ID);
        out.Text(r.Memo);
    }
    return out.Take();
}

SeriesFileContent ReadSeriesFile(std::span<const std::uint8_t> bytes) {
    SeriesFileContent content;
    ByteReader in(bytes);
    std::int32_t count = 0;
    if (!ReadHeader(in, content, count)) return content;
    ReadRecords(count, content.Records, [&](TOneSeries& r) {
        // The && chain reads strictly from left to right, so its order is the file's field order,
        // and the first missing field drops the record.
        return in.I32(r.ID) && in.Text(r.Name) && in.I32(r.Type_);
    });
    return content;
}

SizesFileContent ReadSizesFile(std::span<const std::uint8_t> bytes) {
    SizesFileContent content;
    ByteReader in(bytes);
    std::int32_t count = 0;
    if (!ReadHeader(in, content, count)) return content;
    ReadRecords(count, content.Records, [&](TOneSize& r) {
        return in.I32(r.ID) && in.I32(r.SeriesID) && in.Text(r.Name) && in.Scaled(r.D, 1000.0);
    });
    return content;
}

ColorsFileContent ReadColorsFile(std::span<const std::uint8_t> bytes) {
    ColorsFileContent content;
    ByteReader in(bytes);
    std::int32_t count = 0;
    if (!ReadHeader(in, content, count)) return content;
    ReadRecords(count, content.Records, [&](TOneColor& r) {
        return in.I32(r.ID) && in.I32(r.SeriesID) && in.Text(r.Name) && in.I32(r.Color) &&
               in.Text(r.JPGName) && in.Flag(r.UseToGetColor);
    });
    return content;
}

TOneStoneArr ReadStonesFile(std::span<const std::uint8_t> bytes) {
    TOneStoneArr stones;
    ByteReader in(bytes);
    std::uint8_t version = 0;
    std::int32_t count = 0;
    if (!in.U8(version) || !in.I32(count)) return stones;
    // A raw 1999 means 1.999 in a version 2 file and 19.99 in any other.
    const double divisor = version == StonesFileVersion ? 1000.0 : 100.0;
    ReadRecords(count, stones, [&](TOneStone& r) {
        r.ShowInFavorite = false;
        return in.I32(r.ID) && in.Flag(r.ShowInCatalog) && in.I32(r.SeriesID) && in.I32(r.ColorsID) &&
               in.I32(r.SizesID) && in.Scaled(r.Price, divisor) && in.Text(r.Memo);
    });
    // Prices from version 2 files pass through unchanged, since they came from int32 thousandths.
    for (TOneStone& stone : stones) stone.Price = StorablePrice(stone.Price);
    return stones;
}

}  // namespace glimra::catalog
