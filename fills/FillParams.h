#pragma once
// What the Fill page passes to the fill command, and the master shape and
// point of the shape fill; kept until the next command.
#include "hostapi/HostTypes.h"

namespace glimra::fills {

enum FillMethod : int {
    MatrixFillMethod = 0,
    ShiftedMatrixFillMethod = 1,
    IslandFillMethod = 2,
    CenterLineFillMethod = 3,
    BlendFillMethod = 4,
    ShapeFillMethod = 5,
    RandomFillMethod = 6,
};

struct TFillParams {
    int Method = 0;
    double DX = 0.0;   // gap between stones along a row, contour or guide
    double DY = 0.0;   // gap between rows, contours and guide rings
    double Gap = 0.0;  // distance kept from the shape's edge
    double MatrixAngle = 0.0;
    bool AutoMatch = false;
    double ShiftedMatrixAngle = 0.0;
    int ContourCorners = 0;
    bool WithFill = false;
    int BlendStyle = 0;
    int ContourSteps = 1;
    int ShapeMethod = 0;
    bool CenterOnRotation = false;
    double MethodParameter = 1.0;
    int RandomMethod = 0;
    int RandomStonesCount = 1;
};

extern TFillParams FillParams;

// Centre of the shape fill, document millimetres.
extern double MasterPointX;
extern double MasterPointY;
// Non-zero when no usable point was obtained.
extern int MasterPointCancelled;
// The host's own shape remembered by SetFillMasterShape; may be empty.
extern hostapi::IVGShapePtr FillMasterShape;

}  // namespace glimra::fills
