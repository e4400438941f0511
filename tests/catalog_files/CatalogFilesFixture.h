#pragma once
// A catalog of the small factory and one user series on a C: drive of the
// test's own, a folder outside that drive for exchanged files, and the
// messages the code shows.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "catalog/CatalogFixture.h"
#include "catalog/GlimraLib.h"
#include "platform/MessageService.h"
#include "support/TempDir.h"

namespace glimra::test {

using Bytes = std::vector<std::uint8_t>;

class CatalogFilesTest : public CatalogDriveTest {
protected:
    void SetUp() override {
        CatalogDriveTest::SetUp();
        InstallSmallFactory();
        lib = Load();
    }

    static std::unique_ptr<catalog::TGlimraLib> Load() {
        auto loaded = std::make_unique<catalog::TGlimraLib>();
        loaded->LoadFromFile();
        loaded->SortCatalog();
        return loaded;
    }

    // Series "Pearl": sizes P1 (1 mm) and P2 (2.5 mm); colours White, whose
    // picture is the file "sub\pearl.jpg" below the image folder, and Black,
    // whose picture file does not exist; a stone of each pair, priced
    // 1.25, 2.5, 3.75 and 5. Returns the series' list position.
    int AddPearlSeries(catalog::TGlimraLib& target, const std::string& name = "Pearl") {
        const int seriesID = target.SeriesListMaxID() + 1;
        target.AddSeries({seriesID, name, catalog::SeriesCircle});
        int sizeIDs[2], colorIDs[2];
        const char* sizeNames[] = {"P1", "P2"};
        const double diameters[] = {1.0, 2.5};
        for (int i = 0; i < 2; ++i) {
            catalog::TOneSize size;
            size.ID = sizeIDs[i] = target.SizesListMaxID() + 1;
            size.SeriesID = seriesID;
            size.Name = sizeNames[i];
            size.D = diameters[i];
            target.AddSize(size);
        }
        const char* colorNames[] = {"White", "Black"};
        const char* images[] = {"sub\\\\pearl.jpg", "none.jpg"};
        for (int i = 0; i < 2; ++i) {
            catalog::TOneColor color;
            color.ID = colorIDs[i] = target.ColorsListMaxID() + 1;
            color.SeriesID = seriesID;
            color.Name = colorNames[i];
            color.Color = 0x101010 * (i + 1);
            color.JPGName = images[i];
            target.AddColor(color);
        }
        double price = 1.25;
        for (int s = 0; s < 2; ++s)
            for (int c = 0; c < 2; ++c) {
                catalog::TOneStone stone;
                stone.ID = target.StonesListMaxID() + 1;
                stone.SeriesID = seriesID;
                stone.SizesID = sizeIDs[s];
                stone.ColorsID = colorIDs[c];
                stone.Memo = "memo " + std::to_string(stone.ID);
                stone.Price = price;
                price += 1.25;
                target.AddStone(stone);
            }
        target.SortCatalog();
        WriteBytes(std::string(catalog::ImageFolder) + "sub\\pearl.jpg", PearlPicture);
        return target.GetSeriesCount() - 1;
    }

    // Every file below the drive with its content.
    std::map<std::string, Bytes> DriveFiles() const {
        std::map<std::string, Bytes> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(drive_.path()))
            if (entry.is_regular_file())
                files[std::filesystem::relative(entry.path(), drive_.path()).string()] = ReadNative(entry.path());
        return files;
    }

    static Bytes ReadNative(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteNative(const std::filesystem::path& file, const Bytes& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    bool Shown(const std::string& text) const {
        for (const platform::MessageRequest& request : messages.Shown())
            if (request.text == text) return true;
        return false;
    }

    inline static const Bytes PearlPicture = {0xFF, 0xD8, 0xFF, 0xE0, 'p', 'e', 'a', 'r', 'l'};

    std::unique_ptr<catalog::TGlimraLib> lib;
    TempDir outside;
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService messageScope{messages};
};

}  // namespace glimra::test
