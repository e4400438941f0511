#pragma once
// Making one stone in the document and swapping a shape for a new one,
// without ever leaving a stray or doubled shape behind.
#include "hostapi/HostTypes.h"

namespace glimra::editing {

// A new stone of catalog stone StoneID centred at X, Y (millimetres, inside
// the caller's frame) and turned by Angle degrees. When the host cannot hand
// it over as a document shape, the half-made shape is erased again and the
// failure passes on.
hostapi::IVGShapePtr MakeStone(const hostapi::IVGDocumentPtr& Document, int StoneID, double X, double Y,
                               double Angle);

// Erases Old; when that fails, New is erased instead and the failure passes
// on, so that exactly one of the two stays.
void EraseReplaced(const hostapi::IVGShapePtr& Old, const hostapi::IVGShapePtr& New);

// New takes Old's place: inside the clip container that holds Old, when one
// does, and Old is erased. Until Old is gone a failure erases New again and
// passes on, so that a stone is never doubled or lost.
void TakePlaceOf(const hostapi::IVGShapePtr& Old, const hostapi::IVGShapePtr& New);

}  // namespace glimra::editing
