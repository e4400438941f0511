#include "editing/StoneConnection.h"

#include <algorithm>
#include <cmath>

#include "editing/EditFrame.h"
#include "editing/EditProgress.h"
#include "editing/EditState.h"
#include "editing/EditStoneMaking.h"
#include "editing/EditWindow.h"
#include "editing/ReadingStep.h"
#include "hostapi/HostApi.h"
#include "platform/MessageService.h"
#include "shapes/DocumentStones.h"
#include "shapes/HostConnection.h"
#include "shapes/OnePath.h"
#include "shapes/PlaneGeometry.h"
#include "shapes/StoneFilter.h"

namespace glimra::editing {

namespace {

using shapes::TOneSelectedStone;
using shapes::TOneStone;

// A straight path from (X1, Y1) to (X2, Y2); the row is planned on such
// lines in memory, as the host would read them back.
shapes::TOnePathNew StraightPath(double x1, double y1, double x2, double y2) {
    shapes::TOneSegmentNew segment;
    segment.SetAsLine(x1, y1, x2, y2);
    shapes::TOnePathNew path;
    path.AddSegment(segment);
    path.ApproximatePath();
    return path;
}

double LargestFilterRadius() {
    double rmax = shapes::StoneFilter.MaxStoneRadius;
    for (const shapes::TFilterOneStone& stone : shapes::StoneFilter.Stone) rmax = std::max(rmax, stone.R);
    return rmax;
}

// The chosen stones laid on the line between the two stones, shortened at
// both ends by the stone, the spacing and the largest chosen stone.
std::vector<TOneStone> PlaceBetween(const TOneSelectedStone& a, const TOneSelectedStone& b, double spacing) {
    const double angle = shapes::VectorAngle(a.X, a.Y, b.X, b.Y);
    const double rmax = LargestFilterRadius();
    const double d = shapes::PointDistance(a.X, a.Y, b.X, b.Y);
    // No room left on the shortened line: the end stones stay alone.
    if (!(d - a.R - b.R - 2.0 * (spacing + rmax) > 0.0)) return {};
    const double c = std::cos(angle), s = std::sin(angle);
    const double startAt = a.R + spacing + rmax, endAt = b.R + spacing + rmax;
    shapes::TOnePathNew line = StraightPath(a.X + c * startAt, a.Y + s * startAt, b.X - c * endAt, b.Y - s * endAt);
    line.PlaceStonesOnPath(spacing, -1, -1);
    return line.Stones();
}

// The end stones and the placed ones, spread evenly from centre to centre.
std::vector<TOneStone> SpreadRow(const TOneSelectedStone& a, const TOneSelectedStone& b,
                                 const std::vector<TOneStone>& placed) {
    shapes::TOnePathNew line = StraightPath(a.X, a.Y, b.X, b.Y);
    auto add = [&](int id, double x, double y, double angle) {
        double xp = 0.0, yp = 0.0, offset = 0.0;
        line.GetNearestPoint(x, y, xp, yp, offset);
        line.AddStoneByParameters(id, x, y, offset, angle, -1, -1.0);
    };
    add(a.StoneID, a.X, a.Y, a.Angle);
    add(b.StoneID, b.X, b.Y, b.Angle);
    for (const TOneStone& stone : placed) add(stone.ID, stone.X, stone.Y, stone.Angle);
    line.DistributeStonesAlongPath(-1, -1);
    return line.Stones();
}

}  // namespace

void ConnectStones() {
    SetEditProgressText(ProcessingSelectionText);
    const shapes::TOneSelectedStoneArr selected = ReadWithoutUndoStep(shapes::GetSelectedStones);
    if (selected.size() != 2) {
        platform::GlimraMessage(SelectTwoStonesText, platform::MessageIcon::Warning);
        return;
    }
    const TOneSelectedStone& a = selected[0];
    const TOneSelectedStone& b = selected[1];
    const double d = shapes::PointDistance(a.X, a.Y, b.X, b.Y);
    if (2.0 * ConnectSpacing > d - a.R - b.R) {
        platform::GlimraMessage(StonesTooCloseText, platform::MessageIcon::Warning);
        return;
    }
    SetEditProgressText("Creating stones.");
    const std::vector<TOneStone> placed = PlaceBetween(a, b, ConnectSpacing);
    SetEditProgressText("Distributing stones.");
    const std::vector<TOneStone> row = SpreadRow(a, b, placed);

    hostapi::IVGDocumentPtr document = EditDocument();
    shapes::HostOperationFrame frame(shapes::HostApplication, document, EditFrame(false));
    const int n = static_cast<int>(row.size());
    std::vector<bool> made(row.size(), false);
    for (int i = 0; i < n; ++i) {
        EveryTenthProgress("Processing ", i, n);
        const TOneStone& stone = row[static_cast<std::size_t>(i)];
        Skipping([&] {
            MakeStone(document, stone.ID, stone.X, stone.Y, stone.Angle);
            made[static_cast<std::size_t>(i)] = true;
        });
    }
    // The row runs from the first stone to the second; each end stone goes
    // only when its new stone exists.
    if (n >= 2) {
        if (made.front()) Skipping([&] { a.OriginalPointer->Erase(); });
        if (made.back()) Skipping([&] { b.OriginalPointer->Erase(); });
    }
    frame.Close();
}

}  // namespace glimra::editing
