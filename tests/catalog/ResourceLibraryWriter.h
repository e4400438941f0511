#pragma once
// Writes small resource-only libraries (PE32+ with one resource section)
// so that tests choose exactly what the factory catalog holds.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace glimra::test {

class ResourceLibraryWriter {
public:
    // text is UTF-8.
    ResourceLibraryWriter& String(std::uint32_t id, const std::string& text);
    ResourceLibraryWriter& RawData(const std::string& name, std::vector<std::uint8_t> bytes);
    std::vector<std::uint8_t> Build() const;
    void Save(const std::filesystem::path& file) const;

private:
    std::map<std::uint32_t, std::u16string> strings_;
    std::map<std::u16string, std::vector<std::uint8_t>> rawData_;
};

}  // namespace glimra::test
