#pragma once
// The zoomable view of the active document: selecting shapes by click,
// shift-click and rubber band, picking nodes of a selected curve, and
// answering the host's waits for a click.
#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "drawhost/Application.h"
#include "drawhost/app/DocumentPainter.h"

class QEventLoop;

namespace glimra::drawhost::app {

class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(std::shared_ptr<Application> application, QWidget* parent = nullptr);

    // Millimetres per pixel and back, for the current view.
    QTransform ToPixels() const;
    Point ToDocument(QPointF pixel) const;
    void ZoomBy(double factor, QPointF aboutPixel);
    // Shows the whole drawing (or the page when it is empty).
    void ZoomToFit();
    double PixelsPerMm() const { return scale_; }

    // In node mode clicks and the band pick nodes of the selected curves.
    void SetNodeMode(bool on);
    bool NodeMode() const { return nodeMode_; }

    // Selection by the rules of the window, for the mouse and for tests.
    void ClickAt(QPointF pixel, bool shift);
    void BandSelect(QRectF pixels, bool shift);

    // Waits for a click in the canvas: HostClickResult, the point in mm.
    int WaitForClick(Point& atMm, int& shiftState, int timeoutSeconds);
    bool WaitingForClick() const { return waitLoop_ != nullptr; }

    // Draws the view into an image of the widget's size (screenshots, benchmarks).
    QImage Render(QSize size, double pixelRatio = 1.0);
    // The document's page, in millimetres.
    Box Page() const;

signals:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<Document> Doc() const { return application_->ActiveDocument(); }
    ShapePtr ShapeAt(QPointF pixel) const;
    void PickNodes(const std::function<bool(QPointF)>& inside, bool shift);

    std::shared_ptr<Application> application_;
    DocumentPainter painter_;
    double scale_ = 3.0;           // pixels per millimetre
    QPointF origin_{20.0, 20.0};   // pixel position of document (0, 0) ... Y flipped below
    double topMm_ = 297.0;         // the document Y shown at pixel row origin_.y()
    bool nodeMode_ = false;
    std::optional<QPointF> pressAt_;
    QPointF dragTo_;
    bool panning_ = false;
    QPointF panFrom_;
    bool fitPending_ = false;
    QEventLoop* waitLoop_ = nullptr;
    int waitResult_ = 0;
    Point waitPoint_;
    int waitShift_ = 0;
};

}  // namespace glimra::drawhost::app
