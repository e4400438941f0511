#include "editing/StoneConversion.h"

#include "editing/EditFrame.h"
#include "editing/EditProgress.h"
#include "editing/EditStoneMaking.h"
#include "editing/EditWindow.h"
#include "hostapi/HostApi.h"
#include "platform/PendingMessages.h"
#include "shapes/DocumentStones.h"
#include "shapes/HostConnection.h"
#include "shapes/StoneFilter.h"

namespace glimra::editing {

namespace {

// The new stone takes the old one's place, inside the same clip container
// when the old one lay in one; until the old stone is gone a failure takes
// the new one away again, so that a stone is never doubled or lost.
void ReplaceStoneShape(shapes::TOneSelectedStone& stone, const hostapi::IVGShapePtr& made) {
    try {
        if (hostapi::IVGShapePtr container = stone.OriginalPointer->ContainerShapeGet())
            made->PlaceInsideContainer(container, hostapi::HostFalse);
    } catch (...) {
        Skipping([&] { made->Erase(); });
        throw;
    }
    EraseReplaced(stone.OriginalPointer, made);
    stone.OriginalPointer = made;
}

}  // namespace

void ConvertStonesAndCircles(bool ToStones) {
    SetEditProgressText(ProcessingSelectionText);
    shapes::StoneFilter.DrawStones = ToStones;
    shapes::TOneSelectedStoneArr stones = shapes::GetSelectedStones();
    if (stones.empty()) return;

    hostapi::IVGDocumentPtr document = EditDocument();
    shapes::HostOperationFrame frame(shapes::HostApplication, document, EditFrame(false));
    const int n = static_cast<int>(stones.size());
    // Selected afterwards anew; an empty selection keeps every stone made
    // and erased from touching it.
    Skipping([&] { document->DeselectAll(); });
    for (int i = 0; i < n; ++i) {
        EveryTenthProgress("Converting ", i, n);
        platform::ProcessPendingMessages();
        shapes::TOneSelectedStone& stone = stones[static_cast<std::size_t>(i)];
        Skipping([&] {
            ReplaceStoneShape(stone, MakeStone(document, stone.StoneID, stone.X, stone.Y, 0.0));
        });
    }
    try {
        document->DeselectAll();
        for (int i = 0; i < n; ++i) {
            EveryTenthProgress("Adding ", i, n);
            stones[static_cast<std::size_t>(i)].OriginalPointer->SelectionAdd();
        }
        shapes::HostApplication->SelectionAsShapeGet()->MoveBy(0.0, 0.0);
    } catch (...) {
        // The stones are converted; only the new selection is incomplete.
    }
    frame.Close();
}

}  // namespace glimra::editing
