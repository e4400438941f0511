/*
 * Replaces each selected stone by a newly made one and then selects the results. The selection is
 * read before the host operation opens, so an empty one returns with nothing to close. Each
 * stone's OriginalPointer carries the result from the making loop to the selecting loop.
 */
#include "editing/StoneConversion.h"

#include "editing/EditFrame.h"
#include "editing/EditProgress.h"
#include "editing/EditStoneMaking.h"
#include "editing/EditWindow.h"
#include "editing/ReadingStep.h"
#include "hostapi/HostApi.h"
#include "platform/PendingMessages.h"
#include "shapes/DocumentStones.h"
#include "shapes/HostConnection.h"
#include "shapes/StoneFilter.h"

namespace glimra::editing {

void ConvertStonesAndCircles(bool ToStones) {
    SetEditProgressText(ProcessingSelectionText);
    // Set before the selection is checked, so the choice stays even when nothing is selected.
    shapes::StoneFilter.DrawStones = ToStones;
    shapes::TOneSelectedStoneArr stones = ReadWithoutUndoStep(shapes::GetSelectedStones);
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
            // The old shape is needed until the new one has taken its place, so the pointer
            // changes last. If a step fails before that, it still names the old stone, and the
            // loop below selects that one.
            hostapi::IVGShapePtr made = MakeStone(document, stone.StoneID, stone.X, stone.Y, 0.0);
            TakePlaceOf(stone.OriginalPointer, made);
            stone.OriginalPointer = made;
        });
    }
    // One try covers the whole loop: the first failure leaves the remaining stones unselected, but
    // the frame is still closed.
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
