#pragma once
// What the fills that let the host draw temporary shapes (row lines, blend
// curves, guide rings) share: the user's selection to put back, and the
// removal of every temporary shape that an undo failed to take away.
#include <vector>

#include "hostapi/HostTypes.h"
#include "shapes/HostFrame.h"

namespace glimra::fills {

// The shapes selected now, in selection order.
std::vector<hostapi::IVGShapePtr> SelectedShapes();
// Adds the shapes to the selection, stopping at the first failure.
void Reselect(const std::vector<hostapi::IVGShapePtr>& Shapes);
// A frame of a command group (named Name) with optional redraw suspension
// and Redraws window redraws, leaving unit and anchor mode alone.
shapes::HostFrameOptions FillGroupFrame(const hostapi::HostString& Name, bool SuspendRedraw, int Redraws);

// Erases the tracked shapes that are still in the document, latest first,
// when Run is called or at the latest when it goes out of scope (also when
// the fill raised before its undo could take them away). Failures are
// swallowed.
class TemporaryShapesRemoval {
public:
    explicit TemporaryShapesRemoval(hostapi::IVGDocumentPtr Document) : document_(std::move(Document)) {}
    ~TemporaryShapesRemoval() { Run(); }
    TemporaryShapesRemoval(const TemporaryShapesRemoval&) = delete;
    TemporaryShapesRemoval& operator=(const TemporaryShapesRemoval&) = delete;

    void Track(const hostapi::IVGShapePtr& Shape);
    void TrackRange(const hostapi::IVGShapeRangePtr& Range);
    void Run();

private:
    hostapi::IVGDocumentPtr document_;
    std::vector<hostapi::IVGShapePtr> shapes_;
};

// Undoes the last Count closed groups (inside an open group) or steps;
// a refusal is swallowed, the removal takes what stays.
void StepsBackQuietly(const hostapi::IVGDocumentPtr& Document, int Count);

}  // namespace glimra::fills
