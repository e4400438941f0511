#pragma once
// A list of equally sized pictures that the window's controls find by name
// ("FOrderCBImageList"), as the class library's image lists.
#include <QObject>
#include <QPixmap>
#include <QString>
#include <vector>

class QPainter;

namespace glimra::shell {

class ImageList : public QObject {
    Q_OBJECT
public:
    ImageList(QObject* owner, const QString& name, int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return static_cast<int>(pictures_.size()); }

    void Clear() { pictures_.clear(); }
    // Scaled to the list's size when it differs.
    void Add(const QPixmap& picture);
    // The picture, or a null pixmap for an index outside the list.
    QPixmap Picture(int index) const;
    // Draws nothing for an index outside the list.
    void Draw(QPainter& canvas, int x, int y, int index) const;

    // Adds the built-in drawings ":/glimra/<folder>/0.svg", "1.svg", ... up to
    // the first that is missing, each rendered at the list's size.
    void LoadArtwork(const QString& folder);

private:
    int width_;
    int height_;
    std::vector<QPixmap> pictures_;
};

// A built-in drawing rendered at a size (a null pixmap when it is missing).
QPixmap ArtworkPixmap(const QString& path, int width, int height);

// Makes the built-in drawings reachable (the resources live in a static library).
void InitShellResources();

}  // namespace glimra::shell
