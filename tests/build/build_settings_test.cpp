#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDir.h"

#include "glimra/build_config.h"

namespace {

TEST(BuildSettings, PluginAndResourceNamesFollowTheTarget) {
    const std::string expected =
        "Glimra" + std::to_string(glimra::build::HostVersion) + "q3" + (glimra::build::IsX64 ? "x64" : "");
    EXPECT_EQ(expected, glimra::build::PluginName);
    EXPECT_STREQ(glimra::build::IsX64 ? "QXx64.dll" : "QX.dll", glimra::build::ResourceLibraryName);
    EXPECT_EQ(glimra::build::HostVersion <= 16, glimra::build::OldTypeLibrary);
    EXPECT_EQ(!glimra::build::IsX64, glimra::build::SpinButtons);
}

TEST(BuildSettings, PluginLibraryExportsGlimra3) {
    const std::filesystem::path file = GLIMRA_PLUGIN_FILE;
    EXPECT_EQ(std::string(glimra::build::PluginName) + ".so", file.filename().string());
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, handle) << dlerror();
    EXPECT_NE(nullptr, dlsym(handle, "Glimra3"));
    dlclose(handle);
}

// Loading the library runs the catalog's start-up: the catalog is read from
// the factory library and a leftover "<plug-in>.so_" is deleted.
TEST(PluginLoad, LoadingTheLibraryStartsTheCatalogAndDeletesTheLeftover) {
    glimra::test::TempDir drive;
    const auto dll = drive.path() / "Vorta" / "Glimra3" / "DLL";
    std::filesystem::create_directories(dll);
    std::filesystem::copy_file(glimra::test::BuiltResourceDir() / glimra::build::ResourceLibraryName,
                               dll / glimra::build::ResourceLibraryName);
    const auto leftover = dll / (std::string(glimra::build::PluginName) + ".so_");
    std::ofstream(leftover) << "old";
    setenv("GLIMRA_DRIVE_C", drive.path().c_str(), 1);

    // A library stays loaded once any test opened it, so load it in a fresh
    // process of this program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            void* handle = dlopen(GLIMRA_PLUGIN_FILE, RTLD_NOW | RTLD_LOCAL);
            const bool deleted = handle && !std::filesystem::exists(leftover);
            std::error_code ignored;
            std::filesystem::remove_all(drive.path(), ignored);  // exit skips the destructor
            std::exit(deleted ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
