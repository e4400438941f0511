/*
 * Carries a selection-reading job into a modal progress window and brings the results back through
 * variables at file level. An entry function fills the request, RunCollectorWindow clears both
 * results and shows the window, and RunWork runs the readers whose bits are set before the modal
 * call returns. Request and results are shared between calls, so runs must not overlap.
 */
#include "shapes/ui/QXSCollectorWindow.h"

namespace glimra::shapes {

namespace {

// What the entries store for the window and read back after it closed.
struct CollectorRequest {
    std::uint8_t Flags = 0;
    TGlimraShapesNew* Shapes = nullptr;
    TDirections OutlineDirections;
    double OutlineStartOffset = 0.0;
    double OutlineOffset = 0.0;
    int OutlineCount = 0;
    int OutlineCorners = 0;
    TDirections FillDirections;
    double FillStartOffset = 0.0;
    double FillOffset = 0.0;
    int FillCount = 0;
    int FillCorners = 0;
    hostapi::IVGShapePtr FillClipShape;
    double FillClipOffset = 0.0;
};

CollectorRequest request;
TOneSelectedStoneArr stoneResult;
TOneSelectedShapeArr shapeResult;

void RunCollectorWindow() {
    // Cleared before the window opens, so a result whose flags are not set comes back empty
    // instead of holding the rows of an earlier run.
    stoneResult.clear();
    shapeResult.clear();
    TQX3QXSCollectorFm window;
    window.RunModal();
}

}  // namespace

void TQX3QXSCollectorFm::RunWork() {
    // Needs the bit and a list: the stone entry stores a null list, so bit 1 passed there does
    // nothing.
    if ((request.Flags & cfShapeData) && request.Shapes) {
        request.Shapes->CollectDataFromSelection(request.OutlineDirections, request.OutlineStartOffset,
                                                 request.OutlineOffset, request.OutlineCount,
                                                 request.OutlineCorners, request.FillDirections,
                                                 request.FillStartOffset, request.FillOffset, request.FillCount,
                                                 request.FillCorners, request.FillClipShape, request.FillClipOffset);
    }
    // The bits are tested one by one, not as alternatives: Flags = 6 runs both stone readers and
    // the second assignment wins.
    if (request.Flags & cfSelectedStones) stoneResult = GetSelectedStones();
    if (request.Flags & cfDocumentStones) stoneResult = GetDocumentStones();
    if (request.Flags & cfSelectedNonStoneShapes) shapeResult = GetSelectedNonStoneShapes();
    if (request.Flags & cfSelectedShapes) shapeResult = GetSelectedShapes(true);
}

void CollectShapeDataWithWaitForm(TGlimraShapesNew& Shapes, TDirections OutlineDirections,
                                  double OutlineStartOffset, double OutlineOffset, int OutlineCount,
                                  int OutlineCorners, TDirections FillDirections, double FillStartOffset,
                                  double FillOffset, int FillCount, int FillCorners,
                                  const hostapi::IVGShapePtr& FillClipShape, double FillClipOffset) {
    request.Flags = cfShapeData;
    // Only the address is stored; it stays valid because RunModal returns after the window has
    // closed.
    request.Shapes = &Shapes;
    request.OutlineDirections = OutlineDirections;
    request.OutlineStartOffset = OutlineStartOffset;
    request.OutlineOffset = OutlineOffset;
    request.OutlineCount = OutlineCount;
    request.OutlineCorners = OutlineCorners;
    request.FillDirections = FillDirections;
    request.FillStartOffset = FillStartOffset;
    request.FillOffset = FillOffset;
    request.FillCount = FillCount;
    request.FillCorners = FillCorners;
    request.FillClipShape = FillClipShape;
    request.FillClipOffset = FillClipOffset;
    RunCollectorWindow();
    request.Shapes = nullptr;  // the caller's list; never kept past the call
}

TOneSelectedStoneArr CollectStonesWithWaitForm(std::uint8_t Flags) {
    request.Flags = Flags;
    request.Shapes = nullptr;
    RunCollectorWindow();
    // Returned by value, so the caller's list survives the next run's clear.
    return stoneResult;
}

// A reference to the shared list: any later run through either entry clears it, so copy what must
// last.
const TOneSelectedShapeArr& CollectedShapes() { return shapeResult; }

}  // namespace glimra::shapes
