#pragma once
// Reads the resources of a Windows library (PE32 or PE32+) without loading
// it: the string table and resources looked up by type and name or ID. Every
// offset and size in the file is checked; a file that is truncated or
// malformed cannot be loaded, and a resource whose entries are broken reads
// as missing.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace glimra::platform {

// A resource type or name: a 16-bit ID or a name (matched without regard to
// case, as Windows does).
using ResourceKey = std::variant<std::uint16_t, std::u16string>;

inline constexpr std::uint16_t ResourceTypeString = 6;
inline constexpr std::uint16_t ResourceTypeRcData = 10;

class PeResourceLibrary {
public:
    // Nothing when the file is missing, unreadable, or no valid PE image.
    static std::optional<PeResourceLibrary> Load(const std::filesystem::path& nativePath);
    static std::optional<PeResourceLibrary> FromBytes(std::vector<std::uint8_t> image);

    bool Is64Bit() const { return is64Bit_; }
    std::uint16_t Machine() const { return machine_; }

    // String id of the string table (block (id >> 4) + 1, entry id & 15),
    // first language. Nothing when the string is missing; an empty entry is
    // an empty string.
    std::optional<std::u16string> String(std::uint32_t id) const;

    // The bytes of a resource, first language; nothing when missing.
    std::optional<std::span<const std::uint8_t>> Find(const ResourceKey& type, const ResourceKey& name) const;
    // A raw-data (RCDATA) resource by name; "#123" names the ID 123.
    std::optional<std::span<const std::uint8_t>> RawData(std::u16string_view name) const;

private:
    PeResourceLibrary() = default;
    struct Section {
        std::uint32_t virtualAddress;
        std::uint32_t rawSize;
        std::uint32_t rawOffset;
    };
    // File bytes of [rva, rva + size) when they lie inside one section.
    std::optional<std::span<const std::uint8_t>> BytesAtRva(std::uint32_t rva, std::uint32_t size) const;
    // The entry of directory (offset in the resource tree) that matches key:
    // its raw OffsetToData field.
    static std::optional<std::uint32_t> FindEntry(std::span<const std::uint8_t> tree, std::uint32_t directoryOffset,
                                                  const ResourceKey* key);
    std::optional<std::span<const std::uint8_t>> Tree() const;

    std::vector<std::uint8_t> image_;
    std::vector<Section> sections_;
    std::uint32_t resourceRva_ = 0;
    std::uint32_t resourceSize_ = 0;
    bool is64Bit_ = false;
    std::uint16_t machine_ = 0;
};

}  // namespace glimra::platform
