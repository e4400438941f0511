#include "catalog/CatalogUnit.h"

#include <filesystem>
#include <system_error>

#include "catalog/GlimraLib.h"
#include "glimra/build_config.h"
#include "platform/WinPath.h"

namespace glimra::catalog {

namespace {
constexpr const char* LibraryFolder = "C:\\Vorta\\Glimra3\\DLL\\";
}

std::string FactoryResourceLibraryPath() {
    return std::string(LibraryFolder) + build::ResourceLibraryName;
}

std::string BuildPluginLibraryPath() {
    return std::string(LibraryFolder) + build::PluginName + ".so";
}

// Constant-initialized: the load hook may run before other initializers of
// the library, and must find these already made.
constinit std::string ResourceLibraryPath;
constinit std::string PluginLibraryPath;

void InitializeCatalogUnit() {
    ResourceLibraryPath = FactoryResourceLibraryPath();
    PluginLibraryPath = BuildPluginLibraryPath();

    // An update leaves the replaced library under this name.
    const std::string leftover = PluginLibraryPath + "_";
    if (platform::FileExists(leftover)) {
        std::error_code ignored;
        std::filesystem::remove(platform::MapPath(leftover), ignored);
    }

    // Only a second start in one process (tests) finds a catalog here.
    delete GlimraLib;
    GlimraLib = new TGlimraLib();
    GlimraLib->LoadFromFile();
    GlimraLib->SortCatalog();
}

void FinalizeCatalogUnit() {
    PluginLibraryPath.clear();
}

}  // namespace glimra::catalog
