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

// Made before the load hook runs, which may come before other initializers
// of the library. gcc's std::string can be constant-initialized; clang's
// constant evaluator refuses libstdc++'s string, so there they are
// initialized first of all instead.
#if defined(__clang__)
#define GLIMRA_MADE_BEFORE_LOAD_HOOK __attribute__((init_priority(101)))
#else
#define GLIMRA_MADE_BEFORE_LOAD_HOOK constinit
#endif
GLIMRA_MADE_BEFORE_LOAD_HOOK std::string ResourceLibraryPath;
GLIMRA_MADE_BEFORE_LOAD_HOOK std::string PluginLibraryPath;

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
