#pragma once
// The preview drawing component: draws TVortaPreviewShapes fitted into its
// area, anti-aliased, into its own picture, with zoom and pan by mouse. The
// owner fills Shapes, asks for a fit (ReCalculateConst) and a drawing
// (DrawShapes), then repaints the control (update()).
//
// The wheel zooms only through the owner: the control lets wheel events pass
// to its window, whose wheel handler calls ForwardWheel (or SendWheel), so one
// notch is exactly one step. The control itself tracks whether the mouse is
// over it (prMouseIn). The geometry lives in VortaPreviewGeometry.h.
#include <QDateTime>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "controls/VortaPreviewGeometry.h"
#include "controls/VortaPreviewShapes.h"

class QPainter;

namespace glimra::controls {

class TVortaPreviewImage : public QWidget {
    Q_OBJECT
public:
    explicit TVortaPreviewImage(QWidget* parent = nullptr);

    // Fits zoom and pan to the content; without bounds nothing changes.
    void ReCalculateConst();
    // Draws the whole content into the picture (white, framed); items only
    // while the content has bounds.
    void DrawShapes();
    // One zoom step about the mouse when it is over the control, then a
    // redraw: UpDown true zooms out.
    void SendWheel(bool UpDown);
    // For the owner's wheel handler: one step per full notch of Delta
    // (eighths of a degree, 120 a notch); partial notches add up.
    void ForwardWheel(int Delta);
    // The position in Shapes of the shape passing nearest the last mouse
    // position within HotPixelArea pixels; -1 when none.
    int GetSelectedShape(double HotPixelArea);
    // The pixel of a document point.
    QPoint GetCanvasCoordinate(double X, double Y);
    // A white disc of R pixels across, outlined black, on a document point
    // (not during a drag).
    bool DrawMarker(double X, double Y, int R);

    // The picture the control shows.
    const QImage& Picture() const { return picture_; }
    // The view the transform uses now (a drag's offset included).
    PreviewView CurrentView() const;
    // Stones and bitmaps drawn during the last DrawShapes (culled ones not).
    int DrawnCircleCount() const { return drawnCircles_; }

    // State, public as owners read and set it.
    bool PrDrawBound = false;
    QPoint PrStartPoint;
    bool PrStartM = false;
    QPoint PrStartDXY;  // drag start minus current mouse position
    bool PrMouseDownWithCtrl = false;
    bool PrMouseMoved = false;
    QPoint prMousePos;
    double PrKoeff = 1.0;  // pixels per document unit
    TVortaPreviewBezierNode PrSP;  // pan, document units
    TVortaPreviewDRect SRect;
    bool SRectExists = false;
    TVortaPreviewShapes Shapes;
    bool prMouseIn = false;
    bool PrKoeffCalculated = false;
    TVortaPreviewBezierNode RealPointCoordinates;  // document point under the mouse
    bool ToolPanelDraw = false;
    std::vector<QPixmap> ToolPanelImageList;  // three pictures, optional

signals:
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

private:
    void UpdateBufferSize();
    void ApplyZoom(double zoom);
    void DrawBitmap(QPainter& painter, const PreviewTransform& transform, const TVortaPreviewPath& path);
    void DrawToolPanel();
    const QImage* CachedBitmap(const std::string& fileName);
    void DrawStone(QPainter& painter, const QRect& box, int color);

    QImage picture_;
    int wheelRemainder_ = 0;
    int drawnCircles_ = 0;
    std::string cachedFileName_;
    QDateTime cachedModified_;
    QImage cachedBitmap_;
    std::unordered_map<std::uint64_t, QImage> sprites_;  // painted stones by diameter and colour
};

}  // namespace glimra::controls
