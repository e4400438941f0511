/*
 * Turns each page command into shared state and one run of the edit window. The order matters:
 * clear the sets, store the new set with its parameters, then run the window, whose work reads
 * that state. Without the clearing, an element left from an earlier command would run again.
 */
#include "editing/EditEntries.h"

#include "editing/EditFrame.h"
#include "editing/EditState.h"
#include "editing/EditWindow.h"
#include "hostapi/HostApi.h"
#include "platform/MessageService.h"
#include "shapes/HostConnection.h"

namespace glimra::editing {

namespace {

constexpr int ClickTimeoutSeconds = 10;
constexpr int ClickCursor = 301;

// Asks for the mirror segment's click; false when nothing is selected and
// the command must end.
bool TakeMirrorClick() {
    const shapes::THostStatus status = ConnectHostStatus();
    if (!status.HasSelection) {
        platform::GlimraMessage(SelectShapesText, platform::MessageIcon::Warning);
        return false;
    }
    platform::GlimraMessage(SelectMirrorSegmentText, platform::MessageIcon::Warning);
    try {
        hostapi::IVGDocumentPtr document = shapes::HostApplication->CurrentDocumentGet();
        // The point is stored for later: MirrorSelection reads it once the window runs, and looks
        // for a segment only when the result is 0.
        MirrorClickResult = document->ClickWait(MirrorClickX, MirrorClickY, MirrorClickShift, ClickTimeoutSeconds,
                                                hostapi::HostFalse, ClickCursor);
    } catch (...) {
        MirrorClickResult = -1;  // no click: the mirror finds no segment
    }
    // True even after a failed click, so the other chosen tools still run and the mirror shows its
    // own message.
    return true;
}

}  // namespace

void StartConvertStones(TEditOps Ops) {
    ClearEditOps();
    ConvertOps = Ops;
    RunEditWindow();
}

void StartFixIntersections(TEditOps Ops, double Distance) {
    ClearEditOps();
    IntersectionOps = Ops;
    IntersectionDistance = Distance;
    RunEditWindow();
}

void StartReplaceShapes(TEditOps Ops) {
    ClearEditOps();
    ReplaceOps = Ops;
    RunEditWindow();
}

void StartAlignStones(TEditOps Ops, TEditOps LineEnd) {
    ClearEditOps();
    AlignOps = Ops;
    // The dispatcher does not test this set, so it starts no operation of its own.
    LineEndOps = LineEnd;
    RunEditWindow();
}

void StartEditTools(TEditOps Ops, double Spacing) {
    ClearEditOps();
    EditToolOps = Ops;
    ConnectSpacing = Spacing;
    // A false result drops the whole command, including any other elements in Ops.
    if (Ops.Has(MirrorOp) && !TakeMirrorClick()) return;
    RunEditWindow();
}

void StartSearchStones(TSearchOps Ops, bool InSelection, bool Invert) {
    ClearEditOps();
    SearchOps = Ops;
    SearchInSelection = InSelection;
    SearchInvert = Invert;
    RunEditWindow();
}

void StartTextureTools(TEditOps Ops, int Item, int Tiling) {
    ClearEditOps();
    TextureOps = Ops;
    TextureItem = Item;
    TextureTiling = Tiling;
    RunEditWindow();
}

}  // namespace glimra::editing
