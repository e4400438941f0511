// The pixel graph against a plain rendering of its rules: the scan over all
// pairs in every pass that the stage replaces with kept nearest links.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "TracerFixture.h"

namespace glimra::centerline::test {
namespace {

// Grows a graph over the box's points of odd kind, one point per round: the nearest pair of an
// unlinked and a linked point is found, nearby alternatives are scored when the pair is far apart,
// and the winner gets an edge and an even kind. Kinds are changed in the tracer itself, so the
// first test works on copies and compares both the edges and the final kinds with those of
// BuildPixelGraph. The second half checks HasShorterPath against a depth-first search over random
// small graphs.
std::vector<PointPair> PlainPixelGraph(CenterLineTracer& t) {
    std::vector<Cell> pts;
    for (int r = t.CellBox.minrow; r <= t.CellBox.maxrow; ++r)
        for (int c = t.CellBox.mincol; c <= t.CellBox.maxcol; ++c)
            if (t.KindAt(r, c) % 2 == 1) pts.push_back({r, c});
    const int n = static_cast<int>(pts.size());
    std::vector<PointPair> edges;
    if (n == 0) return edges;
    auto kind = [&](int i) { return t.KindAt(pts[i]); };
    auto link = [&](int i) {
        const int k = kind(i);
        t.SetKind(pts[i], k == 1 ? 2 : k == 5 ? 6 : 4);
    };
    auto isLinked = [&](int i) { return kind(i) % 2 == 0; };
    // The first point in row order is the seed. Without a linked point the search below would find
    // no pair and end at once.
    link(0);
    auto score = [&](int u, int l, int d) {
        // The base score is the narrowest radius on the way divided by the distance. With radius 3
        // over 10 cells it is 0.3; a linked point of kind 4 raises that to 0.48, and an unlinked
        // point of kind 3 as well to 0.54.
        double s = (kind(u) == 5 || kind(l) == 6) ? 1.0 : t.MinRadiusAlong(pts[u], pts[l]) / std::sqrt(double(d));
        if (kind(u) == 3 && kind(l) == 4)
            s *= 1.8;
        else if (kind(u) == 3 || kind(l) == 4)
            s *= 1.6;
        return s;
    };
    for (;;) {
        int p = -1, q = -1, best = INT_MAX;
        for (int u = 0; u < n; ++u)
            if (!isLinked(u))
                for (int l = 0; l < n; ++l)
                    if (isLinked(l) && CenterLineTracer::CellDistSqr(pts[u], pts[l]) < best) {
                        best = CenterLineTracer::CellDistSqr(pts[u], pts[l]);
                        p = u;
                        q = l;
                    }
        if (p < 0) break;
        // Up to 7 cells apart, the pair is joined without scoring or asking whether the segment
        // stays inside.
        if (best <= 49) {
            edges.push_back({p, q});
            link(p);
            continue;
        }
        if (!t.IsSegmentInside(pts[p], pts[q])) {
            const int first = p;
            // Keeps the blocked point, since p is reused to tell whether any pair in sight exists.
            p = -1;
            best = INT_MAX;
            for (int u = 0; u < n; ++u)
                if (!isLinked(u))
                    for (int l = 0; l < n; ++l)
                        if (isLinked(l) && t.IsSegmentInside(pts[u], pts[l]) &&
                            CenterLineTracer::CellDistSqr(pts[u], pts[l]) < best) {
                            best = CenterLineTracer::CellDistSqr(pts[u], pts[l]);
                            p = u;
                            q = l;
                        }
            if (p < 0) {
                // No unlinked point sees a linked one. Marking this point linked without an edge
                // starts a separate part of the graph and still uses up one point, so the loop
                // ends.
                link(first);
                continue;
            }
        }
        CandidateList a, b;
        const int d = CenterLineTracer::CellDistSqr(pts[p], pts[q]);
        a.Offer(p, d);
        b.Offer(q, d);
        for (int u = 0; u < n; ++u)
            if (!isLinked(u) && u != p && t.IsSegmentInside(pts[u], pts[q]))
                a.Offer(u, CenterLineTracer::CellDistSqr(pts[u], pts[q]));
        for (int l = 0; l < n; ++l)
            if (isLinked(l) && l != q && t.IsSegmentInside(pts[p], pts[l]))
                b.Offer(l, CenterLineTracer::CellDistSqr(pts[p], pts[l]));
        int cu = p, cl = b.entries()[0].point;
        double s = score(p, cl, b.entries()[0].distSqr);
        for (size_t k = 1; k < b.entries().size(); ++k)
            if (score(p, b.entries()[k].point, b.entries()[k].distSqr) > s) {
                s = score(p, b.entries()[k].point, b.entries()[k].distSqr);
                cl = b.entries()[k].point;
            }
        // The way is nowhere narrower than at p itself. Doubling the score makes it harder for the
        // other unlinked points, tried next against q, to displace p.
        if (t.MinRadiusAlong(pts[cl], pts[p]) == t.InscribedRadius(pts[p])) s *= 2;
        for (const auto& e : a.entries())
            if (score(e.point, q, e.distSqr) > s) {
                s = score(e.point, q, e.distSqr);
                cu = e.point;
                cl = q;
            }
        // The newly linked point comes first and the point it was attached to last. The comparison
        // in the test relies on that direction.
        edges.push_back({cu, cl});
        link(cu);
    }
    return edges;
}

TEST(BuildPixelGraph, GivesTheEdgesOfThePlainScanOverAllPairs) {
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        CenterLineTracer fast = TracerOnGrid(90);
        // A comb of strokes with a gap, so that some points are out of sight.
        FillRaster(fast, 5, 5, 84, 84);
        // The slots end at row 69, so the strokes stay joined by the rows from 70 down.
        for (int r = 5; r < 70; ++r)
            for (int c = 20; c < 84; c += 20) fast.GridRaster[r * 90 + c] = 0, fast.GridRaster[r * 90 + c + 1] = 0;
        unsigned state = static_cast<unsigned>(seed) * 2654435761u;
        auto next = [&]() { return (state = state * 1103515245u + 12345u) >> 8; };
        for (int k = 0; k < (seed % 2 ? 40 : 120); ++k) {
            const int r = 6 + static_cast<int>(next() % 77), c = 6 + static_cast<int>(next() % 77);
            // The kinds set are all odd, so every point starts unlinked. About a quarter become 5,
            // a seventh of the rest 3 and the others 1.
            if (fast.RasterAt(r, c)) fast.SetKind(r, c, (next() % 4 == 0) ? 5 : (next() % 7 == 0) ? 3 : 1);
        }
        WholeBox(fast);
        CenterLineTracer plain = fast;
        const auto expected = PlainPixelGraph(plain);
        ASSERT_EQ(fast.BuildPixelGraph(), 1);
        ASSERT_EQ(fast.SkelEdges.size(), expected.size());
        for (size_t e = 0; e < expected.size(); ++e) {
            EXPECT_EQ(fast.SkelEdges[e].first, expected[e].first) << e;
            EXPECT_EQ(fast.SkelEdges[e].last, expected[e].last) << e;
        }
        // Points marked linked without an edge show up here and not in the edge list.
        EXPECT_EQ(fast.SkelKinds, plain.SkelKinds);
    }
}

// Searches depth first for a path whose length stays strictly below the limit. Only the point just
// left is barred, so a walk may go round a cycle; it is the growing length that ends it, which
// needs edges longer than zero.
bool PlainHasShorterPath(const CenterLineTracer& t, int from, int to, int avoid, double length, double limit,
                         bool first) {
    auto len = [&](const PointPair& e) { return CenterLineTracer::CellDist(t.SkelPoints[e.first], t.SkelPoints[e.last]); };
    auto touches = [&](const PointPair& e) { return !first && (e.first == avoid || e.last == avoid); };
    for (const PointPair& e : t.SkelEdges)
        if (((e.first == from && e.last == to) || (e.first == to && e.last == from)) && !touches(e))
            return length + len(e) < limit;
    for (const PointPair& e : t.SkelEdges) {
        if ((e.first != from && e.last != from) || touches(e) || !(length + len(e) < limit)) continue;
        if (PlainHasShorterPath(t, e.first == from ? e.last : e.first, to, from, length + len(e), limit, false))
            return true;
    }
    return false;
}

TEST(HasShorterPath, AnswersAsThePlainRecursiveSearch) {
    int yes = 0, no = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        CenterLineTracer t = TracerOnGrid(40);
        unsigned state = seed * 2654435761u;
        auto next = [&](int n) { return static_cast<int>(((state = state * 1103515245u + 12345u) >> 8) % n); };
        // Four points to a row, 5 cells apart and shifted by 0 to 2, so any two are at least 3
        // cells apart. With limits of at most 33, a path tried has at most ten edges.
        for (int k = 0; k < 12; ++k) t.SkelPoints.push_back({5 + 5 * (k / 4) + next(3), 5 + 5 * (k % 4) + next(3)});
        for (int k = 0; k < 22; ++k) {
            const int a = next(12), b = next(12);
            if (a != b) t.SkelEdges.push_back({a, b});
        }
        for (int from = 0; from < 12; ++from)
            for (int to = 0; to < 12; ++to) {
                if (from == to) continue;
                const double limit = 4.0 + next(30);
                const bool expected = PlainHasShorterPath(t, from, to, -1, 0, limit, true);
                ASSERT_EQ(t.HasShorterPath(from, to, limit), expected) << from << " " << to << " " << limit;
                (expected ? yes : no)++;
            }
    }
    // Of the 2640 questions asked, both answers must come up often, or agreement could come from a
    // constant reply.
    EXPECT_GT(yes, 100);
    EXPECT_GT(no, 100);
}

}  // namespace
}  // namespace glimra::centerline::test
