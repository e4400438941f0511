/*
 * Runs the pending edit operations by testing the operation sets in turn. The tests are
 * independent, so several elements may run in one call, each on the document as the earlier ones
 * left it. Parameters come from shared state that has to be filled beforehand.
 */
#include "editing/EditDispatch.h"

#include "editing/CenterLineOfSelection.h"
#include "editing/CurveDeletionAndMirror.h"
#include "editing/DesignResize.h"
#include "editing/EditState.h"
#include "editing/GuidePrintout.h"
#include "editing/IntersectionSearch.h"
#include "editing/OverlapFixing.h"
#include "editing/SearchStones.h"
#include "editing/ShapeReplacement.h"
#include "editing/StoneAlignment.h"
#include "editing/StoneConnection.h"
#include "editing/StoneConversion.h"
#include "editing/TexturesAndModels.h"

namespace glimra::editing {

namespace {

// The fixed order; one operation that raises ends the run.
void RunInOrder() {
    if (ConvertOps.Has(ConvertCirclesToStones)) ConvertStonesAndCircles(true);
    if (ConvertOps.Has(ConvertStonesToCircles)) ConvertStonesAndCircles(false);

    if (IntersectionOps.Has(DeleteOverlapping)) FixIntersections(FixDelete);
    if (IntersectionOps.Has(DeleteOverlappingAndShift)) FixIntersections(FixDeleteAndShift);
    if (IntersectionOps.Has(SelectOverlapping)) FixIntersections(FixSelect);

    if (ReplaceOps.Has(ReplaceWithStones)) ReplaceShapesWithStones();
    // Comes before the replacement, so that a run holding both elements chooses the master first
    // and uses it afterwards.
    if (ReplaceOps.Has(SetMaster)) SetMasterShape();
    if (ReplaceOps.Has(ReplaceWithMaster)) ReplaceWithMasterShape();

    // One function serves three elements: the first flag separates distributing from placing, and
    // the second, set only together with the first, asks for distribution between nodes.
    if (AlignOps.Has(PlaceOnCurve)) AlignStonesOnCurve(false, false);
    if (AlignOps.Has(DistributeAlongCurve)) AlignStonesOnCurve(true, false);
    if (AlignOps.Has(DistributeBetweenNodes)) AlignStonesOnCurve(true, true);

    if (EditToolOps.Has(DeleteCurvesOp)) DeleteCurves();
    if (EditToolOps.Has(MirrorOp)) MirrorSelection();
    if (EditToolOps.Has(ConnectStonesOp)) ConnectStones();
    if (EditToolOps.Has(GuidePrintoutOp)) MakeGuidePrintout();
    if (EditToolOps.Has(CenterLineOp)) CenterLineOfSelection();
    if (EditToolOps.Has(ResizeDesignOp)) ResizeDesign();
    if (EditToolOps.Has(FindIntersectionsOp)) FindIntersections();

    // One set numbers its elements 0 to 9, and the range picks the function: 2 goes to
    // SelectStones, 5 to ReplaceStones and 8 to SelectStonesByArea.
    for (int op = 0; op <= 3; ++op)
        if (SearchOps.Has(op)) SelectStones(op);
    for (int op = 4; op <= 6; ++op)
        if (SearchOps.Has(op)) ReplaceStones(op);
    for (int op = 7; op <= 9; ++op)
        if (SearchOps.Has(op)) SelectStonesByArea(op);

    // TextureItem is shared with ImportModel below, so a run holding both elements passes the same
    // value to the two.
    if (TextureOps.Has(SetTextureOp)) SetTexture(TextureItem, TextureTiling);
    if (TextureOps.Has(RemoveTextureOp)) RemoveTexture();
    if (TextureOps.Has(ImportModelOp)) ImportModel(TextureItem);
}

}  // namespace

void RunEditOperations() {
    try {
        RunInOrder();
    } catch (...) {
        // Each operation reports its own problems; the window still closes.
    }
}

}  // namespace glimra::editing
