// Stages 7 and 8: pruning corner spurs and merging junctions.
#include <algorithm>
#include <climits>
#include <cmath>
#include <span>

#include "centerline/CenterLineTracer.h"
#include "centerline/FirstPairMerging.h"
#include "centerline/PointGrid.h"
#include "centerline/SegmentSteps.h"

namespace glimra::centerline {

namespace {
// Neighbours of every point in edge order (the order of the edge scans),
// all in one array: each point's run follows the one before.
class EdgeNeighbours {
public:
    EdgeNeighbours(const std::vector<PointPair>& edges, int pointCount)
        : start_(static_cast<size_t>(pointCount) + 1, 0) {
        auto inRange = [&](const PointPair& e) {
            return e.first >= 0 && e.last >= 0 && e.first < pointCount && e.last < pointCount;
        };
        for (const PointPair& e : edges) {
            if (!inRange(e)) continue;
            ++start_[static_cast<size_t>(e.first) + 1];
            if (e.last != e.first) ++start_[static_cast<size_t>(e.last) + 1];
        }
        for (size_t p = 1; p < start_.size(); ++p) start_[p] += start_[p - 1];
        neighbours_.resize(static_cast<size_t>(start_.back()));
        std::vector<int> fill(start_.begin(), start_.end() - 1);
        for (const PointPair& e : edges) {
            if (!inRange(e)) continue;
            neighbours_[static_cast<size_t>(fill[e.first]++)] = e.last;
            if (e.last != e.first) neighbours_[static_cast<size_t>(fill[e.last]++)] = e.first;
        }
    }
    std::span<const int> operator[](int point) const {
        return {neighbours_.data() + start_[static_cast<size_t>(point)],
                static_cast<size_t>(start_[static_cast<size_t>(point) + 1] - start_[static_cast<size_t>(point)])};
    }

private:
    std::vector<int> start_, neighbours_;
};
}  // namespace

void CenterLineTracer::PruneCornerSpurs() {
    const int count = static_cast<int>(SkelPoints.size());
    const EdgeNeighbours adjacency(SkelEdges, count);
    auto isTip = [&](int point) { return PointKind(point) >= KindTip; };
    auto radius = [&](int point) { return InscribedRadius(SkelPoints[point]); };
    struct WalkPoint {
        int point;
        double radius;
    };

    bool flatStep = false;
    for (int leaf = 0; leaf < count; ++leaf) {
        if (adjacency[leaf].size() != 1) continue;
        const int o = adjacency[leaf][0];
        std::vector<WalkPoint> walk{{leaf, radius(leaf)}};
        bool single = true, growing = true;
        bool straight = PointKind(o) > 4;
        int cur = o, prev = leaf;
        while (straight && single && growing) {
            int low = 0, high = 0, next = -1;
            if (cur >= 0)
                for (int nb : adjacency[cur]) {
                    if (nb == prev) continue;
                    if (isTip(nb))
                        ++high;
                    else
                        ++low;
                    next = nb;
                }
            single = low <= 1;
            double step = 0, rise = 0;
            if (single) {
                const WalkPoint before = walk.back();
                walk.push_back({cur, radius(cur)});
                step = CellDist(SkelPoints[before.point], SkelPoints[cur]);
                rise = walk.back().radius - before.radius;
                prev = cur;
                cur = next;
            }
            const Cell& chordEnd = SkelPoints[walk.back().point];
            double sum = 0;
            bool allBelow = true;
            for (size_t k = 1; k < walk.size(); ++k) {
                const double dev = DistanceToLine(SkelPoints[walk[k].point], SkelPoints[leaf], chordEnd);
                sum += dev;
                if (!(dev < LineMaxDevLimit / 2)) {
                    allBelow = false;
                    break;
                }
            }
            straight = allBelow && low == 0 && high == 1 &&
                       sum / static_cast<double>(walk.size()) < LineMeanDevLimit / 2;
            if (single) {
                flatStep = !flatStep && step < 7 && rise == 0 && straight;
                growing = (growing && (rise > 0 || flatStep)) || !straight;
                if (growing) growing = std::abs(step - 2 * rise) <= 7;
            }
        }
        flatStep = !(flatStep && walk.size() > 1);

        if (single && growing && flatStep && walk.size() > 1) {
            // The skeleton must go on past the walk: branch, or run at least
            // the walk's chord length.
            growing = false;
            const double chord = CellDist(SkelPoints[leaf], SkelPoints[walk.back().point]);
            int at = walk.back().point, from = walk[walk.size() - 2].point;
            double running = 0;
            while (single && !growing) {
                int others = 0, onward = -1;
                for (int nb : adjacency[at]) {
                    if (nb == from) continue;
                    ++others;
                    onward = nb;
                }
                growing = others > 1;
                if (others == 1) {
                    running += CellDist(SkelPoints[at], SkelPoints[onward]);
                    growing = running >= chord;
                    from = at;
                    at = onward;
                }
                single = growing || others > 0;
            }
        }
        if (single && growing && flatStep && walk.size() > 1 && cur >= 0) {
            int ordinary = 0, onward = -1;
            for (int nb : adjacency[cur]) {
                if (nb == prev || isTip(nb)) continue;
                ++ordinary;
                onward = nb;
            }
            if (ordinary == 1) {
                int further = 0;
                for (int nb : adjacency[onward])
                    if (nb != cur && !isTip(nb)) ++further;
                single = further <= 2;
            }
        }
        if (single && growing && flatStep)
            for (const WalkPoint& w : walk) SetKind(SkelPoints[w.point], KindSpur);
    }

    for (const Cell& c : SkelPoints) {
        const int k = KindAt(c);
        if (k == KindTip) SetKind(c, KindPoint);
        if (k == KindLinkedTip) SetKind(c, KindLinkedPoint);
        if (k == KindSpur) SetKind(c, KindNone);
    }

    // The kept points in row-major order; an old point maps to the one at
    // its grid index.
    std::vector<Cell> points;
    ForEachBoxKind([&](int row, int col, int) { points.push_back(Cell{row, col}); });
    auto newIndex = [&](int old) {
        if (old < 0 || old >= count) return -1;
        const Cell& c = SkelPoints[old];
        if (!InCellBox(c.row, c.col)) return -1;
        const int64_t key = static_cast<int64_t>(c.row) * GridWidth + c.col;
        if (key < 0 || key >= static_cast<int64_t>(GridWidth) * GridHeight) return -1;
        const Cell at{static_cast<int>(key / GridWidth), static_cast<int>(key % GridWidth)};
        auto it = std::lower_bound(points.begin(), points.end(), at, [](const Cell& a, const Cell& b) {
            return a.row != b.row ? a.row < b.row : a.col < b.col;
        });
        return it != points.end() && *it == at ? static_cast<int>(it - points.begin()) : -1;
    };
    // Each old point is looked up once, not once per edge end.
    std::vector<int> newOf(static_cast<size_t>(count));
    for (int old = 0; old < count; ++old) newOf[old] = newIndex(old);
    auto mapped = [&](int old) { return old >= 0 && old < count ? newOf[old] : -1; };
    std::vector<PointPair> edges;
    edges.reserve(SkelEdges.size());
    for (const PointPair& e : SkelEdges) {
        const int a = mapped(e.first), b = mapped(e.last);
        if (a >= 0 && b >= 0) edges.push_back({a, b});
    }
    SkelPoints = std::move(points);
    SkelEdges = std::move(edges);
}

namespace {
struct MergingJunction {
    Cell at;
    int degree;
    int state;  // 0 merged away, 1 never merged, 2 result of a merge
};

// Junction k goes into j, which moves to their middle.
void MergeInto(std::vector<MergingJunction>& junctions, int j, int k) {
    junctions[k].state = 0;
    junctions[j].state = 2;
    junctions[j].at = Cell{static_cast<int>(std::trunc((junctions[j].at.row + junctions[k].at.row) / 2.0)),
                           static_cast<int>(std::trunc((junctions[j].at.col + junctions[k].at.col) / 2.0))};
    junctions[j].degree += junctions[k].degree;
}

// Merges the nearest pair in reach, the first in (j, k) order among equal
// distances, until no pair is in reach. unmerged holds the junctions' cells
// before any merge.
void MergeNearestPairs(const CenterLineTracer& t, std::vector<MergingJunction>& junctions, const PointGrid& unmerged) {
    const int jc = static_cast<int>(junctions.size());
    // A junction's reach changes only when it takes part in a merge.
    auto reachOf = [&](const MergingJunction& x) {
        const double r = t.InscribedRadius(x.at);
        return x.degree >= 4 ? r * 0.3 : r;
    };
    std::vector<double> reachAt(jc);
    for (int j = 0; j < jc; ++j) reachAt[j] = reachOf(junctions[j]);
    // Each row j keeps its own first nearest partner k > j; a merge of
    // (j, k) changes only the pairs of j and k, so only the rows that held
    // one of them as partner, and row j, are measured again.
    struct RowBest {
        int k = -1;
        double dist = 0;
    };
    auto pairDist = [&](int j, int k, double& dist) {
        double reach = reachAt[j] + reachAt[k];
        if (junctions[j].state == 2 || junctions[k].state == 2) reach *= 0.75;
        dist = CenterLineTracer::CellDist(junctions[j].at, junctions[k].at);
        return 0.9 * reach >= dist;
    };
    auto measureRow = [&](int j) {
        RowBest best;
        if (junctions[j].state == 0) return best;
        for (int k = j + 1; k < jc; ++k) {
            if (junctions[k].state == 0) continue;
            double dist;
            if (pairDist(j, k, dist) && (best.k == -1 || dist < best.dist)) best = {k, dist};
        }
        return best;
    };
    // Before any merge a pair is in reach only within 0.9 x its row's reach
    // and the largest one; the squared distances from limit on are beyond.
    double largestReach = 0;
    for (double reach : reachAt)
        if (reach > largestReach) largestReach = reach;
    auto measureFirstRow = [&](int j) {
        RowBest best;
        const double bound = 0.9 * (reachAt[j] + largestReach);
        if (!(bound >= 0)) return best;
        const double limit = std::floor(bound * bound) + 2;
        if (!(limit < INT_MAX)) return measureRow(j);
        unmerged.Collect(junctions[j].at, static_cast<int>(limit), [&](int k, int) {
            double dist;
            if (k > j && pairDist(j, k, dist) &&
                (best.k == -1 || dist < best.dist || (dist == best.dist && k < best.k)))
                best = {k, dist};
        });
        return best;
    };
    std::vector<RowBest> rows(jc);
    for (int j = 0; j < jc; ++j) rows[j] = measureFirstRow(j);
    for (;;) {
        int bestJ = -1;
        for (int j = 0; j < jc; ++j)
            if (rows[j].k != -1 && (bestJ == -1 || rows[j].dist < rows[bestJ].dist)) bestJ = j;
        if (bestJ == -1) break;
        const int bestK = rows[bestJ].k;
        MergeInto(junctions, bestJ, bestK);
        reachAt[bestJ] = reachOf(junctions[bestJ]);
        rows[bestK] = {};
        rows[bestJ] = measureRow(bestJ);
        for (int x = 0; x < bestK; ++x) {
            if (x == bestJ || junctions[x].state == 0) continue;
            RowBest& row = rows[x];
            if (row.k == bestK || row.k == bestJ) {
                row = measureRow(x);
            } else if (x < bestJ) {
                double dist;
                if (pairDist(x, bestJ, dist) &&
                    (row.k == -1 || dist < row.dist || (dist == row.dist && bestJ < row.k)))
                    row = {bestJ, dist};
            }
        }
    }
}
}  // namespace

void CenterLineTracer::MergeJunctions() {
    ForEachBoxKind([&](int row, int col, int) { SetKind(row, col, KindPoint); });

    const int count = static_cast<int>(SkelPoints.size());
    std::vector<int> ends(count, 0);
    for (const PointPair& e : SkelEdges) {
        if (e.first >= 0 && e.first < count) ++ends[e.first];
        if (e.last >= 0 && e.last < count) ++ends[e.last];
    }
    std::vector<MergingJunction> junctions;
    for (int i = 0; i < count; ++i)
        if (ends[i] > 2) junctions.push_back({SkelPoints[i], ends[i], 1});
    const int jc = static_cast<int>(junctions.size());

    // Clears the points of more than one edge nearer than the limit (squared).
    const PointGrid grid(SkelPoints);
    auto clearAround = [&](const Cell& centre, double limit) {
        // An integer distance is below the limit when it is below its ceiling.
        if (!(limit > 0)) return;
        grid.Collect(centre, static_cast<int>(std::ceil(limit)), [&](int k, int) {
            if (ends[k] > 1) SetKind(SkelPoints[k], KindNone);
        });
    };
    // The junctions as they are before any merge.
    std::vector<Cell> unmerged(static_cast<size_t>(jc));
    for (int j = 0; j < jc; ++j) unmerged[j] = junctions[j].at;
    const PointGrid junctionGrid(unmerged);
    for (int j = 0; j < jc; ++j) {
        const double r = InscribedRadius(junctions[j].at);
        double limit = 0.1 * r * r;
        if (junctions[j].degree == 3) {
            bool alone = true;
            junctionGrid.Collect(junctions[j].at, 50, [&](int k, int) { alone = alone && k == j; });
            if (alone) limit = 0.75 * r * r;
        }
        clearAround(junctions[j].at, limit);
    }

    MergeNearestPairs(*this, junctions, junctionGrid);
    // Then the pairs with a ridge between them, each the first in (j, k) order.
    const bool cacheUsable = radiusCache_.size() == GridRaster.size();
    const double* triedRadii = TriedRadii();
    // No sample reaches past this. Sample l of n lies l steps from one end
    // and n - l from the other along the longer axis, so at least as far
    // in distance: a sample is no ridge unless both are below its reach,
    // and a pair is none when half its steps are not.
    const double reachBound = 1.2 * triedRadii[RadiusStepBound()];
    auto mayBeRidge = [&](const Cell& a, const Cell& b) { return (ChebyshevSteps(a, b) + 1) / 2 < reachBound; };
    auto ridgeBetween = [&](const Cell& a, const Cell& b) {
        const int n = ChebyshevSteps(a, b);
        if (n == 0) return 1.2 * InscribedRadius(a) > 0;
        // Sample l lies l steps from a and n - l from b along the longer
        // axis, so it is at least that far from each: a reach up to the
        // larger of the two cannot pass both distances.
        SegmentSteps cells(a, b, n);
        for (int l = 0; l <= n; ++l, cells.Next()) {
            const int beyond = std::max(l, n - l);
            if (beyond >= reachBound) continue;
            const Cell s = cells.At();
            const int16_t known = cacheUsable && InGrid(s.row, s.col) ? radiusCache_[Index(s.row, s.col)] : -1;
            const double reach = 1.2 * (known >= 0 ? triedRadii[known] : InscribedRadius(s));
            if (reach <= beyond) continue;
            if (reach > CellDist(s, a) && reach > CellDist(s, b)) return true;
        }
        return false;
    };
    // A pair's test reads the two junctions' places and the raster alone,
    // and a merge moves only its first junction.
    MergeFirstPassingPairs(
        jc, [&](int j) { return junctions[j].state != 0; },
        [&](int j, int k) {
            const Cell &a = junctions[j].at, &b = junctions[k].at;
            return mayBeRidge(a, b) && IsSegmentInside(a, b) && ridgeBetween(a, b);
        },
        [&](int j, int k) { MergeInto(junctions, j, k); });
    for (const MergingJunction& j : junctions) {
        if (j.state == 0) continue;
        const double r = 0.4 * InscribedRadius(j.at);
        clearAround(j.at, r * r);
    }
    for (const MergingJunction& j : junctions)
        if (j.state != 0) SetKind(j.at, j.degree == 3 ? KindPoint : KindJunction);
}

}  // namespace glimra::centerline
