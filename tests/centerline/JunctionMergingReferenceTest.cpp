// Junction merging against a plain rendering of its rules: every scan over
// every junction or pair, started again from the first pair after each merge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "TraceDigest.h"
#include "TracerFixture.h"
#include "bench/centerline/BenchShapes.h"
#include "centerline/CenterLine.h"
#include "centerline/FirstPairMerging.h"

namespace glimra::centerline::test {
namespace {

// Tallied by the plain version only, so that the tests can demand that their inputs really led to
// merges.
struct MergeCounts {
    int junctions = 0, nearMerges = 0, ridgeMerges = 0;
};

// Works in four steps: clear points around each junction, merge near pairs with the nearest first,
// merge pairs joined by a wide ridge in index order, then clear again and mark the survivors. Only
// the kinds change in t; its points and edges stay as they were.
MergeCounts PlainMergeJunctions(CenterLineTracer& t) {
    t.ForEachBoxKind([&](int row, int col, int) { t.SetKind(row, col, KindPoint); });
    const std::vector<Cell>& pts = t.SkelPoints;
    const int count = static_cast<int>(pts.size());
    // Counts edge ends, not neighbours: a loop from a point to itself adds two, and parallel edges
    // add one each.
    std::vector<int> ends(count, 0);
    for (const PointPair& e : t.SkelEdges) {
        if (e.first >= 0 && e.first < count) ++ends[e.first];
        if (e.last >= 0 && e.last < count) ++ends[e.last];
    }
    struct Junction {
        Cell at;
        int degree;
        // 1 for a junction as found, 2 for one that has absorbed another, 0 for one that was
        // absorbed and no longer takes part.
        int state;
    };
    std::vector<Junction> js;
    for (int i = 0; i < count; ++i)
        if (ends[i] > 2) js.push_back({pts[i], ends[i], 1});
    const int jc = static_cast<int>(js.size());
    MergeCounts counts{jc};
    // Points with a single edge end keep their kind at any distance. The centre is at distance 0,
    // so a junction's own point goes too under a positive limit; survivors are marked again at the
    // end.
    auto clearAround = [&](const Cell& centre, double limit) {
        for (int k = 0; k < count; ++k)
            if (ends[k] > 1 && CenterLineTracer::CellDistSqr(centre, pts[k]) < limit) t.SetKind(pts[k], KindNone);
    };
    for (int j = 0; j < jc; ++j) {
        const double r = t.InscribedRadius(js[j].at);
        double limit = 0.1 * r * r;
        // A junction of degree three with no other within about 7 cells clears a wider circle.
        // With radius 3.1 its limit is 7.2, which takes a point 2 cells away, against 0.96
        // otherwise, which takes only its own cell.
        bool alone = js[j].degree == 3;
        for (int k = 0; k < jc; ++k)
            if (k != j && CenterLineTracer::CellDistSqr(js[j].at, js[k].at) < 50) alone = false;
        if (alone) limit = 0.75 * r * r;
        clearAround(js[j].at, limit);
    }
    // The lower index survives at the midpoint, cut to whole cells: columns 20 and 25 give 22.
    // Degrees are added, edges between the two included, so a merged junction has at least 6.
    auto merge = [&](int j, int k) {
        js[k].state = 0;
        js[j].state = 2;
        js[j].at = Cell{static_cast<int>(std::trunc((js[j].at.row + js[k].at.row) / 2.0)),
                        static_cast<int>(std::trunc((js[j].at.col + js[k].at.col) / 2.0))};
        js[j].degree += js[k].degree;
    };
    std::vector<double> reach(jc);
    auto reachOf = [&](int j) {
        const double r = t.InscribedRadius(js[j].at);
        // From degree four on, the reach is 30 percent of the radius. As merged junctions have at
        // least 6, a radius of 3.1 gives them a reach of only 0.93.
        return js[j].degree >= 4 ? r * 0.3 : r;
    };
    for (int j = 0; j < jc; ++j) reach[j] = reachOf(j);
    for (;;) {
        int bj = -1, bk = -1;
        double best = 0;
        for (int j = 0; j < jc; ++j)
            for (int k = j + 1; k < jc; ++k) {
                if (js[j].state == 0 || js[k].state == 0) continue;
                double sum = reach[j] + reach[k];
                if (js[j].state == 2 || js[k].state == 2) sum *= 0.75;
                const double dist = CenterLineTracer::CellDist(js[j].at, js[k].at);
                // Two unmerged junctions of degree three with radius 3.1 join up to 0.9 x 6.2 =
                // 5.58 cells apart. Among equal distances the first pair scanned wins, because a
                // later one must be strictly nearer.
                if (0.9 * sum >= dist && (bj == -1 || dist < best)) bj = j, bk = k, best = dist;
            }
        if (bj == -1) break;
        merge(bj, bk);
        // The survivor has a new place and degree, so its stored reach must be taken again before
        // the next scan.
        reach[bj] = reachOf(bj);
        ++counts.nearMerges;
    }
    // A pair farther apart than twice the largest reach of any cell has no
    // sample within reach of both ends.
    const double reachBound = 1.2 * CenterLineTracer::TriedRadii()[t.RadiusStepBound()];
    auto ridgeBetween = [&](const Cell& a, const Cell& b) {
        const int n = CenterLineTracer::ChebyshevSteps(a, b);
        for (int l = 0; l <= n; ++l) {
            // Two junctions on the same cell have no steps between them, so that cell is the only
            // sample.
            const Cell s = n == 0 ? a : CenterLineTracer::SegmentSample(a, b, l, n);
            const double r = 1.2 * t.InscribedRadius(s);
            // One sample must reach both ends. With radius 3.1 the reach is 3.72: enough from the
            // middle of a pair 6 cells apart, not of one 8 apart.
            if (r > CenterLineTracer::CellDist(s, a) && r > CenterLineTracer::CellDist(s, b)) return true;
        }
        return false;
    };
    // Each merge moves a junction, so a pair refused earlier may pass now; the scan therefore goes
    // back to the first pair.
    for (bool merged = true; merged;) {
        merged = false;
        for (int j = 0; j < jc && !merged; ++j)
            for (int k = j + 1; k < jc && !merged; ++k) {
                if (js[j].state == 0 || js[k].state == 0) continue;
                const Cell &a = js[j].at, &b = js[k].at;
                // Any cell is at least half the steps, rounded up, from one of the two ends: 5 for
                // a pair 9 steps apart.
                if ((CenterLineTracer::ChebyshevSteps(a, b) + 1) / 2 >= reachBound) continue;
                if (!t.IsSegmentInside(a, b) || !ridgeBetween(a, b)) continue;
                merge(j, k);
                merged = true;
                ++counts.ridgeMerges;
            }
    }
    for (const Junction& j : js)
        if (j.state != 0) {
            const double r = 0.4 * t.InscribedRadius(j.at);
            clearAround(j.at, r * r);
        }
    // Marked in a loop of its own, after all clearing, or a later junction could wipe out the kind
    // just given to a close one. Degree three is left only to junctions that never merged.
    for (const Junction& j : js)
        if (j.state != 0) t.SetKind(j.at, j.degree == 3 ? KindPoint : KindJunction);
    return counts;
}

void ExpectSameKinds(const CenterLineTracer& fast, const CenterLineTracer& plain) {
    ASSERT_EQ(fast.SkelKinds.size(), plain.SkelKinds.size());
    // Counted first and checked once, so that a mismatch gives one failure with its size instead
    // of one for each cell.
    int differing = 0;
    for (size_t k = 0; k < plain.SkelKinds.size(); ++k) differing += fast.SkelKinds[k] != plain.SkelKinds[k];
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(TracerStateDigest(fast), TracerStateDigest(plain));
}

TEST(MergeJunctions, MergesAsThePlainScansOnLatticesOfCloseJunctions) {
    std::vector<std::vector<TracePath>> groups = JunctionRichGroups();
    // Small holes between wide bars: junctions close together, many merged
    // by nearness and along ridges, one merge after another.
    for (const auto& curve : {bench::HoleLattice(20, 1.0, 2.0, 1), bench::HoleLattice(20, 1.5, 2.0, 2, 0.8),
                              bench::HoleLattice(12, 1.0, 3.0, 4, 0.9), bench::HoleLattice(15, 0.5, 2.0, 7, 0.9),
                              bench::DenseHatch(14)})
        groups.push_back(CenterLineGroups(curve).at(0));
    MergeCounts total;
    for (size_t g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE(g);
        CenterLineTracer fast = TracedThrough(groups[g], 7);
        CenterLineTracer plain = fast;
        fast.MergeJunctions();
        const MergeCounts counts = PlainMergeJunctions(plain);
        ExpectSameKinds(fast, plain);
        total.junctions += counts.junctions;
        total.nearMerges += counts.nearMerges;
        total.ridgeMerges += counts.ridgeMerges;
    }
    // Lower bounds on the work done: with few merges, the two versions could agree without the
    // merging rules being tried.
    EXPECT_GT(total.junctions, 1500);
    EXPECT_GT(total.nearMerges, 400);
    EXPECT_GT(total.ridgeMerges, 400);
}

// Junctions scattered over a square with pin holes, so that their radii
// and reaches differ: many equally near pairs and pairs at the edge of
// their reach. Each junction has a loop and one or two leaves.
CenterLineTracer ScatteredJunctions(uint64_t seed, int junctions, int side, int pinHoles) {
    auto next = [&](int below) {
        // Unsigned arithmetic wraps, so a seed gives the same sequence every time. The shift
        // leaves 31 bits, which fit an int.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((seed >> 33) % static_cast<uint64_t>(below));
    };
    CenterLineTracer t = TracerOnGrid(side + 20);
    FillRaster(t, 10, 10, side + 9, side + 9);
    for (int h = 0; h < pinHoles; ++h) t.GridRaster[static_cast<size_t>(10 + next(side)) * t.GridWidth + 10 + next(side)] = 0;
    WholeBox(t);
    for (int j = 0; j < junctions; ++j) {
        const int at = static_cast<int>(t.SkelPoints.size());
        t.SkelPoints.push_back({10 + next(side), 10 + next(side)});
        t.SkelPoints.push_back({10 + next(side), 10 + next(side)});
        // The loop gives two ends and the next edge a third, so degree is 3, or 4 when the extra
        // edge is drawn. That edge also gives the second point two ends, which lets it be cleared.
        t.SkelEdges.push_back({at, at});
        t.SkelEdges.push_back({at, at + 1});
        if (next(2) == 0) t.SkelEdges.push_back({at + 1, at});
    }
    // Starts from another kind than KindPoint, so the reset at the start of the merging has
    // something to change.
    for (const Cell& c : t.SkelPoints) t.SetKind(c, KindLinkedPoint);
    return t;
}

TEST(MergeJunctions, MergesAsThePlainScansOnScatteredJunctions) {
    struct Case {
        int junctions, side, pinHoles;
    };
    const Case cases[] = {{40, 30, 60}, {120, 50, 150}, {200, 60, 40}, {300, 80, 600}};
    MergeCounts total;
    for (const Case& c : cases)
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << c.junctions << " junctions, seed " << seed);
            CenterLineTracer fast = ScatteredJunctions(seed, c.junctions, c.side, c.pinHoles), plain = fast;
            fast.MergeJunctions();
            const MergeCounts counts = PlainMergeJunctions(plain);
            ExpectSameKinds(fast, plain);
            total.nearMerges += counts.nearMerges;
            total.ridgeMerges += counts.ridgeMerges;
        }
    EXPECT_GT(total.nearMerges, 1000);
    EXPECT_GT(total.ridgeMerges, 2000);
}

TEST(MergeJunctions, MergesAsThePlainScansOverMoreThanFourThousandJunctions) {
    // Junctions every 4 cells in the squares of a raster ruled by lines of
    // unset cells, too far apart for their small radii and cut off from
    // each other, but for a few in a solid patch.
    CenterLineTracer t = TracerOnGrid(300);
    FillRaster(t, 5, 5, 294, 294);
    // In the patch the ruling lines are left out, so junctions there have larger radii and an
    // unbroken raster between them.
    auto inPatch = [](int r, int c) { return r >= 130 && r <= 146 && c >= 130 && c <= 146; };
    for (int r = 5; r < 295; ++r)
        for (int c = 5; c < 295; ++c)
            if ((r % 4 == 3 || c % 4 == 3) && !inPatch(r, c)) t.GridRaster[static_cast<size_t>(r) * t.GridWidth + c] = 0;
    WholeBox(t);
    auto addJunction = [&](Cell at, int degree) {
        const int p = static_cast<int>(t.SkelPoints.size());
        t.SkelPoints.push_back(at);
        t.SkelPoints.push_back({at.row, at.col + 1});
        t.SkelEdges.push_back({p, p});
        // The loop edge already counts for two, so degree - 2 further edges are added.
        for (int e = 2; e < degree; ++e) t.SkelEdges.push_back({p, p + 1});
    };
    // Places a junction at the middle of each 3 by 3 square, 71 by 71 = 5041 in all. Degrees
    // alternate like a chessboard: (9, 9) gets 4 and (9, 13) gets 3.
    for (int r = 9; r < 290; r += 4)
        for (int c = 9; c < 290; c += 4) addJunction({r, c}, 4 - (r + c) % 8 / 4);
    for (const Cell& c : t.SkelPoints) t.SetKind(c, KindLinkedPoint);
    CenterLineTracer plain = t;
    t.MergeJunctions();
    const MergeCounts counts = PlainMergeJunctions(plain);
    ExpectSameKinds(t, plain);
    EXPECT_GT(counts.junctions, 4096);
    EXPECT_GT(counts.nearMerges, 0);
    EXPECT_GT(counts.ridgeMerges, 10);
}

// Items on a small board, merged into their midpoint: a pair passes when
// near, the test lopsided so that (j, k) and (k, j) differ.
struct BoardMerges {
    std::vector<Cell> at;
    std::vector<bool> alive;
    int nearSqr;
    std::vector<PointPair> merged;

    bool Passes(int j, int k) const {
        const int d = CenterLineTracer::CellDistSqr(at[j], at[k]);
        // For cells (0, 1) and (1, 0) the sum is 0 one way round, which fails, and 3 the other
        // way, which passes. Asking with j and k swapped would thus show up as a different merge.
        return d <= nearSqr && (at[j].row + 2 * at[k].col) % 5 != 0;
    }
    // The absorbed item keeps its last cell and is only marked dead, so comparing all cells at the
    // end covers it too.
    void Merge(int j, int k) {
        at[j] = Cell{(at[j].row + at[k].row) / 2, (at[j].col + at[k].col) / 2};
        alive[k] = false;
        merged.push_back({j, k});
    }
    void MergeFast() {
        MergeFirstPassingPairs(
            static_cast<int>(at.size()), [&](int j) { return static_cast<bool>(alive[j]); },
            [&](int j, int k) { return Passes(j, k); }, [&](int j, int k) { Merge(j, k); });
    }
    void MergePlain() {
        const int n = static_cast<int>(at.size());
        for (bool again = true; again;) {
            again = false;
            for (int j = 0; j < n && !again; ++j)
                for (int k = j + 1; k < n && !again; ++k)
                    if (alive[j] && alive[k] && Passes(j, k)) {
                        Merge(j, k);
                        again = true;
                    }
        }
    }
};

BoardMerges RandomBoard(int items, int side, int nearSqr, uint64_t seed) {
    BoardMerges b{{}, std::vector<bool>(static_cast<size_t>(items), true), nearSqr, {}};
    for (int i = 0; i < items; ++i) {
        // One step of the generator serves both coordinates, the row from bit 20 upwards and the
        // column from bit 40.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        b.at.push_back(Cell{static_cast<int>((seed >> 20) % static_cast<uint64_t>(side)),
                            static_cast<int>((seed >> 40) % static_cast<uint64_t>(side))});
    }
    return b;
}

// Compares the merges in the order they were made, not just the final board, since the same cells
// might be reached by another sequence.
void ExpectSameMerges(const BoardMerges& fast, const BoardMerges& plain) {
    ASSERT_EQ(fast.merged.size(), plain.merged.size());
    for (size_t m = 0; m < plain.merged.size(); ++m) {
        EXPECT_EQ(fast.merged[m].first, plain.merged[m].first) << m;
        EXPECT_EQ(fast.merged[m].last, plain.merged[m].last) << m;
    }
    EXPECT_EQ(fast.at, plain.at);
}

TEST(MergeFirstPassingPairs, MergesThePairsOfTheScanStartedAgainAfterEachMerge) {
    struct Case {
        int items, side, nearSqr;
    };
    // Crowded boards merge most items in long chains; sparse ones a few pairs.
    const Case cases[] = {{2, 3, 4}, {5, 4, 2}, {12, 6, 5}, {40, 10, 8}, {60, 30, 20}, {200, 40, 9}, {300, 100, 30}};
    int merges = 0;
    for (const Case& c : cases)
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << c.items << " items, seed " << seed);
            BoardMerges fast = RandomBoard(c.items, c.side, c.nearSqr, seed), plain = fast;
            fast.MergeFast();
            plain.MergePlain();
            ExpectSameMerges(fast, plain);
            merges += static_cast<int>(plain.merged.size());
        }
    EXPECT_GT(merges, 5000);
}

TEST(MergeFirstPassingPairs, MergesAsThePlainScanOverMoreThanFourThousandItems) {
    // Spread thinly, with a crowd in one corner.
    BoardMerges fast = RandomBoard(4500, 6000, 25, 7);
    BoardMerges crowd = RandomBoard(30, 12, 25, 8);
    // Puts 30 items into rows and columns 0 to 11 under the indices 2000 to 2029. Only the cells
    // are copied, so the distance limit of the large board applies.
    std::copy(crowd.at.begin(), crowd.at.end(), fast.at.begin() + 2000);
    BoardMerges plain = fast;
    fast.MergeFast();
    plain.MergePlain();
    ExpectSameMerges(fast, plain);
    EXPECT_GT(plain.merged.size(), 20u);
}

}  // namespace
}  // namespace glimra::centerline::test
