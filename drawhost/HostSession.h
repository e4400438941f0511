#pragma once
// State the application and its documents share: diagnostics, redraw
// suspension, the current shape.
#include <memory>

#include "drawhost/HostDiagnostics.h"

namespace glimra::drawhost {

class Shape;

struct HostSession {
    HostDiagnostics diagnostics;
    bool redrawSuspended = false;
    std::weak_ptr<Shape> currentShape;
};

}  // namespace glimra::drawhost
