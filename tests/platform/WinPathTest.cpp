/*
 * Tests how Windows paths are mapped to native ones, how names are compared without case, and
 * where the folder standing for drive C: comes from. The fixture points that folder at a temporary
 * tree through SetDriveCRoot, a setting that outlasts a single call, so tests that set it must
 * clear it again with an empty path. The environment test works without the fixture and restores
 * the variables it changes.
 */
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "support/TempDir.h"

namespace glimra::platform {
namespace {

namespace fs = std::filesystem;

class WinPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The C: folder is a child of the temporary folder, not the folder itself, so that drive_d
        // can sit beside it and be cleaned up with it.
        root_ = drive_.path() / "drive_c";
        fs::create_directories(root_ / "Vorta" / "Glimra3" / "ini");
        fs::create_directories(root_ / "Vorta" / "Glimra3" / "img" / "Sub");
        // Mixed case on disk lets the tests tell the stored spelling from the one asked for.
        std::ofstream(root_ / "Vorta" / "Glimra3" / "ini" / "Q3Conf.ini") << "x";
        std::ofstream(root_ / "Vorta" / "Glimra3" / "img" / "Sub" / "x.Jpg") << "x";
        SetDriveCRoot(root_);
    }
    void TearDown() override { SetDriveCRoot({}); }

    test::TempDir drive_;
    fs::path root_;
};

TEST_F(WinPathTest, MapsDriveCAndMatchesExistingComponentsWithoutCase) {
    // Components that exist take their spelling from the disk; from the first missing one on, the
    // given spelling stays. So VORTA\glimra3\New Folder becomes Vorta/Glimra3/New Folder. Doubled
    // separators collapse, and .. at the top of the drive stays there.
    struct Case {
        const char* windows;
        const char* native;  // below the C: folder
    } const cases[] = {
        {"C:\\Vorta\\Glimra3\\ini\\Q3Conf.ini", "Vorta/Glimra3/ini/Q3Conf.ini"},
        {"c:\\vorta\\GLIMRA3\\Ini\\q3conf.INI", "Vorta/Glimra3/ini/Q3Conf.ini"},
        {"C:/Vorta/Glimra3/ini/Q3Conf.ini", "Vorta/Glimra3/ini/Q3Conf.ini"},
        {"C:\\Vorta\\Glimra3\\img\\sub\\\\X.JPG", "Vorta/Glimra3/img/Sub/x.Jpg"},
        {"C:\\Vorta\\Glimra3\\img\\", "Vorta/Glimra3/img"},
        {"C:\\VORTA\\glimra3\\New Folder\\File.TXT", "Vorta/Glimra3/New Folder/File.TXT"},
        {"C:\\Vorta\\temp\\temp.ai", "Vorta/temp/temp.ai"},
        {"C:\\Vorta\\..\\VORTA\\.\\Glimra3", "Vorta/Glimra3"},
        {"C:\\..\\..\\Vorta", "Vorta"},
    };
    for (const Case& c : cases) EXPECT_EQ(MapPath(c.windows), root_ / c.native) << c.windows;
    EXPECT_EQ(MapPath("C:\\"), root_);
    EXPECT_EQ(MapPath("c:"), root_);
}

TEST_F(WinPathTest, PathsWithoutDriveStayAsGivenAndOtherDrivesSitBeside) {
    // Nothing by this name exists, so only the separators change.
    EXPECT_EQ(MapPath("glimra-no-such\\Sub\\a.txt"), fs::path("glimra-no-such/Sub/a.txt"));
    const fs::path native = root_ / "Vorta" / "Glimra3" / "ini" / "Q3Conf.ini";
    EXPECT_EQ(MapPath(native.string()), native);
    EXPECT_EQ(MapPath("D:\\Data\\x.csv"), drive_.path() / "drive_d" / "Data" / "x.csv");
    EXPECT_EQ(MapPath(""), fs::path());
}

TEST_F(WinPathTest, ExistenceTestsAndFolderCreation) {
    EXPECT_TRUE(FileExists("c:\\VORTA\\Glimra3\\ini\\q3conf.ini"));
    EXPECT_FALSE(FileExists("C:\\Vorta\\Glimra3\\ini"));
    EXPECT_TRUE(DirectoryExists("C:\\Vorta\\Glimra3\\INI\\"));
    EXPECT_FALSE(DirectoryExists("C:\\Vorta\\temp"));

    // Existing parents keep their spelling; new folders get the given one.
    EXPECT_TRUE(ForceDirectories("C:\\VORTA\\Temp\\Deep"));
    EXPECT_TRUE(fs::is_directory(root_ / "Vorta" / "Temp" / "Deep"));
    EXPECT_TRUE(DirectoryExists("C:\\Vorta\\temp\\deep"));
    EXPECT_EQ(MapPath("c:\\vorta\\temp\\deep\\new.txt"), root_ / "Vorta" / "Temp" / "Deep" / "new.txt");
}

TEST(WinPathDriveRoot, ComesFromTheEnvironment) {
    struct SavedVariable {
        const char* name;
        std::optional<std::string> value;
        // The value is copied into a string because a later setenv may invalidate the pointer
        // getenv returned.
        explicit SavedVariable(const char* n) : name(n) {
            if (const char* v = std::getenv(n)) value = v;
        }
        ~SavedVariable() {
            if (value) setenv(name, value->c_str(), 1);
            else unsetenv(name);
        }
    };
    SavedVariable drive("GLIMRA_DRIVE_C"), xdg("XDG_DATA_HOME"), home("HOME");
    // An explicit root wins over the environment, so it has to be cleared before the variables can
    // show any effect.
    SetDriveCRoot({});

    setenv("GLIMRA_DRIVE_C", "/srv/c", 1);
    EXPECT_EQ(DriveCRoot(), fs::path("/srv/c"));
    unsetenv("GLIMRA_DRIVE_C");
    setenv("XDG_DATA_HOME", "/data/share", 1);
    EXPECT_EQ(DriveCRoot(), fs::path("/data/share/glimra/drive_c"));
    setenv("XDG_DATA_HOME", "relative/ignored", 1);  // must be absolute to count
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(DriveCRoot(), fs::path("/home/someone/.local/share/glimra/drive_c"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DriveCRoot(), fs::path("/home/someone/.local/share/glimra/drive_c"));

    SetDriveCRoot("/override");
    EXPECT_EQ(DriveCRoot(), fs::path("/override"));
    EXPECT_EQ(MapPath("C:\\Vorta"), fs::path("/override/Vorta"));
    SetDriveCRoot({});
}

TEST(WinPathNames, CompareWithoutCaseLikeWindows) {
    EXPECT_TRUE(NamesEqualIgnoringCase("JpgImageSiam", "JPGIMAGESIAM"));
    // The accented letter is two bytes in UTF-8, so comparing byte by byte with ASCII case rules
    // would fail here.
    EXPECT_TRUE(NamesEqualIgnoringCase("Crème.jpg", "CRÈME.JPG"));
    EXPECT_FALSE(NamesEqualIgnoringCase("Crème", "Creme"));
    EXPECT_FALSE(NamesEqualIgnoringCase("a", "ab"));
}

}  // namespace
}  // namespace glimra::platform
