#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
