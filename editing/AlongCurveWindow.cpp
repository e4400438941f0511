/*
 * Stores the along-curve parameters, checks the stone filter and then runs a modal window whose
 * RunWork places the stones. While that window is open, a file-level pointer names it, so progress
 * text from the running command reaches its label; otherwise the text goes to the current progress
 * window.
 */
#include "editing/AlongCurveWindow.h"

#include <QString>

#include "editing/AlongCurve.h"
#include "editing/AlongCurveParams.h"
#include "editing/AlongCurvePlan.h"
#include "platform/MessageService.h"
#include "shapes/StoneFilter.h"

namespace glimra::editing {

namespace {
TQX3AlongCurveFm* alongCurveWindow = nullptr;
}  // namespace

void TQX3AlongCurveFm::RunWork() { CreateStonesAlongCurve(); }

void SetAlongCurveProgressText(const std::string& Text) {
    try {
        if (alongCurveWindow)
            alongCurveWindow->SetProgressText(QString::fromStdString(Text));
        else
            shapes::ProgressWindow::SetCurrentProgressText(QString::fromStdString(Text));
    } catch (...) {
        // A label that cannot be updated must not stop the command.
    }
}

void StartStonesAlongCurve(int Method, double Dx, int ContourDirection, int ContourSteps, double Dy, double Gap,
                           int ContourCorner, bool OrderInside, double AccelerationDX, double AccelerationDY,
                           int OffsetSteps, double OffsetDy, bool OffsetReverse) {
    // Stored before the filter check, so a refused start still leaves these values in place.
    AlongCurveParams = TAlongCurveParams{Method, Dx, ContourDirection, ContourSteps, Dy, Gap, ContourCorner,
                                         OrderInside, AccelerationDX, AccelerationDY, OffsetSteps, OffsetDy,
                                         OffsetReverse};
    if (!FilterHasStones(shapes::StoneFilter)) {
        shapes::ResultMode = shapes::ResultNothing;
        platform::GlimraMessage(SelectStonesText, platform::MessageIcon::Warning);
        return;
    }
    TQX3AlongCurveFm window;
    // The previous pointer is put back on both exits, so it never dangles once this stack window
    // is destroyed, and a nested start hands progress text back to the outer window.
    TQX3AlongCurveFm* outer = alongCurveWindow;
    alongCurveWindow = &window;
    try {
        window.RunModal();
    } catch (...) {
        alongCurveWindow = outer;
        throw;
    }
    alongCurveWindow = outer;
}

}  // namespace glimra::editing
