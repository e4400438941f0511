#pragma once
// Saving a command's result where a person can look at it: the document as
// SVG and rendered to PNG, under the build's artifacts folder.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <filesystem>
#include <string>

#include "drawhost/Document.h"
#include "drawhost/SvgWriter.h"

namespace glimra::test {

// Returns the PNG's path; empty when it could not be written.
inline std::filesystem::path SaveArtifact(const drawhost::Document& document, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(GLIMRA_ARTIFACT_DIR) / "commands";
    std::filesystem::create_directories(dir);
    const std::filesystem::path svg = dir / (name + ".svg");
    drawhost::WriteSvgFile(document, svg.string());
    QSvgRenderer renderer(QString::fromStdString(svg.string()));
    if (!renderer.isValid()) return {};
    QSize size = renderer.defaultSize();
    if (size.isEmpty()) return {};
    size.scale(1200, 1200, Qt::KeepAspectRatio);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    const std::filesystem::path png = dir / (name + ".png");
    return image.save(QString::fromStdString(png.string())) ? png : std::filesystem::path{};
}

}  // namespace glimra::test
