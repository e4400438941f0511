/*
 * Builds preview content from plain numbers and sends synthetic mouse input to widgets. Segments
 * go into paths, paths into shapes with ShapeOf, and shapes into the content with ContentOf, which
 * is what the geometry functions and the preview image take. The builders store the element counts
 * next to the vectors, so a test that appends to a vector afterwards has to raise the count as
 * well. The event helpers deliver synchronously, so their effect can be checked on the next line.
 */
#pragma once
// Small preview contents built in code, and mouse events for the component.
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "controls/VortaPreviewImage.h"
#include "controls/VortaPreviewShapes.h"

namespace glimra::test {

inline controls::TVortaPreviewPath CirclePath(double x, double y, double d, int color, bool enabled = true) {
    controls::TVortaPreviewPath path;
    path.type_ = controls::PreviewCircle;
    path.Enabled = enabled;
    path.CircleX = x;
    path.CircleY = y;
    path.CircleD = d;
    path.Color = color;
    return path;
}

inline controls::TVortaPrevireSegment LineSegment(double x1, double y1, double x2, double y2) {
    controls::TVortaPrevireSegment s;
    s.type_ = 0;
    // The control points sit on the end nodes, so the segment stays straight even where it is
    // treated as a cubic.
    s.StartNodeX = s.StartControlPointX = x1;
    s.StartNodeY = s.StartControlPointY = y1;
    s.EndNodeX = s.EndControlPointX = x2;
    s.EndNodeY = s.EndControlPointY = y2;
    return s;
}

inline controls::TVortaPreviewPath PolylinePath(std::initializer_list<std::pair<double, double>> points,
                                                int color = 0, int penWidth = 1) {
    controls::TVortaPreviewPath path;
    path.Enabled = true;
    path.Color = color;
    path.PenWidth = penWidth;
    // Points into the initializer list, which outlives the loop. N points give N - 1 segments and
    // a single point gives none; a closed outline has to repeat its first point.
    const std::pair<double, double>* previous = nullptr;
    for (const auto& p : points) {
        if (previous) path.Segment.push_back(LineSegment(previous->first, previous->second, p.first, p.second));
        previous = &p;
    }
    path.SegmentsCount = static_cast<int>(path.Segment.size());
    return path;
}

// A circle of four cubic Beziers.
inline controls::TVortaPreviewPath BezierCirclePath(double cx, double cy, double r) {
    const double k = 0.5522847498 * r;
    controls::TVortaPreviewPath path;
    path.Enabled = true;
    // Each row holds start node, start control point, end control point and end node. A row ends
    // where the next one starts, and the last ends at the first start, (cx + r, cy), so the circle
    // is closed.
    const double quarter[4][8] = {
        {cx + r, cy, cx + r, cy + k, cx + k, cy + r, cx, cy + r},
        {cx, cy + r, cx - k, cy + r, cx - r, cy + k, cx - r, cy},
        {cx - r, cy, cx - r, cy - k, cx - k, cy - r, cx, cy - r},
        {cx, cy - r, cx + k, cy - r, cx + r, cy - k, cx + r, cy},
    };
    for (const auto& q : quarter) {
        controls::TVortaPrevireSegment s;
        s.type_ = 1;
        s.StartNodeX = q[0], s.StartNodeY = q[1], s.StartControlPointX = q[2], s.StartControlPointY = q[3];
        s.EndControlPointX = q[4], s.EndControlPointY = q[5], s.EndNodeX = q[6], s.EndNodeY = q[7];
        path.Segment.push_back(s);
    }
    path.SegmentsCount = 4;
    return path;
}

inline controls::TVortaPreviewShape ShapeOf(std::initializer_list<controls::TVortaPreviewPath> paths, int index = 0) {
    controls::TVortaPreviewShape shape;
    shape.Index = index;
    shape.Path = paths;
    shape.PathCount = static_cast<int>(shape.Path.size());
    return shape;
}

inline controls::TVortaPreviewShapes ContentOf(std::initializer_list<controls::TVortaPreviewShape> shapes) {
    controls::TVortaPreviewShapes content;
    content.Shape = shapes;
    content.Count = static_cast<int>(content.Shape.size());
    return content;
}

inline void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // For a move, button means the button being held: LeftButton makes a drag, NoButton a hover. A
    // release reports no button as held any more.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, modifiers);
    QApplication::sendEvent(target, &event);
}

// A wheel notch as the user turns it: an ignored event travels up to the
// parents, as Qt does with real (spontaneous) wheel events. Returns whether
// some widget took it.
inline bool SendWheelEvent(QWidget* target, QPoint at, int delta) {
    for (QWidget* w = target; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QPoint local = w == target ? at : target->mapTo(w, at);
        QWheelEvent event(QPointF(local), QPointF(w->mapToGlobal(local)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Qt events start out accepted, so the flag is cleared first; otherwise the climb could
        // end at a widget that never handled the event.
        event.ignore();
        QApplication::sendEvent(w, &event);
        if (event.isAccepted()) return true;
    }
    return false;
}

}  // namespace glimra::test
