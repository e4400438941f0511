#pragma once
// Making host shapes for stones. A stone is one shape named after its
// catalog stone (flags 03) whose bounding-box centre is the stone's centre,
// rotated by its angle, coloured and sized from the catalog and drawn after
// its series type: a plain circle when StoneFilter.DrawStones is off, a
// stone picture (base and facets, still one shape) when it is on. The
// builders work in millimetres inside the caller's frame.
#include <exception>

#include "hostapi/HostTypes.h"

namespace glimra::shapes {

class TOneCurveNew;
struct TOneStone;

// The host object of a new stone of catalog stone StoneID centred at X, Y
// and rotated by Angle degrees; hand it to IVGDocument::ShapeFromObject.
// Extra and Mode select nothing yet. Raises for a stone the catalog lacks
// and for host failures; a shape whose stone name could not be set is
// erased again before the failure passes on.
hostapi::HostObjectPtr CreateStoneShape(int StoneID, double X, double Y, double Angle, double Extra, int Mode);

// The shapes of the stones placed on Curve's paths, as one range (empty when
// there are none). A stone with ID -1 is a dot of its own Size and Color,
// without a stone name; stones the catalog no longer has are left out.
hostapi::IVGShapeRangePtr CurveToHostShapes(const TOneCurveNew& Curve);
// The same, but a stone whose shape fails is left out (nothing of it stays
// in the document) and the others are still made; the first such failure
// is kept in FirstFailure for the caller to report.
hostapi::IVGShapeRangePtr CurveToHostShapes(const TOneCurveNew& Curve, std::exception_ptr& FirstFailure);

// Puts one stone of StoneID in the middle of the visible part of the
// document, selected, as one undo step. Failures are silent.
void PlaceStoneInView(int StoneID);

}  // namespace glimra::shapes
