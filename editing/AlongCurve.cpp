/*
 * Places stones along the selected curves and passes the result on. CreateStonesAlongCurve takes
 * the parameters, clears stones from the selection and picks one of three placement routines,
 * which read the selection into a common list and fill its paths. The global StoneFilter supplies
 * the stones; the one-stone-per-row routine narrows it for a while and restores it on leaving. The
 * stone count of the list finally decides between a warning and applying the result.
 */
#include "editing/AlongCurve.h"

#include <algorithm>
#include <memory>
#include <string>

#include "editing/AlongCurveParams.h"
#include "editing/AlongCurvePlan.h"
#include "platform/MessageService.h"
#include "shapes/DocumentStones.h"
#include "shapes/GlimraShapes.h"
#include "shapes/OnePath.h"
#include "shapes/ResultWriter.h"
#include "shapes/StoneFilter.h"

namespace glimra::editing {

TAlongCurveParams AlongCurveParams;

namespace {

using shapes::TDirections;
using shapes::TGlimraShapesNew;
using enum shapes::TDirection;

// The index counts from 0 but is shown from 1: index 0 of 5 ends in "1/5".
std::string ShapeProgress(const char* verb, int index, int count) {
    return std::string(verb) + std::to_string(index + 1) + "/" + std::to_string(count);
}

// Puts the whole filter back however the one-stone-per-row step ends.
class StoneFilterRestore {
public:
    explicit StoneFilterRestore(const shapes::TFilterStones& saved) : saved_(shapes::CopyStoneFilter(saved)) {}
    ~StoneFilterRestore() { shapes::StoneFilter = shapes::CopyStoneFilter(saved_); }
    // A copy would write the filter back a second time, at the end of its own life.
    StoneFilterRestore(const StoneFilterRestore&) = delete;
    StoneFilterRestore& operator=(const StoneFilterRestore&) = delete;
    const shapes::TFilterStones& Saved() const { return saved_; }

private:
    shapes::TFilterStones saved_;
};

// Method 0, and method 1 with every row in the whole filter.
void PlaceOnOutlines(TGlimraShapesNew& list, const TAlongCurveParams& p, double rmax) {
    SetAlongCurveProgressText("Collecting data");
    // The first row's centre line lies a full radius beyond the gap, so even the largest stone
    // keeps Gap from the curve. With rmax 2, Gap 1 and Dy 0.5 the rows start at 3 and follow 4.5
    // apart.
    list.CollectDataFromSelection(AlongCurveContourDirections(p.Method, p.ContourDirection), rmax + p.Gap,
                                  2.0 * rmax + p.Dy, p.ContourSteps, p.ContourCorner, {}, 0, 0, 0, 0, nullptr, 0);
    for (int i = 0; i < list.ShapeCount(); ++i) {
        shapes::TOneCurveNew& outline = list.GetShape(i).Outline();
        if (!outline.HasPath()) continue;
        SetAlongCurveProgressText(ShapeProgress("Processing shapes ", i, list.ShapeCount()));
        const AlongCurveSegmentRange range = AlongCurveNodeRange(p.Method, list.TwoPointsSelected, outline.PathCount());
        // With two picked nodes only their path is filled, and the shape's other paths are passed
        // over.
        if (range.OnePath) {
            outline.GetPath(range.PathIndex).PlaceStonesOnPath(p.Dx, range.StartSegment, range.EndSegment);
            continue;
        }
        for (int j = 0; j < outline.PathCount(); ++j) outline.GetPath(j).PlaceStonesOnPath(p.Dx, 0, 0);
    }
}

// Method 1 with "Change order in depth": each contour row in one stone.
void PlaceOneStonePerRow(TGlimraShapesNew& list, const TAlongCurveParams& p) {
    SetAlongCurveProgressText("Collecting data");
    // Read without contour directions: this list is where the finished rows are gathered, shape by
    // shape.
    list.CollectDataFromSelection({}, 0, 0, 0, 0, {}, 0, 0, 0, 0, nullptr, 0);
    if (list.ShapeCount() == 0) return;
    const TDirections directions = AlongCurveContourDirections(p.Method, p.ContourDirection);
    // Has to exist before the loop changes the filter. The destructor also runs when an exception
    // leaves the function.
    StoneFilterRestore restore(shapes::StoneFilter);
    const std::vector<DepthRow> rows = PlanDepthRows(restore.Saved(), p.ContourSteps, p.Dx, p.Dy, p.Gap,
                                                     p.AccelerationDX, p.AccelerationDY);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        SetAlongCurveProgressText(ShapeProgress("Processing contours ", r, p.ContourSteps));
        shapes::StoneFilter.Count = 1;
        // Taken from the saved filter, since FilterIndex refers to the whole one and the global
        // filter holds a single stone after the first pass. Count and Stone are changed together
        // so that they agree.
        shapes::StoneFilter.Stone.assign(1, restore.Saved().Stone[static_cast<std::size_t>(rows[r].FilterIndex)]);
        TGlimraShapesNew row;
        // Asks for one contour at the planned distance; the spacing between rows is already
        // contained in Distance, hence the step of 0.
        row.CollectDataFromSelection(directions, rows[r].Distance, 0, 1, p.ContourCorner, {}, 0, 0, 0, 0, nullptr, 0);
        // The row is read from the same selection, shape for shape.
        const int common = std::min(row.ShapeCount(), list.ShapeCount());
        for (int i = 0; i < common; ++i) {
            shapes::TOneCurveNew& contour = row.GetShape(i).Outline();
            for (int j = 0; j < contour.PathCount(); ++j) {
                // Stones go onto the contour before it joins the list, so that the added path
                // brings them along.
                contour.GetPath(j).PlaceStonesOnPath(rows[r].Spacing, -1, -1);
                list.GetShape(i).Outline().AddPath(contour.GetPath(j));
            }
        }
    }
}

// Method 2: rows parallel to the curve, the first on it.
void PlaceOnOffsetRows(TGlimraShapesNew& list, const TAlongCurveParams& p, double rmax) {
    SetAlongCurveProgressText("Collecting data");
    list.CollectDataFromSelection({qxContourDuplicateOriginal}, 0, 0, 0, 0, {qxContourDuplicateOriginal}, 0, 0, 0,
                                  0, nullptr, 0);
    // Not reversed, rows go to the side of the path's +90 degree normal.
    const bool rightSide = !p.OffsetReverse;
    for (int i = 0; i < list.ShapeCount(); ++i) {
        shapes::TOneShapeNew& shape = list.GetShape(i);
        if (!shape.Curve().HasPath()) continue;
        SetAlongCurveProgressText(ShapeProgress("Processing shapes ", i, list.ShapeCount()));
        // The index j is used on both Curve and Fill, so the smallest of the counts keeps it in
        // range.
        const int paths = std::min({shape.Curve().PathCount(), shape.Outline().PathCount(), shape.Fill().PathCount()});
        for (int j = 0; j < paths; ++j) {
            for (int s = 0; s < p.OffsetSteps; ++s) {
                // Step 0 has distance 0 and lies on the curve; with rmax 2 and OffsetDy 1 the next
                // rows are at 5 and 10.
                std::unique_ptr<shapes::TOnePathNew> row = shape.Curve().GetPath(j).GetParallelPath(
                    OffsetRowDistance(s, p.OffsetDy, rmax), rightSide);
                // Empties the parallel path first, so that only stones placed for this row are
                // collected.
                row->Stones().clear();
                row->PlaceStonesOnPath(p.Dx, -1, -1);
                // The stones of all rows of path j are gathered on one Fill path; the parallel
                // path itself is discarded after each step.
                shapes::TOnePathNew& collected = shape.Fill().GetPath(j);
                for (const shapes::TOneStone& stone : row->Stones())
                    collected.AddStoneByParameters(stone.ID, stone.X, stone.Y, stone.Offset, stone.Angle, -1, -1.0);
            }
        }
        // The order matters: Fill holds the collected stones and must reach Outline before Curve
        // overwrites it.
        shape.SetOutline(shape.Fill());
        shape.SetFill(shape.Curve());
    }
}

}  // namespace

void CreateStonesAlongCurve() {
    // A local copy keeps the run on one set of values, even if the global changes while progress
    // updates let messages through.
    const TAlongCurveParams p = AlongCurveParams;
    SetAlongCurveProgressText("Free from stones");
    shapes::DeselectSelectedStones();
    TGlimraShapesNew list;
    // Measured on the whole filter, before a placement routine can narrow it.
    const double rmax = FilterMaxRadius(shapes::StoneFilter);
    if (p.Method == StonesOnCurve || (p.Method == StonesAroundCurve && !p.OrderInside)) {
        PlaceOnOutlines(list, p, rmax);
    } else if (p.Method == StonesAroundCurve) {
        PlaceOneStonePerRow(list, p);
    } else if (p.Method == StonesOnOffsetCurve) {
        PlaceOnOffsetRows(list, p, rmax);
    }
    // A Method that matches no branch leaves the list as it was created and is judged here too.
    if (list.StoneCount() < 1) {
        shapes::ResultMode = shapes::ResultNothing;
        platform::GlimraMessage(StonesNotCreatedText, platform::MessageIcon::Warning);
        return;
    }
    shapes::ApplyShapesResult(list, shapes::ResultAlongOutlines);
}

}  // namespace glimra::editing
