/*
 * Prepares a shape's outlines for circle packing and runs it. Curves become closed polygons, which
 * are thinned out, sorted into outlines with their holes and given extra nodes on long edges; then
 * the groups are triangulated and filled. CircleFill calls the steps in this order, and each
 * builds on the nodes, boxes or groups left by the ones before. The grouping uses an even-odd
 * inside test, and SbpInsideTest answers the same question with fewer edge checks when one polygon
 * is asked many times.
 */
#include "fills/CirclePacking.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>

#include "shapes/OneCurve.h"
#include "shapes/OnePath.h"

namespace glimra::fills {

namespace packing {

namespace {

constexpr double SimplifyTolerance2 = 0.5;
constexpr double FlatnessLimit = 1.0;
constexpr double FlatEpsilon = 1e-20;
constexpr int MaxFlattenDepth = 4;
constexpr int MaxDensifyPasses = 10;

bool SameNode(const TOneNode& a, const TOneNode& b) { return a.x == b.x && a.y == b.y; }

int NextIndex(int i, int count) { return i + 1 >= count ? 0 : i + 1; }

TOneNode Mid(const TOneNode& a, const TOneNode& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

}  // namespace

// Keeps the entries with a finite positive radius in ascending order, so that CircleFill can take
// front() as the smallest. The IDs travel with the radii, so dropping or moving entries does not
// break the caller's link to its sizes.
TInputCircles UsableSizes(const TInputCircles& Input) {
    TInputCircles sizes = Input;
    sizes.Circle.clear();
    const int count = std::min<int>(std::max(Input.Count, 0), static_cast<int>(Input.Circle.size()));
    for (int i = 0; i < count; ++i) {
        const TOneInputCircle& c = Input.Circle[static_cast<std::size_t>(i)];
        if (std::isfinite(c.R) && c.R > 0.0) sizes.Circle.push_back(c);
    }
    std::stable_sort(sizes.Circle.begin(), sizes.Circle.end(),
                     [](const TOneInputCircle& a, const TOneInputCircle& b) { return a.R < b.R; });
    sizes.Count = static_cast<int>(sizes.Circle.size());
    if (!std::isfinite(sizes.CircDist)) sizes.CircDist = 0.0;
    return sizes;
}

bool LoadCircleSubPaths(const shapes::TOneCurveNew& Curve, std::vector<TOneSbp>& Pool) {
    Pool.clear();
    try {
        for (int p = 0; p < Curve.PathCount(); ++p) {
            const shapes::TOnePathNew& path = Curve.GetPath(p);
            TOneSbp sbp;
            for (int s = 0; s < path.SegmentCount(); ++s) {
                const shapes::TOneSegmentNew& seg = path.GetSegment(s);
                TOneSeg one;
                one.p1 = {seg.StartNode().X, seg.StartNode().Y};
                one.p4 = {seg.EndNode().X, seg.EndNode().Y};
                if (seg.Type_() != 0) {
                    one.p2 = {seg.StartControlNode().X, seg.StartControlNode().Y};
                    one.p3 = {seg.EndControlNode().X, seg.EndControlNode().Y};
                } else {
                    // A line is stored as a curve whose control points sit on its ends, which is
                    // how FlattenSubPaths recognises it.
                    one.p2 = one.p1;
                    one.p3 = one.p4;
                }
                sbp.Seg.push_back(one);
            }
            // One path without segments fails the whole load, and CircleFill then returns no
            // circles. FlattenSubPaths needs at least one segment per entry.
            if (sbp.Seg.empty()) return false;
            Pool.push_back(std::move(sbp));
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Halves the curve until a piece is flat, then adds that piece's midpoint. Split points and ends
// are not added, so the caller supplies the ends. Splitting stops at depth 5, which limits a
// segment to 32 added nodes.
void FlattenBezierSegment(const TOneSeg& Seg, int Depth, TOneNodeArr& Nodes) {
    const TOneNode& p1 = Seg.p1;
    const TOneNode& p2 = Seg.p2;
    const TOneNode& p3 = Seg.p3;
    const TOneNode& p4 = Seg.p4;
    const TOneNode p12 = Mid(p1, p2), p23 = Mid(p2, p3), p34 = Mid(p3, p4);
    const TOneNode p123 = Mid(p12, p23), p234 = Mid(p23, p34);
    const TOneNode m = Mid(p123, p234);
    if (Depth > MaxFlattenDepth) {
        Nodes.push_back(m);
        return;
    }
    if (Depth > 0) {
        const double dx = p4.x - p1.x, dy = p4.y - p1.y;
        const double l2 = dx * dx + dy * dy;
        // A cross product: the control point's distance from the chord times the chord's length.
        const double d2 = std::fabs((p2.x - p4.x) * dy - (p2.y - p4.y) * dx);
        const double d3 = std::fabs((p3.x - p4.x) * dy - (p3.y - p4.y) * dx);
        bool flat;
        // Comparing squares with l2 cancels the chord's length, so the test is whether the two
        // distances add up to at most 1. A chord of 10 with control points 0.4 and 0.5 away gives
        // 4 and 5, and 81 <= 100 is flat.
        if (d2 > FlatEpsilon && d3 > FlatEpsilon)
            flat = (d2 + d3) * (d2 + d3) <= FlatnessLimit * l2;
        else if (d2 > FlatEpsilon)
            flat = d2 * d2 <= FlatnessLimit * l2;
        else if (d3 > FlatEpsilon)
            flat = d3 * d3 <= FlatnessLimit * l2;
        else {
            // With the control points on the chord's line, or a chord of no length, the cross
            // products say nothing, so the offset of the curve's midpoint from the chord's middle
            // decides.
            const double ex = m.x - (p1.x + p4.x) / 2, ey = m.y - (p1.y + p4.y) / 2;
            flat = ex * ex + ey * ey <= FlatnessLimit;
        }
        if (flat) {
            Nodes.push_back(m);
            return;
        }
    }
    FlattenBezierSegment({p1, p12, p123, m}, Depth + 1, Nodes);
    FlattenBezierSegment({m, p234, p34, p4}, Depth + 1, Nodes);
}

void FlattenSubPaths(std::vector<TOneSbp>& Pool) {
    for (TOneSbp& sbp : Pool) {
        TOneNodeArr nodes;
        nodes.push_back(sbp.Seg.at(0).p1);
        for (const TOneSeg& seg : sbp.Seg) {
            const bool straight = SameNode(seg.p2, seg.p1) && SameNode(seg.p3, seg.p4);
            if (!SameNode(seg.p1, seg.p4) && !straight) FlattenBezierSegment(seg, 0, nodes);
            nodes.push_back(seg.p4);
        }
        if (!SameNode(nodes.back(), nodes.front())) nodes.push_back(nodes.front());
        sbp.Node = std::move(nodes);
    }
}

// Drops nodes close to the line between their surviving neighbours, in passes until one removes
// nothing. Nodes are marked and not erased, so indexes stay valid and removed nodes can still be
// measured. Two or fewer survivors enclose no area and give an empty result, which
// SimplifySubPaths then erases.
TOneNodeArr SimplifyPolygon(const TOneNodeArr& Nodes) {
    const int n = static_cast<int>(Nodes.size());
    std::vector<char> alive(static_cast<std::size_t>(n), 1);
    int aliveCount = n;
    auto nextAlive = [&](int i) {
        int j = NextIndex(i, n);
        while (!alive[static_cast<std::size_t>(j)]) j = NextIndex(j, n);
        return j;
    };
    auto distance2 = [&](const TOneNode& p, const TOneNode& a, const TOneNode& c) {
        return LinePointDistance(p, a, c, true);
    };
    bool removed = true;
    while (removed && aliveCount > 2) {
        removed = false;
        for (int s = 0; s < n && aliveCount > 2; ++s) {
            if (!alive[static_cast<std::size_t>(s)]) continue;
            const int b = nextAlive(s);
            const int c = nextAlive(b);
            const TOneNode& A = Nodes[static_cast<std::size_t>(s)];
            const TOneNode& C = Nodes[static_cast<std::size_t>(c)];
            if (!(distance2(Nodes[static_cast<std::size_t>(b)], A, C) < SimplifyTolerance2)) continue;
            bool keep = false;
            // Apart from b, the nodes between s and c were removed earlier. They are measured
            // against the new line too; otherwise many small removals along a gentle curve could
            // add up to a large deviation.
            for (int k = NextIndex(s, n); k != c && !keep; k = NextIndex(k, n))
                if (k != b && distance2(Nodes[static_cast<std::size_t>(k)], A, C) > SimplifyTolerance2) keep = true;
            if (keep) continue;
            alive[static_cast<std::size_t>(b)] = 0;
            --aliveCount;
            removed = true;
        }
    }
    TOneNodeArr result;
    if (aliveCount <= 2) return result;
    for (int i = 0; i < n; ++i)
        if (alive[static_cast<std::size_t>(i)]) result.push_back(Nodes[static_cast<std::size_t>(i)]);
    return result;
}

void SimplifySubPaths(std::vector<TOneSbp>& Pool) {
    for (TOneSbp& sbp : Pool) sbp.Node = SimplifyPolygon(sbp.Node);
    std::erase_if(Pool, [](const TOneSbp& sbp) { return sbp.Node.size() < 3; });
}

// Forms groups of one outline, stored first, and its direct holes. A polygon inside another is not
// wider than it, so after sorting by width the containers come later. With ring A around B around
// C, C becomes a group of its own and A then takes B.
std::vector<TOneShape> GroupSubPathsIntoShapes(std::vector<TOneSbp>& Pool) {
    for (TOneSbp& sbp : Pool) {
        // The box starts inside out so that the first node sets its sides. IsPointInsideSbp reads
        // these boxes, so they must be filled before the nesting test.
        TBoundRect box{2147483647.0, -2147483647.0, 2147483647.0, -2147483647.0};
        for (const TOneNode& node : sbp.Node) {
            box.Left = std::min(box.Left, node.x);
            box.Right = std::max(box.Right, node.x);
            box.Bottom = std::min(box.Bottom, node.y);
            box.Top = std::max(box.Top, node.y);
        }
        sbp.BoundBox = box;
        sbp.Width = box.Right - box.Left;
        sbp.type_ = 0;
    }
    std::vector<int> order(Pool.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return Pool[static_cast<std::size_t>(a)].Width < Pool[static_cast<std::size_t>(b)].Width;
    });
    const std::size_t n = order.size();
    for (std::size_t i = 0; i < n; ++i) {
        TOneSbp& sbp = Pool[static_cast<std::size_t>(order[i])];
        const TOneNode& first = sbp.Node.front();
        // Each wider polygon around the first node flips the type: an even number leaves 0, an
        // outline, an odd number 1, a hole.
        for (std::size_t j = i + 1; j < n; ++j)
            if (IsPointInsideSbp(first.x, first.y, Pool[static_cast<std::size_t>(order[j])])) sbp.type_ ^= 1;
    }
    std::vector<TOneShape> shapes;
    std::vector<char> assigned(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const TOneSbp& outline = Pool[static_cast<std::size_t>(order[i])];
        if (assigned[i] || outline.type_ != 0) continue;
        assigned[i] = 1;
        TOneShape shape;
        shape.Sbp.push_back(outline);
        // Narrower outlines already have their groups and holes by now, so what is still free
        // inside this one is its own hole.
        for (std::size_t k = i; k-- > 0;) {
            const TOneSbp& inner = Pool[static_cast<std::size_t>(order[k])];
            if (assigned[k] || !IsPointInsideSbp(inner.Node.front().x, inner.Node.front().y, outline)) continue;
            assigned[k] = 1;
            shape.Sbp.push_back(inner);
        }
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

// Halves edges above the limit in up to ten passes: with limit 10, an edge of 35 becomes 17.5 and
// then 8.75, four pieces in all. New nodes lie on the old edges, so BoundBox still fits.
void DensifyBoundary(std::vector<TOneShape>& Shapes, double SmallestR) {
    const double limit = std::max(5.0 * SmallestR, 10.0);
    const double limit2 = limit * limit;
    for (TOneShape& shape : Shapes)
        for (TOneSbp& sbp : shape.Sbp) {
            bool inserted = true;
            for (int pass = 0; pass < MaxDensifyPasses && inserted; ++pass) {
                inserted = false;
                TOneNodeArr out;
                out.reserve(sbp.Node.size() * 2);
                const std::size_t count = sbp.Node.size();
                for (std::size_t j = 0; j < count; ++j) {
                    const TOneNode& a = sbp.Node[j];
                    const TOneNode& b = sbp.Node[j + 1 < count ? j + 1 : 0];
                    out.push_back(a);
                    const double dx = b.x - a.x, dy = b.y - a.y;
                    if (dx * dx + dy * dy > limit2) {
                        out.push_back(Mid(a, b));
                        inserted = true;
                    }
                }
                sbp.Node = std::move(out);
            }
        }
}

double PointSegmentDistance2(const TOneNode& P, const TOneNode& A, const TOneNode& B) {
    const double bx = B.x - A.x, by = B.y - A.y;
    const double len2 = bx * bx + by * by;
    TOneNode nearest = A;
    if (len2 > 0.0) {
        const double t = ((P.x - A.x) * bx + (P.y - A.y) * by) / len2;
        if (t >= 1.0)
            nearest = B;
        else if (t > 0.0)
            nearest = {A.x + t * bx, A.y + t * by};
    }
    const double dx = P.x - nearest.x, dy = P.y - nearest.y;
    return dx * dx + dy * dy;
}

// Measures to the endless line, not to the segment. Unless Squared is set the result has a sign,
// negative for P on the left of the direction from A to B; when A equals B it is the plain
// distance to A.
double LinePointDistance(const TOneNode& P, const TOneNode& A, const TOneNode& B, bool Squared) {
    const double len2 = (B.x - A.x) * (B.x - A.x) + (B.y - A.y) * (B.y - A.y);
    if (len2 == 0.0) {
        const double d2 = (P.x - A.x) * (P.x - A.x) + (P.y - A.y) * (P.y - A.y);
        return Squared ? d2 : std::sqrt(d2);
    }
    const double num = (B.y - A.y) * P.x + (A.x - B.x) * P.y + (B.x * A.y - A.x * B.y);
    return Squared ? num * num / len2 : num / std::sqrt(len2);
}

namespace {

// Whether the edge A-B counts for the crossing test of (x, y): an end at
// the point's height is raised by 0.0001, the edge must span that height
// and pass left of the point.
bool EdgeCountsLeftOf(TOneNode a, TOneNode b, double x, double y) {
    // A node at the point's height now counts as above it, so a boundary passing through that node
    // is counted once. For y 5, the edge 0 .. 5 reaches 5.0001 and spans it, while the edge 5 ..
    // 10 starts at 5.0001 and does not.
    if (a.y == y) a.y += 0.0001;
    if (b.y == y) b.y += 0.0001;
    const double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
    if (!(lo < y && y < hi)) return false;
    if (a.x < x && b.x < x) return true;
    if (x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x)) return x > a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
    return false;
}

bool InsideBox(double x, double y, const TBoundRect& box) {
    return !(x < box.Left || x > box.Right || y < box.Bottom || y > box.Top);
}

const TOneNode& EdgeEnd(const TOneSbp& sbp, std::size_t i) { return sbp.Node[i + 1 < sbp.Node.size() ? i + 1 : 0]; }

}  // namespace

bool IsPointInsideSbp(double x, double y, const TOneSbp& Sbp) {
    if (!InsideBox(x, y, Sbp.BoundBox) || Sbp.Node.size() <= 3) return false;
    int crossings = 0;
    for (std::size_t i = 0; i < Sbp.Node.size(); ++i)
        if (EdgeCountsLeftOf(Sbp.Node[i], EdgeEnd(Sbp, i), x, y)) ++crossings;
    return (crossings % 2) == 1;
}

// Sorts the edges into horizontal bands so that Contains can look at a single one. It keeps a
// reference and edge indexes, so the polygon must outlive the test and keep its nodes unchanged.
SbpInsideTest::SbpInsideTest(const TOneSbp& Sbp) : sbp_(Sbp) {
    const std::size_t n = Sbp.Node.size();
    bottom_ = Sbp.BoundBox.Bottom;
    const double height = Sbp.BoundBox.Top - Sbp.BoundBox.Bottom;
    const std::size_t rows = std::clamp<std::size_t>(n, 1, 4096);
    // Leaves rows_ empty, which makes Contains fall back to the test over the full polygon.
    if (!(height > 0.0) || !std::isfinite(height)) return;
    rowHeight_ = height / static_cast<double>(rows);
    rows_.resize(rows);
    for (std::size_t i = 0; i < n; ++i) {
        const TOneNode& a = Sbp.Node[i];
        const TOneNode& b = EdgeEnd(Sbp, i);
        // The raised end reaches at most 0.0001 above the edge.
        const std::size_t r0 = Row(std::min(a.y, b.y)), r1 = Row(std::max(a.y, b.y) + 0.0001);
        // The edge goes into each band it touches: with bands 2 high from 0, an edge from 3 to 7
        // is listed in bands 1 to 3.
        for (std::size_t r = r0; r <= r1; ++r) rows_[r].push_back(static_cast<int>(i));
    }
}

std::size_t SbpInsideTest::Row(double y) const {
    const double row = std::floor((y - bottom_) / rowHeight_);
    if (std::isnan(row)) return 0;  // such an edge or point never counts
    // The top of the box divides to rows_.size(), one past the last band, and the clamp brings it
    // back.
    return static_cast<std::size_t>(std::clamp(row, 0.0, static_cast<double>(rows_.size() - 1)));
}

bool SbpInsideTest::Contains(double x, double y) const {
    if (rows_.empty()) return IsPointInsideSbp(x, y, sbp_);
    if (!InsideBox(x, y, sbp_.BoundBox) || sbp_.Node.size() <= 3) return false;
    int crossings = 0;
    for (int i : rows_[Row(y)])
        if (EdgeCountsLeftOf(sbp_.Node[static_cast<std::size_t>(i)], EdgeEnd(sbp_, static_cast<std::size_t>(i)), x, y))
            ++crossings;
    return (crossings % 2) == 1;
}

}  // namespace packing

TOutputCircles CircleFill(const TInputCircles& Input, const shapes::TOneShapeNew& Shape) {
    using namespace packing;
    TOutputCircles result;
    // Declared outside the try so that circles already stored in the groups survive an exception.
    std::vector<TOneShape> groups;
    try {
        const TInputCircles sizes = UsableSizes(Input);
        if (sizes.Count < 1) return result;
        std::vector<TOneSbp> pool;
        if (!LoadCircleSubPaths(Shape.Curve(), pool)) return result;
        FlattenSubPaths(pool);
        SimplifySubPaths(pool);
        groups = GroupSubPathsIntoShapes(pool);
        DensifyBoundary(groups, sizes.Circle.front().R);
        for (TOneShape& group : groups) TriangulateShape(group);
        for (TOneShape& group : groups) PlaceCircles(group, sizes);
    } catch (...) {
        // The circles placed so far are the result.
    }
    try {
        for (const TOneShape& group : groups)
            for (const TOneCircle& c : group.Circ) result.Circle.push_back({c.x, c.y, c.ID, c.R});
        result.Count = static_cast<int>(result.Circle.size());
    } catch (...) {
        // A list cut short by a failed append would not match Count, so it is dropped whole.
        result = TOutputCircles{};
    }
    return result;
}

}  // namespace glimra::fills
