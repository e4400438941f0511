// Stages 5, 6, 9 and 10: linking the skeleton cells into a graph.
#include <algorithm>
#include <climits>
#include <cmath>

#include "centerline/CenterLineTracer.h"

namespace glimra::centerline {

namespace {
struct NearestLink {
    int distSqr = INT_MAX;
    int point = -1;
    // Keeps the first found among equal distances: the lower linked index.
    bool Improves(int d, int q) const { return d < distSqr || (d == distSqr && q < point); }
};
}  // namespace

int CenterLineTracer::BuildPixelGraph() {
    SkelPoints.clear();
    SkelEdges.clear();
    for (int row = CellBox.minrow; row <= CellBox.maxrow; ++row)
        for (int col = CellBox.mincol; col <= CellBox.maxcol; ++col)
            if (KindAt(row, col) % 2 == 1) SkelPoints.push_back(Cell{row, col});
    const int count = static_cast<int>(SkelPoints.size());
    if (count == 0) return -1;
    SkelEdges.reserve(count - 1);

    // Per unlinked point its nearest linked point, kept up to date as points
    // get linked, in place of the scan over all pairs of every pass. The
    // nearest linked point in sight is needed only when the nearest pair
    // leaves the shape; it is brought up to date lazily, nearest points first.
    std::vector<NearestLink> nearest(count), nearestInside(count);
    std::vector<int> checkedUpTo(count, 0);
    std::vector<int> linkOrder;
    std::vector<int> unlinked;
    std::vector<int> linked;
    for (int p = 1; p < count; ++p) unlinked.push_back(p);

    auto markLinked = [&](int point) {
        LinkPoint(point);
        linked.insert(std::lower_bound(linked.begin(), linked.end(), point), point);
        unlinked.erase(std::lower_bound(unlinked.begin(), unlinked.end(), point));
        linkOrder.push_back(point);
        const Cell& at = SkelPoints[point];
        for (int p : unlinked) {
            const int d = CellDistSqr(SkelPoints[p], at);
            if (nearest[p].Improves(d, point)) nearest[p] = {d, point};
        }
    };
    auto refreshInside = [&](int p) {
        for (; checkedUpTo[p] < static_cast<int>(linkOrder.size()); ++checkedUpTo[p]) {
            const int l = linkOrder[checkedUpTo[p]];
            const int d = CellDistSqr(SkelPoints[p], SkelPoints[l]);
            if (nearestInside[p].Improves(d, l) && IsSegmentInside(SkelPoints[p], SkelPoints[l]))
                nearestInside[p] = {d, l};
        }
    };
    // The first pair (unlinked, linked) in sight with the smallest distance.
    auto nearestPairInside = [&]() {
        std::vector<int> order = unlinked;
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return nearest[a].distSqr != nearest[b].distSqr ? nearest[a].distSqr < nearest[b].distSqr : a < b;
        });
        int best = -1;
        for (int u : order) {
            // No point is nearer in sight than it is at all.
            if (best != -1 && nearest[u].distSqr > nearestInside[best].distSqr) break;
            refreshInside(u);
            if (nearestInside[u].point < 0) continue;
            if (best == -1 || nearestInside[u].distSqr < nearestInside[best].distSqr ||
                (nearestInside[u].distSqr == nearestInside[best].distSqr && u < best))
                best = u;
        }
        return best;
    };
    LinkPoint(0);
    linked.push_back(0);
    linkOrder.push_back(0);
    for (int p : unlinked) nearest[p] = {CellDistSqr(SkelPoints[p], SkelPoints[0]), 0};

    auto score = [&](int u, int l, int distSqr) {
        const int ku = PointKind(u), kl = PointKind(l);
        double s = (ku == KindTip || kl == KindLinkedTip)
                       ? 1.0
                       : MinRadiusAlong(SkelPoints[u], SkelPoints[l]) / std::sqrt(static_cast<double>(distSqr));
        if (ku == KindJunction && kl == KindLinkedJunction)
            s *= JunctionPairFactor;
        else if (ku == KindJunction || kl == KindLinkedJunction)
            s *= JunctionLinkFactor;
        return s;
    };

    while (!unlinked.empty()) {
        int p = -1;
        for (int u : unlinked)
            if (p == -1 || nearest[u].distSqr < nearest[p].distSqr) p = u;
        int q = nearest[p].point;
        const int d = nearest[p].distSqr;
        if (d <= 49) {
            SkelEdges.push_back({p, q});
            markLinked(p);
            continue;
        }
        if (!IsSegmentInside(SkelPoints[p], SkelPoints[q])) {
            const int inside = nearestPairInside();
            if (inside == -1) {
                markLinked(p);  // sees nothing linked: starts a tree of its own
                continue;
            }
            p = inside;
            q = nearestInside[p].point;
        }
        const int pairDist = CellDistSqr(SkelPoints[p], SkelPoints[q]);
        CandidateList listA, listB;
        listA.Offer(p, pairDist);
        listB.Offer(q, pairDist);
        for (int u : unlinked) {
            if (u == p) continue;
            const int d = CellDistSqr(SkelPoints[u], SkelPoints[q]);
            if (listA.CouldTake(d) && IsSegmentInside(SkelPoints[u], SkelPoints[q])) listA.Offer(u, d);
        }
        for (int l : linked) {
            if (l == q) continue;
            const int d = CellDistSqr(SkelPoints[p], SkelPoints[l]);
            if (listB.CouldTake(d) && IsSegmentInside(SkelPoints[p], SkelPoints[l])) listB.Offer(l, d);
        }
        int chosenU = p;
        int chosenL = listB.entries()[0].point;
        double best = score(p, chosenL, listB.entries()[0].distSqr);
        for (size_t k = 1; k < listB.entries().size(); ++k) {
            const auto& e = listB.entries()[k];
            const double s = score(p, e.point, e.distSqr);
            if (s > best) {
                best = s;
                chosenL = e.point;
            }
        }
        if (MinRadiusAlong(SkelPoints[chosenL], SkelPoints[p]) == InscribedRadius(SkelPoints[p])) best *= 2;
        for (const auto& e : listA.entries()) {
            const double s = score(e.point, q, e.distSqr);
            if (s > best) {
                best = s;
                chosenU = e.point;
                chosenL = q;
            }
        }
        SkelEdges.push_back({chosenU, chosenL});
        markLinked(chosenU);
    }
    return 1;
}

void CenterLineTracer::LinkLeafEnds() {
    const int count = static_cast<int>(SkelPoints.size());
    // Edge ends per point and the first edge at each, kept as edges are added.
    std::vector<int> ends(count, 0), firstEdge(count, -1);
    auto addEnds = [&](int edge) {
        const PointPair& e = SkelEdges[edge];
        for (int pt : {e.first, e.last}) {
            if (pt < 0 || pt >= count) continue;
            if (firstEdge[pt] == -1) firstEdge[pt] = edge;
            ++ends[pt];
        }
    };
    for (int k = 0; k < static_cast<int>(SkelEdges.size()); ++k) addEnds(k);

    for (int i = 0; i < count; ++i) {
        if (ends[i] != 1) continue;
        const PointPair& leafEdge = SkelEdges[firstEdge[i]];
        const int o = leafEdge.first == i ? leafEdge.last : leafEdge.first;
        CandidateList candidates;
        for (int m = 0; m < count; ++m) {
            if (m == i || m == o) continue;
            const int d = CellDistSqr(SkelPoints[i], SkelPoints[m]);
            if (!candidates.CouldTake(d)) continue;
            if (VertexAngle(SkelPoints[o], SkelPoints[i], SkelPoints[m]) < 100) continue;
            if (!IsSegmentInside(SkelPoints[i], SkelPoints[m])) continue;
            candidates.Offer(m, d);
        }
        if (candidates.entries().empty()) continue;
        int chosen = -1;
        double best = 0;
        for (const auto& c : candidates.entries()) {
            const int km = PointKind(c.point), ki = PointKind(i);
            double s = (km == KindLinkedTip || ki == KindLinkedTip)
                           ? 1.0
                           : MinRadiusAlong(SkelPoints[c.point], SkelPoints[i]) /
                                 std::sqrt(static_cast<double>(c.distSqr));
            if (km == KindLinkedJunction || ki == KindLinkedJunction) s *= JunctionLinkFactor;
            if (chosen == -1 || s > best) {
                chosen = c.point;
                best = s;
            }
        }
        SkelEdges.push_back({i, chosen});
        addEnds(static_cast<int>(SkelEdges.size()) - 1);
    }

    std::vector<int> junctions;
    for (int i = 0; i < count; ++i)
        if (PointKind(i) == KindLinkedJunction) junctions.push_back(i);
    for (size_t a = 0; a < junctions.size(); ++a)
        for (size_t b = a + 1; b < junctions.size(); ++b) {
            const int i = junctions[a], m = junctions[b];
            const double ri = InscribedRadius(SkelPoints[i]), rm = InscribedRadius(SkelPoints[m]);
            const double length = CellDist(SkelPoints[i], SkelPoints[m]);
            if (length < 1.4 * (ri + rm) && !HasShorterPath(i, m, 1.5 * (ri + rm))) SkelEdges.push_back({i, m});
        }
}

}  // namespace glimra::centerline
