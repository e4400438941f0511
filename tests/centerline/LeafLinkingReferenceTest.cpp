// Leaf linking against a plain rendering of its rules: every point offered
// to every leaf end in index order, the turn measured by its arccosine.
#include <gtest/gtest.h>

#include <cmath>

#include "TracerFixture.h"

namespace glimra::centerline::test {
namespace {

// The leaf ends' links, then the links of near junction pairs, every pair in
// order; gives the number of those.
int PlainLinkLeafEnds(CenterLineTracer& t) {
    const int count = static_cast<int>(t.SkelPoints.size());
    const auto& pts = t.SkelPoints;
    auto edgesAt = [&](int p) {
        int n = 0;
        for (const PointPair& e : t.SkelEdges) n += (e.first == p) + (e.last == p);
        return n;
    };
    for (int i = 0; i < count; ++i) {
        if (edgesAt(i) != 1) continue;
        int o = -1;
        for (const PointPair& e : t.SkelEdges)
            if (e.first == i || e.last == i) {
                o = e.first == i ? e.last : e.first;
                break;
            }
        CandidateList candidates;
        for (int m = 0; m < count; ++m) {
            if (m == i || m == o) continue;
            const int d = CenterLineTracer::CellDistSqr(pts[i], pts[m]);
            if (!candidates.CouldTake(d)) continue;
            if (CenterLineTracer::VertexAngle(pts[o], pts[i], pts[m]) < 100) continue;
            if (!t.IsSegmentInside(pts[i], pts[m])) continue;
            candidates.Offer(m, d);
        }
        int chosen = -1;
        double best = 0;
        for (const auto& c : candidates.entries()) {
            const int km = t.PointKind(c.point), ki = t.PointKind(i);
            double s = (km == KindLinkedTip || ki == KindLinkedTip)
                           ? 1.0
                           : t.MinRadiusAlong(pts[c.point], pts[i]) / std::sqrt(static_cast<double>(c.distSqr));
            if (km == KindLinkedJunction || ki == KindLinkedJunction) s *= CenterLineTracer::JunctionLinkFactor;
            if (chosen == -1 || s > best) chosen = c.point, best = s;
        }
        if (chosen >= 0) t.SkelEdges.push_back({i, chosen});
    }
    const size_t leafLinked = t.SkelEdges.size();
    for (int i = 0; i < count; ++i)
        for (int m = i + 1; m < count; ++m) {
            if (t.PointKind(i) != KindLinkedJunction || t.PointKind(m) != KindLinkedJunction) continue;
            const double ri = t.InscribedRadius(pts[i]), rm = t.InscribedRadius(pts[m]);
            if (CenterLineTracer::CellDist(pts[i], pts[m]) < 1.4 * (ri + rm) && !t.HasShorterPath(i, m, 1.5 * (ri + rm)))
                t.SkelEdges.push_back({i, m});
        }
    return static_cast<int>(t.SkelEdges.size() - leafLinked);
}

TEST(LinkLeafEnds, LinksTheLeafEndsAsThePlainScanOverAllPoints) {
    auto groups = JunctionRichGroups();
    // A comb: many leaf ends facing each other across narrow gaps.
    std::vector<TraceNode> comb{{0, 0}, {0, 60}, {4, 60}, {4, 6}};
    for (int k = 0; k < 7; ++k) {
        const double x = 4 + k * 8;
        comb.insert(comb.end(), {{x + 2, 6}, {x + 2, 50}, {x + 6, 50}, {x + 6, 6}});
    }
    comb.insert(comb.end(), {{64, 6}, {64, 0}});
    std::reverse(comb.begin(), comb.end());
    groups.push_back({PolygonPath(comb)});
    // A hatch: bars crossing around square holes, with a leaf end at
    // every hole once the junctions have been merged.
    std::vector<TracePath> hatch{PolygonPath({{0, 0}, {0, 50.5}, {50.5, 50.5}, {50.5, 0}})};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            const double x = 2.5 + c * 8, y = 2.5 + r * 8;
            hatch.push_back(PolygonPath({{x, y}, {x + 5.5, y}, {x + 5.5, y + 5.5}, {x, y + 5.5}}));
        }
    groups.push_back(hatch);
    // Small holes close together in a wide square: junctions near enough
    // to each other to be linked in pairs.
    for (double gap : {4.0, 5.0}) {
        std::vector<TracePath> holes{PolygonPath({{-40, -40}, {-40, 40}, {40, 40}, {40, -40}})};
        for (int k = 0; k < 3; ++k) {
            const double x = -10 + k * gap, y = -3;
            holes.push_back(PolygonPath({{x, y}, {x + 3, y}, {x + 3, y + 3}, {x, y + 3}}));
        }
        groups.push_back(holes);
    }
    int leafEdges = 0, junctionEdges = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        for (int stage : {5, 9}) {
            CenterLineTracer fast = TracedThrough(groups[g], stage);
            CenterLineTracer plain = fast;
            const size_t before = fast.SkelEdges.size();
            fast.LinkLeafEnds();
            junctionEdges += PlainLinkLeafEnds(plain);
            ASSERT_EQ(fast.SkelEdges.size(), plain.SkelEdges.size()) << g;
            for (size_t k = before; k < plain.SkelEdges.size(); ++k) {
                EXPECT_EQ(fast.SkelEdges[k].first, plain.SkelEdges[k].first) << g << " edge " << k;
                EXPECT_EQ(fast.SkelEdges[k].last, plain.SkelEdges[k].last) << g << " edge " << k;
            }
            leafEdges += static_cast<int>(plain.SkelEdges.size() - before);
        }
    }
    EXPECT_GT(leafEdges, 5);
    EXPECT_GT(junctionEdges, 0);
}

}  // namespace
}  // namespace glimra::centerline::test
