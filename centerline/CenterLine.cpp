/*
 * Turns the closed outlines of a curve into centre-line paths. CenterLineGroups sorts the paths
 * into groups, each an outer outline followed by its holes; TraceGroup runs the tracer's stages on
 * one group and maps the result from grid cells back to document coordinates; GetCenterLine chains
 * the two and rebuilds the traced segments as cubics. One tracer serves all groups in turn, so its
 * input and output belong to one group at a time.
 */
#include "centerline/CenterLine.h"

#include <exception>
#include <vector>

#include "platform/PendingMessages.h"
#include "shapes/OnePath.h"
#include "shapes/OneSegment.h"

namespace glimra::centerline {

namespace {

constexpr int StageCount = 18;
// Cells map back from their corner, not their centre: traced lines sit half a
// cell off the truncating forward mapping, as they always have.
constexpr double OutputCellOrigin = CenterLineTracer::GridMargin;

// Flattens each segment to its approximation nodes. A segment without nodes still adds an empty
// list, so segment positions match those of the source path.
TracePath ToTracePath(const shapes::TOnePathNew& path) {
    TracePath result;
    result.BoundBox = TraceBox{path.BoundBox().Left, path.BoundBox().Top, path.BoundBox().Right,
                               path.BoundBox().Bottom};
    for (int s = 0; s < path.SegmentCount(); ++s) {
        std::vector<TraceNode> nodes;
        for (const shapes::TNodeSimple& n : path.GetSegment(s).ApproxNodes()) nodes.push_back(MakeGridNode(n.X, n.Y));
        result.Segments.push_back(std::move(nodes));
    }
    return result;
}

shapes::TNodeSimple MakeDocNode(double X, double Y) { return shapes::TNodeSimple{X, Y}; }

// Index refers to the path in the source curve and survives the sorting. Enable starts false for
// open paths and turns false once a path has joined a group, so no path is used twice.
struct TOrder {
    int Index;
    bool Enable;
};

}  // namespace

std::vector<TracedPath> TraceGroup(std::vector<TracePath> group, const PendingMessagesCallback& processMessages,
                                   CenterLineTracer* tracer) {
    CenterLineTracer local;
    CenterLineTracer& t = tracer ? *tracer : local;
    // An empty callback falls back to the platform's message pump, so pending() can be called
    // without a test.
    auto pending = processMessages ? processMessages : PendingMessagesCallback(&platform::ProcessPendingMessages);
    t.InitCenterLine();
    t.TraceInput = std::move(group);
    try {
        for (int stage = 0; stage < StageCount; ++stage) {
            // Any result but 1 ends the run early, yet keeps the output gathered so far; an
            // exception drops it all and the group yields no paths.
            if (t.RunCenterLineStage(stage) != 1) break;
            pending();
        }
    } catch (const std::exception&) {
        t.TraceOutput.clear();
    }
    std::vector<TracedPath> result = std::move(t.TraceOutput);
    t.TraceOutput.clear();
    const double scale = t.GridScale;
    auto toDocument = [&](TraceNode& node) {
        // With a scale of 0.01 and an origin of 25000, a node 200 cells past the margin maps to
        // 200 / 0.01 / 10000 + 2.5 = 4.5.
        node = MakeGridNode((node.X - OutputCellOrigin) / scale / 10000 + static_cast<double>(t.GridOriginX) / 10000,
                            (node.Y - OutputCellOrigin) / scale / 10000 + static_cast<double>(t.GridOriginY) / 10000);
    };
    for (TracedPath& path : result)
        for (TracedSegment& s : path) {
            toDocument(s.StartNode);
            toDocument(s.StartControlNode);
            toDocument(s.EndNode);
            toDocument(s.EndControlNode);
        }
    return result;
}

std::vector<std::vector<TracePath>> CenterLineGroups(const shapes::TOneCurveNew& Curve) {
    // A copy: the inside test may approximate, and the caller's curve stays as it is.
    shapes::TOneCurveNew source(Curve);
    const int count = source.PathCount();
    std::vector<TOrder> orders;
    for (int i = 0; i < count; ++i) orders.push_back(TOrder{i, source.GetPath(i).Closed()});
    // Each path's width once; a pass that swaps nothing leaves the order
    // as every later pass would.
    std::vector<double> widths(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const shapes::TRectDbl& box = source.GetPath(i).BoundBox();
        widths[static_cast<size_t>(i)] = box.Right - box.Left;
    }
    auto width = [&](const TOrder& o) { return widths[static_cast<size_t>(o.Index)]; };
    if (count > 1)
        for (int pass = 0; pass < count; ++pass) {
            bool swapped = false;
            // Narrowest first; the strict comparison keeps paths of equal width in source order.
            for (int k = 0; k + 1 < count; ++k)
                if (width(orders[k]) > width(orders[k + 1])) {
                    std::swap(orders[k], orders[k + 1]);
                    swapped = true;
                }
            if (!swapped) break;
        }

    std::vector<std::vector<TracePath>> groups;
    for (int i = 0; i < count; ++i) {
        if (!orders[i].Enable) continue;
        shapes::TOnePathNew& outer = source.GetPath(orders[i].Index);
        if (outer.Type_() != 1) continue;
        orders[i].Enable = false;
        std::vector<TracePath> group{ToTracePath(outer)};
        // Only paths sorted before the outer one are tried, so a hole goes to the narrowest
        // outline around it. With nested widths 100 (outer), 60 (hole), 40 (outer) and 20 (hole),
        // the 40 takes the 20 first, then the 100 takes the 60.
        for (int k = 0; k < i; ++k) {
            if (!orders[k].Enable) continue;
            const shapes::TOnePathNew& hole = source.GetPath(orders[k].Index);
            if (hole.Type_() != -1 || hole.SegmentCount() == 0) continue;
            const shapes::TNodeSimple& start = hole.GetSegment(0).StartNode();
            // The hole's start point alone decides, which relies on outlines that do not cross.
            if (!outer.IsPointInsidePath(start.X, start.Y)) continue;
            orders[k].Enable = false;
            group.push_back(ToTracePath(hole));
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

// Never returns null: without a closed outer path the curve is simply empty.
std::unique_ptr<shapes::TOneCurveNew> GetCenterLine(const shapes::TOneCurveNew& Curve,
                                                    const PendingMessagesCallback& processMessages) {
    auto result = std::make_unique<shapes::TOneCurveNew>();
    CenterLineTracer tracer;
    for (std::vector<TracePath>& group : CenterLineGroups(Curve)) {
        for (const TracedPath& traced : TraceGroup(std::move(group), processMessages, &tracer)) {
            shapes::TOnePathNew path;
            for (const TracedSegment& s : traced) {
                shapes::TOneSegmentNew segment;
                segment.SetAsCubic(MakeDocNode(s.StartNode.X, s.StartNode.Y),
                                   MakeDocNode(s.StartControlNode.X, s.StartControlNode.Y),
                                   MakeDocNode(s.EndControlNode.X, s.EndControlNode.Y),
                                   MakeDocNode(s.EndNode.X, s.EndNode.Y));
                path.AddSegment(segment);
            }
            result->AddPath(path);
        }
    }
    return result;
}

}  // namespace glimra::centerline
