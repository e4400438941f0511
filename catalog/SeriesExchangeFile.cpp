/*
 * Turns a series with its sizes, colours and stones into a flat byte sequence and back. The layout
 * has no field tags, so the write and read functions must handle the same fields in the same
 * order; a change to one needs the same change in the other. The writer appends to a buffer that
 * is handed over at the end. The reader moves a position through the input and checks each count,
 * length and read against the bytes left, throwing SeriesExchangeFormatError when they do not
 * suffice.
 */
#include "catalog/SeriesExchangeFile.h"

#include <bit>
#include <cstring>

#include "platform/Ansi.h"

namespace glimra::catalog {

namespace {

using Bytes = std::vector<std::uint8_t>;

class ExchangeWriter {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void Flag(bool v) { U8(v ? 1 : 0); }
    // The bit pattern is kept, so -1 becomes FF FF FF FF and the reader's cast restores the sign.
    void I32(std::int32_t v) { Raw(static_cast<std::uint32_t>(v), 4); }
    void F64(double v) { Raw(std::bit_cast<std::uint64_t>(v), 8); }
    // Each UTF-16 code unit of the text gives its low byte.
    void Text(const std::string& ansi) {
        const std::u16string units = platform::AnsiToUtf16(ansi);
        I32(static_cast<std::int32_t>(units.size()));
        for (char16_t unit : units) U8(static_cast<std::uint8_t>(unit & 0xFF));
    }
    void Block(std::span<const std::uint8_t> block) {
        I32(static_cast<std::int32_t>(block.size()));
        bytes_.insert(bytes_.end(), block.begin(), block.end());
    }
    // Moves the buffer out, so this is the writer's last call.
    Bytes Take() { return std::move(bytes_); }

private:
    // Shifting puts the lowest byte first on any host: 0x0102 in four bytes gives 02 01 00 00.
    void Raw(std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    Bytes bytes_;
};

// Only views the input, which must outlive the reader. Text and Block return copies, so the
// decoded records do not depend on it.
class ExchangeReader {
public:
    explicit ExchangeReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t U8() { return Take(1)[0]; }
    // Only 1 means true; any other byte reads as false.
    bool Flag() { return U8() == 1; }
    std::int32_t I32() { return static_cast<std::int32_t>(Raw(4)); }
    double F64() { return std::bit_cast<double>(Raw(8)); }
    // Bytes are ISO 8859-1 characters; the record keeps them as ANSI.
    std::string Text() {
        const auto raw = Take(Length("text"));
        std::u16string units(raw.begin(), raw.end());
        return ToShortText(platform::Utf16ToAnsi(units));
    }
    Bytes Block() {
        const auto raw = Take(Length("image"));
        return Bytes(raw.begin(), raw.end());
    }
    // A count of records each at least minimumSize bytes long.
    std::int32_t Count(const char* what, std::size_t minimumSize) {
        const std::int32_t n = I32();
        // Dividing avoids the overflow a multiplication could bring. With 100 bytes left and
        // records of at least 20, a count of 6 is refused before any record is read.
        if (n < 0 || static_cast<std::size_t>(n) > Remaining() / minimumSize)
            throw SeriesExchangeFormatError(std::string("The ") + what + " count is damaged.");
        return n;
    }

private:
    // Cannot wrap, because Take moves pos_ only after checking that enough bytes are left.
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    std::size_t Length(const char* what) {
        // Reading the length first moves the position, so Remaining then covers only what follows
        // it.
        const std::int32_t n = I32();
        if (n < 0 || static_cast<std::size_t>(n) > Remaining())
            throw SeriesExchangeFormatError(std::string("The length of a ") + what + " is damaged.");
        return static_cast<std::size_t>(n);
    }
    std::span<const std::uint8_t> Take(std::size_t n) {
        if (Remaining() < n) throw SeriesExchangeFormatError("The file is cut short.");
        const auto part = bytes_.subspan(pos_, n);
        pos_ += n;
        return part;
    }
    std::uint64_t Raw(int size) {
        const auto part = Take(static_cast<std::size_t>(size));
        std::uint64_t v = 0;
        // Each byte is widened to 64 bits before the shift; as an int it could not be shifted by
        // up to 56.
        for (int i = 0; i < size; ++i) v |= static_cast<std::uint64_t>(part[static_cast<std::size_t>(i)]) << (8 * i);
        return v;
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Smallest records: every text empty, no image.
constexpr std::size_t MinSizeRecord = 4 + 4 + 4 + 8;
// ID, series ID, name length, colour value, picture name length and two flags: 22 bytes. A minimum
// set too high would refuse valid files, so it must follow the layout.
constexpr std::size_t MinColorRecord = 4 + 4 + 4 + 4 + 4 + 1 + 1;
// ID, one flag, three IDs, memo length and price: 29 bytes.
constexpr std::size_t MinStoneRecord = 4 + 1 + 12 + 4 + 8;

}  // namespace

std::vector<std::uint8_t> WriteSeriesExchange(const SeriesExchangeContent& content) {
    ExchangeWriter out;
    for (std::uint8_t b : SeriesExchangeMagic) out.U8(b);
    out.I32(content.Series.ID);
    out.Text(content.Series.Name);
    out.I32(content.Series.Type_);

    out.I32(static_cast<std::int32_t>(content.Sizes.size()));
    for (const TOneSize& size : content.Sizes) {
        out.I32(size.ID);
        out.I32(size.SeriesID);
        out.Text(size.Name);
        out.F64(size.D);
    }
    out.I32(static_cast<std::int32_t>(content.Colors.size()));
    for (const ExchangeColor& entry : content.Colors) {
        const TOneColor& color = entry.Color;
        out.I32(color.ID);
        out.I32(color.SeriesID);
        out.Text(color.Name);
        out.I32(color.Color);
        out.Text(color.JPGName);
        // The flag tells the reader whether a length and picture bytes follow; without a picture,
        // neither is written.
        out.Flag(entry.Image.has_value());
        // An empty picture is still written, as a length of 0, and so stays distinct from none.
        if (entry.Image) out.Block(*entry.Image);
        out.Flag(color.UseToGetColor);
    }
    out.I32(static_cast<std::int32_t>(content.Stones.size()));
    for (const TOneStone& stone : content.Stones) {
        out.I32(stone.ID);
        out.Flag(stone.ShowInCatalog);
        out.I32(stone.SeriesID);
        out.I32(stone.ColorsID);
        out.I32(stone.SizesID);
        out.Text(stone.Memo);
        out.F64(stone.Price);
    }
    return out.Take();
}

SeriesExchangeContent ReadSeriesExchange(std::span<const std::uint8_t> bytes) {
    ExchangeReader in(bytes);
    SeriesExchangeContent content;
    // Passes over the four leading bytes; a shorter input throws here.
    for (int i = 0; i < 4; ++i) in.U8();
    content.Series.ID = in.I32();
    content.Series.Name = in.Text();
    content.Series.Type_ = in.I32();

    // Counts are checked one list at a time, each against all bytes left, so a later list can
    // still turn out to be cut short.
    const std::int32_t sizes = in.Count("size", MinSizeRecord);
    for (std::int32_t i = 0; i < sizes; ++i) {
        TOneSize size;
        size.ID = in.I32();
        size.SeriesID = in.I32();
        size.Name = in.Text();
        size.D = in.F64();
        content.Sizes.push_back(std::move(size));
    }
    const std::int32_t colors = in.Count("colour", MinColorRecord);
    for (std::int32_t i = 0; i < colors; ++i) {
        ExchangeColor entry;
        TOneColor& color = entry.Color;
        color.ID = in.I32();
        color.SeriesID = in.I32();
        color.Name = in.Text();
        color.Color = in.I32();
        color.JPGName = in.Text();
        if (in.Flag()) entry.Image = in.Block();
        color.UseToGetColor = in.Flag();
        content.Colors.push_back(std::move(entry));
    }
    const std::int32_t stones = in.Count("stone", MinStoneRecord);
    for (std::int32_t i = 0; i < stones; ++i) {
        TOneStone stone;
        stone.ID = in.I32();
        stone.ShowInCatalog = in.Flag();
        stone.SeriesID = in.I32();
        stone.ColorsID = in.I32();
        stone.SizesID = in.I32();
        stone.Memo = in.Text();
        stone.Price = in.F64();
        stone.ShowInFavorite = false;
        content.Stones.push_back(std::move(stone));
    }
    // Bytes after the last stone are ignored.
    return content;
}

}  // namespace glimra::catalog
