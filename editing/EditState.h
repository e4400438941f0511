#pragma once
// The edit commands' state: each entry writes its operation set and
// parameters here, the edit progress window's operations read them. The
// values stay from one command to the next.
#include "editing/EditOpSet.h"
#include "hostapi/HostTypes.h"

namespace glimra::editing {

// Elements of the operation sets.
enum ConvertOp { ConvertCirclesToStones = 0, ConvertStonesToCircles = 1 };
enum IntersectionOp { DeleteOverlapping = 0, DeleteOverlappingAndShift = 1, SelectOverlapping = 2 };
enum ReplaceOp { ReplaceWithStones = 0, SetMaster = 1, ReplaceWithMaster = 2 };
enum AlignOp { PlaceOnCurve = 0, DistributeAlongCurve = 1, DistributeBetweenNodes = 2 };
enum LineEndOp { AddStoneAtBeginning = 0, RemoveFirstStone = 1 };
enum EditToolOp {
    DeleteCurvesOp = 0,
    MirrorOp = 1,
    ConnectStonesOp = 2,
    GuidePrintoutOp = 3,
    CenterLineOp = 4,
    ResizeDesignOp = 5,
    FindIntersectionsOp = 6
};
enum TextureOp { SetTextureOp = 0, RemoveTextureOp = 1, ImportModelOp = 2 };

extern TEditOps ConvertOps;
extern TEditOps IntersectionOps;
extern double IntersectionDistance;  // mm between stone edges
extern TEditOps ReplaceOps;
extern hostapi::IVGShapePtr EditMasterShape;
extern TEditOps AlignOps;
extern TEditOps LineEndOps;
extern TEditOps EditToolOps;
extern double ConnectSpacing;  // mm
extern double MirrorClickX;
extern double MirrorClickY;
extern int MirrorClickShift;
extern int MirrorClickResult;  // 0: the user clicked
extern TSearchOps SearchOps;
extern bool SearchInSelection;
extern bool SearchInvert;
extern TEditOps TextureOps;
extern int TextureItem;
extern int TextureTiling;  // 0..4

// Empties the eight operation sets; the parameters keep their values.
void ClearEditOps();

}  // namespace glimra::editing
