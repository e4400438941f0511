#include "editing/CurveDeletionAndMirror.h"

#include <cmath>

#include "editing/EditFrame.h"
#include "editing/EditProgress.h"
#include "editing/EditState.h"
#include "editing/EditWindow.h"
#include "editing/ReadingStep.h"
#include "hostapi/HostApi.h"
#include "platform/MessageService.h"
#include "shapes/DocumentStones.h"
#include "shapes/HostConnection.h"
#include "shapes/PlaneGeometry.h"

namespace glimra::editing {

namespace {

constexpr double Degrees = 180.0 / shapes::Pi;

shapes::HostFrameOptions FrameWithoutUnit(const wchar_t* group, bool anchorCentre) {
    shapes::HostFrameOptions options;
    options.groupName = group;
    options.unit.reset();
    if (!anchorCentre) options.anchorMode.reset();
    options.redraws = 1;
    return options;
}

// The segment under the click on the last curve, in collection order, that
// the click hits; empty when there is none.
hostapi::IVGSegmentPtr ClickedSegment() {
    hostapi::IVGSegmentPtr segment;
    if (MirrorClickResult != 0) return segment;
    try {
        hostapi::IVGDocumentPtr document = shapes::HostApplication->CurrentDocumentGet();
        const int count = document->SearchShapesGet()->CountGet();
        for (int i = 1; i <= count; ++i) {
            hostapi::IVGShapePtr shape = shapes::HostApplication->CurrentDocumentGet()->SearchShapesGet()->ItemAt(i);
            if (shape->HitTest(MirrorClickX, MirrorClickY, -1.0) != 1) continue;
            if (shape->KindGet() != hostapi::ShapeCurve) continue;
            segment.reset();
            try {
                double parameter = 0.0;
                segment = shape->GeometryGet()->SegmentAtPoint(MirrorClickX, MirrorClickY, parameter);
            } catch (...) {
                // This curve yields no segment; the search goes on.
            }
        }
    } catch (...) {
        segment.reset();
    }
    return segment;
}

struct MirrorLine {
    double X1, Y1, X2, Y2;
};

// A flip about the copy's vertical axis, then a turn by 2A, reflects it in
// a line of direction A + 90 degrees: A points from the pivot to its foot on
// the line, or along the line's normal when the pivot lies on it.
void MirrorAbout(const MirrorLine& line, const hostapi::IVGShapeRangePtr& range) {
    const double px = range->PivotXGet(), py = range->PivotYGet();
    const double length = shapes::PointDistance(line.X1, line.Y1, line.X2, line.Y2);
    const double d = std::fabs(shapes::SignedLineDistance(line.X1, line.Y1, line.X2, line.Y2, px, py));
    const double g = shapes::PointDistance(line.X1, line.Y1, px, py);
    if (!(length > 0.0 && g > 0.0 && g >= d)) return;

    const double dx = line.X2 - line.X1, dy = line.Y2 - line.Y1;
    const double t = ((px - line.X1) * dx + (py - line.Y1) * dy) / (dx * dx + dy * dy);
    const double fx = line.X1 + t * dx, fy = line.Y1 + t * dy;
    const double a = d > 0.0 && (fx != px || fy != py)
                         ? shapes::VectorAngle(px, py, fx, fy) * Degrees
                         : shapes::VectorAngle(line.X1, line.Y1, line.X2, line.Y2) * Degrees + 90.0;
    range->PivotXSet(px);
    range->PivotYSet(py);
    hostapi::IVGShapeRangePtr copy = range->CopyWithOffset(2.0 * (fx - px), 2.0 * (fy - py));
    try {
        copy->Mirror(1);
        copy->TurnBy(2.0 * a);
    } catch (...) {
        // A copy that is not the mirror image would mislead.
        Skipping([&] { copy->EraseAll(); });
        throw;
    }
}

}  // namespace

void DeleteCurves() {
    SetEditProgressText(ProcessingSelectionText);
    const shapes::TOneSelectedShapeArr doomed = ReadWithoutUndoStep(shapes::GetSelectedNonStoneShapes);
    if (doomed.empty()) return;
    shapes::HostOperationFrame frame(shapes::HostApplication, EditDocument(), FrameWithoutUnit(L"Glimra3", false));
    const int n = static_cast<int>(doomed.size());
    for (int i = 0; i < n; ++i) {
        SetEditProgressText(ProgressCounter("Processing ", i, n));
        // A member of a group erased before is gone already.
        Skipping([&] { doomed[static_cast<std::size_t>(i)].OriginalPointer->Erase(); });
    }
    frame.Close();
}

void MirrorSelection() {
    hostapi::IVGShapeRangePtr range = shapes::HostApplication->SelectionAsRangeGet();
    hostapi::IVGSegmentPtr segment = ClickedSegment();
    if (!segment) {
        platform::GlimraMessage(SelectSegmentText, platform::MessageIcon::Warning);
        return;
    }
    shapes::HostOperationFrame frame(shapes::HostApplication, EditDocument(), FrameWithoutUnit(L"Mirror", true));
    try {
        hostapi::IVGNodePtr head = segment->HeadNodeGet(), tail = segment->TailNodeGet();
        MirrorAbout({head->XGet(), head->YGet(), tail->XGet(), tail->YGet()}, range);
    } catch (...) {
        // Whatever the host refused, the frame still closes.
    }
    frame.Close();
}

}  // namespace glimra::editing
