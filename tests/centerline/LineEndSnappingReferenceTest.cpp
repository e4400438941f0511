// Gathering of line ends near free line ends against a plain rendering of
// its rules: every line and every point scanned for each free end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "TracerFixture.h"
#include "bench/centerline/BenchShapes.h"
#include "centerline/CenterLine.h"

namespace glimra::centerline::test {
namespace {

// Visits the points in index order and, at each free line end whose line goes on into exactly one
// other, redirects the line ends at nearby points to it; if its own line is short, the far end of
// that line is moved halfway along the next. Both changes are made in place, so later points see
// them and the visiting order is part of the result. The tests run this and SnapNearLineEnds on
// equal copies, traced shapes first and then random crowds, and compare the graphs and the number
// of free ends handled.
struct PlainSnaps {
    int snapped = 0, moved = 0;
};

PlainSnaps PlainSnapNearLineEnds(CenterLineTracer& t) {
    std::vector<Cell>& pts = t.SkelPoints;
    std::vector<PointPair>& lines = t.SkelLines;
    PlainSnaps result;
    for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
        int ends = 0, c = -1;
        for (const PointPair& l : lines)
            if (l.first == i || l.last == i) {
                ends += (l.first == i) + (l.last == i);
                c = l.first == i ? l.last : l.first;
            }
        // A line from i back to i adds two, so it does not make i a free end.
        if (ends != 1) continue;
        int onward = 0, d = -1;
        for (const PointPair& l : lines) {
            if (l.first == c && l.last != i) {
                ++onward;
                d = l.last;
            } else if (l.last == c && l.first != i) {
                ++onward;
                d = l.first;
            }
            // Two onward lines already rule the point out, so d matters only when exactly one was
            // found.
            if (onward >= 2) break;
        }
        if (onward != 1) continue;
        const Cell at = pts[i];
        for (int q = 0; q < static_cast<int>(pts.size()); ++q) {
            // The reach is strictly below 7 cells: an offset of (4,5) gives 41 and is gathered,
            // (0,7) gives 49 and is not. The onward point d is not exempt; its line ends may be
            // redirected while its position still serves for the midpoint below.
            if (q == c || q == i || CenterLineTracer::CellDistSqr(pts[q], at) >= 49) continue;
            for (PointPair& l : lines) {
                if (l.first == q) l.first = i;
                if (l.last == q) l.last = i;
            }
        }
        if (CenterLineTracer::CellDistSqr(at, pts[c]) < 49) {
            const Cell cc = pts[c], cd = pts[d];
            // Halves are cut off: rows 10 and 13 give 11. For neighbouring cells the midpoint can
            // therefore be the old cell, which is not counted as moved.
            pts[c] = Cell{static_cast<int>(std::trunc((cc.row + cd.row) / 2.0)),
                          static_cast<int>(std::trunc((cc.col + cd.col) / 2.0))};
            result.moved += !(pts[c] == cc);
        }
        // Counts each qualifying free end, even if no line end was near enough to be redirected.
        ++result.snapped;
    }
    return result;
}

void ExpectSameGraph(const CenterLineTracer& fast, const CenterLineTracer& plain) {
    EXPECT_EQ(fast.SkelPoints, plain.SkelPoints);
    // A failure here leaves only this helper, before the loop could index past the shorter list;
    // the calling test goes on.
    ASSERT_EQ(fast.SkelLines.size(), plain.SkelLines.size());
    for (size_t k = 0; k < plain.SkelLines.size(); ++k) {
        EXPECT_EQ(fast.SkelLines[k].first, plain.SkelLines[k].first) << k;
        EXPECT_EQ(fast.SkelLines[k].last, plain.SkelLines[k].last) << k;
    }
}

TEST(SnapNearLineEnds, GathersAsThePlainScanOnTracedLattices) {
    std::vector<std::vector<TracePath>> groups = JunctionRichGroups();
    for (const auto& curve : {bench::HoleLattice(20, 1.0, 2.0, 1), bench::HoleLattice(12, 3.0, 1.5, 1),
                              bench::HoleLattice(15, 0.5, 2.0, 7, 0.9), bench::DenseHatch(14), bench::Ring()})
        groups.push_back(CenterLineGroups(curve).at(0));
    int snapped = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE(g);
        CenterLineTracer fast = TracedThrough(groups[g], 11);
        fast.RepairJunctions();
        CenterLineTracer plain = fast;
        const int fastSnapped = fast.SnapNearLineEnds();
        const PlainSnaps plainSnaps = PlainSnapNearLineEnds(plain);
        EXPECT_EQ(fastSnapped, plainSnaps.snapped);
        ExpectSameGraph(fast, plain);
        snapped += plainSnaps.snapped;
    }
    // Equal results would prove little if hardly any free end qualified, hence the floor.
    EXPECT_GT(snapped, 50);
}

// Short two-line pieces crowded together, among stray lines: many free ends,
// whose pieces' middle points move on the way, near ends found later.
CenterLineTracer CrowdedPieces(uint64_t seed, int pieces, int strays, int side) {
    auto next = [&](int below) {
        // The product wraps modulo 2^64. The high bits are used because the low bits of such a
        // generator repeat after short periods.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((seed >> 33) % static_cast<uint64_t>(below));
    };
    CenterLineTracer t;
    // A point within spread of the one before, on the board.
    auto point = [&](int spread) {
        const Cell from = t.SkelPoints.empty() ? Cell{side / 2, side / 2} : t.SkelPoints.back();
        auto near = [&](int x) { return std::clamp(x + next(2 * spread + 1) - spread, 0, side); };
        t.SkelPoints.push_back({near(from.row), near(from.col)});
        return static_cast<int>(t.SkelPoints.size()) - 1;
    };
    for (int p = 0; p < pieces; ++p) {
        // The points are drawn in this order, each from the one before. The middle lies at most 4
        // rows and 4 columns from the end, a squared distance of at most 32, so the end line
        // starts out short enough for its middle to be pulled.
        const int end = point(side), middle = point(4), far = point(12);
        // One draw picks the direction and the next line fills in the opposite end, so free ends
        // occur both as first and as last.
        t.SkelLines.push_back({next(2) ? end : middle, 0});
        t.SkelLines.back().last = t.SkelLines.back().first == end ? middle : end;
        t.SkelLines.push_back({middle, far});
    }
    const int count = static_cast<int>(t.SkelPoints.size());
    // Strays add no points. One that lands on a piece's end stops it being free, and one on a
    // middle gives it a second way onward. There must be at least one piece, or next would divide
    // by zero.
    for (int s = 0; s < strays; ++s) t.SkelLines.push_back({next(count), next(count)});
    return t;
}

TEST(SnapNearLineEnds, GathersAsThePlainScanWhilePointsMove) {
    struct Case {
        int pieces, strays, side;
    };
    // The last case puts 2400 points on 41 by 41 cells, 1681 in all, so some points must share a
    // cell.
    const Case cases[] = {{5, 0, 10}, {30, 10, 20}, {100, 20, 40}, {400, 100, 60}, {600, 50, 250}, {800, 0, 40}};
    PlainSnaps total;
    for (const Case& c : cases)
        for (uint64_t seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(testing::Message() << c.pieces << " pieces, seed " << seed);
            CenterLineTracer fast = CrowdedPieces(seed, c.pieces, c.strays, c.side), plain = fast;
            const int fastSnapped = fast.SnapNearLineEnds();
            const PlainSnaps plainSnaps = PlainSnapNearLineEnds(plain);
            EXPECT_EQ(fastSnapped, plainSnaps.snapped);
            ExpectSameGraph(fast, plain);
            total.snapped += plainSnaps.snapped;
            total.moved += plainSnaps.moved;
        }
    EXPECT_GT(total.snapped, 2500);
    EXPECT_GT(total.moved, 2000);
}

}  // namespace
}  // namespace glimra::centerline::test
