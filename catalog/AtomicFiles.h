#pragma once
// Writing files so that a failure leaves no partial file behind: each file
// goes to a temporary name first, and the targets are replaced only when
// every one of them was written.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace glimra::catalog {

struct PendingFile {
    std::filesystem::path Target;  // native path
    std::vector<std::uint8_t> Bytes;
};

// Replaces all targets or none; a failed replacement puts the old files
// back. Throws CatalogFileError (catalog/GlimraLib.h).
void ReplaceFilesTogether(const std::vector<PendingFile>& files);

// One file the same way.
void ReplaceFile(const std::filesystem::path& target, std::vector<std::uint8_t> bytes);

}  // namespace glimra::catalog
