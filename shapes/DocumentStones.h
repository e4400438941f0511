#pragma once
// Finding the stones and other shapes of the document or the selection, and
// reading a shape's colour. A stone is a host shape carrying a stone name.
#include <vector>

#include "hostapi/HostTypes.h"

namespace glimra::shapes {

struct TOneSelectedStone {
    int StoneID = -1;
    hostapi::IVGShapePtr OriginalPointer;
    double X = 0.0;      // position as the host reports it (millimetres, anchor centre)
    double Y = 0.0;
    double Angle = 0.0;  // degrees; 0 where the collector does not read it
    double R = 0.0;      // catalog diameter / 2
    bool Enabled = false;
};
using TOneSelectedStoneArr = std::vector<TOneSelectedStone>;

struct TOneSelectedShape {
    hostapi::IVGShapePtr OriginalPointer;
    double X = 0.0;
    double Y = 0.0;
    double Width = 0.0;
    double Height = 0.0;
};
using TOneSelectedShapeArr = std::vector<TOneSelectedShape>;

// True when Shape carries the name of a catalog stone.
bool IsStoneShape(const hostapi::IVGShapePtr& Shape);

// Every stone of the document at every depth, with its angle.
TOneSelectedStoneArr GetDocumentStones();
// Every stone of the selection at every depth; Angle 0.
TOneSelectedStoneArr GetSelectedStones();
// The selected shapes themselves, stones included; in millimetres only with
// WithCommandGroup (otherwise in the document's unit and anchor mode).
TOneSelectedShapeArr GetSelectedShapes(bool WithCommandGroup);
// Every shape of the selection at every depth that is no stone.
TOneSelectedShapeArr GetSelectedNonStoneShapes();
// Takes every stone of the selection, at any depth, out of the selection.
void DeselectSelectedStones();
// The fill or outline colour packed red + green * 256 + blue * 65536; a
// missing fill or outline counts as unreadable and gives DefaultColor.
int GetShapeColor(const hostapi::IVGShapePtr& Shape, bool FillOnly, bool OutlineOnly, int DefaultColor);

}  // namespace glimra::shapes
