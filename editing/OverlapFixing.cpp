/*
 * Resolves overlaps among the selected stones by erasing, shifting or just selecting them.
 * FixIntersections reads the stones, orders them, has the overlaps worked out on plain discs and
 * copies the outcome back by index before ApplyFix touches the document. The minimum distance
 * comes from the shared edit state, so it must be set before the call.
 */
#include "editing/OverlapFixing.h"

#include <algorithm>

#include "editing/EditFrame.h"
#include "editing/EditProgress.h"
#include "editing/EditState.h"
#include "editing/EditWindow.h"
#include "editing/ReadingStep.h"
#include "editing/OverlapSelection.h"
#include "hostapi/HostApi.h"
#include "shapes/DocumentStones.h"
#include "shapes/HostConnection.h"

namespace glimra::editing {

namespace {

// Back to front in the stacking order: the stone further back is the one
// that stays. The host's pairwise test is the only order there is; the
// selection usually comes in stacking order already (or reversed), which
// one pass finds.
void OrderBackToFront(shapes::TOneSelectedStoneArr& stones) {
    SetEditProgressText(ProgressCounter("Ordering ", 0, static_cast<int>(stones.size())));
    auto behind = [](const shapes::TOneSelectedStone& a, const shapes::TOneSelectedStone& b) {
        return hostapi::FromHostBool(a.OriginalPointer->OrderCompare(b.OriginalPointer));
    };
    using Stone = shapes::TOneSelectedStone;
    auto outOfOrder = [&](const Stone& a, const Stone& b) { return !behind(a, b); };
    auto notReversed = [&](const Stone& a, const Stone& b) { return !behind(b, a); };
    // No neighbouring pair out of order means the list is sorted: four stones take three host
    // tests, far fewer than a full sort of a long selection.
    if (std::adjacent_find(stones.begin(), stones.end(), outOfOrder) == stones.end()) return;
    if (std::adjacent_find(stones.begin(), stones.end(), notReversed) == stones.end()) {
        std::reverse(stones.begin(), stones.end());
        return;
    }
    std::stable_sort(stones.begin(), stones.end(), behind);
}

// Enabled marks the stones that stay. Erasing comes before selecting, so the final selection holds
// no shape that is about to vanish.
void ApplyFix(int mode, const hostapi::IVGDocumentPtr& document, const shapes::TOneSelectedStoneArr& stones) {
    const int n = static_cast<int>(stones.size());
    // Deselected first: erasing selected shapes costs the host more.
    document->DeselectAll();
    if (mode != FixSelect) {
        for (int i = 0; i < n; ++i) {
            EveryTenthProgress("Processing ", i, n);
            if (!stones[static_cast<std::size_t>(i)].Enabled) stones[static_cast<std::size_t>(i)].OriginalPointer->Erase();
        }
    }
    for (int i = 0; i < n; ++i) {
        const shapes::TOneSelectedStone& stone = stones[static_cast<std::size_t>(i)];
        // FixSelect picks out the overlapping stones for the user; the other modes select the
        // survivors.
        const bool wanted = mode == FixSelect ? !stone.Enabled : stone.Enabled;
        if (!wanted) continue;
        EveryTenthProgress("Adding ", i, n);
        if (mode == FixDeleteAndShift) stone.OriginalPointer->PosSet(stone.X, stone.Y);
        stone.OriginalPointer->SelectionAdd();
    }
}

}  // namespace

void FixIntersections(int Mode) {
    SetEditProgressText(ProcessingSelectionText);
    shapes::TOneSelectedStoneArr stones = ReadWithoutUndoStep(shapes::GetSelectedStones);
    // A single stone has nothing to overlap.
    if (stones.size() < 2) return;
    OrderBackToFront(stones);

    SetEditProgressText(ProgressCounter("Sorting ", 0, static_cast<int>(stones.size())));
    std::vector<OverlapStone> discs;
    discs.reserve(stones.size());
    // Discs and stones share one order; the loop that copies the results back relies on equal
    // indexes.
    for (const shapes::TOneSelectedStone& s : stones) discs.push_back({s.X, s.Y, s.R, true});
    DisableOverlappingStones(discs, IntersectionDistance, Mode == FixDeleteAndShift);
    for (std::size_t i = 0; i < stones.size(); ++i) {
        stones[i].X = discs[i].X;
        stones[i].Y = discs[i].Y;
        stones[i].Enabled = discs[i].Enabled;
    }

    hostapi::IVGDocumentPtr document = EditDocument();
    // Centre anchoring lets PosSet place a shifted stone by its centre, as the disc calculation
    // does.
    shapes::HostOperationFrame frame(shapes::HostApplication, document, EditFrame(true));
    SetEditProgressText("Applying... ");
    try {
        ApplyFix(Mode, document, stones);
    } catch (...) {
        // What was applied stays, in the one undo step.
    }
    frame.Close();
}

}  // namespace glimra::editing
