#pragma once
// The selection collector: runs the selection readers behind the progress
// window, so that the user sees "Wait..." and cannot start another command
// while the host is being driven.
#include <cstdint>

#include "hostapi/HostTypes.h"
#include "shapes/DocumentStones.h"
#include "shapes/GlimraShapes.h"
#include "shapes/ui/ProgressWindow.h"

namespace glimra::shapes {

// Collector flags, run in this order when set.
enum : std::uint8_t {
    cfShapeData = 1,               // CollectDataFromSelection on the stored list
    cfSelectedStones = 2,          // GetSelectedStones into the stone result
    cfDocumentStones = 4,          // GetDocumentStones, replacing the stone result
    cfSelectedNonStoneShapes = 8,  // GetSelectedNonStoneShapes into the shape result
    cfSelectedShapes = 16,         // GetSelectedShapes(True), replacing the shape result
};

class TQX3QXSCollectorFm : public ProgressWindow {
    Q_OBJECT
public:
    TQX3QXSCollectorFm() = default;

protected:
    // An exception of one reader leaves the later flags undone.
    void RunWork() override;
};

// Fills Shapes (the same object) from the selection behind the window.
void CollectShapeDataWithWaitForm(TGlimraShapesNew& Shapes, TDirections OutlineDirections,
                                  double OutlineStartOffset, double OutlineOffset, int OutlineCount,
                                  int OutlineCorners, TDirections FillDirections, double FillStartOffset,
                                  double FillOffset, int FillCount, int FillCorners,
                                  const hostapi::IVGShapePtr& FillClipShape, double FillClipOffset);

// Runs the readers of Flags behind the window and returns the stone result.
TOneSelectedStoneArr CollectStonesWithWaitForm(std::uint8_t Flags);

// The shape result of the last run with flag 8 or 16.
const TOneSelectedShapeArr& CollectedShapes();

}  // namespace glimra::shapes
