#pragma once
// The stand-in host with priced catalog stones, a mapped drive C: for the
// settings file and the image folder, and where window pictures go.
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <string>

#include "EditingFixture.h"
#include "support/ScopedDriveC.h"

namespace glimra::test {

class ProductionHost : public EditingHost {
public:
    ProductionHost() {
        SetPrice(11, 0.5);
        SetPrice(12, 1.0);
        SetPrice(21, 0.25);
    }
    void SetPrice(int id, double price) {
        catalog::TOneStone stone = Lib().GetStonebyID(id);
        stone.Price = price;
        Lib().SetStonebyID(id, stone);
    }
    ScopedDriveC drive;
};

// Saves a window's picture under the build's artifacts folder; the path.
inline std::filesystem::path SaveWindowShot(QWidget& window, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(GLIMRA_ARTIFACT_DIR) / "production";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / (name + ".png");
    window.grab().toImage().save(QString::fromStdString(file.string()));
    return file;
}

}  // namespace glimra::test
