/*
 * Holds the one shared instance of each operation set and parameter, so a value written before the
 * edit window opens is still there when its operations run.
 */
#include "editing/EditState.h"

namespace glimra::editing {

TEditOps ConvertOps;
TEditOps IntersectionOps;
double IntersectionDistance = 0.0;
TEditOps ReplaceOps;
hostapi::IVGShapePtr EditMasterShape;
TEditOps AlignOps;
TEditOps LineEndOps;
TEditOps EditToolOps;
double ConnectSpacing = 0.0;
double MirrorClickX = 0.0;
double MirrorClickY = 0.0;
int MirrorClickShift = 0;
int MirrorClickResult = 0;
TSearchOps SearchOps;
bool SearchInSelection = false;
bool SearchInvert = false;
TEditOps TextureOps;
int TextureItem = 0;
int TextureTiling = 0;

// A set left filled would still be there for the next command.
void ClearEditOps() {
    ConvertOps.Clear();
    IntersectionOps.Clear();
    ReplaceOps.Clear();
    AlignOps.Clear();
    LineEndOps.Clear();
    EditToolOps.Clear();
    SearchOps.Clear();
    TextureOps.Clear();
}

}  // namespace glimra::editing
