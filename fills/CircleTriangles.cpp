// The triangulation of one group of the circle packing: Delaunay triangles
// of the boundary nodes, completed to the convex hull, cut along the
// boundary, and the inside ones kept, largest first.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <unordered_map>

#include "fills/CirclePacking.h"
#include "fills/PackingCellGrid.h"
#include "shapes/Delaunay.h"

namespace glimra::fills::packing {

namespace {

// Coordinates become whole numbers for the triangulation, in steps of 0.0001: 12.34567 turns into
// 123456 and comes back as 12.3456.
constexpr double DelaunayScale = 10000.0;
// Used in two ways: as the smallest determinant that still counts as not parallel, and as the
// slack, in fractions of a segment's length, at both ends of a crossing.
constexpr double CrossTolerance = 0.00001;
// Far wider than the 0.0001 grid step, so a triangle corner still matches the boundary node it was
// rounded from.
constexpr double OnLineTolerance = 0.02;
constexpr double PocketTolerance = 0.001;

int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

TOneNode At(const TOnePoint& p) { return {p.x, p.y}; }

// The smaller number goes into the low half, so 3-7 and 7-3 give the same key and neighbours that
// run along an edge in opposite directions meet.
std::uint64_t EdgeKey(int a, int b) {
    const auto lo = static_cast<std::uint32_t>(std::min(a, b));
    const auto hi = static_cast<std::uint32_t>(std::max(a, b));
    return (static_cast<std::uint64_t>(hi) << 32) | lo;
}

// Edge 0 is v1-v2, 1 is v2-v3 and 2 is v3-v1. EdgeVertices and EdgeEnds use the same numbering and
// must change together with this.
int& EdgeState(TOneTriangle& t, int e) { return e == 0 ? t.s1 : (e == 1 ? t.s2 : t.s3); }

std::pair<int, int> EdgeVertices(const TOneTriangle& t, int e) {
    return e == 0 ? std::pair{t.i1, t.i2} : (e == 1 ? std::pair{t.i2, t.i3} : std::pair{t.i3, t.i1});
}

std::pair<const TOnePoint*, const TOnePoint*> EdgeEnds(const TOneTriangle& t, int e) {
    return e == 0 ? std::pair{&t.v1, &t.v2} : (e == 1 ? std::pair{&t.v2, &t.v3} : std::pair{&t.v3, &t.v1});
}

// The point is filled in even when crossed is false: it is then where the extended lines meet, or
// the segment's start when they are parallel. SplitTriangleBySegment relies on this for cuts
// through a corner.
struct Crossing {
    bool crossed = false;
    TOnePoint at;
};

// The segment P1-P2 against the edge P3-P4.
Crossing SegmentIntersection(const TOneNode& p1, const TOneNode& p2, const TOnePoint& p3, const TOnePoint& p4) {
    Crossing c;
    c.at.x = p1.x;
    c.at.y = p1.y;
    const double den = (p2.x - p1.x) * (p4.y - p3.y) - (p2.y - p1.y) * (p4.x - p3.x);
    if (std::fabs(den) <= CrossTolerance) return c;
    const double ua = ((p4.x - p3.x) * (p1.y - p3.y) - (p4.y - p3.y) * (p1.x - p3.x)) / den;
    const double ub = ((p2.x - p1.x) * (p1.y - p3.y) - (p2.y - p1.y) * (p1.x - p3.x)) / den;
    c.at.x = p1.x + ua * (p2.x - p1.x);
    c.at.y = p1.y + ua * (p2.y - p1.y);
    // The slack lets a segment that ends exactly on an edge, or passes through a corner, count as
    // crossing despite rounding. A corner hit can thus register on both edges that meet there.
    auto inside = [](double t) { return t > -CrossTolerance && t < 1.0 + CrossTolerance; };
    c.crossed = inside(ua) && inside(ub);
    return c;
}

// Only the corners are replaced. Vertex numbers and edge states are still the parent's, so steps
// that depend on them have to run before any cutting.
TOneTriangle Piece(const TOneTriangle& t, const TOnePoint& a, const TOnePoint& b, const TOnePoint& c) {
    TOneTriangle piece = t;
    piece.v1 = a;
    piece.v2 = b;
    piece.v3 = c;
    return piece;
}

bool BoxesOverlap(const TOneNode& a, const TOneNode& b, const TOneTriangle& t) {
    const double sl = std::min(a.x, b.x), sr = std::max(a.x, b.x);
    const double sb = std::min(a.y, b.y), st = std::max(a.y, b.y);
    const double tl = std::min({t.v1.x, t.v2.x, t.v3.x}), tr = std::max({t.v1.x, t.v2.x, t.v3.x});
    const double tb = std::min({t.v1.y, t.v2.y, t.v3.y}), tt = std::max({t.v1.y, t.v2.y, t.v3.y});
    // Touching boxes count as overlapping, so a segment lying along a triangle's side is not
    // dismissed here.
    return sl <= tr && tl <= sr && sb <= tt && tb <= st;
}

bool FitsDelaunayGrid(const std::vector<TOneSbp>& sbps) {
    // About 53687 units. At a quarter of the integer range, the difference of two scaled
    // coordinates stays within half of it. The negated comparison below also turns away NaN.
    const double limit = static_cast<double>(std::numeric_limits<int>::max()) / DelaunayScale / 4.0;
    for (const TOneSbp& sbp : sbps)
        for (const TOneNode& n : sbp.Node)
            if (!(std::fabs(n.x) < limit && std::fabs(n.y) < limit)) return false;
    return true;
}

}  // namespace

// Pairs up equal edges of different triangles: paired ones become shared, the rest lie on the rim.
// It goes by vertex numbers alone, so these must be set, and the positions of corners play no
// part.
void ClassifyTriangleEdges(TOneTriangles& Triangles) {
    // Every edge occurrence by its two vertex numbers, in triangle and edge
    // order: the first partner a scan in that order would find.
    std::unordered_map<std::uint64_t, std::vector<std::pair<int, int>>> occurrences;
    for (int t = 0; t < static_cast<int>(Triangles.size()); ++t) {
        TOneTriangle& tri = Triangles[static_cast<std::size_t>(t)];
        tri.s1 = tri.s2 = tri.s3 = EdgeUnknown;
        for (int e = 0; e < 3; ++e) {
            const auto [a, b] = EdgeVertices(tri, e);
            occurrences[EdgeKey(a, b)].push_back({t, e});
        }
    }
    for (int t = 0; t < static_cast<int>(Triangles.size()); ++t)
        for (int e = 0; e < 3; ++e) {
            TOneTriangle& tri = Triangles[static_cast<std::size_t>(t)];
            // An earlier triangle may already have claimed this edge as its partner, and resetting
            // it to the rim would break that pair.
            if (EdgeState(tri, e) == EdgeShared) continue;
            EdgeState(tri, e) = EdgeOnRim;
            const auto [a, b] = EdgeVertices(tri, e);
            for (const auto& [ot, oe] : occurrences[EdgeKey(a, b)]) {
                if (ot == t) continue;
                TOneTriangle& other = Triangles[static_cast<std::size_t>(ot)];
                // An edge has one partner at most. If three triangles carry the same edge, the
                // first two pair up and the third keeps it on the rim.
                if (EdgeState(other, oe) == EdgeShared) continue;
                EdgeState(other, oe) = EdgeShared;
                EdgeState(tri, e) = EdgeShared;
                break;
            }
        }
}

double PolygonSignedArea(const std::vector<TOnePoint>& Points) {
    double sum = 0.0;
    const std::size_t n = Points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const TOnePoint& a = Points[i];
        const TOnePoint& b = Points[i + 1 < n ? i + 1 : 0];
        // Each edge adds its mean x times its drop in y. For the clockwise unit square (0,0),
        // (0,1), (1,1), (1,0) only the edge going down at x = 1 counts, giving +1.
        sum += (a.x + b.x) * 0.5 * (a.y - b.y);
    }
    return sum;
}

// Links the rim edges into one ring of points, then closes its pockets with new triangles until no
// corner bends inwards. ClassifyTriangleEdges must have run, since the edge states decide what
// belongs to the rim.
void CompleteConvexHull(TOneTriangles& Triangles) {
    struct RimEdge {
        TOnePoint from, to;
        bool taken = false;
    };
    std::vector<RimEdge> rim;
    for (const TOneTriangle& t : Triangles)
        for (int e = 0; e < 3; ++e) {
            if (EdgeState(const_cast<TOneTriangle&>(t), e) != EdgeOnRim) continue;
            const auto [from, to] = EdgeEnds(t, e);
            const auto [a, b] = EdgeVertices(t, e);
            RimEdge edge{*from, *to};
            // The chain is followed by vertex number, which avoids comparing coordinates. The
            // numbers are copied because the corners themselves do not carry them.
            edge.from.index = a;
            edge.to.index = b;
            rim.push_back(edge);
        }
    if (rim.size() < 3) return;
    std::map<int, std::vector<std::size_t>> byStart;
    for (std::size_t i = 0; i < rim.size(); ++i) byStart[rim[i].from.index].push_back(i);
    // Starting at the end of the first edge lists each corner once. For edges A-B, B-C and C-A the
    // ring is B, C, A, and the walk stops before it would take A-B.
    std::vector<TOnePoint> points{rim.front().to};
    while (points.size() < rim.size()) {
        auto it = byStart.find(points.back().index);
        if (it == byStart.end()) return;  // the rim is no closed chain: leave the triangles as they are
        bool found = false;
        for (std::size_t i : it->second)
            if (!rim[i].taken) {
                rim[i].taken = true;
                points.push_back(rim[i].to);
                found = true;
                break;
            }
        if (!found) return;
    }
    // The sign tells which way the ring runs, and so on which side of its edges the triangles lie.
    const int sgn = Sign(PolygonSignedArea(points));
    bool added = true;
    while (added && points.size() > 3) {
        added = false;
        const std::size_t n = points.size();
        for (std::size_t i = 0; i < n; ++i) {
            const TOnePoint& p = points[i];
            const std::size_t qi = (i + 1) % n;
            const TOnePoint& q = points[qi];
            const TOnePoint& r = points[(i + 2) % n];
            // On a clockwise ring, p (0,2), q (1,1), r (2,2) is a dip in the top side. Here r lies
            // left of p-q, so d is about -1.41 against a ring sign of +1, and the triangle p, q, r
            // fills the dip.
            const double d = LinePointDistance(At(r), At(p), At(q), false);
            // Corners that are almost straight are left alone, as filling them would add slivers
            // with next to no area.
            if (std::fabs(d) > PocketTolerance && Sign(d) != sgn) {
                TOneTriangle t;
                t.v1 = p;
                t.v2 = q;
                t.v3 = r;
                t.i1 = p.index;
                t.i2 = q.index;
                t.i3 = r.index;
                // The first two sides lie against the existing rim, while the third replaces them
                // as the new rim edge.
                t.s1 = EdgeShared;
                t.s2 = EdgeShared;
                t.s3 = EdgeOnRim;
                Triangles.push_back(t);
                // Once q is gone the ring follows the new side. The erase invalidates p, q and r,
                // so the scan must stop here; it restarts from the beginning because removing q
                // can open a pocket at a neighbouring corner. Each round takes one point away, so
                // the loop ends.
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(qi));
                added = true;
                break;
            }
        }
    }
}

TOneTriangles SplitTriangleBySegment(const TOneNode& A, const TOneNode& B, const TOneTriangle& T) {
    if (!BoxesOverlap(A, B, T)) return {};
    const Crossing c1 = SegmentIntersection(A, B, T.v1, T.v2);
    const Crossing c2 = SegmentIntersection(A, B, T.v2, T.v3);
    const Crossing c3 = SegmentIntersection(A, B, T.v3, T.v1);
    // With fewer than two crossings the segment misses the triangle or ends within it, and such a
    // triangle stays whole.
    if (int(c1.crossed) + int(c2.crossed) + int(c3.crossed) < 2) return {};
    // These are distances to the endless line through A and B, not to the segment. Their signs
    // tell on which side each corner lies.
    const double d1 = LinePointDistance(At(T.v1), A, B, false);
    const double d2 = LinePointDistance(At(T.v2), A, B, false);
    const double d3 = LinePointDistance(At(T.v3), A, B, false);
    const bool on1 = std::fabs(d1) < OnLineTolerance, on2 = std::fabs(d2) < OnLineTolerance,
               on3 = std::fabs(d3) < OnLineTolerance;
    const int onCount = int(on1) + int(on2) + int(on3);
    // With two corners on the line the cut would run along an existing side and leave an empty
    // piece.
    if (onCount >= 2) return {};
    const TOnePoint &I1 = c1.at, &I2 = c2.at, &I3 = c3.at;
    if (onCount == 1) {
        // The line through one corner cuts the opposite edge, which lies
        // across it, whether or not the segment itself reaches that edge.
        if (on1 && Sign(d2) != Sign(d3)) return {Piece(T, T.v1, T.v2, I2), Piece(T, T.v1, I2, T.v3)};
        if (on2 && Sign(d1) != Sign(d3)) return {Piece(T, T.v1, T.v2, I3), Piece(T, I3, T.v2, T.v3)};
        if (on3 && Sign(d1) != Sign(d2)) return {Piece(T, T.v1, I1, T.v3), Piece(T, I1, T.v2, T.v3)};
        // Both other corners lie on the same side, so the line touches the triangle at one corner
        // without entering it.
        return {};
    }
    // The corner alone between the two crossed edges is the one whose
    // opposite edge is not crossed.
    if (!c2.crossed) return {Piece(T, T.v1, I1, I3), Piece(T, I1, T.v2, T.v3), Piece(T, I3, I1, T.v3)};
    // Here v2 stands alone. For (0,0), (4,0), (0,4) and a cut along x = 2, I1 is (2,0) and I2 is
    // (2,2). The pieces have areas 2, 2 and 4, which add up to the whole 8; the four-sided
    // remainder is halved from v1 to I2.
    if (!c3.crossed) return {Piece(T, T.v1, I1, I2), Piece(T, I1, T.v2, I2), Piece(T, T.v1, I2, T.v3)};
    if (!c1.crossed) return {Piece(T, T.v1, T.v2, I3), Piece(T, I3, T.v2, I2), Piece(T, I3, I2, T.v3)};
    return {};  // all three edges within the tolerance: no corner stands alone
}

namespace {

// A grid of the triangles' boxes, refiled whenever a triangle changes.
class TriangleGrid {
public:
    // Keeps a reference to the list, which must outlive the grid. Growing the list is fine,
    // because triangles are looked up by index.
    explicit TriangleGrid(const TOneTriangles& triangles) : triangles_(triangles), grid_(Grid(triangles)) {
        for (int i = 0; i < static_cast<int>(triangles.size()); ++i) File(i);
    }

    // Nothing is removed when a triangle is filed again, so its former cells still name it. That
    // only yields extra candidates, which the later tests on the current corners turn down.
    void File(int i) {
        const TOneTriangle& t = triangles_[static_cast<std::size_t>(i)];
        grid_.Add(i, std::min({t.v1.x, t.v2.x, t.v3.x}), std::min({t.v1.y, t.v2.y, t.v3.y}),
                  std::max({t.v1.x, t.v2.x, t.v3.x}), std::max({t.v1.y, t.v2.y, t.v3.y}));
    }

    // The triangles whose boxes may touch the box, each once, ascending.
    const std::vector<int>& Near(double l, double b, double r, double t) {
        found_.clear();
        grid_.Query(l, b, r, t, [&](int i) { found_.push_back(i); });
        std::sort(found_.begin(), found_.end());
        found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
        return found_;
    }

private:
    static CellGrid Grid(const TOneTriangles& triangles) {
        double l = 1e300, b = 1e300, r = -1e300, t = -1e300;
        for (const TOneTriangle& tri : triangles)
            for (const TOnePoint* c : {&tri.v1, &tri.v2, &tri.v3}) {
                l = std::min(l, c->x);
                r = std::max(r, c->x);
                b = std::min(b, c->y);
                t = std::max(t, c->y);
            }
        // Without usable corners the bounds are still inverted, and a box at the origin takes
        // their place.
        if (!(l <= r && b <= t)) l = r = b = t = 0.0;
        const double span = std::max(r - l, t - b);
        // The cell side shrinks with the root of the count, to keep cells thinly filled: 100
        // triangles across a span of 50 give cells of 5.
        return CellGrid(l, b, r, t, span / std::max(1.0, std::sqrt(static_cast<double>(triangles.size()))));
    }

    const TOneTriangles& triangles_;
    CellGrid grid_;
    std::vector<int> found_;
};

}  // namespace

// The triangles near a segment come from a grid of their boxes, in list
// order: a triangle far from it has no corner at its ends and no piece to
// give, so the result is that of offering every triangle.
void SplitTrianglesByBoundary(TOneTriangles& Triangles,
                              const std::vector<std::pair<TOneNode, TOneNode>>& Segments) {
    if (Triangles.empty()) return;
    TriangleGrid grid(Triangles);
    for (const auto& [a, b] : Segments) {
        bool isEdge = false;
        // A triangle having both ends as corners already has the segment as a side. It must show
        // up near the first end, so searching there is enough, and no cut is needed.
        for (int i : grid.Near(a.x - OnLineTolerance, a.y - OnLineTolerance, a.x + OnLineTolerance,
                               a.y + OnLineTolerance)) {
            const TOneTriangle& t = Triangles[static_cast<std::size_t>(i)];
            if (IsTriangleVertex(a.x, a.y, t) && IsTriangleVertex(b.x, b.y, t)) {
                isEdge = true;
                break;
            }
        }
        if (isEdge) continue;
        // The candidates are fixed before cutting starts. Pieces made in the loop are not offered
        // the same segment again, but later segments do find them through the grid.
        const std::vector<int> near =
            grid.Near(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        for (int i : near) {
            TOneTriangles pieces = SplitTriangleBySegment(a, b, Triangles[static_cast<std::size_t>(i)]);
            if (pieces.empty()) continue;
            // The first piece takes over the parent's place and the others go to the end, so the
            // indices still waiting in the list remain valid.
            Triangles[static_cast<std::size_t>(i)] = pieces.front();
            grid.File(i);
            for (std::size_t k = 1; k < pieces.size(); ++k) {
                Triangles.push_back(pieces[k]);
                grid.File(static_cast<int>(Triangles.size()) - 1);
            }
        }
    }
}

// The tolerance is applied to x and y separately, so a match means lying in a small square around
// the corner, not within a circle.
bool IsTriangleVertex(double x, double y, const TOneTriangle& T) {
    for (const TOnePoint* c : {&T.v1, &T.v2, &T.v3})
        if (std::fabs(c->x - x) < OnLineTolerance && std::fabs(c->y - y) <= OnLineTolerance) return true;
    return false;
}

// Works from the side lengths: 3, 4, 5 give s = 6 and the root of 36, which is 6. For very flat
// triangles rounding can push the product below zero, and the area then counts as 0.
double TriangleArea(double a, double b, double c) {
    const double s = (a + b + c) / 2;
    const double radicand = s * (s - a) * (s - b) * (s - c);
    return radicand < 0 ? 0.0 : std::sqrt(radicand);
}

void TriangulateShape(TOneShape& Shape) {
    Shape.TGs.clear();
    // The group is left without triangles, and PlaceCircles then puts no circles into it.
    if (!FitsDelaunayGrid(Shape.Sbp)) return;  // coordinates beyond the triangulation's whole-number grid
    shapes::TDelaunay delaunay;
    // Outline and hole nodes go into one mesh, so triangles also cover the holes at first and are
    // sorted out by the test point further down.
    for (const TOneSbp& sbp : Shape.Sbp)
        for (const TOneNode& n : sbp.Node)
            delaunay.AddPoint(static_cast<int>(std::trunc(n.x * DelaunayScale)),
                              static_cast<int>(std::trunc(n.y * DelaunayScale)));
    delaunay.Mesh();
    TOneTriangles triangles;
    auto corner = [&](int v) {
        TOnePoint p;
        p.x = delaunay.Vertex[static_cast<std::size_t>(v)].x / DelaunayScale;
        p.y = delaunay.Vertex[static_cast<std::size_t>(v)].y / DelaunayScale;
        return p;
    };
    // Triangles are numbered from 1 up to and including HowMany.
    for (int k = 1; k <= delaunay.HowMany; ++k) {
        const shapes::dTriangle& d = delaunay.Triangle[static_cast<std::size_t>(k)];
        TOneTriangle t;
        t.v1 = corner(d.vv0);
        t.v2 = corner(d.vv1);
        t.v3 = corner(d.vv2);
        t.i1 = d.vv0;
        t.i2 = d.vv1;
        t.i3 = d.vv2;
        triangles.push_back(t);
    }
    // The order matters: the hull needs the edge states, and both steps need true vertex numbers,
    // which the pieces of a cut no longer have.
    ClassifyTriangleEdges(triangles);
    CompleteConvexHull(triangles);
    std::vector<std::pair<TOneNode, TOneNode>> boundary;
    for (const TOneSbp& sbp : Shape.Sbp) {
        const std::size_t n = sbp.Node.size();
        for (std::size_t i = 0; i + 1 < n; ++i) boundary.push_back({sbp.Node[i], sbp.Node[i + 1]});
        // The closing segment is added only when the last node differs from the first; a repeated
        // end node has already closed the polygon.
        if (n > 1 && (sbp.Node[n - 1].x != sbp.Node[0].x || sbp.Node[n - 1].y != sbp.Node[0].y))
            boundary.push_back({sbp.Node[n - 1], sbp.Node[0]});
    }
    // After cutting, a triangle should no longer straddle the boundary, which is what lets a
    // single test point speak for the whole of it.
    SplitTrianglesByBoundary(triangles, boundary);
    std::vector<SbpInsideTest> insideTests;
    insideTests.reserve(Shape.Sbp.size());
    for (const TOneSbp& sbp : Shape.Sbp) insideTests.emplace_back(sbp);
    for (TOneTriangle& t : triangles) {
        // The corners weigh 1/4, 1/4 and 1/2, so the point falls inside any triangle that has
        // area. For (0,0), (4,0), (0,4) it is (1,2).
        t.c.x = ((t.v1.x + t.v2.x) / 2 + t.v3.x) / 2;
        t.c.y = ((t.v1.y + t.v2.y) / 2 + t.v3.y) / 2;
        t.c.b = true;
        int containing = 0;
        for (const SbpInsideTest& polygon : insideTests)
            if (polygon.Contains(t.c.x, t.c.y)) ++containing;
        // An odd count means inside: 1 within the outline alone, 2 within a hole as well, and 0 in
        // a pocket added for the hull.
        t.b = (containing % 2) == 1;
        if (!t.b) continue;
        t.eA = std::hypot(t.v1.x - t.v2.x, t.v1.y - t.v2.y);
        t.eB = std::hypot(t.v2.x - t.v3.x, t.v2.y - t.v3.y);
        t.eC = std::hypot(t.v3.x - t.v1.x, t.v3.y - t.v1.y);
        t.Area = TriangleArea(t.eA, t.eB, t.eC);
        Shape.TGs.push_back(t);
    }
    // Equal areas keep their order, so the same input with the same random numbers fills the
    // triangles in the same sequence.
    std::stable_sort(Shape.TGs.begin(), Shape.TGs.end(),
                     [](const TOneTriangle& a, const TOneTriangle& b) { return a.Area > b.Area; });
}

}  // namespace glimra::fills::packing
