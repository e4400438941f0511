/*
 * Redirects the C: drive to a temporary folder and builds a factory library out of numbered
 * strings. The Factory helpers all add to one shared writer, and InstallFactory then saves it
 * where ResourceLibraryPath points. Until that call no library file exists, which some tests rely
 * on.
 */
#pragma once
// A C: drive of its own for each test, with the catalog folder made and
// helpers to install a factory resource library of chosen content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ResourceLibraryWriter.h"
#include "catalog/GlimraLib.h"
#include "platform/WinPath.h"
#include "support/TempDir.h"

namespace glimra::test {

class CatalogDriveTest : public ::testing::Test {
protected:
    // The drive root has to be set first, because Native maps Windows paths through it.
    void SetUp() override {
        platform::SetDriveCRoot(drive_.path());
        std::filesystem::create_directories(Native(catalog::CatalogFolder));
        catalog::ResourceLibraryPath = catalog::FactoryResourceLibraryPath();
    }
    // The empty path drops the mapping, so nothing later resolves into this test's temporary
    // folder.
    void TearDown() override { platform::SetDriveCRoot({}); }

    static std::filesystem::path Native(const std::string& windowsPath) { return platform::MapPath(windowsPath); }

    static std::vector<std::uint8_t> ReadBytes(const std::string& windowsPath) {
        // A file that cannot be opened gives an empty vector, so a missing file and an empty one
        // look the same to the caller.
        std::ifstream in(Native(windowsPath), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::string& windowsPath, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(Native(windowsPath).parent_path());
        std::ofstream out(Native(windowsPath), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Factory entries, item i of each list.
    ResourceLibraryWriter& FactorySeries(int i, int id, const std::string& name) {
        // Each call sets the count string to i + 1, so entries must be added in ascending order.
        // The blocks of string numbers lie 1000 apart, which keeps i below 1000.
        return factory_.String(31000, std::to_string(i + 1)).String(32001 + i, std::to_string(id)).String(31001 + i, name);
    }
    ResourceLibraryWriter& FactorySize(int i, int id, const std::string& name, const std::string& hundredths) {
        return factory_.String(21000, std::to_string(i + 1))
            .String(23001 + i, std::to_string(id))
            .String(21001 + i, name)
            .String(22001 + i, hundredths);
    }
    // The colour string has red in its low byte: "0000FF" is red and "FF0000" is blue.
    ResourceLibraryWriter& FactoryColor(int i, int id, const std::string& name, const std::string& hexBgr,
                                        const std::string& image = "", const std::string& flag = "0") {
        return factory_.String(11000, std::to_string(i + 1))
            .String(13001 + i, std::to_string(id))
            .String(11001 + i, name)
            .String(14001 + i, hexBgr)
            .String(12001 + i, image)
            .String(15001 + i, flag);
    }
    // Writes the factory library where the catalog looks for it.
    void InstallFactory() { factory_.Save(Native(catalog::ResourceLibraryPath)); }

    // 1 series, 3 colours and 2 sizes.
    void InstallSmallFactory() {
        FactorySeries(0, 1, "Crystal");
        FactorySize(0, 1, "SS6", "200");
        FactorySize(1, 2, "SS10", "280");
        FactoryColor(0, 1, "Red", "0000FF");
        FactoryColor(1, 2, "Green", "00FF00");
        FactoryColor(2, 3, "Blue", "FF0000");
        InstallFactory();
    }

    TempDir drive_;
    ResourceLibraryWriter factory_;
};

}  // namespace glimra::test
