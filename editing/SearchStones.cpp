/*
 * Selects document stones by comparing catalog keys or by where they lie, and swaps selected
 * stones for newly made ones. Each operation checks its mode and input, then reads the stones
 * through ReadWithoutUndoStep, so that the read leaves nothing in the undo history. The affected
 * stones are worked out on the data read, and a HostOperationFrame then holds the changes to the
 * document. Results travel as indices into the stone array, or, for the searches by shape, as a
 * cleared Enabled field on the stones themselves.
 */
#include "editing/SearchStones.h"

#include <exception>
#include <vector>

#include "catalog/GlimraLib.h"
#include "editing/AlongCurve.h"
#include "editing/EditFrame.h"
#include "editing/EditProgress.h"
#include "editing/EditStoneMaking.h"
#include "editing/EditState.h"
#include "editing/EditWindow.h"
#include "editing/ReadingStep.h"
#include "editing/StoneSearchRules.h"
#include "hostapi/HostApi.h"
#include "platform/MessageService.h"
#include "platform/PendingMessages.h"
#include "shapes/DocumentStones.h"
#include "shapes/GlimraShapes.h"
#include "shapes/HostConnection.h"
#include "shapes/HostFrame.h"
#include "shapes/OnePath.h"
#include "shapes/StoneFilter.h"
#include "shapes/StoneName.h"

namespace glimra::editing {

namespace {

using shapes::HostApplication;

void Refuse(const char* text) { platform::GlimraMessage(text, platform::MessageIcon::Warning); }

// Group and redraw suspension only; unit and anchor mode stay the user's.
shapes::HostFrameOptions SelectionFrame(int redraws) {
    shapes::HostFrameOptions options;
    // Callers that work with coordinates set the unit again on the returned options.
    options.unit.reset();
    options.anchorMode.reset();
    options.redraws = redraws;
    return options;
}

// The stone named by the only selected shape; nothing for any other selection.
std::optional<int> SingleSelectedStone(const shapes::THostStatus& status) {
    // Anything but exactly one selected shape is turned away before the host is asked for its
    // first item, which has index 1.
    if (status.SelectedCount != 1) return std::nullopt;
    hostapi::IVGShapePtr shape = HostApplication->SelectionAsShapeGet()->ChildShapesGet()->ItemAt(1);
    shapes::TOneStone parsed;
    // A shape whose label does not parse as a stone name gives no ID, just like a missing shape.
    if (!shape || !shapes::ParseStoneName(shape->LabelGet(), parsed)) return std::nullopt;
    return parsed.ID;
}

// The references of a search, or nothing after a refusal.
std::optional<std::vector<StoneKey>> SearchReferences(int Mode, const TSearchRequest& Request) {
    const catalog::TGlimraLib& lib = *catalog::GlimraLib;
    std::vector<StoneKey> references;
    // With InSelection the references come from the filter and the selection is what gets tested;
    // otherwise the selection supplies the reference itself.
    if (Request.InSelection) {
        if (shapes::StoneFilter.Count < 1 || shapes::StoneFilter.Stone.empty()) {
            Refuse(SelectStonesFromFilterText);
            return std::nullopt;
        }
        // The host is asked only after the filter has passed, so an empty filter is the message
        // shown when both are missing.
        if (shapes::ConnectHost().SelectedCount < 1) {
            Refuse(SelectShapesInDocumentText);
            return std::nullopt;
        }
        for (const shapes::TFilterOneStone& stone : shapes::StoneFilter.Stone)
            references.push_back(StoneKeyOf(lib, stone.ID));
        return references;
    }
    const shapes::THostStatus status = shapes::ConnectHost();
    if (Mode == SearchAllStones) {
        // A missing document ends this mode silently, while the other ways out of this function
        // that return nothing show a message.
        if (!status.HasDocument) return std::nullopt;
        // This mode needs no picked stone, so one default key stands as its reference and the
        // caller still gets a filled optional.
        references.push_back({});
        return references;
    }
    const std::optional<int> reference = SingleSelectedStone(status);
    if (!reference) {
        Refuse(SelectOneStoneText);
        return std::nullopt;
    }
    references.push_back(StoneKeyOf(lib, *reference));
    return references;
}

// The entries of which are positions in stones, so the array must still have the order it had when
// they were computed. A failing SelectionAdd is not caught here: it ends the loop, and the shapes
// added before it stay selected.
void SelectAll(const shapes::TOneSelectedStoneArr& stones, const std::vector<std::size_t>& which) {
    for (std::size_t i = 0; i < which.size(); ++i) {
        EveryTenthProgress("Processing ", static_cast<int>(i), static_cast<int>(which.size()));
        stones[which[i]].OriginalPointer->SelectionAdd();
    }
}

}  // namespace

void SelectStones(int Mode, const TSearchRequest& Request) {
    if (Mode < SearchAllStones || Mode > SearchSameStone) return;
    // The references are settled before the stones are read, so a refusal ends the call without a
    // read or a command group.
    const std::optional<std::vector<StoneKey>> references = SearchReferences(Mode, Request);
    if (!references) return;
    SetEditProgressText(ProcessingSelectionText);
    const shapes::TOneSelectedStoneArr stones = ReadWithoutUndoStep(
        [&] { return Request.InSelection ? shapes::GetSelectedStones() : shapes::GetDocumentStones(); });
    // keys[i] describes stones[i]. The positions MatchingStones returns are used on stones further
    // down, so neither array may be sorted or thinned out in between.
    std::vector<StoneKey> keys;
    keys.reserve(stones.size());
    for (const shapes::TOneSelectedStone& stone : stones) keys.push_back(StoneKeyOf(*catalog::GlimraLib, stone.StoneID));
    const std::vector<std::size_t> found = MatchingStones(Mode, Request.Invert, keys, *references);

    shapes::HostOperationFrame frame(HostApplication, nullptr, SelectionFrame(1));
    // With InSelection the old selection was the input, so it can be cleared only now that the
    // stones have been read.
    frame.Document()->DeselectAll();
    try {
        SelectAll(stones, found);
    } catch (const std::exception&) {
        // The stones selected so far stay selected.
    }
    frame.Close();
}

void SelectStones(int Mode) { SelectStones(Mode, {SearchInSelection, SearchInvert}); }

void ReplaceStones(int Mode) {
    if (Mode < ReplaceWithFilterStone || Mode > ReplaceSize) return;
    const catalog::TGlimraLib& lib = *catalog::GlimraLib;
    // The empty test has to come first because front() needs an element. A filter stone the
    // library does not know is refused with the same message.
    if (shapes::StoneFilter.Stone.empty() || !lib.IsStoneExistsByStoneID(shapes::StoneFilter.Stone.front().ID)) {
        Refuse(SelectStonesText);
        return;
    }
    // The ID is copied out once, so the whole run uses the same filter stone even though the loop
    // below lets pending messages run.
    const int filterStone = shapes::StoneFilter.Stone.front().ID;
    if (!shapes::ConnectHost().HasDocument) return;
    SetEditProgressText(ProcessingSelectionText);
    const shapes::TOneSelectedStoneArr stones = ReadWithoutUndoStep(shapes::GetSelectedStones);
    if (stones.empty()) return;

    shapes::HostFrameOptions options = SelectionFrame(1);
    // SelectionFrame leaves the unit open, but here stones are made from coordinates, so
    // millimetres are set for the length of the frame.
    options.unit = hostapi::UnitMillimetre;
    options.restoreAfterGroup = true;
    shapes::HostOperationFrame frame(HostApplication, nullptr, options);
    const hostapi::IVGDocumentPtr& document = frame.Document();
    // Receives one entry per stone read, either the replacement or the old shape where the
    // exchange failed, so the final selection covers them all.
    std::vector<hostapi::IVGShapePtr> made;
    ReplacementStoneIDs replacementOf(lib, Mode, filterStone);
    const int n = static_cast<int>(stones.size());
    for (int i = 0; i < n; ++i) {
        const shapes::TOneSelectedStone& old = stones[static_cast<std::size_t>(i)];
        try {
            EveryTenthProgress("Processing ", i, n);
            platform::ProcessPendingMessages();
            const int id = replacementOf(old.StoneID);
            // The new stone is made before the old one is touched, so when this call throws, the
            // document still has the old stone.
            hostapi::IVGShapePtr replacement = MakeStone(document, id, old.X, old.Y, 0.0);
            TakePlaceOf(old.OriginalPointer, replacement);
            made.push_back(replacement);
        } catch (const std::exception&) {
            // This stone stays as it was, and selected with the new ones;
            // the next one is taken.
            made.push_back(old.OriginalPointer);
        }
    }
    try {
        document->DeselectAll();
        for (const hostapi::IVGShapePtr& shape : made) Skipping([&] { shape->SelectionAdd(); });
        // A move by zero leaves the positions as they are. It sits inside the try, so a failure
        // here still reaches the Close below.
        HostApplication->SelectionAsShapeGet()->MoveBy(0.0, 0.0);
    } catch (const std::exception&) {
        // The new stones stay; only the selection is incomplete.
    }
    frame.Close();
}

namespace {

// Needs exactly two stones in ends, which SelectStonesByArea checks before calling.
void SelectBetweenStones(const shapes::TOneSelectedStoneArr& ends, const shapes::TOneSelectedStoneArr& stones) {
    std::vector<StonePoint> points;
    points.reserve(stones.size());
    for (const shapes::TOneSelectedStone& s : stones) points.push_back({s.X, s.Y, s.R});
    // points was filled in the order of stones, so the positions found in it are valid for stones
    // as well.
    const std::vector<std::size_t> found =
        StonesBetween({ends[0].X, ends[0].Y, ends[0].R}, {ends[1].X, ends[1].Y, ends[1].R}, points);
    shapes::HostFrameOptions options = SelectionFrame(0);
    options.unit = hostapi::UnitMillimetre;
    shapes::HostOperationFrame frame(HostApplication, nullptr, options);
    frame.Document()->DeselectAll();
    SelectAll(stones, found);
    frame.Close();
}

// Flags (Enabled false) every stone under the outline (mode 7) or inside
// (mode 8) of a collected shape.
void FlagStonesInShapes(int Mode, shapes::TGlimraShapesNew& list, shapes::TOneSelectedStoneArr& stones) {
    // The box around all collected shapes rejects far stones first; the box of the single shape
    // then narrows the rest.
    const shapes::TRectDbl box = list.BoundBox();
    for (int s = 0; s < list.ShapeCount(); ++s) {
        SetEditProgressText(ProgressCounter("Processing ", s, list.ShapeCount()));
        shapes::TOneCurveNew& curve = list.GetShape(s).Curve();
        // A stone on this shape's outline or inside it lies in the shape's own
        // box widened by its radius: the test spares the far stones the
        // distance to every segment.
        const shapes::TRectDbl own = curve.BoundBox();
        for (shapes::TOneSelectedStone& stone : stones) {
            // A stone flagged by an earlier shape is skipped, so Enabled only goes from true to
            // false here and no stone is measured again after a hit.
            if (!stone.Enabled || !shapes::IsPointInRect(stone.X, stone.Y, box, stone.R)) continue;
            if (!shapes::IsPointInRect(stone.X, stone.Y, own, stone.R)) continue;
            // Under the outline the distance must be strictly less than the radius: with radius
            // 1.5, a centre 1.4 from the outline counts and one at 1.5 does not. Inside a shape
            // only the centre decides, so a stone may stick out over the edge.
            const bool found = Mode == SearchUnderOutline ? curve.DistanceToPoint(stone.X, stone.Y) < stone.R
                                                          : curve.IsPointInsideCurve(stone.X, stone.Y);
            if (found) stone.Enabled = false;
        }
    }
}

// The reader takes its data from the selection, so the given shapes are first made the only
// selected ones. Flagging then works on the collected data, after the selection step has been
// taken back, and a second group makes the final selection.
void SelectStonesInShapes(int Mode, const shapes::TOneSelectedShapeArr& shapesToRead,
                          shapes::TOneSelectedStoneArr& stones) {
    shapes::TGlimraShapesNew list;
    const hostapi::IVGDocumentPtr document = HostApplication->CurrentDocumentGet();
    {
        // Selecting the shapes and reading them is one step of its own,
        // taken back afterwards.
        shapes::HostOperationFrame reading(HostApplication, document, SelectionFrame(0));
        document->DeselectAll();
        for (const shapes::TOneSelectedShape& shape : shapesToRead) shape.OriginalPointer->SelectionAdd();
        list.CollectDataFromSelection({}, 0, 0, 0, 0, {}, 0, 0, 0, 0, nullptr, 0);
        reading.Close();
    }
    // Comes after Close, so that the step taken back is the finished reading group.
    document->StepsBack(1);
    FlagStonesInShapes(Mode, list, stones);
    shapes::HostOperationFrame frame(HostApplication, document, SelectionFrame(0));
    document->DeselectAll();
    // After flagging, Enabled false marks a hit, so the disabled stones are the ones to select.
    for (const shapes::TOneSelectedStone& stone : stones)
        if (!stone.Enabled) stone.OriginalPointer->SelectionAdd();
    frame.Close();
}

}  // namespace

void SelectStonesByArea(int Mode) {
    if (Mode < SearchUnderOutline || Mode > SearchBetweenStones) return;
    const shapes::THostStatus status = shapes::ConnectHost();
    shapes::TOneSelectedStoneArr ends;
    if (Mode == SearchBetweenStones) {
        // The two end stones are known only from the selection, so they are read before
        // SelectBetweenStones clears it.
        ends = ReadWithoutUndoStep(shapes::GetSelectedStones);
        if (ends.size() != 2) {
            Refuse(SelectTwoStonesInDocumentText);
            return;
        }
    }
    if (!status.HasDocument) return;
    SetEditProgressText(ProcessingSelectionText);
    shapes::TOneSelectedStoneArr stones = ReadWithoutUndoStep(shapes::GetDocumentStones);
    // The shape search skips disabled stones and later selects them, so a flag left false here
    // would put an untested stone into the result.
    for (shapes::TOneSelectedStone& stone : stones) stone.Enabled = true;
    if (Mode == SearchBetweenStones) {
        SelectBetweenStones(ends, stones);
        return;
    }
    const shapes::TOneSelectedShapeArr shapesToRead = ReadWithoutUndoStep(shapes::GetSelectedNonStoneShapes);
    // Nothing to look under or nothing to find: no step at all.
    if (shapesToRead.empty() || stones.empty()) return;
    SelectStonesInShapes(Mode, shapesToRead, stones);
}

}  // namespace glimra::editing
