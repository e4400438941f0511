/*
 * Gives each TempDir object a folder of its own and removes it again, and finds the test data and
 * built resources, where an environment variable wins over the path fixed at build time.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <random>
#include <system_error>

#include "glimra/build_config.h"

namespace glimra::test {

TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("glimra-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::error_code ec;
        // True comes back only for a folder this call made, so a name already taken leads to a new
        // draw.
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TestDataDir() {
    if (const char* env = std::getenv("GLIMRA_TEST_DATA")) return env;
    return std::filesystem::path(GLIMRA_SOURCE_DIR) / "tests" / "data";
}

std::filesystem::path BuiltResourceDir() {
    if (const char* env = std::getenv("GLIMRA_RESOURCE_DIR")) return env;
    return std::filesystem::path(GLIMRA_BINARY_DIR) / "resources";
}

}  // namespace glimra::test
