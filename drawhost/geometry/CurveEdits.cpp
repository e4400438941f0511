/*
 * Finds the segment under a point and edits nodes and handles in place, or splits a path into new
 * ones. Node n is the start of segment n, so a node's neighbours are segments n - 1 and n,
 * wrapping round on a closed path. The tangent edits turn the segments they work on into cubics
 * first, because lines have no handles to move. Hit testing looks at the outline first and builds
 * the fill's edge grid when that misses.
 */
#include "drawhost/geometry/CurveEdits.h"

#include "drawhost/geometry/EdgeGrid.h"
#include "drawhost/geometry/Flatten.h"
#include "drawhost/geometry/GeomBridge.h"

#include <cmath>

namespace glimra::drawhost::geometry {

std::optional<NearestHit> NearestSegment(const Paths& paths, Point p, double maxDistance) {
    std::optional<NearestHit> best;
    for (int sp = 0; sp < static_cast<int>(paths.size()); ++sp) {
        for (int si = 0; si < static_cast<int>(paths[sp].segments.size()); ++si) {
            const Segment& s = paths[sp].segments[si];
            Box box = ExactBounds(s);
            // The search radius shrinks to the best distance so far, so boxes that cannot hold a
            // nearer point skip the costly nearest-point search.
            const double limit = best ? std::min(best->distance, maxDistance) : maxDistance;
            box.left -= limit, box.right += limit, box.bottom -= limit, box.top += limit;
            if (!box.Contains(p)) continue;
            const auto curve = ToGeomCurve(s);
            const double t = curve->nearestTime(p);
            const Point q = curve->pointAt(t);
            const double d = Geom::distance(p, q);
            // At equal distance the earlier segment stays the best.
            if (d <= maxDistance && (!best || d < best->distance)) best = NearestHit{{sp, si}, t, d, q};
        }
    }
    return best;
}

bool HitTest(const Paths& paths, Point p, double tolerance, bool filled) {
    if (NearestSegment(paths, p, tolerance)) return true;
    if (!filled) return false;
    return EdgeGrid(AreaEdges(paths, FineTolerance)).IsInside(p);
}

int SplitSegmentAt(SubPath& path, int segment, double t) {
    // A copy, since its slot is overwritten below; at() throws for an index out of range.
    const Segment s = path.segments.at(segment);
    if (t <= 0) return segment;
    if (t >= 1) return segment + 1;
    Segment a = s.Portion(0, t), b = s.Portion(t, 1);
    // Gives both halves the identical node, with no rounding gap between them.
    b.start = a.end;
    path.segments[segment] = a;
    path.segments.insert(path.segments.begin() + segment + 1, b);
    return segment + 1;
}

Paths OpenPathAtNode(const SubPath& path, int node) {
    const int m = static_cast<int>(path.segments.size());
    // Returns before the modulo by m below could divide by zero.
    if (m == 0) return {path};
    if (path.closed) {
        SubPath open;
        // Wraps negative nodes too: with m = 4, node -1 becomes 3. Opening at node 1 then yields
        // segments 1, 2, 3, 0.
        const int start = ((node % m) + m) % m;
        for (int k = 0; k < m; ++k) open.segments.push_back(path.segments[(start + k) % m]);
        return {open};
    }
    if (node <= 0 || node >= m) return {path};
    SubPath first, second;
    first.segments.assign(path.segments.begin(), path.segments.begin() + node);
    second.segments.assign(path.segments.begin() + node, path.segments.end());
    return {first, second};
}

void SetSegmentKind(Segment& segment, SegmentKind kind) {
    if (kind == SegmentKind::Cubic) segment = segment.AsCubic();
    else segment = Segment::MakeLine(segment.start, segment.end);
}

namespace {

// The segments before and after a node, -1 where there is none.
std::pair<int, int> SegmentsAround(const SubPath& path, int node) {
    // With four segments, node 0 gives (3, 0) when closed and (-1, 0) when open; node 4 gives (3,
    // -1) in both cases.
    const int m = static_cast<int>(path.segments.size());
    int before = node - 1, after = node < m ? node : -1;
    if (before < 0) before = path.closed ? m - 1 : -1;
    return {before, after};
}

Point Direction(double degrees) { return Point(std::cos(degrees * M_PI / 180), std::sin(degrees * M_PI / 180)); }

}  // namespace

void SetNodeKind(SubPath& path, int node, NodeKind kind) {
    if (kind == NodeKind::Cusp) return;
    const auto [before, after] = SegmentsAround(path, node);
    if (before < 0 || after < 0) return;
    Segment& in = path.segments[before];
    // On a closed path of one segment, in and out are the same object; the edits still work, as
    // they touch different handles of it.
    Segment& out = path.segments[after];
    in = in.AsCubic();
    out = out.AsCubic();
    const Point at = out.start;
    Point inHandle = in.control2 - at, outHandle = out.control1 - at;
    double inLen = Geom::L2(inHandle), outLen = Geom::L2(outHandle);
    // The common tangent bisects the two handle directions.
    Point dir = (inLen > 0 ? -inHandle / inLen : Point(0, 0)) + (outLen > 0 ? outHandle / outLen : Point(0, 0));
    // Handles that are missing or cancel each other out give no direction, so the line between the
    // outer ends of the two segments is used.
    if (Geom::L2(dir) < 1e-12) dir = out.end - in.start;
    if (Geom::L2(dir) < 1e-12) return;
    dir = dir / Geom::L2(dir);
    if (kind == NodeKind::Symmetric) inLen = outLen = (inLen + outLen) / 2;
    // Handles at (-2, 0) and (0, 3) from the node have forward directions (1, 0) and (0, 1), so
    // the tangent lies at 45 degrees. Smooth puts them 2 back and 3 ahead on it; symmetric puts
    // both at 2.5.
    in.control2 = at - dir * inLen;
    out.control1 = at + dir * outLen;
}

void SetStartTangentDirection(SubPath& path, int segment, double degrees, bool keepSmooth) {
    Segment& s = path.segments.at(segment);
    s = s.AsCubic();
    double len = Geom::L2(s.control1 - s.start);
    // A handle lying on its node has no length to keep, so a third of the chord is used.
    if (len < 1e-12) len = Geom::distance(s.start, s.end) / 3;
    const Point dir = Direction(degrees);
    s.control1 = s.start + dir * len;
    if (!keepSmooth) return;
    const auto [before, after] = SegmentsAround(path, segment);
    (void)after;
    // An open path's first node has no segment before it. A closed path of one segment would turn
    // its own end handle, so it is left out.
    if (before < 0 || before == segment) return;
    Segment& in = path.segments[before];
    // A line before the node stays a line.
    if (in.kind != SegmentKind::Cubic) return;
    double inLen = Geom::L2(in.control2 - in.end);
    if (inLen < 1e-12) inLen = Geom::distance(in.start, in.end) / 3;
    in.control2 = in.end - dir * inLen;
}

}  // namespace glimra::drawhost::geometry
