#pragma once
#include <filesystem>
#include <string>

namespace glimra::test {

// A fresh folder under the system temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Folder of committed test data (tests/data).
std::filesystem::path TestDataDir();
// Folder where the build writes the factory resource library.
std::filesystem::path BuiltResourceDir();

}  // namespace glimra::test
