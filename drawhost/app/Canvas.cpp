#include "drawhost/app/Canvas.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "drawhost/HostGeometrySupport.h"
#include "drawhost/geometry/CurveEdits.h"
#include "hostapi/HostConstants.h"

namespace glimra::drawhost::app {

using namespace hostapi;

namespace {

// Widget pixels, so the reach of a click looks the same at every zoom; ShapeAt divides by the
// scale to get document units.
constexpr double HitPixels = 4.0;
constexpr double BandThreshold = 3.0;  // a press that moves less is a click

}  // namespace

Canvas::Canvas(std::shared_ptr<Application> application, QWidget* parent)
    : QWidget(parent), application_(std::move(application)) {
    setFocusPolicy(Qt::StrongFocus);
    // Move events therefore arrive only while a button is held, which is when panning and banding
    // need them.
    setMouseTracking(false);
    setMinimumSize(200, 150);
    // paintEvent covers the whole widget with an opaque image, so a background fill would be
    // wasted.
    setAutoFillBackground(false);
}

// The negative y scale turns the document's upward y into the widget's downward y, and topMm_ is
// the document height that lands on origin_.y(). With scale 2, origin (20, 20) and topMm_ 297,
// document y 297 maps to pixel 20 and y 0 to pixel 614.
QTransform Canvas::ToPixels() const {
    return QTransform(scale_, 0, 0, -scale_, origin_.x(), origin_.y() + topMm_ * scale_);
}

Point Canvas::ToDocument(QPointF pixel) const {
    const QPointF p = ToPixels().inverted().map(pixel);
    return {p.x(), p.y()};
}

// The document point is taken before the scale changes, and the shift is measured with the clamped
// scale, so the point stays put even when a limit cuts the factor short.
void Canvas::ZoomBy(double factor, QPointF aboutPixel) {
    const Point fixed = ToDocument(aboutPixel);
    scale_ = std::clamp(scale_ * factor, 0.01, 1000.0);
    // Keep the document point under the cursor where it is.
    const QPointF now = ToPixels().map(QPointF(fixed.x, fixed.y));
    origin_ += aboutPixel - now;
    update();
}

// Fits the part of the drawing that lies on the page, or the whole page when that part is empty or
// has no width or height. A call while hidden is only noted in fitPending_, and showEvent or
// resizeEvent repeats it.
void Canvas::ZoomToFit() {
    // Until the window has its size there is nothing to fit into.
    if (!isVisible()) {
        fitPending_ = true;
        return;
    }
    fitPending_ = false;
    Box box;
    const Box page = Page();
    if (auto doc = Doc())
        for (const ShapePtr& shape : doc->AllShapes()) {
            if (!shape->Alive() || shape->ParentShape()) continue;
            // Only what lies on the page.
            const Box bounds = shape->Bounds();
            if (bounds.Empty()) continue;
            const Box onPage{std::max(bounds.left, page.left), std::max(bounds.bottom, page.bottom),
                             std::min(bounds.right, page.right), std::min(bounds.top, page.top)};
            // A shape wholly off the page gives a reversed box and is left out: one spanning x 220
            // to 240 on a page 210 wide yields left 220, right 210.
            if (onPage.left <= onPage.right && onPage.bottom <= onPage.top) box.Add(onPage);
        }
    if (box.Empty() || box.Width() <= 0 || box.Height() <= 0) box = page;
    const double margin = 20;
    const double w = std::max(1.0, width() - 2 * margin), h = std::max(1.0, height() - 2 * margin);
    // The tighter direction decides, and origin_ centres the slack in the other. In a 440 by 340
    // widget the room is 400 by 300, so a 100 by 100 box gets scale 3 and 50 extra pixels on its
    // left.
    scale_ = std::min(w / box.Width(), h / box.Height());
    topMm_ = box.top;
    origin_ = QPointF(margin - box.left * scale_ + (w - box.Width() * scale_) / 2, margin + (h - box.Height() * scale_) / 2);
    update();
}

void Canvas::SetNodeMode(bool on) {
    nodeMode_ = on;
    update();
}

// Returns the front-most live shape under the pixel, or null. The bounds check, widened by the
// tolerance, discards distant shapes before the outline is built and tested.
ShapePtr Canvas::ShapeAt(QPointF pixel) const {
    auto doc = Doc();
    if (!doc) return nullptr;
    const Point at = ToDocument(pixel);
    const double tolerance = HitPixels / scale_;
    // Top-most first: layers and shapes are stored back to front.
    for (auto layer = doc->Layers().rbegin(); layer != doc->Layers().rend(); ++layer) {
        const ShapeList& shapes = (*layer)->Shapes();
        for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
            const ShapePtr& shape = *it;
            if (!shape->Alive()) continue;
            const Box box = shape->Bounds();
            if (box.Empty() || at.x < box.left - tolerance || at.x > box.right + tolerance ||
                at.y < box.bottom - tolerance || at.y > box.top + tolerance)
                continue;
            const ShapeState& state = shape->State();
            // Solid shapes are hit anywhere inside; the others only near their outline.
            const bool solid = state.style.filled || state.kind == ShapeBitmap || state.kind == ShapeText ||
                               IsStoneName(state.label) || shape->IsGroupLike();
            if (geometry::HitTest(DeepOutline(*shape), geometry::Point(at.x, at.y), tolerance, solid)) return shape;
        }
    }
    return nullptr;
}

// The predicate gets node positions in widget pixels, so callers need no scaling. Only curves in
// the selection are touched.
void Canvas::PickNodes(const std::function<bool(QPointF)>& inside, bool shift) {
    auto doc = Doc();
    if (!doc) return;
    const QTransform toPixels = ToPixels();
    for (const ShapePtr& shape : doc->Selection()) {
        if (!shape->Alive() || shape->State().kind != ShapeCurve || !shape->State().outline) continue;
        // Which nodes are picked is state of the view, not of the drawing:
        // it is changed in place and takes no undo step.
        auto& curve = const_cast<CurveData&>(*shape->State().outline);
        for (SubPathData& sub : curve.subPaths)
            for (NodeData& node : sub.nodes) {
                const bool hit = inside(toPixels.map(QPointF(node.at.x, node.at.y)));
                // With shift a hit flips the node and a miss leaves it alone; without shift every
                // miss is cleared, so a click on empty space unpicks all nodes of the selected
                // curves.
                if (shift) node.picked = node.picked != hit;
                else node.picked = hit;
            }
    }
    update();
}

void Canvas::ClickAt(QPointF pixel, bool shift) {
    auto doc = Doc();
    if (!doc) return;
    if (nodeMode_) {
        PickNodes([&](QPointF p) { return std::hypot(p.x() - pixel.x(), p.y() - pixel.y()) <= HitPixels + 1; }, shift);
        return;
    }
    ShapePtr hit = ShapeAt(pixel);
    ShapeList selection = doc->Selection();
    // A plain click replaces the selection, and on empty space clears it. A shift click toggles
    // the shape hit, and on empty space keeps the selection as it was.
    if (!shift) {
        selection.clear();
        if (hit) selection.push_back(hit);
    } else if (hit) {
        auto found = std::find(selection.begin(), selection.end(), hit);
        if (found != selection.end()) selection.erase(found);
        else selection.push_back(hit);
    }
    doc->SetSelection(selection);
    update();
    emit selectionChanged();
}

void Canvas::BandSelect(QRectF pixels, bool shift) {
    auto doc = Doc();
    if (!doc) return;
    // A drag up or to the left gives negative width or height, which the containment tests should
    // not see.
    pixels = pixels.normalized();
    if (nodeMode_) {
        PickNodes([&](QPointF p) { return pixels.contains(p); }, shift);
        return;
    }
    ShapeList selection = shift ? doc->Selection() : ShapeList{};
    const QTransform toPixels = ToPixels();
    for (const auto& layer : doc->Layers())
        for (const ShapePtr& shape : layer->Shapes()) {
            if (!shape->Alive()) continue;
            const Box box = shape->Bounds();
            if (box.Empty()) continue;
            // Shapes wholly inside the band.
            const QRectF r = toPixels.mapRect(QRectF(box.left, box.bottom, box.Width(), box.Height()));
            // The search keeps a shape already selected from being added twice when shift extends
            // the selection.
            if (pixels.contains(r) && std::find(selection.begin(), selection.end(), shape) == selection.end())
                selection.push_back(shape);
        }
    doc->SetSelection(selection);
    update();
    emit selectionChanged();
}

// Blocks the caller in a nested event loop while the widget keeps handling events.
// mousePressEvent, keyPressEvent or the timer sets waitResult_ and quits the loop. atMm and
// shiftState are written only for ClickDone.
int Canvas::WaitForClick(Point& atMm, int& shiftState, int timeoutSeconds) {
    if (waitLoop_) return ClickCancelled;  // one wait at a time
    QEventLoop loop;
    waitLoop_ = &loop;
    waitResult_ = ClickTimedOut;
    setCursor(Qt::CrossCursor);
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, [&] {
        waitResult_ = ClickTimedOut;
        loop.quit();
    });
    // Zero or a negative timeout starts no timer, so the wait lasts until a press or Escape.
    if (timeoutSeconds > 0) timer.start(timeoutSeconds * 1000);
    loop.exec();
    waitLoop_ = nullptr;
    unsetCursor();
    if (waitResult_ == ClickDone) {
        atMm = waitPoint_;
        shiftState = waitShift_;
    }
    return waitResult_;
}

Box Canvas::Page() const {
    auto doc = Doc();
    return doc ? Box{0, 0, doc->PageWidth(), doc->PageHeight()} : Box{0, 0, 210, 297};
}

void Canvas::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (fitPending_) ZoomToFit();
}

void Canvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (fitPending_) ZoomToFit();
}

QImage Canvas::Render(QSize size, double pixelRatio) {
    // Drawn at the device's pixels; the painter works in the widget's.
    QImage image(size * pixelRatio, QImage::Format_RGB32);
    // Must be set before the painter is opened, so that it works in widget units: a 400 by 300
    // widget at ratio 2 has an 800 by 600 image.
    image.setDevicePixelRatio(pixelRatio);
    image.fill(QColor(235, 235, 235));
    QPainter painter(&image);
    const QTransform toPixels = ToPixels();
    // The page.
    const Box page = Page();
    painter.fillRect(toPixels.mapRect(QRectF(page.left, page.bottom, page.Width(), page.Height())), Qt::white);
    if (auto doc = Doc()) {
        // As a renderer shows the file: what lies off the page is not drawn.
        painter.save();
        painter.setClipRect(toPixels.mapRect(QRectF(page.left, page.bottom, page.Width(), page.Height())));
        painter_.Paint(painter, *doc, toPixels);
        // Lifts the page clip, so the selection band can also show outside the page.
        painter.restore();
    }
    if (pressAt_ && !panning_ && !waitLoop_) {
        painter.setPen(QPen(QColor(0, 120, 215), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(*pressAt_, dragTo_).normalized());
    }
    return image;
}

void Canvas::paintEvent(QPaintEvent*) {
    // Operations that place things "in view" ask the document what is shown.
    if (const auto doc = Doc()) {
        Box visible;
        // Opposite corners are enough, because the mapping only scales, flips and shifts.
        visible.Add(ToDocument(QPointF(0, 0)));
        visible.Add(ToDocument(QPointF(width(), height())));
        doc->SetVisibleArea(visible);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, Render(size(), devicePixelRatioF()));
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    setFocus();
    if (waitLoop_) {
        if (event->button() == Qt::LeftButton) {
            waitPoint_ = ToDocument(event->position());
            waitShift_ = (event->modifiers() & Qt::ShiftModifier) ? 1 : 0;
            waitResult_ = ClickDone;
        } else {
            waitResult_ = ClickCancelled;
        }
        waitLoop_->quit();
        // Leaving here keeps pressAt_ unset by this press, so answering a wait starts no click or
        // band.
        return;
    }
    if (event->button() == Qt::MiddleButton) {
        panning_ = true;
        panFrom_ = event->position();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        pressAt_ = event->position();
        dragTo_ = event->position();
    }
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
    if (panning_) {
        origin_ += event->position() - panFrom_;
        // Each move adds only the distance since the previous one; without this the earlier
        // distance would be added again.
        panFrom_ = event->position();
        update();
        return;
    }
    if (pressAt_) {
        dragTo_ = event->position();
        update();
    }
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
    if (panning_) {
        panning_ = false;
        return;
    }
    if (!pressAt_) return;
    const QPointF from = *pressAt_;
    // Cleared before the selection changes, so the repaint that follows draws no band.
    pressAt_.reset();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const QPointF to = event->position();
    // A move of (2, 2) is about 2.83 pixels and counts as a click at the press point; (3, 0)
    // reaches the threshold and is a band.
    if (std::hypot(to.x() - from.x(), to.y() - from.y()) < BandThreshold) ClickAt(from, shift);
    else BandSelect(QRectF(from, to), shift);
}

void Canvas::wheelEvent(QWheelEvent* event) {
    // A usual wheel notch reports 120. Two notches forward zoom by 1.44, and the same two back
    // undo it unless a scale limit was reached.
    const double steps = event->angleDelta().y() / 120.0;
    ZoomBy(std::pow(1.2, steps), event->position());
}

void Canvas::keyPressEvent(QKeyEvent* event) {
    if (waitLoop_ && event->key() == Qt::Key_Escape) {
        waitResult_ = ClickCancelled;
        waitLoop_->quit();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace glimra::drawhost::app
