/*
 * Moves favourite flags between the catalog object and a flat binary file. Loading assembles each
 * ID from four bytes and stores the flagged stone back through the library; saving walks the stone
 * list and writes the IDs of flagged stones. Loading only sets flags, so a caller that wants
 * exactly the file's favourites has to clear the others first.
 */
#include "shell/Favorites.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "catalog/GlimraLib.h"
#include "platform/WinPath.h"

namespace glimra::shell {

void LoadFavoritesFile(catalog::TGlimraLib& lib, std::string_view fileName) {
    try {
        std::ifstream in(platform::MapPath(fileName), std::ios::binary);
        if (!in) return;
        std::array<unsigned char, 4> bytes{};
        // A read that gets fewer than four bytes fails and ends the loop: a 10-byte file yields
        // two IDs.
        while (in.read(reinterpret_cast<char*>(bytes.data()), 4)) {
            // Shifting unsigned values makes the result independent of the machine's byte order:
            // bytes 44, 1, 0, 0 give 44 + 256 = 300.
            const auto id = static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) |
                                                      static_cast<std::uint32_t>(bytes[1]) << 8 |
                                                      static_cast<std::uint32_t>(bytes[2]) << 16 |
                                                      static_cast<std::uint32_t>(bytes[3]) << 24);
            if (!lib.IsStoneExistsByStoneID(id)) continue;
            // The flag is set on a copy and takes effect once SetStonebyID stores it.
            catalog::TOneStone stone = lib.GetStonebyID(id);
            stone.ShowInFavorite = true;
            lib.SetStonebyID(id, stone);
        }
    } catch (...) {
        // What was applied stays.
    }
}

bool SaveFavoritesFile(const catalog::TGlimraLib& lib, std::string_view fileName) {
    const std::filesystem::path target = platform::MapPath(fileName);
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    try {
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            if (!out) return false;
            for (const catalog::TOneStone& stone : lib.StonesList()) {
                if (!stone.ShowInFavorite) continue;
                const auto id = static_cast<std::uint32_t>(stone.ID);
                const unsigned char bytes[4] = {static_cast<unsigned char>(id), static_cast<unsigned char>(id >> 8),
                                                static_cast<unsigned char>(id >> 16),
                                                static_cast<unsigned char>(id >> 24)};
                out.write(reinterpret_cast<const char*>(bytes), 4);
            }
            // Flushing pushes buffered bytes out, so a full disk shows as a stream error before
            // the old file is replaced.
            out.flush();
            if (!out) throw std::runtime_error("write failed");
        }
        std::filesystem::rename(temporary, target);
        return true;
    } catch (...) {
        // The error-code form of remove keeps a failed clean-up from throwing out of this handler.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
}

}  // namespace glimra::shell
