#pragma once
// Access to the factory resource library: each pass opens the library by its
// full Windows path and lets it go when the pass ends, also after an error;
// nothing keeps it open between passes. Texts come out as Windows-1252.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PeResourceLibrary.h"

namespace glimra::catalog {

// Room of the string buffer the reads use: a text keeps at most
// StringBufferChars - 1 UTF-16 characters, the last place holding the
// terminator.
inline constexpr int StringBufferChars = 255;

// String IDs of one factory list sit 1000 apart, so no list can hold more
// items; a damaged count cannot make a loader spin through millions.
inline constexpr int FactoryListCapacity = 1000;

class FactoryResourcePass {
public:
    // Opens the library at windowsPath ("C:\Vorta\Glimra3\DLL\QXx64.dll").
    // A missing, truncated or malformed file leaves the pass unloaded, and
    // every read of it then finds nothing.
    explicit FactoryResourcePass(std::string_view windowsPath);
    FactoryResourcePass(const FactoryResourcePass&) = delete;
    FactoryResourcePass& operator=(const FactoryResourcePass&) = delete;

    bool IsLoaded() const { return library_.has_value(); }

    // The text of string id, cut to the buffer; empty when missing.
    std::string ReadStringResource(int id) const;
    // The text of string id as an integer (decimal, or hexadecimal after a
    // leading "$"); -1 when empty or no number.
    int ReadStringResourceInt(int id) const;
    // The item count of a factory list stored at id: 0 when missing or no
    // number, at most FactoryListCapacity.
    int ReadListCount(int id) const;
    // The bytes of the raw-data resource called name (Windows-1252 text,
    // matched without regard to case); nothing when missing.
    std::optional<std::vector<std::uint8_t>> ReadRawData(std::string_view name) const;

private:
    std::optional<platform::PeResourceLibrary> library_;
};

// The conversion ReadStringResourceInt applies to a text.
int StringResourceToInt(std::string_view text);

}  // namespace glimra::catalog
