#pragma once
// The name that marks a host shape as a stone of the catalog: "QX-", the
// catalog stone ID as 4 upper-case hexadecimal digits and a flags byte as 2
// hexadecimal digits. Bit 0 of the flags is set for every stone.
#include <optional>
#include <string>
#include <string_view>

namespace glimra::shapes {

struct TOneStone;

inline constexpr int StoneNameLength = 9;
inline constexpr int StoneNameFlags = 0x03;  // what every operation writes
inline constexpr int MaxStoneNameID = 0xFFFF;

// Throws std::out_of_range for an ID or flags the name cannot hold, so that a
// stone is never written under the name of another.
std::string FormatStoneName(int StoneID, int Flags = StoneNameFlags);

struct StoneNameParts {
    int ID = -1;     // -1 when the digits are not hexadecimal
    int Flags = -1;  // -1 when the digits are not hexadecimal
};

// The ID and flags of a name of stone-name form (length and exact prefix),
// digits in either case; nothing for any other name. Needs no catalog.
std::optional<StoneNameParts> ReadStoneNameParts(std::string_view Name);

// True when Name names an existing catalog stone with bit 0 of its flags set
// (unreadable flags pass). Stone.ID becomes that ID (else -1), Color -1 and
// Size -1.0.
bool ParseStoneName(std::string_view Name, TOneStone& Stone);
bool ParseStoneName(std::wstring_view Name, TOneStone& Stone);

}  // namespace glimra::shapes
