#pragma once
// The Fill page's command entries: the fill itself behind its progress
// window, and the master shape of the shape fill.
namespace glimra::fills {

inline constexpr const char* SetMasterPositionText = "Set master-shape position.";
inline constexpr const char* MasterPositionInsideText = "Set master-shape position INSIDE shape area.";
inline constexpr const char* SelectOnePathShapeText = "Select shape with one path.";

// Stores the page's values in FillParams and runs the fill of Method behind
// the fill window. The caller has set ResultMode and StoneFilter; when this
// returns the result has been handed on or ResultMode is 3. An empty filter
// is refused with "Select stones from list.".
void StartFill(int Method, double DX, double DY, double Gap, double MatrixAngle, bool AutoMatch,
               double ShiftedMatrixAngle, int ContourCorners, bool WithFill, int BlendStyle, int ContourSteps,
               int ShapeMethod, bool CenterOnRotation, double MethodParameter, int RandomMethod,
               int RandomStonesCount);

// Runs the fill that FillParams.Method names (the fill window's work); each
// fill's exceptions are swallowed.
void RunFill();

// The centre of the shape fill: the selection's rotation centre, or a click
// the user is asked for; it must lie in the selection's box, borders
// included. Sets MasterPointX/Y and MasterPointCancelled.
void TakeFillMasterPoint();

// Remembers the one selected curve of one sub-path as the master shape.
void SetFillMasterShape();

}  // namespace glimra::fills
