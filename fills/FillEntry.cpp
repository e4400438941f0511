/*
 * Picks the fill to run and obtains what the shape fill needs from the host. RunFill maps
 * FillParams.Method to one fill call. TakeFillMasterPoint must run before a shape fill, which
 * creates nothing while MasterPointCancelled is not 0. SetFillMasterShape is independent of any
 * run: it leaves its shape in FillMasterShape for later fills.
 */
#include "fills/FillEntry.h"

#include <exception>

#include "fills/ContourFills.h"
#include "fills/FillParams.h"
#include "fills/GuideFills.h"
#include "fills/MatrixFill.h"
#include "fills/RandomFill.h"
#include "hostapi/HostApi.h"
#include "platform/MessageService.h"
#include "shapes/HostConnection.h"
#include "shapes/HostFrame.h"

namespace glimra::fills {

namespace {

// Catches everything, not only std::exception, so nothing a fill throws reaches the window that
// runs it.
template <typename Fill>
void Guarded(Fill&& fill) {
    try {
        fill();
    } catch (...) {
        // The fill reports its own problems; what it did stays.
    }
}

constexpr int ClickTimeoutSeconds = 10;
constexpr int ClickCursor = 301;

}  // namespace

void RunFill() {
    const TFillParams& p = FillParams;
    switch (p.Method) {
        case MatrixFillMethod:
            if (p.AutoMatch)
                Guarded([&] { MatrixFillAutoMatch(p.MatrixAngle); });
            else
                Guarded([&] { MatrixFill(p.MatrixAngle, false); });
            break;
        // Both matrix methods share MatrixFill; the flag and the angle tell them apart.
        case ShiftedMatrixFillMethod: Guarded([&] { MatrixFill(p.ShiftedMatrixAngle, true); }); break;
        case IslandFillMethod: Guarded(IslandFill); break;
        case CenterLineFillMethod: Guarded(CenterLineFill); break;
        case BlendFillMethod: Guarded(BlendFill); break;
        case ShapeFillMethod: Guarded(ShapeFill); break;
        case RandomFillMethod: Guarded(RandomFill); break;
        default: break;
    }
}

void TakeFillMasterPoint() {
    try {
        shapes::ConnectHost();
        hostapi::IVGDocumentPtr document = shapes::HostApplication->CurrentDocumentGet();
        shapes::HostFrameOptions unitOnly;
        unitOnly.groupName.clear();
        unitOnly.anchorMode.reset();
        unitOnly.suspendRedraw = false;
        unitOnly.redraws = 0;
        // The frame stays open until the box check is done, so the point and the selection's
        // bounds are read in the same unit.
        shapes::HostOperationFrame unit(shapes::HostApplication, document, unitOnly);
        hostapi::IVGShapePtr selection = shapes::HostApplication->SelectionAsShapeGet();
        if (FillParams.CenterOnRotation) {
            MasterPointCancelled = 0;
            MasterPointX = selection->PivotXGet();
            MasterPointY = selection->PivotYGet();
        } else {
            platform::GlimraMessage(SetMasterPositionText, platform::MessageIcon::Warning);
            int keys = 0;
            // The click's result goes straight into the flag; only 0 means that X and Y hold a
            // point worth checking.
            MasterPointCancelled = document->ClickWait(MasterPointX, MasterPointY, keys, ClickTimeoutSeconds,
                                                       hostapi::HostFalse, ClickCursor);
        }
        if (MasterPointCancelled == 0) {
            // The comparisons are strict and Y grows towards the top. In a box from 10 to 50, X =
            // 50 is accepted and 50.1 is outside.
            const bool outside = MasterPointX > selection->BoundsRightGet() ||
                                 selection->BoundsLeftGet() > MasterPointX ||
                                 MasterPointY > selection->BoundsTopGet() ||
                                 selection->BoundsBottomGet() > MasterPointY;
            if (outside) {
                MasterPointCancelled = 1;
                platform::GlimraMessage(MasterPositionInsideText, platform::MessageIcon::Warning);
            }
        }
        unit.Close();
    } catch (...) {
        // Any failure counts as a cancelled point, so the shape fill cannot go on with coordinates
        // from an earlier run.
        MasterPointCancelled = 1;
    }
}

void SetFillMasterShape() {
    // Forgotten first, so a refused selection leaves no master shape rather than the previous one.
    FillMasterShape.reset();
    shapes::THostStatus status;
    try {
        status = shapes::ConnectHost();
    } catch (const std::exception&) {
        status = shapes::THostStatus{};
    }
    if (status.SelectedCount != 1) {
        platform::GlimraMessage(SelectOnePathShapeText, platform::MessageIcon::Warning);
        return;
    }
    try {
        // Host collections count from 1, so this is the one selected shape.
        hostapi::IVGShapePtr shape = shapes::HostApplication->SelectionAsShapeGet()->ChildShapesGet()->ItemAt(1);
        if (shape->KindGet() == hostapi::ShapeCurve && shape->GeometryGet()->SubPathListGet()->CountGet() == 1)
            FillMasterShape = shape;
    } catch (const std::exception&) {
        FillMasterShape.reset();
    }
    if (!FillMasterShape) platform::GlimraMessage(SelectOnePathShapeText, platform::MessageIcon::Warning);
}

}  // namespace glimra::fills
