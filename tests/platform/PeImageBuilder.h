#pragma once
// Builds small PE images with a resource section, so that tests can break
// exactly one field of an otherwise valid file.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PeResourceLibrary.h"

namespace glimra::test {

struct BuiltResource {
    platform::ResourceKey type;
    platform::ResourceKey name;
    std::vector<std::uint8_t> data;
};

struct BuiltPeImage {
    std::vector<std::uint8_t> bytes;
    std::size_t peHeaderOffset = 0;    // "PE\0\0"
    std::size_t optionalHeaderOffset = 0;
    std::size_t sectionTableOffset = 0;
    std::size_t resourceTreeOffset = 0;  // file offset of the root directory
    std::uint32_t resourceRva = 0;
    std::vector<std::size_t> dataEntryOffsets;  // file offsets, in resource order

    void PutU16(std::size_t offset, std::uint16_t value);
    void PutU32(std::size_t offset, std::uint32_t value);
    std::uint32_t GetU32(std::size_t offset) const;
};

// Resources of one type must be given together; each gets one language entry.
BuiltPeImage BuildPeImage(bool is64Bit, const std::vector<BuiltResource>& resources);

// A string table block of 16 strings (missing ones empty).
std::vector<std::uint8_t> StringBlock(const std::vector<std::u16string>& strings);

}  // namespace glimra::test
