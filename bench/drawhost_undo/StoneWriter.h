#pragma once
// Stones as the plug-in's stone writer makes them, for the stand-in host's
// benchmarks.
#include "hostapi/HostApi.h"

namespace glimra::bench {

// A round stone of diameter 2 at (X, Y): four cubics, filled, no outline.
inline hostapi::IVGShapePtr WriteStone(const hostapi::IVGApplicationPtr& app, const hostapi::IVGDocumentPtr& document,
                                       const hostapi::IVGColorPtr& colour, double x, double y) {
    using namespace hostapi;
    const double r = 1.0, k = 0.5523 * r;
    IVGCurvePtr curve = app->NewCurveObject(document);
    IVGSubPathPtr path = curve->NewSubPathAt(x + r, y);
    path->BezierTo(x, y + r, x + r, y + k, x + k, y + r, 0);
    path->BezierTo(x - r, y, x - k, y + r, x - r, y + k, 0);
    path->BezierTo(x, y - r, x - r, y - k, x - k, y - r, 0);
    path->BezierTo(x + r, y, x + k, y - r, x + r, y - k, 0);
    IVGShapePtr stone = document->CurrentLayerGet()->NewCurveShape(curve);
    stone->LabelSet(L"QX-00A103");
    stone->FillObjectGet()->SolidPaint(colour);
    stone->OutlineObjectGet()->NoLine();
    return stone;
}

}  // namespace glimra::bench
