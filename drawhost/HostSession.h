#pragma once
// State the application and its documents share: diagnostics, redraw
// suspension, the current shape, and who shows them.
#include <functional>
#include <memory>

#include "drawhost/HostDiagnostics.h"

namespace glimra::drawhost {

class Shape;

struct HostSession {
    HostDiagnostics diagnostics;
    bool redrawSuspended = false;
    std::weak_ptr<Shape> currentShape;
    // Told whenever what a window shows may have changed: the drawing, the
    // selection, a redraw asked for or the end of a redraw suspension. It
    // is called for every change, so it should only note that one happened.
    std::function<void()> viewChanged;
    void ViewChanged() const {
        if (viewChanged) viewChanged();
    }
};

}  // namespace glimra::drawhost
