/*
 * Exchanges each selected shape for a filter stone that fits its size and colour, or for a copy of
 * a remembered master shape. Both ways read the selection first, then work inside one
 * HostOperationFrame, where the new shape is made before the old one goes. The new shape is
 * written back into the entry it replaces, so the same array serves to select the result at the
 * end. EditMasterShape carries the master from SetMasterShape to later replacements and is probed
 * before each use, since the user may have deleted it meanwhile.
 */
#include "editing/ShapeReplacement.h"

#include "editing/EditFrame.h"
#include "editing/EditProgress.h"
#include "editing/EditStoneMaking.h"
#include "editing/EditState.h"
#include "editing/EditWindow.h"
#include "editing/ReadingStep.h"
#include "hostapi/HostApi.h"
#include "platform/MessageService.h"
#include "shapes/DocumentStones.h"
#include "shapes/HostConnection.h"
#include "shapes/StoneFilter.h"

namespace glimra::editing {

namespace {

constexpr int White = 0xFFFFFF;

void Warn(const char* text) { platform::GlimraMessage(text, platform::MessageIcon::Warning); }

// Goes by OriginalPointer, so the replacing loops must have put the new shapes into the entries
// before this runs.
void SelectOnly(const hostapi::IVGDocumentPtr& document, const shapes::TOneSelectedShapeArr& shapes) {
    document->DeselectAll();
    for (const shapes::TOneSelectedShape& shape : shapes) shape.OriginalPointer->SelectionAdd();
}

// The selected shapes in millimetres about their centres; the read's own
// group is taken back.
shapes::TOneSelectedShapeArr ReadSelectedShapes() {
    return ReadWithoutUndoStep([] { return shapes::GetSelectedShapes(true); });
}

// The stone for one shape: nearest chosen stone in size, then in colour.
hostapi::IVGShapePtr StoneFor(const hostapi::IVGDocumentPtr& document, const shapes::TOneSelectedShape& shape) {
    const int colour = shapes::GetShapeColor(shape.OriginalPointer, false, false, White);
    // The mean of both sides is the size to match: a shape 4 wide and 6 high looks for a stone of
    // 5.
    const double d = (shape.Width + shape.Height) / 2.0;
    const double angle = shape.OriginalPointer->AngleGet();
    // The result is used as an index at once, so the filter must hold a stone;
    // ReplaceShapesWithStones makes sure of that before it reads the selection.
    const int k = shapes::FindNearestFilterStone(shapes::StoneFilter, d, colour);
    const int id = shapes::StoneFilter.Stone[static_cast<std::size_t>(k)].ID;
    return MakeStone(document, id, shape.X, shape.Y, angle);
}

// The master when it still exists in the current document.
bool MasterUsable(const hostapi::IVGDocumentPtr& document) {
    if (!EditMasterShape || !document) return false;
    try {
        // Both calls serve only as probes, and the move by zero changes no position. If either
        // throws, the master counts as gone.
        EditMasterShape->MoveBy(0.0, 0.0);
        document->ShapeFromObject(EditMasterShape);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

void ReplaceShapesWithStones() {
    if (shapes::StoneFilter.Count <= 0 || shapes::StoneFilter.Stone.empty()) {
        Warn(SelectStoneFromFilterText);
        return;
    }
    SetEditProgressText(ProcessingSelectionText);
    shapes::TOneSelectedShapeArr selected = ReadSelectedShapes();
    if (selected.empty()) return;

    hostapi::IVGDocumentPtr document = EditDocument();
    shapes::HostOperationFrame frame(shapes::HostApplication, document, EditFrame(true));
    try {
        const int n = static_cast<int>(selected.size());
        for (int i = 0; i < n; ++i) {
            SetEditProgressText(ProgressCounter("Processing ", i, n));
            // A reference, so that the new pointer set below lands in selected itself.
            shapes::TOneSelectedShape& entry = selected[static_cast<std::size_t>(i)];
            // The stone first: a shape goes only once its stone exists.
            hostapi::IVGShapePtr stone = StoneFor(document, entry);
            EraseReplaced(entry.OriginalPointer, stone);
            entry.OriginalPointer = stone;
        }
        SelectOnly(document, selected);
    } catch (...) {
        // The shapes done so far stay replaced, the rest as they were.
    }
    frame.Close();
}

void SetMasterShape() {
    const shapes::THostStatus status = ConnectHostStatus();
    if (status.SelectedCount != 1) {
        Warn(SelectOneShapeText);
        return;
    }
    try {
        // Keeps the shape itself and not a copy, so later replacements show the master as it looks
        // at that time. If a host call throws, the assignment does not happen and the earlier
        // master stays.
        EditMasterShape = shapes::HostApplication->SelectionAsShapeGet()->ChildShapesGet()->ItemAt(1);
    } catch (...) {
        Warn(SelectOneShapeText);
    }
}

void ReplaceWithMasterShape() {
    const shapes::THostStatus status = ConnectHostStatus();
    if (!status.HasSelection) {
        Warn(SelectShapesToReplaceText);
        return;
    }
    hostapi::IVGDocumentPtr document = EditDocument();
    if (!MasterUsable(document)) {
        Warn(SetMasterShapeFirstText);
        return;
    }
    SetEditProgressText(ProcessingSelectionText);
    shapes::TOneSelectedShapeArr selected = ReadSelectedShapes();
    if (selected.empty()) return;

    shapes::HostOperationFrame frame(shapes::HostApplication, document, EditFrame(true));
    try {
        const int n = static_cast<int>(selected.size());
        for (int i = 0; i < n; ++i) {
            shapes::TOneSelectedShape& entry = selected[static_cast<std::size_t>(i)];
            // A master that is itself selected stays in place, because erasing it would leave
            // nothing to copy for the shapes after it. Its entry is unchanged, so it is selected
            // again with the copies.
            if (entry.OriginalPointer == EditMasterShape) continue;
            EveryTenthProgress("Processing ", i, n);
            hostapi::IVGShapePtr copy = EditMasterShape->CopyWithOffset(0.0, 0.0);
            // The copy starts out exactly on the master. The old shape's position is read while
            // that shape still exists, and under the same unit and anchor settings as it is
            // written.
            copy->PosSet(entry.OriginalPointer->XPosGet(), entry.OriginalPointer->YPosGet());
            EraseReplaced(entry.OriginalPointer, copy);
            entry.OriginalPointer = copy;
        }
        SelectOnly(document, selected);
    } catch (...) {
        // The shapes done so far stay replaced, the rest as they were.
    }
    frame.Close();
}

}  // namespace glimra::editing
