/*
 * Finds where segments cross by comparing pairs whose bounding boxes overlap. Segments are listed
 * with their box and position, sorted by left edge and swept from left to right; overlapping pairs
 * go to the exact crossing test. The sweep hands over pairs in left-edge order, so both callers
 * put them back into path order before computing parameters. The results are then sorted along the
 * first curve and near-equal points merged.
 */
#include "drawhost/geometry/Crossings.h"

#include "drawhost/geometry/GeomBridge.h"

#include <algorithm>
#include <cmath>

namespace glimra::drawhost::geometry {

namespace {

// Measured in segment parameter, not in millimetres.
constexpr double JointEpsilon = 1e-9;

// The segment pointer refers into the caller's paths, which must stay unchanged while items are in
// use.
struct Item {
    Box box;
    SegmentRef ref;
    const Segment* segment;
    int set;  // 0 for a, 1 for b
};

void AddItems(const Paths& paths, int set, std::vector<Item>& items) {
    for (int p = 0; p < static_cast<int>(paths.size()); ++p)
        for (int s = 0; s < static_cast<int>(paths[p].segments.size()); ++s)
            items.push_back({ExactBounds(paths[p].segments[s]), {p, s}, &paths[p].segments[s], set});
}

// Pairs of items whose boxes overlap: sort by left edge and sweep, so that
// only boxes that share an X range are compared.
template <typename Visit>
void SweepPairs(std::vector<Item>& items, Visit visit) {
    // Sorting comes first because the active list holds pointers into this vector, which must not
    // be reordered afterwards.
    std::sort(items.begin(), items.end(), [](const Item& x, const Item& y) { return x.box.left < y.box.left; });
    std::vector<const Item*> active;
    for (const Item& item : items) {
        // Left edges only grow from here on, so a box that ends before this one can meet no later
        // box. With X ranges 0..2, 1..4 and 3..5, the third drops the first and is compared with
        // the second.
        std::erase_if(active, [&](const Item* a) { return a->box.right < item.box.left; });
        for (const Item* a : active)
            if (a->box.bottom <= item.box.top && item.box.bottom <= a->box.top) visit(*a, item);
        active.push_back(&item);
    }
}

bool Before(const Crossing& x, const Crossing& y) {
    if (x.first.subPath != y.first.subPath) return x.first.subPath < y.first.subPath;
    if (x.first.segment != y.first.segment) return x.first.segment < y.first.segment;
    return x.firstT < y.firstT;
}

void Deduplicate(std::vector<Crossing>& list) {
    std::sort(list.begin(), list.end(), Before);
    std::vector<Crossing> out;
    for (const Crossing& c : list) {
        bool duplicate = false;
        // A crossing on a node shared by two segments is found at the end of one and the start of
        // the next. Sorting brings these close together, so looking back over the last eight kept
        // points is enough for them.
        for (auto it = out.rbegin(); it != out.rend() && it - out.rbegin() < 8; ++it)
            if (Geom::distance(it->point, c.point) < 1e-7) duplicate = true;
        if (!duplicate) out.push_back(c);
    }
    list = std::move(out);
}

}  // namespace

std::vector<Crossing> SegmentCrossings(const Segment& a, const Segment& b) {
    std::vector<Crossing> out;
    if (a.kind == SegmentKind::Line && b.kind == SegmentKind::Line) {
        const Point d = a.end - a.start, f = b.end - b.start;
        const double denom = Geom::cross(d, f);
        // Parallel lines give no crossing, even when they overlap.
        if (std::abs(denom) < 1e-15) return out;
        const Point w = b.start - a.start;
        // For a from (0, 0) to (4, 0) and b from (1, -1) to (1, 1), denom is 8, u is 2 / 8 = 0.25
        // and v is 4 / 8 = 0.5, which is the point (1, 0).
        double u = Geom::cross(w, f) / denom;
        const double v = Geom::cross(w, d) / denom;
        if (u < -1e-12 || u > 1 + 1e-12 || v < -1e-12 || v > 1 + 1e-12) return out;
        u = std::clamp(u, 0.0, 1.0);
        // The two segment references stay at their defaults here; the callers working on whole
        // paths fill them in.
        out.push_back({a.PointAt(u), {}, {}, u, std::clamp(v, 0.0, 1.0)});
        return out;
    }
    const auto ca = ToGeomCurve(a), cb = ToGeomCurve(b);
    for (const Geom::CurveIntersection& x : ca->intersect(*cb, 1e-9))
        out.push_back({x.point(), {}, {}, x.first, x.second});
    return out;
}

std::vector<Crossing> CrossingsBetween(const Paths& a, const Paths& b) {
    std::vector<Item> items;
    AddItems(a, 0, items);
    AddItems(b, 1, items);
    std::vector<Crossing> result;
    SweepPairs(items, [&](const Item& x, const Item& y) {
        if (x.set == y.set) return;
        // Restores a before b, so that firstT belongs to the segment of a whichever box started
        // further left.
        const Item& ia = x.set == 0 ? x : y;
        const Item& ib = x.set == 0 ? y : x;
        for (Crossing c : SegmentCrossings(*ia.segment, *ib.segment)) {
            c.first = ia.ref;
            c.second = ib.ref;
            result.push_back(c);
        }
    });
    Deduplicate(result);
    return result;
}

std::vector<Crossing> SelfCrossings(const Paths& paths) {
    std::vector<Item> items;
    AddItems(paths, 0, items);
    std::vector<Crossing> result;
    SweepPairs(items, [&](const Item& x, const Item& y) {
        // The joint test below relies on i1 being the earlier segment of the path.
        const bool xFirst = x.ref.subPath < y.ref.subPath || (x.ref.subPath == y.ref.subPath && x.ref.segment < y.ref.segment);
        const Item& i1 = xFirst ? x : y;
        const Item& i2 = xFirst ? y : x;
        for (Crossing c : SegmentCrossings(*i1.segment, *i2.segment)) {
            // The shared node of neighbouring segments is no crossing.
            const bool atJoint = i1.ref.subPath == i2.ref.subPath &&
                                 ((i1.ref.segment + 1 == i2.ref.segment && c.firstT > 1 - JointEpsilon && c.secondT < JointEpsilon) ||
                                  (paths[i1.ref.subPath].closed && i1.ref.segment == 0 &&
                                   i2.ref.segment + 1 == static_cast<int>(paths[i1.ref.subPath].segments.size()) &&
                                   c.firstT < JointEpsilon && c.secondT > 1 - JointEpsilon));
            // Neighbours 0 and 1 meet at parameters 1 and 0; the first and last segments of a
            // closed path meet at 0 and 1. With two segments in a closed path both cases apply,
            // one per joint. Neighbours that cross elsewhere are still reported.
            if (atJoint) continue;
            c.first = i1.ref;
            c.second = i2.ref;
            result.push_back(c);
        }
    });
    Deduplicate(result);
    return result;
}

}  // namespace glimra::drawhost::geometry
