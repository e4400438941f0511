#pragma once
// The stand-in host with priced catalog stones, a mapped drive C: for the
// settings file and the image folder, and where window pictures go.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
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

// Renders the part of a saved drawing (an SVG whose user unit is the
// millimetre, Y downwards) that holds Box (document millimetres, Y upwards),
// 1200 pixels wide, so that small stones and their numbers can be read.
inline bool SaveCroppedDrawing(const std::filesystem::path& svg, const drawhost::Box& box, const std::string& name) {
    QSvgRenderer renderer(QString::fromStdString(svg.string()));
    if (!renderer.isValid() || box.Empty()) return false;
    const double margin = 3.0, page = renderer.viewBoxF().height();
    const QRectF area(box.left - margin, page - box.top - margin, box.Width() + 2 * margin, box.Height() + 2 * margin);
    renderer.setViewBox(area);
    QImage image(1200, static_cast<int>(1200 * area.height() / area.width()) + 1, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    const std::filesystem::path dir = std::filesystem::path(GLIMRA_ARTIFACT_DIR) / "production";
    std::filesystem::create_directories(dir);
    return image.save(QString::fromStdString((dir / (name + ".png")).string()));
}

}  // namespace glimra::test
