/*
 * Writes and reads the fixed-length names that tie host shapes to catalog stones; parsing splits
 * the name into ID and flags first and only then consults the catalog, so the form of a name can
 * be checked without one.
 */
#include "shapes/StoneName.h"

#include <stdexcept>

#include "catalog/GlimraLib.h"
#include "shapes/OnePath.h"


namespace glimra::shapes {

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Gives -1 as soon as one digit is bad; callers pass at most four digits, so the value cannot
// overflow.
int ReadHex(std::string_view digits) {
    int value = 0;
    for (char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

std::string FormatStoneName(int StoneID, int Flags) {
    if (StoneID < 0 || StoneID > MaxStoneNameID) throw std::out_of_range("stone ID does not fit a stone name");
    if (Flags < 0 || Flags > 0xFF) throw std::out_of_range("stone flags do not fit a stone name");
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string name = "QX-";
    // Highest digit first, with leading zeros: ID 300 and flags 3 give QX-012C03.
    for (int shift = 12; shift >= 0; shift -= 4) name += Digits[(StoneID >> shift) & 0xF];
    name += Digits[(Flags >> 4) & 0xF];
    name += Digits[Flags & 0xF];
    return name;
}

std::optional<StoneNameParts> ReadStoneNameParts(std::string_view Name) {
    // The length test comes first and guarantees that the fixed substr positions below exist.
    if (Name.size() != StoneNameLength || Name.substr(0, 3) != "QX-") return std::nullopt;
    return StoneNameParts{ReadHex(Name.substr(3, 4)), ReadHex(Name.substr(7, 2))};
}

bool ParseStoneName(std::string_view Name, TOneStone& Stone) {
    // Set before any test, so every failure leaves ID at -1, while Color and Size keep their old
    // values.
    Stone.ID = -1;
    const auto parts = ReadStoneNameParts(Name);
    if (!parts || parts->ID < 0) return false;
    if ((parts->Flags & 1) == 0) return false;  // -1 (unreadable) has bit 0 set
    const catalog::TGlimraLib* lib = catalog::GlimraLib;
    if (lib == nullptr || !lib->IsStoneExistsByStoneID(parts->ID)) return false;
    Stone.ID = lib->GetStonebyID(parts->ID).ID;
    Stone.Color = -1;
    Stone.Size = -1.0;
    return true;
}

bool ParseStoneName(std::wstring_view Name, TOneStone& Stone) {
    // Any character outside ASCII makes the name no stone name.
    std::string narrow;
    narrow.reserve(Name.size());
    for (wchar_t c : Name) {
        // Must precede the narrowing cast, which could otherwise turn a character such as U+0151
        // into Q (0x51).
        if (c > 0x7F) {
            Stone.ID = -1;
            return false;
        }
        narrow += static_cast<char>(c);
    }
    return ParseStoneName(std::string_view(narrow), Stone);
}

}  // namespace glimra::shapes
