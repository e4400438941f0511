#include "editing/CenterLineOfSelection.h"

#include <exception>
#include <memory>

#include "centerline/CenterLine.h"
#include "editing/EditProgress.h"
#include "editing/EditWindow.h"
#include "editing/ReadingStep.h"
#include "hostapi/HostApi.h"
#include "shapes/GlimraShapes.h"
#include "shapes/HostConnection.h"
#include "shapes/HostFrame.h"

namespace glimra::editing {

namespace {

// The center line of one shape, written into the document and added to Made.
void TraceShape(shapes::TOneShapeNew& shape, const hostapi::IVGShapeRangePtr& made) {
    try {
        shape.Fill().ApproximateCurve();
        std::unique_ptr<shapes::TOneCurveNew> line = centerline::GetCenterLine(shape.Fill());
        if (!line) return;
        shape.SetClip(*line);
    } catch (const std::exception&) {
        return;
    }
    try {
        if (hostapi::IVGShapePtr written = shape.Clip().CreateIDrawShape()) made->Append(written);
    } catch (const std::exception&) {
        // This shape is left without a center line.
    }
}

}  // namespace

void CenterLineOfSelection() {
    SetEditProgressText(ProcessingSelectionText);
    try {
        shapes::TGlimraShapesNew list;
        shapes::ConnectHost();
        ReadWithoutUndoStep([&] {
            list.CollectDataFromSelection({}, 0, 0, 0, 0, {shapes::qxContourDuplicateOriginal}, 0, 0, 0, 0, nullptr, 0);
            return true;
        });
        // Nothing read (the reader has said why): no empty undo step.
        if (list.ShapeCount() == 0) return;
        shapes::HostFrameOptions options;
        options.anchorMode.reset();
        options.redraws = 1;
        shapes::HostOperationFrame frame(shapes::HostApplication, nullptr, options);
        hostapi::IVGShapeRangePtr made = shapes::HostApplication->NewShapeRange();
        const int n = list.ShapeCount();
        for (int i = 0; i < n; ++i) {
            SetEditProgressText(ProgressCounter("Processing ", i, n));
            shapes::TOneShapeNew& shape = list.GetShape(i);
            if (shape.Fill().HasPath()) TraceShape(shape, made);
        }
        if (made->CountGet() > 0) {
            frame.Document()->DeselectAll();
            made->MakeSelection();
        }
        frame.Close();
    } catch (const std::exception&) {
        // The frame has been closed; nothing more to report.
    }
}

}  // namespace glimra::editing
