/*
 * Keeps pictures of one common size and renders the built-in SVG drawings into them. LoadArtwork
 * walks numbered resource paths and lets ArtworkPixmap render each one. Both register the
 * resources first, so callers need no set-up of their own.
 */
#include "shell/ImageList.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

// Stays outside the namespace because Q_INIT_RESOURCE does not work inside one.
static void InitShellArtwork() { Q_INIT_RESOURCE(shell_art); }

namespace glimra::shell {

void InitShellResources() {
    // The static initialiser runs once; later calls cost next to nothing.
    static const bool done = (InitShellArtwork(), true);
    (void)done;
}

ImageList::ImageList(QObject* owner, const QString& name, int width, int height)
    : QObject(owner), width_(width), height_(height) {
    setObjectName(name);
}

void ImageList::Add(const QPixmap& picture) {
    // Proportions are not kept: a 32 x 16 picture in a 16 x 16 list is squeezed to half its width.
    if (picture.width() == width_ && picture.height() == height_) pictures_.push_back(picture);
    else pictures_.push_back(picture.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QPixmap ImageList::Picture(int index) const {
    if (index < 0 || index >= Count()) return {};
    return pictures_[static_cast<std::size_t>(index)];
}

void ImageList::Draw(QPainter& canvas, int x, int y, int index) const {
    if (index < 0 || index >= Count()) return;
    canvas.drawPixmap(x, y, pictures_[static_cast<std::size_t>(index)]);
}

void ImageList::LoadArtwork(const QString& folder) {
    InitShellResources();
    for (int i = 0;; ++i) {
        const QString path = QStringLiteral(":/glimra/%1/%2.svg").arg(folder).arg(i);
        if (!QFile::exists(path)) break;
        // A drawing that exists but cannot be parsed still takes a slot, as a null pixmap, so
        // later indexes keep matching their file numbers.
        pictures_.push_back(ArtworkPixmap(path, width_, height_));
    }
}

QPixmap ArtworkPixmap(const QString& path, int width, int height) {
    InitShellResources();
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    QPixmap picture(width, height);
    // A new pixmap has undefined contents; without the fill, areas the drawing leaves open would
    // show them.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return picture;
}

}  // namespace glimra::shell
