// The shortcuts that stand in for plain loops must decide exactly as the loops
// do: segment samples in integers, segment walks stepped, and the best-pair
// table against a scan over every pair in order, the point grid against a
// scan over every point.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <random>

#include "TracerFixture.h"
#include "centerline/AngleTest.h"
#include "centerline/BestPairTable.h"
#include "centerline/PointGrid.h"
#include "centerline/SegmentSteps.h"
#include "centerline/SetRuns.h"
#include "centerline/SmallSquareRoots.h"

namespace glimra::centerline::test {
namespace {

Cell PlainSample(const Cell& a, const Cell& b, int i, int steps) {
    const double fr = a.row + static_cast<double>(b.row - a.row) * i / steps;
    const double fc = a.col + static_cast<double>(b.col - a.col) * i / steps;
    return Cell{static_cast<int>(std::trunc(fr)), static_cast<int>(std::trunc(fc))};
}

TEST(ExactShortcuts, SegmentSamplesAndWalksMatchTheFloatingFormula) {
    std::mt19937 random(3);
    // A raster of scattered holes, so that walks end at many places.
    CenterLineTracer t = TracerOnGrid(64);
    FillRaster(t, 0, 0, 63, 63);
    for (int k = 0; k < 60; ++k) t.GridRaster[random() % t.GridRaster.size()] = 0;
    const SetRuns runs(t);
    for (int span : {3, 70, 700}) {
        std::uniform_int_distribution<int> c(-span, span);
        for (int k = 0; k < 4000; ++k) {
            // Negative cells too: truncation rounds those towards zero.
            const Cell a{c(random), c(random)}, b{c(random), c(random)};
            const int steps = CenterLineTracer::ChebyshevSteps(a, b);
            SegmentSteps stepped(a, b, std::max(steps, 1));
            for (int i = 0; i <= steps; ++i, stepped.Next()) {
                ASSERT_EQ(CenterLineTracer::SegmentSample(a, b, i, steps), PlainSample(a, b, i, steps))
                    << a.row << "," << a.col << " " << b.row << "," << b.col << " " << i;
                if (steps > 0)
                    ASSERT_EQ(stepped.At(), PlainSample(a, b, i, steps))
                        << a.row << "," << a.col << " " << b.row << "," << b.col << " " << i;
            }
            bool inside = true;
            for (int i = 1; i < steps && inside; ++i) {
                const Cell s = PlainSample(a, b, i, steps);
                inside = t.RasterAt(s.row, s.col) != 0;
            }
            ASSERT_EQ(t.IsSegmentInside(a, b), inside) << a.row << "," << a.col << " " << b.row << "," << b.col;
            ASSERT_EQ(runs.IsSegmentInside(a, b), inside) << a.row << "," << a.col << " " << b.row << "," << b.col;
        }
    }
}

// Rows of a width that is no multiple of eight, with long set runs, empty
// stretches and single gaps, so that every way the runs are counted shows.
TEST(ExactShortcuts, SetRunsWalkAsThePlainWalkOnHatchedRasters) {
    std::mt19937 random(11);
    for (const auto& [width, height] : {std::pair{61, 45}, std::pair{67, 70}, std::pair{9, 30}}) {
        SCOPED_TRACE(width);
        CenterLineTracer t;
        t.InitCenterLine();
        t.SetGrid(width, height, {});
        FillRaster(t, 0, 0, height - 1, width - 1);
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c)
                if ((r % 11 >= 3 && c % 13 >= 4) || random() % 40 == 0) t.GridRaster[static_cast<size_t>(r) * width + c] = 0;
        const SetRuns runs(t);
        std::uniform_int_distribution<int> row(0, height - 1), col(0, width - 1);
        for (int k = 0; k < 20000; ++k) {
            const Cell a{row(random), col(random)}, b{row(random), col(random)};
            const int steps = CenterLineTracer::ChebyshevSteps(a, b);
            bool inside = true;
            for (int i = 1; i < steps && inside; ++i) {
                const Cell s = PlainSample(a, b, i, steps);
                inside = t.RasterAt(s.row, s.col) != 0;
            }
            ASSERT_EQ(runs.IsSegmentInside(a, b), inside) << a.row << "," << a.col << " " << b.row << "," << b.col;
        }
    }
}

// Every triple of cells within a small square around the vertex, which
// takes in angles on both sides of each fixed one and ones right at them
// (150 degrees is no cell angle, 90 and 135 are), besides the degenerate
// triples and the ones beyond the cosine's cut-offs.
TEST(ExactShortcuts, AngleTestsDecideAsTheVertexAngle) {
    const Cell v{0, 0};
    for (double degrees : {90.0, 135.0, 150.0, 165.0, 170.0}) {
        SCOPED_TRACE(degrees);
        const AngleTest test(degrees);
        for (int ar = -9; ar <= 9; ++ar)
            for (int ac = -9; ac <= 9; ++ac)
                for (int br = -9; br <= 9; ++br)
                    for (int bc = -9; bc <= 9; ++bc) {
                        const Cell a{ar, ac}, b{br, bc};
                        const double angle = CenterLineTracer::VertexAngle(a, v, b);
                        ASSERT_EQ(test.Above(a, v, b), angle > degrees) << ar << "," << ac << " " << br << "," << bc;
                        ASSERT_EQ(test.Below(a, v, b), angle < degrees) << ar << "," << ac << " " << br << "," << bc;
                    }
        // Far cells meet the fixed angle more closely.
        for (int k = 1; k < 3000; k += 7) {
            const double t = degrees * std::numbers::pi / 180;
            const Cell a{k, 0}, b{static_cast<int>(std::lround(k * std::cos(t))), static_cast<int>(std::lround(k * std::sin(t)))};
            const double angle = CenterLineTracer::VertexAngle(a, v, b);
            ASSERT_EQ(test.Above(a, v, b), angle > degrees) << k;
            ASSERT_EQ(test.Below(a, v, b), angle < degrees) << k;
        }
    }
}

TEST(ExactShortcuts, SquareRootTableHoldsTheSquareRoots) {
    for (int k = 0; k < SmallSquareRoots::Count + 64; ++k) {
        const double plain = std::sqrt(static_cast<double>(k));
        const double looked = SmallSquareRoots::Of(k);
        ASSERT_EQ(std::memcmp(&plain, &looked, sizeof plain), 0) << k;
    }
    EXPECT_EQ(SmallSquareRoots::Of(180000), std::sqrt(180000.0));
    // Below zero, as for std::sqrt: no root, and nothing read before the table.
    for (int k : {-1, -2, -SmallSquareRoots::Count, INT_MIN}) EXPECT_TRUE(std::isnan(SmallSquareRoots::Of(k))) << k;
}

// Rasters for the radius checks: speckled, blocks on an empty grid, and a
// full grid with lone holes on the rays the radius rings pass between.
std::vector<CenterLineTracer> RadiusRasters() {
    std::mt19937 random(29);
    std::vector<CenterLineTracer> rasters;
    for (int density : {2, 10, 35}) {
        CenterLineTracer t = TracerOnGrid(40);
        FillRaster(t, 0, 0, 39, 39);
        // Cells of 2 are inside for a walk but not for a circle.
        for (uint8_t& cell : t.GridRaster)
            if (static_cast<int>(random() % 100) < density) cell = random() % 4 == 0 ? 2 : 0;
        rasters.push_back(std::move(t));
    }
    CenterLineTracer blocks = TracerOnGrid(48);
    for (int k = 0; k < 12; ++k) {
        const int r = random() % 40, c = random() % 40, h = 1 + random() % 20, w = 1 + random() % 20;
        FillRaster(blocks, r, c, std::min(r + h, 47), std::min(c + w, 47));
    }
    rasters.push_back(std::move(blocks));
    CenterLineTracer rays = TracerOnGrid(41);
    FillRaster(rays, 0, 0, 40, 40);
    for (const auto& [dr, dc] : {std::pair{1, 1}, {2, 2}, {3, 4}, {4, 6}, {6, 9}, {7, 11}, {9, 14}, {4, 3}, {11, 7}})
        for (int sr : {-1, 1})
            for (int sc : {-1, 1}) rays.GridRaster[static_cast<size_t>(20 + sr * dr) * 41 + (20 + sc * dc)] = 0;
    rasters.push_back(std::move(rays));
    return rasters;
}

TEST(ExactShortcuts, RingTablesGiveThePlainRadiusWithinTheBound) {
    for (const CenterLineTracer& t : RadiusRasters()) {
        const int bound = t.RadiusStepBound();
        int largest = 0;
        for (int r = -2; r < t.GridHeight + 2; ++r)
            for (int c = -2; c < t.GridWidth + 2; ++c) {
                const double radius = t.InscribedRadius({r, c});
                ASSERT_EQ(radius, t.PlainInscribedRadius({r, c})) << r << "," << c;
                // Cached, it reads the same.
                ASSERT_EQ(t.InscribedRadius({r, c}), radius);
                int step = 0;
                while (CenterLineTracer::TriedRadii()[step] != radius) ++step;
                largest = std::max(largest, step);
            }
        EXPECT_LE(largest, bound);
    }
}

// The plain pick: every pair in (i, j) order.
struct PlainPick {
    int i = -1, j = -1;
};
using Measures = BestPairTable<int>::Measures;
PlainPick PlainBest(const std::map<std::pair<int, int>, Measures>& pairs) {
    PlainPick pick;
    double limitA = 0, limitB = 0;
    for (const auto& [key, m] : pairs) {
        if (!m.takesPart) continue;
        if (pick.i == -1 || (m.testA < limitA && m.testB < limitB)) {
            pick = {key.first, key.second};
            limitA = m.pickA;
            limitB = m.pickB;
        }
    }
    return pick;
}

TEST(ExactShortcuts, BestPairTablePicksAsTheScanOverAllPairs) {
    std::mt19937 random(17);
    // Scans after every change, and after batches that touch many rows at once.
    const struct {
        int pieces, changesPerScan;
    } cases[] = {{1, 1}, {2, 1}, {5, 1}, {40, 1}, {300, 1}, {40, 25}, {300, 90}};
    for (const auto [pieces, changesPerScan] : cases) {
        BestPairTable<int> table(pieces);
        std::map<std::pair<int, int>, Measures> plain;
        std::uniform_int_distribution<int> piece(0, pieces - 1);
        // Few distinct values, so that ties and equal limits are common.
        std::uniform_int_distribution<int> value(0, 6);
        for (int step = 0; step < 3000; ++step) {
            int i = piece(random), j = piece(random);
            if (i == j) continue;
            if (i > j) std::swap(i, j);
            if (random() % 3 == 0) {
                table.Erase(i, j);
                plain.erase({i, j});
            } else {
                // Pick measures below, equal to or above the test ones.
                const Measures m{random() % 5 != 0, double(value(random)), double(value(random)),
                                 double(value(random)), double(value(random))};
                table.Assign(i, j, m, step);
                plain[{i, j}] = m;
                ASSERT_NE(table.Find(i, j), nullptr);
                EXPECT_EQ(table.Find(i, j)->payload, step);
            }
            if (step % changesPerScan != 0) continue;
            const PlainPick expected = PlainBest(plain);
            int bestI = -1;
            const BestPairTable<int>::Entry* best = nullptr;
            const bool found = table.FindBest(bestI, best);
            ASSERT_EQ(found, expected.i != -1) << pieces << " step " << step;
            if (found) {
                ASSERT_EQ(bestI, expected.i) << pieces << " step " << step;
                ASSERT_EQ(best->j, expected.j) << pieces << " step " << step;
            }
        }
    }
}

TEST(ExactShortcuts, PointGridFindsThePointsOfAPlainScan) {
    std::mt19937 random(5);
    // Cells off the raster too: below zero a point shares the first block row
    // or column with the ones at zero.
    const struct {
        int lo, hi;
    } spans[] = {{0, 60}, {-40, 40}, {-200, -150}, {-30, 500}};
    for (const auto [lo, hi] : spans) {
        std::uniform_int_distribution<int> coordinate(lo, hi);
        std::vector<Cell> points(300);
        for (Cell& c : points) c = {coordinate(random), coordinate(random)};
        const PointGrid grid(points);
        for (int query = 0; query < 200; ++query) {
            const Cell at{coordinate(random), coordinate(random)};
            const int limit = static_cast<int>(random() % 900);
            std::vector<std::pair<int, int>> found, expected;
            grid.Collect(at, limit, [&](int p, int d) { found.push_back({p, d}); });
            for (int p = 0; p < static_cast<int>(points.size()); ++p) {
                const int d = CenterLineTracer::CellDistSqr(at, points[p]);
                if (d < limit) expected.push_back({p, d});
            }
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, expected) << lo << ".." << hi << " query " << query;
        }
    }
}

}  // namespace
}  // namespace glimra::centerline::test
