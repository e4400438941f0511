/*
 * Finds where the selected curves cross and then, as the user answers, cuts them or marks the
 * points. FindIntersections calls FindSelectionCrossings, which converts, measures and takes its
 * own steps back, so that plain coordinates are what BreakCurves or MarkCrossings receives. Box
 * tests on copied sizes narrow down the pairs before the host computes real crossings. Host lists
 * count from 1 and the vectors here from 0, so an index gains 1 on its way to the host. A host
 * failure while searching, breaking or marking ends that stage and keeps what it has reached.
 */
#include "editing/IntersectionSearch.h"

#include <cmath>
#include <exception>
#include <string>

#include "editing/EditEntries.h"
#include "editing/SelectionToCurves.h"
#include "hostapi/HostApi.h"
#include "platform/MessageService.h"
#include "shapes/HostConnection.h"
#include "shapes/HostFrame.h"

namespace glimra::editing {

namespace {

using shapes::HostApplication;

// Measurements of one subpath, copied from the host. The segment boxes keep the host's order,
// because their index is later turned back into a host item number.
struct SubPathInfo {
    TSizePos sp;
    double length = 0.0;
    bool closed = false;
    std::vector<TSizePos> segments;
};

// The shape pointer stays beside the copied boxes since the crossings themselves are still
// computed by the host.
struct ShapeInfo {
    hostapi::IVGShapePtr shape;
    TSizePos sp;
    std::vector<SubPathInfo> subPaths;
};

// The four points go in curve order: start node, its handle, the end node's handle, end node.
// NearestPointOnSegment and SegmentBox both depend on that order.
CubicSegment ReadSegment(const hostapi::IVGSegmentPtr& segment) {
    const hostapi::IVGNodePtr head = segment->HeadNodeGet(), tail = segment->TailNodeGet();
    return {{head->XGet(), head->YGet()},
            {segment->Handle1XGet(), segment->Handle1YGet()},
            {segment->Handle2XGet(), segment->Handle2YGet()},
            {tail->XGet(), tail->YGet()}};
}

// Reads the boxes once, so that the pair tests that follow compare plain numbers instead of
// calling the host for each pair.
ShapeInfo ReadShape(const hostapi::IVGShapePtr& shape) {
    ShapeInfo info;
    info.shape = shape;
    info.sp = {shape->XPosGet(), shape->YPosGet(), shape->WidthGet(), shape->HeightGet()};
    hostapi::HostSubPathListPtr subPaths = shape->GeometryGet()->SubPathListGet();
    const int count = subPaths->CountGet();
    for (int p = 1; p <= count; ++p) {
        hostapi::IVGSubPathPtr subPath = subPaths->ItemAt(p);
        SubPathInfo sub;
        sub.sp = {subPath->BoxXGet(), subPath->BoxYGet(), subPath->BoxWidthGet(), subPath->BoxHeightGet()};
        sub.length = subPath->LengthGet();
        sub.closed = hostapi::FromHostBool(subPath->IsClosedGet());
        hostapi::IVGSegmentsPtr segments = subPath->SegmentListGet();
        const int n = segments->CountGet();
        for (int s = 1; s <= n; ++s) sub.segments.push_back(SegmentBox(ReadSegment(segments->ItemAt(s))));
        info.subPaths.push_back(std::move(sub));
    }
    return info;
}

// Fetches the subpath anew from its zero-based index: p = 0 asks the host for item 1.
hostapi::IVGSubPathPtr SubPathOf(const ShapeInfo& shape, std::size_t p) {
    return shape.shape->GeometryGet()->SubPathListGet()->ItemAt(static_cast<int>(p) + 1);
}

void Append(const hostapi::HostCrossPointListPtr& crossings, std::vector<PlanePoint>& points) {
    // A null list counts as no crossings.
    if (!crossings) return;
    const int count = crossings->CountGet();
    for (int k = 1; k <= count; ++k) {
        hostapi::IVGCrossPointPtr point = crossings->ItemAt(k);
        points.push_back({point->PositionXGet(), point->PositionYGet()});
    }
}

void SelfCrossings(const ShapeInfo& shape, std::vector<PlanePoint>& points) {
    for (std::size_t p = 0; p < shape.subPaths.size(); ++p) {
        const SubPathInfo& sub = shape.subPaths[p];
        // Pairs are chosen from the segment boxes, and the host computes crossings just for these.
        // A pair (0, 3) becomes segments 1 and 4.
        const auto pairs = SelfCrossingPairs(sub.segments, sub.closed);
        if (pairs.empty()) continue;
        hostapi::IVGSegmentsPtr segments = SubPathOf(shape, p)->SegmentListGet();
        for (const auto& [a, b] : pairs)
            Append(segments->ItemAt(static_cast<int>(a) + 1)->CrossingsWith(segments->ItemAt(static_cast<int>(b) + 1), 1),
                   points);
    }
    // The loop above compares segments within one subpath; crossings between two subpaths of the
    // same shape are collected here, again after a box test.
    std::vector<TSizePos> boxes;
    for (const SubPathInfo& sub : shape.subPaths) boxes.push_back(sub.sp);
    for (const auto& [p1, p2] : OverlappingPairs(boxes))
        Append(SubPathOf(shape, p1)->CrossingsWith(SubPathOf(shape, p2), 1), points);
}

// The caller has matched the shape boxes already. Testing the subpath boxes as well spares host
// calls for shapes that overlap as a whole but whose parts lie apart.
void CrossingsBetween(const ShapeInfo& first, const ShapeInfo& second, std::vector<PlanePoint>& points) {
    for (std::size_t p1 = 0; p1 < first.subPaths.size(); ++p1)
        for (std::size_t p2 = 0; p2 < second.subPaths.size(); ++p2)
            if (BoundsOverlap(first.subPaths[p1].sp, second.subPaths[p2].sp))
                Append(SubPathOf(first, p1)->CrossingsWith(SubPathOf(second, p2), 1), points);
}

// The search inside its frame; false when a shape is not a curve.
bool SearchCrossings(std::vector<PlanePoint>& points) {
    hostapi::IVGShapePtr selection = HostApplication->SelectionAsShapeGet();
    selection->ApplyCommand();
    hostapi::IVGShapesPtr children = selection->ChildShapesGet();
    const int count = children->CountGet();
    // The kinds are checked before anything is read, so a return of false leaves the points empty.
    for (int q = 1; q <= count; ++q)
        if (children->ItemAt(q)->KindGet() != hostapi::ShapeCurve) return false;
    std::vector<ShapeInfo> shapes;
    for (int q = 1; q <= count; ++q) shapes.push_back(ReadShape(children->ItemAt(q)));
    for (const ShapeInfo& shape : shapes) SelfCrossings(shape, points);
    std::vector<TSizePos> boxes;
    for (const ShapeInfo& shape : shapes) boxes.push_back(shape.sp);
    // Each shape has been compared with itself above; here come the pairs of different shapes
    // whose boxes overlap.
    for (const auto& [q1, q2] : OverlappingPairs(boxes)) CrossingsBetween(shapes[q1], shapes[q2], points);
    return true;
}

// Splits every segment of Shape's curve that passes within the tolerance
// through Point inside its span, and opens the path at each new node.
void BreakAt(const hostapi::IVGShapePtr& shape, PlanePoint point) {
    hostapi::IVGCurvePtr curve = shape->GeometryGet();
    // Each split leaves the point on segment ends, so the scan ends; the
    // bound only guards against a host that does not split.
    for (int round = 0; round < 256; ++round) {
        // A split changes the subpath and segment lists being walked. The flag therefore ends both
        // inner loops, and the next round fetches the lists again from the curve.
        bool split = false;
        hostapi::HostSubPathListPtr subPaths = curve->SubPathListGet();
        const int count = subPaths->CountGet();
        for (int p = 1; p <= count && !split; ++p) {
            hostapi::IVGSegmentsPtr segments = subPaths->ItemAt(p)->SegmentListGet();
            const int n = segments->CountGet();
            for (int s = 1; s <= n && !split; ++s) {
                hostapi::IVGSegmentPtr segment = segments->ItemAt(s);
                const NearestOnSegment nearest = NearestPointOnSegment(ReadSegment(segment), point);
                // A point at either end of the segment already sits on a node and needs no cut.
                // After a split at T = 0.4, the point is the end of one part and the start of the
                // next, so T comes out near 1 or 0 and both are passed over.
                if (nearest.Distance > CrossingTolerance || nearest.T <= 1e-9 || nearest.T >= 1.0 - 1e-9) continue;
                segment->SplitAtParam(nearest.T, 2)->OpenPathHere();
                split = true;
            }
        }
        if (!split) return;
    }
}

// Converts the selection again, breaks it into pieces, cuts each piece at the points near it and
// selects the result. The points were measured before the search was taken back, but they are
// coordinates and still fit the shapes.
void BreakCurves(const std::vector<PlanePoint>& points) {
    shapes::HostFrameOptions options;
    options.groupName = L"BreakIntersects";
    options.redraws = 1;
    shapes::HostOperationFrame frame(HostApplication, nullptr, options);
    try {
        // The search's conversion has been taken back; the shapes are
        // converted again so that they can be cut.
        ConvertSelectionToCurves();
        hostapi::IVGShapeRangePtr pieces = HostApplication->NewShapeRange();
        hostapi::IVGShapesPtr children = HostApplication->SelectionAsShapeGet()->ChildShapesGet();
        const int count = children->CountGet();
        for (int q = 1; q <= count; ++q) pieces->AppendRange(children->ItemAt(q)->PiecesRangeGet());
        // The count is taken before any cutting. The second loop below appends to the same range,
        // and this fixed bound keeps it from visiting what it has just added.
        const int made = pieces->CountGet();
        for (int k = 1; k <= made; ++k) {
            hostapi::IVGShapePtr shape = pieces->ItemAt(k);
            // A point farther than the tolerance outside the piece's box
            // lies on none of its segments (anchor mode 9: the box centre).
            const double cx = shape->XPosGet(), cy = shape->YPosGet();
            // The tolerance widens the box on each side: a piece 40 mm wide gives 20.1, so a point
            // 20.05 mm from the centre is still tried. This cheap test avoids scanning the
            // segments for distant points.
            const double halfW = shape->WidthGet() / 2 + CrossingTolerance, halfH = shape->HeightGet() / 2 + CrossingTolerance;
            for (const PlanePoint& point : points)
                if (std::fabs(point.x - cx) <= halfW && std::fabs(point.y - cy) <= halfH) BreakAt(shape, point);
        }
        for (int k = 1; k <= made; ++k) {
            hostapi::IVGShapePtr shape = pieces->ItemAt(k);
            // Cutting can leave one curve with several subpaths; these are turned into separate
            // shapes so that the user can pick them singly.
            if (shape->GeometryGet()->SubPathListGet()->CountGet() > 1) pieces->AppendRange(shape->PiecesRangeGet());
        }
        // Clearing the old selection first leaves just the pieces selected.
        frame.Document()->DeselectAll();
        pieces->MakeSelection();
    } catch (const std::exception&) {
        // What was cut stays cut inside the one command group.
    }
    frame.Close();
}

// Draws one cross per point on the current layer, in a single command group, and selects them at
// the end.
void MarkCrossings(const std::vector<PlanePoint>& points) {
    shapes::HostFrameOptions options;
    options.groupName = L"FindIntersects";
    options.redraws = 1;
    shapes::HostOperationFrame frame(HostApplication, nullptr, options);
    const hostapi::IVGDocumentPtr& document = frame.Document();
    std::vector<hostapi::IVGShapePtr> crosses;
    try {
        for (const PlanePoint& p : points) {
            constexpr double h = CrossMarkHalfSize;
            hostapi::IVGCurvePtr curve = HostApplication->NewCurveObject(document);
            // Two diagonals form the cross: the point (50, 20) gives lines from (45, 15) to (55,
            // 25) and from (45, 25) to (55, 15).
            curve->NewSubPathAt(p.x - h, p.y - h)->LineTo(p.x + h, p.y + h, 0);
            curve->NewSubPathAt(p.x - h, p.y + h)->LineTo(p.x + h, p.y - h, 0);
            hostapi::IVGShapePtr cross = HostApplication->CurrentLayerGet()->NewCurveShape(curve);
            crosses.push_back(cross);
            hostapi::IVGOutlinePtr outline = cross->OutlineObjectGet();
            outline->NoLine();
            outline->LineColourGet()->RGBStore(255, 0, 0);
            outline->LineWidthSet(0.1);
        }
        document->DeselectAll();
        for (const hostapi::IVGShapePtr& cross : crosses) cross->SelectionAdd();
    } catch (const std::exception&) {
        // The crosses made so far stay.
    }
    frame.Close();
}

}  // namespace

// Works in two consecutive command groups, one for the conversion and one for the search, and
// takes both back at the end. Without a current document the result is empty.
std::vector<PlanePoint> FindSelectionCrossings() {
    std::vector<PlanePoint> points;
    const hostapi::IVGDocumentPtr document = HostApplication->CurrentDocumentGet();
    if (!document) return points;
    int recorded = 0;  // steps of this search in the undo history
    bool curves = true;
    try {
        {
            shapes::HostOperationFrame conversion(HostApplication, document, shapes::PartialFrame({.group = true}));
            // Counted once the frame is open, so a frame that fails to open adds no step to take
            // back.
            ++recorded;
            try {
                ConvertSelectionToCurves();
            } catch (const std::exception&) {
                // Shapes left unconverted are reported by the search below.
            }
            // The conversion group has to be closed before the search opens its own.
            conversion.Close();
        }
        shapes::HostFrameOptions options;
        options.groupName = L"FindIntersects";
        // ReadShape stores the position as a box corner, which depends on this anchor mode.
        // BreakCurves works with the box centre instead and leaves the mode at its default.
        options.anchorMode = hostapi::AnchorBottomLeft;
        options.redraws = 1;
        shapes::HostOperationFrame search(HostApplication, document, options);
        ++recorded;
        try {
            curves = SearchCrossings(points);
        } catch (const std::exception&) {
            // The points found so far are kept.
        }
        search.Close();
    } catch (const std::exception&) {
        // The frames have closed what they opened.
    }
    // Runs after both frames have closed: 2 steps when both were opened, 1 when the search frame
    // failed to open. A wrong count would leave the conversion in place or undo the user's own
    // work.
    if (recorded > 0) document->StepsBack(recorded);
    // By now the document is back in its earlier state, so the message appears over the user's
    // original shapes.
    if (!curves) {
        platform::GlimraMessage(NotCurvesText, platform::MessageIcon::Error);
        points.clear();
    }
    return points;
}

void FindIntersections() {
    if (shapes::ConnectHost().SelectedCount < 1) {
        platform::GlimraMessage(SelectShapesText, platform::MessageIcon::Error);
        return;
    }
    const std::vector<PlanePoint> points = FindSelectionCrossings();
    // With no crossings the command ends without a question.
    if (points.empty()) return;
    const std::string question = "Found intersections: " + std::to_string(points.size()) + "\r" +
                                 "Press YES to break curves." + "\r" + "Press NO to show intersection.";
    const platform::MessageResult answer =
        platform::GlimraMessage(question, platform::MessageIcon::Warning, platform::MessageButtons::YesNoCancel);
    // Any answer other than Yes or No leaves the document as it is.
    if (answer == platform::MessageResult::Yes) {
        BreakCurves(points);
    } else if (answer == platform::MessageResult::No) {
        MarkCrossings(points);
    }
}

}  // namespace glimra::editing
