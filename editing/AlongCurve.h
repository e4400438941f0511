#pragma once
// Stones along the selected curves: on the curve, on contour rows inside or
// outside it, or on rows parallel to it; the Line page's command.
#include <string>

namespace glimra::editing {

inline constexpr const char* SelectStonesText = "Select stones from list.";
inline constexpr const char* StonesNotCreatedText = "Stones was not created, try to change parameters.";

// Stores the page's values in AlongCurveParams and runs the command behind
// its progress window. The caller has set ResultMode and StoneFilter and
// opens the preview afterwards unless ResultMode is 0. An empty filter is
// refused with "Select stones from list." and ResultMode 3.
void StartStonesAlongCurve(int Method, double Dx, int ContourDirection, int ContourSteps, double Dy, double Gap,
                           int ContourCorner, bool OrderInside, double AccelerationDX, double AccelerationDY,
                           int OffsetSteps, double OffsetDy, bool OffsetReverse);

// The command's work, run by the progress window: takes the stones out of
// the selection, reads it, places stones by AlongCurveParams and hands the
// result on (ResultMode 3 and a message when no stone results).
void CreateStonesAlongCurve();

// Sets the progress window's label and lets pending messages through;
// never raises.
void SetAlongCurveProgressText(const std::string& Text);

}  // namespace glimra::editing
