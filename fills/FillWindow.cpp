/*
 * Takes the page's values and runs one fill inside a modal window. StartFill stores the values,
 * turns away an empty filter or unknown method, connects to the host, asks for the centre if
 * needed and opens the window, whose RunWork calls RunFill. Meanwhile fillWindow leads the fills'
 * progress texts to that window.
 */
#include "fills/FillWindow.h"

#include <QString>

#include "fills/FillEntry.h"
#include "fills/FillParams.h"
#include "fills/FillSteps.h"
#include "platform/MessageService.h"
#include "shapes/HostConnection.h"
#include "shapes/StoneFilter.h"

namespace glimra::fills {

namespace {
// Points at a local of StartFill, so it must be put back before that window is destroyed.
TQX3FillFm* fillWindow = nullptr;
}  // namespace

void TQX3FillFm::RunWork() { RunFill(); }

void SetFillProgressText(const std::string& Text) {
    try {
        if (fillWindow)
            fillWindow->SetProgressText(QString::fromStdString(Text));
        else
            shapes::ProgressWindow::SetCurrentProgressText(QString::fromStdString(Text));
    } catch (...) {
        // A label that cannot be updated must not stop the fill.
    }
}

void StartFill(int Method, double DX, double DY, double Gap, double MatrixAngle, bool AutoMatch,
               double ShiftedMatrixAngle, int ContourCorners, bool WithFill, int BlendStyle, int ContourSteps,
               int ShapeMethod, bool CenterOnRotation, double MethodParameter, int RandomMethod,
               int RandomStonesCount) {
    // The values are matched by position and must follow the field order of TFillParams; two
    // swapped doubles would still compile.
    FillParams = TFillParams{Method,         DX,           DY,          Gap,          MatrixAngle,
                             AutoMatch,      ShiftedMatrixAngle,        ContourCorners,            WithFill,
                             BlendStyle,     ContourSteps, ShapeMethod, CenterOnRotation,          MethodParameter,
                             RandomMethod,   RandomStonesCount};
    if (!FillFilterHasStones(shapes::StoneFilter)) {
        shapes::ResultMode = shapes::ResultNothing;
        platform::GlimraMessage(SelectStonesText, platform::MessageIcon::Warning);
        return;
    }
    if (Method < MatrixFillMethod || Method > RandomFillMethod) {
        shapes::ResultMode = shapes::ResultNothing;  // no such fill: nothing was created
        return;
    }
    try {
        shapes::ConnectHost();
    } catch (...) {
        // The fill's own reader reports a missing host or selection.
    }
    // The user's click is taken before the modal window opens.
    if (Method == ShapeFillMethod) TakeFillMasterPoint();
    TQX3FillFm window;
    // Remembered so that a nested start gives the label back to the outer window.
    TQX3FillFm* outer = fillWindow;
    fillWindow = &window;
    try {
        window.RunModal();
    } catch (...) {
        fillWindow = outer;
        throw;
    }
    fillWindow = outer;
}

}  // namespace glimra::fills
