/*
 * Two ways of covering the selected shapes with rows of stones. The grid way reads each shape
 * shrunk by the largest filter radius plus Gap and puts a stone on each grid point inside that
 * contour. The row-line way draws real lines in the document, has the reader clip them by the
 * shrunk shapes, takes the lines away again and then spreads stones along the clipped pieces. Both
 * begin with BeginFill and gather their stones in a shape list that FinishFill receives at the
 * end.
 */
#include "fills/MatrixFill.h"

#include <exception>
#include <vector>

#include "fills/FillParams.h"
#include "fills/FillSteps.h"
#include "fills/FillStoneRotation.h"
#include "fills/MatrixGrid.h"
#include "fills/MatrixRowLines.h"
#include "fills/TemporaryShapes.h"
#include "hostapi/HostApi.h"
#include "platform/PendingMessages.h"
#include "shapes/GlimraShapes.h"
#include "shapes/HostConnection.h"
#include "shapes/HostFrame.h"
#include "shapes/OnePath.h"
#include "shapes/StoneFilter.h"

namespace glimra::fills {

namespace {

using enum shapes::TDirection;

// The curve is approximated first because the box and the inside tests below work on it. The
// stones go into path 0 of the fill contour itself, so the caller must have checked HasPath.
void FillShapeOnGrid(shapes::TOneShapeNew& shape, double angle, const MatrixSpacing& spacing, bool shifted,
                     int stoneID) {
    shapes::TOneCurveNew& fill = shape.Fill();
    fill.ApproximateCurve();
    platform::ProcessPendingMessages();
    shapes::TOnePathNew& target = fill.GetPath(0);
    // The box only limits which grid points are tried. The points themselves hang on the document
    // origin, so two shapes filled with the same angle and spacing share one grid.
    for (const shapes::TNodeSimple& point : MatrixGridPoints(fill.BoundBox(), angle, spacing, shifted)) {
        if (!fill.IsPointInsideCurve(point.X, point.Y)) continue;
        target.AddStoneByParameters(stoneID, point.X, point.Y, 0.0,
                                    FillStoneAngle(angle, shapes::StoneFilter.Rotate), -1, -1.0);
    }
}

// The document's unit in millimetres for the whole fill; put back however
// the fill ends, whatever nested readers and writers did meanwhile.
shapes::HostFrameOptions UnitFrame() {
    return shapes::PartialFrame({.unit = true});
}

// The row lines as one curve shape on the current layer.
hostapi::IVGShapePtr DrawRowLines(const hostapi::IVGDocumentPtr& document, const std::vector<MatrixRowLine>& lines) {
    hostapi::IVGCurvePtr curve = shapes::HostApplication->NewCurveObject(document);
    for (const MatrixRowLine& line : lines) {
        hostapi::IVGSubPathPtr subPath = curve->NewSubPathAt(line.From.X, line.From.Y);
        subPath->LineTo(line.To.X, line.To.Y, 0);
    }
    return shapes::HostApplication->CurrentLayerGet()->NewCurveShape(curve);
}

}  // namespace

void MatrixFill(double Angle, bool Shifted) {
    BeginFill();
    shapes::TGlimraShapesNew list;
    const double r = FillFilterMaxRadius(shapes::StoneFilter);
    // The contour is moved inwards by r + Gap, so testing a stone's centre is enough to keep its
    // rim clear: with r = 1.5 and Gap = 0.5 a centre stays 2.0 from the outline and the rim 0.5.
    list.CollectDataFromSelection({}, 0, 0, 0, 0, {qxContourInside}, r + FillParams.Gap, 1.0, 1, 0, nullptr, 0);
    // The spacing comes from the largest radius in the filter, although only the filter's first
    // stone is placed.
    const MatrixSpacing spacing = MatrixFillSpacing(r, FillParams.DX, FillParams.DY, Shifted);
    const int stoneID = shapes::StoneFilter.Stone.empty() ? 0 : shapes::StoneFilter.Stone[0].ID;
    for (int i = 0; i < list.ShapeCount(); ++i) {
        shapes::TOneShapeNew& shape = list.GetShape(i);
        // A shape without a fill path is passed over, since FillShapeOnGrid takes path 0
        // unconditionally.
        if (!shape.Fill().HasPath()) continue;
        try {
            FillShapeProgress(i, list.ShapeCount());
            FillShapeOnGrid(shape, Angle, spacing, Shifted, stoneID);
        } catch (const std::exception&) {
            // This shape keeps the stones it got; the others go on.
        }
    }
    FinishFill(list);
}

void MatrixFillAutoMatch(double Angle) {
    BeginFill();
    // The selection is remembered before anything is drawn, because the drawing step below clears
    // it and needs this list to bring it back.
    const std::vector<hostapi::IVGShapePtr> selected = SelectedShapes();
    hostapi::IVGDocumentPtr document = shapes::HostApplication->CurrentDocumentGet();
    if (!document) return;
    // Opened before the bounds are read, so that the box, the row distance and the inset are all
    // in the same unit.
    shapes::HostOperationFrame unit(shapes::HostApplication, document, UnitFrame());
    hostapi::IVGShapePtr selection = shapes::HostApplication->SelectionAsShapeGet();
    shapes::TRectDbl box{selection->BoundsLeftGet(), selection->BoundsTopGet(), selection->BoundsRightGet(),
                         selection->BoundsBottomGet()};
    // Written as a negated test so that NaN bounds are refused as well as a selection without
    // width or height.
    if (!(box.Right > box.Left && box.Top > box.Bottom)) {
        unit.Close();
        return;
    }
    const double r = FillFilterMaxRadius(shapes::StoneFilter);
    const double inset = r + FillParams.Gap;
    shapes::TGlimraShapesNew list;
    {
        // One outer group holds the row lines and the reader's steps, so
        // that undoing them can never reach a step of the user's.
        shapes::HostOperationFrame outer(shapes::HostApplication, document, FillGroupFrame(L"Glimra", false, 0));
        hostapi::IVGShapePtr rowLines;
        // Declared after the outer frame and therefore destroyed before it: if an exception leaves
        // this block, the removal object goes while the group is still open.
        TemporaryShapesRemoval lineRemoval(document);
        {
            shapes::HostOperationFrame drawing(shapes::HostApplication, document, FillGroupFrame(L"Glimra", true, 1));
            try {
                rowLines = DrawRowLines(document, MatrixRowLines(box, Angle, 2.0 * r + FillParams.DY));
                // Tracked at once, before the selection calls that may throw, so that a failure
                // there cannot leave the lines without an owner to remove them.
                lineRemoval.Track(rowLines);
                document->DeselectAll();
                Reselect(selected);
            } catch (const std::exception&) {
                // The fill goes on with whatever lines exist.
            }
            drawing.Close();
        }
        // The inset is passed twice, for the inner contour and for the clipping of the row lines.
        // The clipped pieces arrive in each shape's Clip curve.
        list.CollectDataFromSelection({}, 0, 0, 0, 0, {qxContourInside, qxContourClip}, inset, 1.0, 1, 0, rowLines,
                                      inset);
        // The reader's re-selection and the drawing of the lines; the lines
        // go whatever the undo managed.
        StepsBackQuietly(document, 2);
        lineRemoval.Run();
        {
            shapes::HostOperationFrame reselect(shapes::HostApplication, document, FillGroupFrame(L"Glimra", true, 1));
            for (int i = 0; i < list.ShapeCount(); ++i) {
                try {
                    list.GetShape(i).OriginalPointer()->SelectionAdd();
                } catch (const std::exception&) {
                    // The first shape that cannot be selected ends the loop; the ones already
                    // added stay selected.
                    break;
                }
            }
            reselect.Close();
        }
        outer.Close();
    }
    // The pieces are held in the list by now, so stones can be placed although the drawn lines are
    // gone. One row may give several pieces in a concave shape, and each piece is filled as a path
    // of its own.
    for (int i = 0; i < list.ShapeCount(); ++i) {
        FillShapeProgress(i, list.ShapeCount());
        shapes::TOneCurveNew& clip = list.GetShape(i).Clip();
        for (int j = 0; j < clip.PathCount(); ++j) clip.GetPath(j).PlaceStonesOnPath(FillParams.DX, -1, -1);
    }
    // Finished while the unit frame is still open, so the stones are handed over in the unit they
    // were computed in.
    FinishFill(list);
    unit.Close();
}

}  // namespace glimra::fills
