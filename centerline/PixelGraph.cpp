// Stages 5, 6, 9 and 10: linking the skeleton cells into a graph.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <queue>

#include "centerline/CenterLineTracer.h"
#include "centerline/PointGrid.h"
#include "centerline/PointRows.h"
#include "centerline/SetRuns.h"

namespace glimra::centerline {

namespace {
struct NearestLink {
    int distSqr = INT_MAX;
    int point = -1;
    // Keeps the first found among equal distances: the lower linked index.
    bool Improves(int d, int q) const { return d < distSqr || (d == distSqr && q < point); }
};
// Whether VertexAngle(o, v, m) >= 100 degrees. The arccosine is needed only
// where the cosine lies too near to cos 100 degrees to tell: elsewhere the
// cosine is compared by its square, from the dot product and the squared
// lengths, which are exact for cells.
bool TurnsAway(const Cell& o, const Cell& v, const Cell& m) {
    if (o == v || m == v) return false;
    // The dot product of cell differences is exact in integers too.
    const int intDot = (o.row - v.row) * (m.row - v.row) + (o.col - v.col) * (m.col - v.col);
    if (intDot >= 0) return false;  // at most 90 degrees
    const double ur = o.row - v.row, uc = o.col - v.col;
    const double wr = m.row - v.row, wc = m.col - v.col;
    const double dot = ur * wr + uc * wc;
    const double lengths = (ur * ur + uc * uc) * (wr * wr + wc * wc);
    constexpr double Threshold = 0.17364817766693033;  // -cos 100 degrees
    constexpr double Undecided = 1e-6;                 // far above the rounding of the arccosine
    const double square = dot * dot;
    if (square > (Threshold + Undecided) * (Threshold + Undecided) * lengths) return true;
    if (square < (Threshold - Undecided) * (Threshold - Undecided) * lengths) return false;
    return CenterLineTracer::VertexAngle(o, v, m) >= 100;
}

// The first of count candidates with the largest score(k, true), where
// score(k, false) is a bound that score(k, true) never passes. The exact
// scores are taken from the largest bound down, and only for candidates
// that no exact score taken so far beats or, coming first, equals. With a
// floor, only those whose bound passes it are scored: -1 when none is.
template <typename Score>
int FirstLargestScore(int count, Score&& score, std::optional<double> floor = std::nullopt) {
    constexpr int Most = CandidateList::Capacity;
    std::array<double, Most> bound{}, exact{};
    std::array<bool, Most> known{};
    std::array<int, Most> order{};
    for (int k = 0; k < count; ++k) {
        bound[k] = score(k, false);
        order[k] = k;
    }
    std::stable_sort(order.begin(), order.begin() + count, [&](int a, int b) { return bound[a] > bound[b]; });
    for (int n = 0; n < count; ++n) {
        const int k = order[n];
        bool beaten = false;
        for (int j = 0; j < count && !beaten; ++j)
            beaten = known[j] && (exact[j] > bound[k] || (exact[j] >= bound[k] && j < k));
        if (beaten || (floor && bound[k] <= *floor)) continue;
        exact[k] = score(k, true);
        known[k] = true;
    }
    int chosen = -1;
    for (int k = 0; k < count; ++k)
        if (known[k] && (chosen == -1 || exact[k] > exact[chosen])) chosen = k;
    return chosen;
}

// a / b rounded down, for b > 0.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The largest w with w * w <= v, for v >= 0.
int ISqrt(int v) {
    int w = static_cast<int>(std::sqrt(static_cast<double>(v)));
    while (w > 0 && w * w > v) --w;
    while ((w + 1) * (w + 1) <= v) ++w;
    return w;
}

// The leaf linking's candidate scans. Every point is offered in index order
// until the list is full; from then on only points nearer than its farthest
// entry can change it, so the rest of the scan visits just those, still in
// index order. Offer(m, distSqr) makes the list's own checks.

// Over points in row-major order: in each row only the columns where a point
// turns away from the leaf's edge, and once the list is full only the rows
// and columns within its farthest entry.
template <typename Offer>
void OfferByRows(const std::vector<Cell>& points, const PointRows& rows, int i, int o,
                 const CandidateList& candidates, Offer&& offer) {
    const int count = static_cast<int>(points.size());
    const Cell& at = points[i];
    // A point turns away only where its dot product with the edge is
    // negative: in each row, the columns on one side of a bound.
    const int ur = points[o].row - at.row, uc = points[o].col - at.col;
    auto turningColumns = [&](int r, int& c0, int& c1) {
        const int t = -ur * (r - at.row);  // uc * (col - at.col) < t
        c0 = 0;
        c1 = INT_MAX;
        if (uc > 0)
            c1 = at.col + FloorDiv(t - 1, uc);
        else if (uc < 0)
            c0 = at.col + FloorDiv(-t, -uc) + 1;
        else if (t <= 0)
            c1 = -1;
    };
    int m = count;
    for (int r = 0; r < rows.Rows() && m == count; ++r) {
        int c0, c1;
        turningColumns(r, c0, c1);
        const auto [from, to] = rows.Run(r, c0, c1);
        for (int p = from; p < to; ++p) {
            if (p != i && p != o) offer(p, CenterLineTracer::CellDistSqr(at, points[p]));
            if (candidates.Full()) {
                m = p + 1;
                break;
            }
        }
    }
    if (m >= count || !candidates.Full()) return;
    // Rows from the one of m on, each within the farthest entry as it is then.
    const int farthest = candidates.FarthestDistSqr();
    if (farthest <= 0) return;
    for (int r = std::max(rows.RowOf(m), at.row - ISqrt(farthest - 1)); r < rows.Rows(); ++r) {
        const int dr = r - at.row;
        const int room = candidates.FarthestDistSqr() - 1 - dr * dr;  // dc * dc <= room
        if (room < 0) {
            if (dr > 0) break;
            continue;
        }
        const int reach = ISqrt(room);
        int c0, c1;
        turningColumns(r, c0, c1);
        const auto [from, to] = rows.Run(r, std::max(c0, at.col - reach), std::min(c1, at.col + reach));
        for (int q = std::max(from, m); q < to; ++q)
            if (q != i && q != o) offer(q, CenterLineTracer::CellDistSqr(at, points[q]));
    }
}

// Over points in any order: every point in turn until the list is full, then
// the nearer ones from a grid, sorted back into index order.
template <typename Offer>
void OfferInIndexOrder(const std::vector<Cell>& points, const PointGrid& grid, int i, int o,
                       const CandidateList& candidates, Offer&& offer, std::vector<std::pair<int, int>>& near) {
    const int count = static_cast<int>(points.size());
    int m = 0;
    for (; m < count && !candidates.Full(); ++m)
        if (m != i && m != o) offer(m, CenterLineTracer::CellDistSqr(points[i], points[m]));
    if (m >= count || !candidates.Full()) return;
    near.clear();
    grid.Collect(points[i], candidates.FarthestDistSqr(), [&](int q, int d) {
        if (q >= m && q != i && q != o) near.push_back({q, d});
    });
    std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [q, d] : near) offer(q, d);
}

}  // namespace

int CenterLineTracer::BuildPixelGraph() {
    SkelPoints.clear();
    SkelEdges.clear();
    ForEachBoxKind([&](int row, int col, int kind) {
        if (kind % 2 == 1) SkelPoints.push_back(Cell{row, col});
    });
    const int count = static_cast<int>(SkelPoints.size());
    if (count == 0) return -1;
    SkelEdges.reserve(count - 1);

    // Each step links the first pair (unlinked, linked) with the smallest
    // distance: lowest distance, then lowest unlinked, then lowest linked
    // index. Pairs within a short link are queued as their linked end is
    // linked, so while one is left the queue's least entry is that pair.
    // Only when none is left are the nearest linked points of all unlinked
    // ones needed; they are brought up to date lazily, from the links made
    // since each was last looked at, and so is the nearest linked point in
    // sight, which only a pair leaving the shape asks for.
    constexpr int ShortLinkSqr = 49;
    struct QueuedPair {
        int distSqr, unlinked, linked;
        bool operator>(const QueuedPair& o) const {
            if (distSqr != o.distSqr) return distSqr > o.distSqr;
            if (unlinked != o.unlinked) return unlinked > o.unlinked;
            return linked > o.linked;
        }
    };
    std::priority_queue<QueuedPair, std::vector<QueuedPair>, std::greater<>> shortPairs;
    const PointGrid grid(SkelPoints);
    std::vector<uint8_t> isLinked(count, 0);
    int unlinkedCount = count;
    std::vector<NearestLink> nearest(count), nearestInside(count);
    std::vector<int> nearestUpTo(count, 0), checkedUpTo(count, 0);
    std::vector<int> linkOrder;
    linkOrder.reserve(count);

    auto markLinked = [&](int point) {
        LinkPoint(point);
        isLinked[point] = 1;
        --unlinkedCount;
        linkOrder.push_back(point);
        grid.Collect(SkelPoints[point], ShortLinkSqr + 1, [&](int p, int d) {
            if (!isLinked[p]) shortPairs.push({d, p, point});
        });
    };
    auto refreshNearest = [&](int p) {
        for (; nearestUpTo[p] < static_cast<int>(linkOrder.size()); ++nearestUpTo[p]) {
            const int l = linkOrder[nearestUpTo[p]];
            const int d = CellDistSqr(SkelPoints[p], SkelPoints[l]);
            if (nearest[p].Improves(d, l)) nearest[p] = {d, l};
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
    // The first pair (unlinked, linked) in sight with the smallest distance;
    // the nearest links of the unlinked points are up to date.
    auto nearestPairInside = [&]() {
        std::vector<int> order;
        for (int u = 0; u < count; ++u)
            if (!isLinked[u]) order.push_back(u);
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

    // Without exact, a bound in the same operations: the smallest radius
    // along a link is at most the smaller of its ends'.
    auto score = [&](int u, int l, int distSqr, bool exact) {
        const int ku = PointKind(u), kl = PointKind(l);
        const double radius = exact ? MinRadiusAlong(SkelPoints[u], SkelPoints[l])
                                    : std::min(InscribedRadius(SkelPoints[u]), InscribedRadius(SkelPoints[l]));
        double s = (ku == KindTip || kl == KindLinkedTip) ? 1.0 : radius / std::sqrt(static_cast<double>(distSqr));
        if (ku == KindJunction && kl == KindLinkedJunction)
            s *= JunctionPairFactor;
        else if (ku == KindJunction || kl == KindLinkedJunction)
            s *= JunctionLinkFactor;
        return s;
    };

    markLinked(0);
    while (unlinkedCount > 0) {
        while (!shortPairs.empty() && isLinked[shortPairs.top().unlinked]) shortPairs.pop();
        if (!shortPairs.empty()) {
            const QueuedPair pair = shortPairs.top();
            shortPairs.pop();
            SkelEdges.push_back({pair.unlinked, pair.linked});
            markLinked(pair.unlinked);
            continue;
        }
        // Every pair is longer than a short link: the first unlinked point
        // with the smallest distance to its nearest linked one.
        int p = -1;
        for (int u = 0; u < count; ++u) {
            if (isLinked[u]) continue;
            refreshNearest(u);
            if (p == -1 || nearest[u].distSqr < nearest[p].distSqr) p = u;
        }
        int q = nearest[p].point;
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
        for (int u = 0; u < count; ++u) {
            if (isLinked[u] || u == p) continue;
            const int d = CellDistSqr(SkelPoints[u], SkelPoints[q]);
            if (listA.CouldTake(d) && IsSegmentInside(SkelPoints[u], SkelPoints[q])) listA.Offer(u, d);
        }
        for (int l = 0; l < count; ++l) {
            if (!isLinked[l] || l == q) continue;
            const int d = CellDistSqr(SkelPoints[p], SkelPoints[l]);
            if (listB.CouldTake(d) && IsSegmentInside(SkelPoints[p], SkelPoints[l])) listB.Offer(l, d);
        }
        // The first largest score of each list; an entry of A takes over
        // only above B's best, so A's bounds at or below it are not walked.
        const auto entriesB = listB.entries();
        const auto entriesA = listA.entries();
        auto scoreB = [&](int k, bool exact) {
            const auto& e = entriesB[static_cast<size_t>(k)];
            return score(p, e.point, e.distSqr, exact);
        };
        auto scoreA = [&](int k, bool exact) {
            const auto& e = entriesA[static_cast<size_t>(k)];
            return score(e.point, q, e.distSqr, exact);
        };
        const int firstB = FirstLargestScore(static_cast<int>(entriesB.size()), scoreB);
        int chosenU = p;
        int chosenL = entriesB[static_cast<size_t>(firstB)].point;
        double best = scoreB(firstB, true);
        if (MinRadiusAlong(SkelPoints[chosenL], SkelPoints[p]) == InscribedRadius(SkelPoints[p])) best *= 2;
        const int firstA = FirstLargestScore(static_cast<int>(entriesA.size()), scoreA, best);
        if (firstA != -1 && scoreA(firstA, true) > best) {
            chosenU = entriesA[static_cast<size_t>(firstA)].point;
            chosenL = q;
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

    // Points in row-major order (as the graph stages make them) with no
    // negative coordinate are scanned row by row; others in plain index order.
    const std::optional<PointRows> rows = PointRows::Of(SkelPoints);
    std::optional<PointGrid> grid;
    if (!rows) grid.emplace(SkelPoints);
    const SetRuns runs(*this);
    std::vector<std::pair<int, int>> near;
    for (int i = 0; i < count; ++i) {
        if (ends[i] != 1) continue;
        const PointPair& leafEdge = SkelEdges[firstEdge[i]];
        const int o = leafEdge.first == i ? leafEdge.last : leafEdge.first;
        CandidateList candidates;
        auto consider = [&](int m, int d) {
            if (candidates.Full() && !candidates.CouldTake(d)) return;
            if (!TurnsAway(SkelPoints[o], SkelPoints[i], SkelPoints[m])) return;
            if (!runs.IsSegmentInside(SkelPoints[i], SkelPoints[m])) return;
            candidates.Offer(m, d);
        };
        if (rows)
            OfferByRows(SkelPoints, *rows, i, o, candidates, consider);
        else
            OfferInIndexOrder(SkelPoints, *grid, i, o, candidates, consider, near);
        const auto& entries = candidates.entries();
        if (entries.empty()) continue;
        // The smallest radius along a link is at most the smaller of its
        // ends', so that gives a bound on its score in the same operations.
        auto score = [&](int k, bool exact) {
            const auto& c = entries[static_cast<size_t>(k)];
            const int km = PointKind(c.point), ki = PointKind(i);
            const double radius = exact ? MinRadiusAlong(SkelPoints[c.point], SkelPoints[i])
                                        : std::min(InscribedRadius(SkelPoints[c.point]), InscribedRadius(SkelPoints[i]));
            double s = (km == KindLinkedTip || ki == KindLinkedTip) ? 1.0
                                                                     : radius / std::sqrt(static_cast<double>(c.distSqr));
            if (km == KindLinkedJunction || ki == KindLinkedJunction) s *= JunctionLinkFactor;
            return s;
        };
        const int chosen = entries[static_cast<size_t>(FirstLargestScore(static_cast<int>(entries.size()), score))].point;
        SkelEdges.push_back({i, chosen});
        addEnds(static_cast<int>(SkelEdges.size()) - 1);
    }

    LinkNearJunctions();
}

void CenterLineTracer::LinkNearJunctions() {
    const int count = static_cast<int>(SkelPoints.size());
    std::vector<int> junctions;
    std::vector<Cell> junctionCells;
    bool gridded = true;
    double largestRadius = 0;
    for (int i = 0; i < count; ++i)
        if (PointKind(i) == KindLinkedJunction) {
            junctions.push_back(i);
            junctionCells.push_back(SkelPoints[i]);
            gridded = gridded && SkelPoints[i].row >= 0 && SkelPoints[i].col >= 0;
            largestRadius = std::max(largestRadius, InscribedRadius(SkelPoints[i]));
        }
    auto linkPair = [&](int i, int m) {
        const double ri = InscribedRadius(SkelPoints[i]), rm = InscribedRadius(SkelPoints[m]);
        const double length = CellDist(SkelPoints[i], SkelPoints[m]);
        if (length < 1.4 * (ri + rm) && !HasShorterPath(i, m, 1.5 * (ri + rm))) SkelEdges.push_back({i, m});
    };
    const int junctionCount = static_cast<int>(junctions.size());
    if (!gridded) {
        for (int a = 0; a < junctionCount; ++a)
            for (int b = a + 1; b < junctionCount; ++b) linkPair(junctions[a], junctions[b]);
        return;
    }
    // A pair links only nearer than 1.4 times its radii's sum, so each
    // junction looks among those nearer than that with the largest radius,
    // later ones in order.
    const PointGrid junctionGrid(junctionCells);
    std::vector<int> later;
    for (int a = 0; a < junctionCount; ++a) {
        const double reach = 1.4 * (InscribedRadius(junctionCells[a]) + largestRadius);
        const int limit = static_cast<int>(std::min(std::floor(reach * reach) + 2.0, 2147483647.0));
        later.clear();
        junctionGrid.Collect(junctionCells[a], limit, [&](int b, int) {
            if (b > a) later.push_back(b);
        });
        std::sort(later.begin(), later.end());
        for (int b : later) linkPair(junctions[a], junctions[b]);
    }
}

}  // namespace glimra::centerline
