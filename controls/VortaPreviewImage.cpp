/*
 * Keeps the whole drawing in an off-screen picture that paintEvent merely copies to the widget, so
 * a change shows only after DrawShapes and update(). ReCalculateConst derives the bounds, zoom and
 * pan from Shapes and must run again after the content changes, because DrawShapes relies on the
 * stored SRect and SRectExists. A drag stays a pixel offset in PrStartDXY, which CurrentView adds
 * to the pan, until MouseUp turns it into PrSP. Wheel steps and tool panel clicks change PrKoeff
 * through ApplyZoom, which redraws.
 */
#include "controls/VortaPreviewImage.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/ui/EventGuard.h"

namespace glimra::controls {

namespace {

constexpr int WheelNotch = 120;
constexpr int ToolPanelWidth = 60;
constexpr int ToolPanelHeight = 20;
// A sprite of the largest size is 50 x 50 pixels of 4 bytes, 10,000 bytes, so a full cache of 512
// holds about 5 MB.
constexpr int MaxSpriteDiameter = 48;
constexpr std::size_t MaxSprites = 512;

// Red sits in the low byte and blue in the third: 0xFF8000 gives red 0, green 128, blue 255. Bits
// above the third byte are ignored.
QColor OpaqueColor(int color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// The list must not be empty, as the first point seeds all four sides. Both corner points belong
// to the rectangle, so a single point gives a box of 1 x 1 pixel.
QRect BoundsOf(const std::vector<PreviewPixel>& points) {
    int left = points.front().x, right = left, top = points.front().y, bottom = top;
    for (const PreviewPixel& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// A length in pixels: at least 1, rounded, within the pixel range.
int PixelLength(double documentLength, double zoom) {
    // SafePixel truncates, so the rounding has to come first: 2.6 gives 3, not 2. A zero, negative
    // or NaN length gives 1, which lets DrawBitmap divide by the result.
    return SafePixel(std::round(std::max(1.0, documentLength * zoom)));
}

// The chunk's first point starts the path and every further three points make one curve, so 4
// points give one curve and 1501 give 500. As a chunk begins with the last point of the one
// before, the pieces join without a gap.
void StrokeBezierPolyline(QPainter& painter, const std::vector<PreviewPixel>& points) {
    for (const PointChunk& chunk : BezierChunks(static_cast<int>(points.size()))) {
        QPainterPath path(QPointF(points[chunk.First].x, points[chunk.First].y));
        for (int i = chunk.First + 1; i + 2 < chunk.First + chunk.Count; i += 3)
            path.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                         points[i + 2].y);
        painter.drawPath(path);
    }
}

// Leaves its pen and brush set on the painter, so code that draws afterwards has to set its own,
// as the Bezier branch of DrawShapes does.
void PaintStone(QPainter& painter, const QRectF& box, int color) {
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(OpaqueColor(color));
    painter.drawEllipse(box);
}

}  // namespace

TVortaPreviewImage::TVortaPreviewImage(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a button is held, and prMousePos and
    // RealPointCoordinates would go stale between clicks.
    setMouseTracking(true);
    // Qt then skips erasing the background before each paint, which avoids flicker; paintEvent has
    // to cover the area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The sides are inside out (Left above Right, Bottom above Top), which marks an empty box.
    // ReCalculateConst restores the same values when the content has no bounds.
    SRect = {2147483647.0, -2147483647.0, 2147483647.0, -2147483647.0};
}

// A change of size replaces the picture with a blank white one, so the old drawing is lost until
// the next DrawShapes. The minimum of 1 x 1 keeps the image valid for QPainter when the widget has
// no area.
void TVortaPreviewImage::UpdateBufferSize() {
    const QSize wanted(std::max(1, width()), std::max(1, height()));
    if (picture_.size() == wanted) return;
    picture_ = QImage(wanted, QImage::Format_RGB32);
    picture_.fill(Qt::white);
}

// W and H are the last pixel indices, 99 for a picture 100 wide. Dragging 30 pixels right and down
// at zoom 2 makes PrStartDXY (-30, -30), so Pan.x grows by 15 and Pan.y falls by 15, since
// document Y grows upwards. The clamped zoom keeps the divisor above zero.
PreviewView TVortaPreviewImage::CurrentView() const {
    PreviewView view{picture_.width() - 1, picture_.height() - 1, SRect, PrKoeff, PrSP};
    if (PrDrawBound) {
        const double zoom = ClampPreviewZoom(PrKoeff);
        view.Pan.x -= PrStartDXY.x() / zoom;
        view.Pan.y += PrStartDXY.y() / zoom;
    }
    return view;
}

// Without bounds the old zoom and pan stay, but SRectExists becomes false and DrawShapes then
// paints only the frame. This method does not redraw; the caller does that next.
void TVortaPreviewImage::ReCalculateConst() {
    UpdateBufferSize();
    const std::optional<TVortaPreviewDRect> bounds = ContentBounds(Shapes);
    SRectExists = bounds.has_value();
    if (!bounds) {
        SRect = {2147483647.0, -2147483647.0, 2147483647.0, -2147483647.0};
        return;
    }
    SRect = *bounds;
    PrSP = {0.0, 0.0};
    PrKoeff = FitZoom(SRect, picture_.width() - 1, picture_.height() - 1);
    PrKoeffCalculated = true;
}

void TVortaPreviewImage::DrawShapes() {
    UpdateBufferSize();
    drawnCircles_ = 0;
    QPainter painter(&picture_);
    const int W = picture_.width() - 1, H = picture_.height() - 1;
    painter.fillRect(picture_.rect(), Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    // Drawn before antialiasing is switched on, so the frame stays a sharp one-pixel line along
    // columns 0 and W and rows 0 and H.
    painter.drawRect(0, 0, W, H);
    if (!SRectExists) return;
    painter.setRenderHint(QPainter::Antialiasing);
    const PreviewTransform transform(CurrentView());
    const double zoom = transform.Zoom();
    // While dragging, bitmaps and circles are left out and each Bezier path shrinks to its
    // bounding rectangle, which keeps the redraw on every mouse move cheap.
    const bool dragging = PrDrawBound;
    for (int i = 0; i < ShapeCountOf(Shapes); ++i) {
        const TVortaPreviewShape& shape = Shapes.Shape[i];
        for (int p = 0; p < PathCountOf(shape); ++p) {
            const TVortaPreviewPath& path = shape.Path[p];
            if (!path.Enabled) continue;
            if (path.type_ == PreviewBitmap) {
                if (!dragging) DrawBitmap(painter, transform, path);
            } else if (path.type_ == PreviewCircle) {
                if (dragging) continue;
                const int d = PixelLength(path.CircleD, zoom);
                const PreviewPixel centre = transform.ToPixel(path.CircleX, path.CircleY);
                // With d = 5 the box runs from centre - 2 to centre + 2; with d = 4 it runs from
                // centre - 2 to centre + 1.
                const QRect box(centre.x - d / 2, centre.y - d / 2, d, d);
                // The spare pixel on each side is for the outline, which reaches half a pixel
                // beyond the box: a stone whose box ends at column -1 still touches column 0.
                if (box.right() < -1 || box.bottom() < -1 || box.left() > W + 1 || box.top() > H + 1) continue;
                DrawStone(painter, box, path.Color);
                ++drawnCircles_;
            } else if (path.type_ == PreviewBezierPath) {
                const std::vector<PreviewPixel> points = PathPixels(transform, path);
                // BoundsOf reads the first point, so a path without segments has to be skipped
                // here.
                if (points.empty()) continue;
                const int widen = std::max(1, path.PenWidth);
                const QRect box = BoundsOf(points);
                // A Bezier curve never leaves the hull of its control points, so the box of all
                // points is enough for this test. Widening it by the pen keeps a thick line whose
                // centre lies just outside.
                if (!box.adjusted(-widen, -widen, widen, widen).intersects(picture_.rect())) continue;
                painter.setPen(QPen(OpaqueColor(path.Color), path.PenWidth));
                painter.setBrush(Qt::NoBrush);
                if (dragging) {
                    painter.drawRect(box);
                    continue;
                }
                // A path that fails to draw leaves the rest of the content drawn.
                try {
                    StrokeBezierPolyline(painter, points);
                } catch (...) {
                }
            }
        }
    }
}

// Small stones are painted once per size and colour and then copied: the
// same pixels as painting each (every stone sits on whole pixels), at a
// fraction of the cost.
void TVortaPreviewImage::DrawStone(QPainter& painter, const QRect& box, int color) {
    const int d = box.width();
    if (d > MaxSpriteDiameter) {
        PaintStone(painter, QRectF(box), color);
        return;
    }
    // The diameter fills the upper 32 bits and the colour the lower 32: d = 10 with colour 0xFF
    // gives 0x0000000A000000FF. The cast to 32 unsigned bits stops a negative colour from
    // spreading its sign over the diameter.
    const std::uint64_t key = (static_cast<std::uint64_t>(d) << 32) | static_cast<std::uint32_t>(color);
    auto found = sprites_.find(key);
    if (found == sprites_.end()) {
        if (sprites_.size() >= MaxSprites) sprites_.clear();
        // One transparent pixel on every side holds the half of the outline that falls outside the
        // circle's box. The copy below therefore starts one pixel further left and up.
        QImage sprite(d + 2, d + 2, QImage::Format_ARGB32_Premultiplied);
        sprite.fill(Qt::transparent);
        QPainter spritePainter(&sprite);
        spritePainter.setRenderHint(QPainter::Antialiasing);
        PaintStone(spritePainter, QRectF(1, 1, d, d), color);
        // The painter has to let go of the image before the image is moved into the map.
        spritePainter.end();
        found = sprites_.emplace(key, std::move(sprite)).first;
    }
    painter.drawImage(box.left() - 1, box.top() - 1, found->second);
}

// Holds a single bitmap, reloaded when the name or the modification time differs. A file that
// cannot be decoded is remembered as a null image, so it is not read again on every redraw. The
// returned pointer refers to the member, and the next reload changes what it shows.
const QImage* TVortaPreviewImage::CachedBitmap(const std::string& fileName) {
    const QFileInfo file(QString::fromStdString(fileName));
    if (!file.isFile()) return nullptr;
    const QDateTime modified = file.lastModified();
    if (fileName != cachedFileName_ || modified != cachedModified_) {
        cachedBitmap_ = QImage(file.filePath());
        cachedFileName_ = fileName;
        cachedModified_ = modified;
    }
    return cachedBitmap_.isNull() ? nullptr : &cachedBitmap_;
}

void TVortaPreviewImage::DrawBitmap(QPainter& painter, const PreviewTransform& transform,
                                    const TVortaPreviewPath& path) {
    if (path.BitMapFileName.empty()) return;
    const QImage* image = CachedBitmap(path.BitMapFileName);
    if (!image) return;
    const TRectBitmapDbl& box = path.BitMapBoundBox;
    const PreviewPixel topLeft = transform.ToPixel(box.Left, box.Top);
    const QRectF target(topLeft.x, topLeft.y, PixelLength(box.Right - box.Left, transform.Zoom()),
                        PixelLength(box.Top - box.Bottom, transform.Zoom()));
    // Only the visible part is scaled: a deep zoom never stretches the whole image.
    const QRectF visible = target.intersected(QRectF(picture_.rect()));
    if (visible.isEmpty()) return;
    // These are image pixels per target pixel. An image 200 wide on a target 800 wide gives 0.25;
    // if the target starts at -100, the visible part starts at 0 and the source at column 25.
    const double sx = image->width() / target.width(), sy = image->height() / target.height();
    const QRectF source((visible.left() - target.left()) * sx, (visible.top() - target.top()) * sy,
                        visible.width() * sx, visible.height() * sy);
    painter.drawImage(visible, *image, source);
}

void TVortaPreviewImage::ApplyZoom(double zoom) {
    PrKoeff = ClampPreviewZoom(zoom);
    DrawShapes();
    update();
}

void TVortaPreviewImage::SendWheel(bool UpDown) {
    if (!prMouseIn) return;
    UpdateBufferSize();
    PreviewView view = CurrentView();
    // The drag offset is taken out again because the result is stored in PrSP; otherwise MouseUp
    // would add the same offset a second time.
    view.Pan = PrSP;
    const PreviewZoom step = ZoomAbout(view, UpDown, prMousePos.x(), prMousePos.y());
    PrSP = step.Pan;
    ApplyZoom(step.Zoom);
}

void TVortaPreviewImage::ForwardWheel(int Delta) {
    if (Delta == 0) return;
    // A change of direction drops the partial notch: 60 followed by -60 leaves -60 and no step,
    // while 60 followed by 60 makes one step. A Delta of 300 makes two steps and keeps 60.
    if ((Delta > 0) != (wheelRemainder_ > 0)) wheelRemainder_ = 0;
    wheelRemainder_ += Delta;
    while (wheelRemainder_ >= WheelNotch) {
        wheelRemainder_ -= WheelNotch;
        SendWheel(false);
    }
    while (wheelRemainder_ <= -WheelNotch) {
        wheelRemainder_ += WheelNotch;
        SendWheel(true);
    }
}

int TVortaPreviewImage::GetSelectedShape(double HotPixelArea) {
    // The pixel radius becomes document units: 5 pixels at zoom 2 are 2.5 units. The point tested
    // is the one stored by the last MouseMove.
    return NearestShape(Shapes, RealPointCoordinates, HotPixelArea / ClampPreviewZoom(PrKoeff));
}

QPoint TVortaPreviewImage::GetCanvasCoordinate(double X, double Y) {
    UpdateBufferSize();
    PreviewView view = CurrentView();
    view.Pan = PrSP;
    const PreviewPixel pixel = PreviewTransform(view).ToPixel(X, Y);
    return {pixel.x, pixel.y};
}

// Paints straight into the picture on top of the content, so the next DrawShapes wipes the marker
// and it has to be drawn again. It does not request a repaint.
bool TVortaPreviewImage::DrawMarker(double X, double Y, int R) {
    if (PrDrawBound) return true;
    const QPoint centre = GetCanvasCoordinate(X, Y);
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(centre.x() - R / 2, centre.y() - R / 2, R, R));
    return true;
}

// The three cells start at x = 2, 22 and 42, in step with the click ranges in MouseUp; change both
// together. The panel lies in the picture itself and disappears with the next DrawShapes.
void TVortaPreviewImage::DrawToolPanel() {
    QPainter painter(&picture_);
    if (ToolPanelImageList.size() >= 3) {
        for (int i = 0; i < 3; ++i) painter.drawPixmap(2 + 20 * i, 2, ToolPanelImageList[i]);
    } else {
        painter.setPen(Qt::black);
        painter.setBrush(QColor(0xC0, 0xC0, 0xC0));
        painter.drawRect(0, 0, ToolPanelWidth, ToolPanelHeight);
        QFont bold = font();
        bold.setBold(true);
        bold.setPixelSize(15);
        painter.setFont(bold);
        const char* labels[] = {"O", "+", "-"};
        for (int i = 0; i < 3; ++i)
            painter.drawText(QRect(2 + 20 * i, 2, 18, 18), Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(labels[i]));
    }
    update();
}

void TVortaPreviewImage::MouseDown(Qt::MouseButton, Qt::KeyboardModifiers Shift, int X, int Y) {
    UpdateBufferSize();
    if (Shift.testFlag(Qt::ControlModifier)) {
        // With Ctrl held no drag starts, and the flag keeps the matching MouseUp from committing
        // one.
        PrMouseDownWithCtrl = true;
        return;
    }
    PrMouseMoved = false;
    PrStartPoint = QPoint(X, Y);
    PrStartDXY = QPoint(0, 0);
    PrDrawBound = true;
    PrStartM = true;
}

void TVortaPreviewImage::MouseMove(Qt::KeyboardModifiers, int X, int Y) {
    UpdateBufferSize();
    prMousePos = QPoint(X, Y);
    if (PrStartM) {
        PrMouseMoved = true;
        PrStartDXY = PrStartPoint - QPoint(X, Y);
        if (!PrStartDXY.isNull()) {
            DrawShapes();
            update();
        }
    }
    if (ShapeCountOf(Shapes) > 0) {
        PreviewView view = CurrentView();
        view.Pan = PrSP;
        RealPointCoordinates = PreviewTransform(view).ToDocument(X, Y);
    }
    // Comes after the drag redraw above, which would otherwise paint over the panel.
    if (ToolPanelDraw && X >= 0 && X < ToolPanelWidth && Y >= 0 && Y < ToolPanelHeight) DrawToolPanel();
}

void TVortaPreviewImage::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    UpdateBufferSize();
    if (!PrMouseDownWithCtrl && PrStartM) {
        PrStartM = false;
        // Must be cleared before DrawShapes, or the final drawing would show only the drag
        // rectangles.
        PrDrawBound = false;
        const double zoom = ClampPreviewZoom(PrKoeff);
        // The same conversion as in CurrentView, so the content lands exactly where the rectangles
        // stood. The offset is then cleared so that it counts only once.
        PrSP.x -= PrStartDXY.x() / zoom;
        PrSP.y += PrStartDXY.y() / zoom;
        PrStartDXY = QPoint(0, 0);
        if (PrMouseMoved) {
            try {
                DrawShapes();
                update();
            } catch (...) {
            }
        }
    }
    PrMouseDownWithCtrl = false;
    if (ToolPanelDraw && Y >= 1 && Y <= 19) {
        if (X >= 1 && X <= 19) {
            ReCalculateConst();
            DrawShapes();
            update();
        } else if (X >= 21 && X <= 39) {
            ApplyZoom(PrKoeff * PreviewZoomStep);
        } else if (X >= 41 && X <= 59) {
            ApplyZoom(PrKoeff / PreviewZoomStep);
        }
    }
}

void TVortaPreviewImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

// Zoom and pan stay as they are; DrawShapes first makes a picture of the new size and then fills
// it.
void TVortaPreviewImage::resizeEvent(QResizeEvent*) {
    platform::RunGuarded([this] { DrawShapes(); });
}

void TVortaPreviewImage::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    platform::RunGuarded([&] { MouseDown(event->button(), event->modifiers(), at.x(), at.y()); });
}

void TVortaPreviewImage::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    platform::RunGuarded([&] { MouseMove(event->modifiers(), at.x(), at.y()); });
}

void TVortaPreviewImage::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    platform::RunGuarded([&] { MouseUp(event->button(), event->modifiers(), at.x(), at.y()); });
}

// The base handler would treat the second press as a normal one. Without it no drag starts, and
// the release that follows finds PrStartM false.
void TVortaPreviewImage::mouseDoubleClickEvent(QMouseEvent*) {
    platform::RunGuarded([this] { emit DoubleClicked(); });
}

void TVortaPreviewImage::wheelEvent(QWheelEvent* event) {
    // The owner's wheel handler zooms; handling it here too would zoom twice.
    event->ignore();
}

void TVortaPreviewImage::enterEvent(QEnterEvent*) { prMouseIn = true; }

void TVortaPreviewImage::leaveEvent(QEvent*) { prMouseIn = false; }

}  // namespace glimra::controls
