#pragma once
// Whole-file reads and writes for the picture classes; failures raise
// ImageError naming the file.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace glimra::platform {

std::vector<std::uint8_t> ReadImageFile(const std::filesystem::path& nativePath);
void WriteImageFile(const std::filesystem::path& nativePath, std::span<const std::uint8_t> bytes);

}  // namespace glimra::platform
