/*
 * Collects strings and raw data under their keys, then turns them into the bytes of a PE image
 * that can be kept in memory or saved. Building leaves the collected entries unchanged, so it can
 * be repeated.
 */
#include "ResourceLibraryWriter.h"

#include <fstream>

#include "../platform/PeImageBuilder.h"
#include "platform/Ansi.h"

namespace glimra::test {

ResourceLibraryWriter& ResourceLibraryWriter::String(std::uint32_t id, const std::string& text) {
    // A second text for the same id replaces the first.
    strings_[id] = platform::Utf8ToUtf16(text);
    return *this;
}

ResourceLibraryWriter& ResourceLibraryWriter::RawData(const std::string& name, std::vector<std::uint8_t> bytes) {
    rawData_[platform::Utf8ToUtf16(name)] = std::move(bytes);
    return *this;
}

std::vector<std::uint8_t> ResourceLibraryWriter::Build() const {
    // Strings go in blocks of 16: string id is entry id & 15 of block (id >> 4) + 1.
    std::map<std::uint16_t, std::vector<std::u16string>> blocks;
    for (const auto& [id, text] : strings_) {
        auto& block = blocks[static_cast<std::uint16_t>((id >> 4) + 1)];
        // Growing to 16 keeps entries set earlier and leaves unused ones empty. Id 17, for
        // example, becomes entry 1 of block 2.
        block.resize(16);
        block[id & 15] = text;
    }
    std::vector<BuiltResource> resources;
    for (const auto& [blockId, block] : blocks)
        resources.push_back({platform::ResourceTypeString, blockId, StringBlock(block)});
    for (const auto& [name, bytes] : rawData_) resources.push_back({platform::ResourceTypeRcData, name, bytes});
    return BuildPeImage(true, resources).bytes;
}

void ResourceLibraryWriter::Save(const std::filesystem::path& file) const {
    // The stream does not create missing folders, so they must exist before it opens the file.
    std::filesystem::create_directories(file.parent_path());
    const auto bytes = Build();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace glimra::test
