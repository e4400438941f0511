#include "editing/SelectionToCurves.h"

#include "hostapi/HostApi.h"
#include "shapes/HostConnection.h"

namespace glimra::editing {

void ConvertSelectionToCurves() {
    const hostapi::IVGApplicationPtr& app = shapes::HostApplication;
    if (!app || !app->CurrentDocumentGet()) return;
    const int n = app->SelectionAsShapeGet()->ChildShapesGet()->CountGet();
    for (int i = 1; i <= n; ++i) {
        // Read anew each time: a conversion may replace the selection's objects.
        hostapi::IVGShapePtr child = app->SelectionAsShapeGet()->ChildShapesGet()->ItemAt(i);
        if (child) child->TurnIntoCurve();
    }
}

}  // namespace glimra::editing
