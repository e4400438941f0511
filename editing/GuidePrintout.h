#pragma once
// The guide printout: beside the design, a numbered sample of every stone
// type of the selection. The selected stones are copied, grouped by catalog
// stone (types numbered 1, 2, ... in ascending ID), every copy gets its
// type's number inside it, and each group is merged into one shape and
// placed apart from the design. One undo step ("Glimra3 Stencil") removes
// it all; the groups end selected together. Runs in the edit progress
// window (StartEditTools with GuidePrintoutOp).
#include <string>

#include "hostapi/HostTypes.h"

namespace glimra::editing {

void MakeGuidePrintout();

// A black text shape without outline on the current layer, X, Y in the
// document's unit; the styling is best effort.
hostapi::IVGShapePtr CreateNumberText(double X, double Y, const std::string& Text, float Size,
                                      const std::string& FontName);

// The legend beside the printout; it draws nothing yet.
void DrawGuideLegend(const hostapi::IVGShapePtr& Shape, double X, double Y);

// The gap the printout keeps between the design and its groups, mm.
inline constexpr double GuideBaseGap = 20.0;

}  // namespace glimra::editing
