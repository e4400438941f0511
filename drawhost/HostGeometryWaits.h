#pragma once
// How the host waits on its user: the desktop window installs answerers for
// a click in the canvas and for a colour choice. Scripted answers in the
// diagnostics come first; without either the wait times out.
#include <functional>

#include "drawhost/ModelGeometry.h"

namespace glimra::drawhost {

class Document;

// Returns a HostClickResult; the point is in millimetres.
using ClickAnswerer = std::function<int(Document& document, Point& atMm, int& shiftState, int timeoutSeconds)>;
// True when the user chose a colour, which is then in `colour`.
using ColourAnswerer = std::function<bool(Rgb& colour)>;

void SetClickAnswerer(ClickAnswerer answerer);
void SetColourAnswerer(ColourAnswerer answerer);

}  // namespace glimra::drawhost
