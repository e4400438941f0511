// Flattening, placement, inside tests and the triangulation, with CGAL's
// Delaunay triangulation of the same points for comparison.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "catalog/GlimraLib.h"
#include "shapes/Delaunay.h"
#include "shapes/OnePath.h"
#include "shapes/StoneFilter.h"

#ifdef GLIMRA_BENCH_WITH_CGAL
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#endif

namespace {

using namespace glimra::shapes;

// A long wavy curve of Bezier segments.
TOnePathNew WavyCurve(int segments) {
    // Each segment starts where the last one ended and bulges to the other side. Segment 0 ends in
    // the direction (5, -15) and segment 1, from (20, 0) with its first control point at (25,
    // -15), starts in that same direction, so the joints are smooth.
    TOnePathNew path;
    for (int i = 0; i < segments; ++i) {
        const double x = i * 20.0;
        const double h = (i % 2 == 0) ? 15.0 : -15.0;
        TOneSegmentNew s;
        s.SetAsCubic({x, 0}, {x + 5, h}, {x + 15, h}, {x + 20, 0});
        path.AddSegment(s);
    }
    return path;
}

// A closed star polygon of the given number of line pieces.
TOnePathNew Star(int pieces) {
    TOnePathNew path;
    std::vector<TNodeSimple> p;
    // One point more than there are pieces, with the angle wrapped by the remainder so that the
    // last point returns to angle 0. It meets the first point only for an even count: index 10000
    // gets radius 100 like index 0, while an odd last index would get the inner radius.
    for (int i = 0; i <= pieces; ++i) {
        const double a = 2 * Pi * (i % pieces) / pieces;
        const double r = (i % 2 == 0) ? 100.0 : 60.0 + 30.0 * std::sin(i * 0.37);
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    for (int i = 0; i < pieces; ++i) {
        TOneSegmentNew line;
        line.SetAsLine(p[i].X, p[i].Y, p[i + 1].X, p[i + 1].Y);
        path.AddSegment(line);
    }
    path.SetFClosed(true);
    return path;
}

// Sets up the two globals that stone placement depends on: the catalog pointer and the stone
// filter, both describing stone 101 with a diameter of 2.0.
struct SmallCatalog {
    glimra::catalog::TGlimraLib lib;
    SmallCatalog() {
        lib.AddSeries({1, "Round", 0});
        glimra::catalog::TOneSize size;
        size.ID = 10;
        size.SeriesID = 1;
        size.D = 2.0;
        lib.AddSize(size);
        glimra::catalog::TOneColor color;
        color.ID = 20;
        color.SeriesID = 1;
        lib.AddColor(color);
        glimra::catalog::TOneStone stone;
        stone.ID = 101;
        stone.SeriesID = 1;
        stone.ColorsID = 20;
        stone.SizesID = 10;
        lib.AddStone(stone);
        lib.SortCatalog();
        // The global points into this object, so the object has to outlive each use of the
        // catalog. The static in BM_PlaceTenThousandStones meets that.
        glimra::catalog::GlimraLib = &lib;
        // Starts from default filter settings, which drops whatever was set before. Count is set
        // separately from the list, so the two must be changed together.
        StoneFilter = TFilterStones{};
        StoneFilter.Stone.push_back({101, 2.0, 1.0, 0});
        StoneFilter.Count = 1;
    }
};

void BM_FlattenBezierSegments(benchmark::State& state) {
    TOnePathNew path = WavyCurve(1000);
    for (auto _ : state) {
        // The same path object is flattened again in each iteration, and its length is read so
        // that the work has a visible result.
        path.ApproximatePath();
        benchmark::DoNotOptimize(path.Length());
    }
    state.SetItemsProcessed(state.iterations() * path.SegmentCount());
    state.SetLabel("segments/s");
}
BENCHMARK(BM_FlattenBezierSegments);

void BM_PlaceTenThousandStones(benchmark::State& state) {
    static SmallCatalog catalog;
    // Has to follow the construction of the catalog, whose constructor replaces the whole filter
    // and would reset this flag. Being static, the catalog is built only on the first call, and
    // later calls just change the flag.
    StoneFilter.FixIntersections = state.range(0) != 0;
    // About 31 mm a segment: 1,000 segments at a pitch of 3 mm give ~10,000 stones.
    TOnePathNew curve = WavyCurve(960);
    // Done once, outside the timed loop. The copy of the curve inside the loop is timed together
    // with the placement, and it gives each iteration a path without stones from the one before.
    curve.ApproximatePath();
    int stones = 0;
    for (auto _ : state) {
        TOnePathNew path = curve;
        path.PlaceStonesOnPath(1.0, 0, 0);
        stones = path.StoneCount();
        benchmark::DoNotOptimize(stones);
    }
    state.counters["stones"] = stones;
    // The filter is shared by the whole program, so the flag is put back for whatever runs next.
    StoneFilter.FixIntersections = false;
}
BENCHMARK(BM_PlaceTenThousandStones)->ArgName("fix")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Points are spread evenly over the square from -extent to extent. The braces fix the order of the
// draws, X before Y, so a seed gives the same points whichever compiler orders function arguments
// differently.
std::vector<TNodeSimple> RandomPoints(int count, double extent, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> c(-extent, extent);
    std::vector<TNodeSimple> points(static_cast<std::size_t>(count));
    for (auto& p : points) p = {c(random), c(random)};
    return points;
}

void BM_InsideTest100kPointsAgainst10kPieces(benchmark::State& state) {
    TOnePathNew star = Star(10000);
    star.ApproximatePath();
    // The star reaches out to radius 100, so an extent of 105 also yields points beyond it.
    // BM_InsideTestPlainWalk uses the same count, extent and seed, which makes the two "inside"
    // counters comparable.
    const std::vector<TNodeSimple> points = RandomPoints(100000, 105, 3);
    int inside = 0;
    for (auto _ : state) {
        // Reset in each pass, so the counter reports one pass over the points and not a sum over
        // the iterations.
        inside = 0;
        for (const TNodeSimple& p : points) inside += star.IsPointInsidePath(p.X, p.Y) ? 1 : 0;
        benchmark::DoNotOptimize(inside);
    }
    state.counters["inside"] = inside;
    state.SetItemsProcessed(state.iterations() * static_cast<long>(points.size()));
}
BENCHMARK(BM_InsideTest100kPointsAgainst10kPieces)->Unit(benchmark::kMillisecond);

// The same count over every piece per point, for comparison.
void BM_InsideTestPlainWalk(benchmark::State& state) {
    TOnePathNew star = Star(10000);
    star.ApproximatePath();
    std::vector<std::pair<TNodeSimple, TNodeSimple>> pieces;
    const TOnePathNew& s = star;
    // The star has only straight pieces, so their end points describe it fully. Copying them out
    // keeps the timed loop off the path's own methods.
    for (int k = 0; k < s.SegmentCount(); ++k) pieces.push_back({s.GetSegment(k).StartNode(), s.GetSegment(k).EndNode()});
    const std::vector<TNodeSimple> points = RandomPoints(100000, 105, 3);
    int inside = 0;
    for (auto _ : state) {
        inside = 0;
        for (const TNodeSimple& p : points) {
            bool in = false;
            for (const auto& [a0, b0] : pieces) {
                double b = a0.Y, d = b0.Y;
                // An end point level with the tested point is moved up a little, so a shared
                // corner counts consistently. For p.Y = 5, pieces running 3 to 5 and 5 to 8 become
                // 3 to 5.0001 and 5.0001 to 8, and only the first is crossed. At a peak, 3 to 5
                // and 5 to 3 are both crossed and cancel out.
                if (p.Y == b) b += 0.0001;
                if (p.Y == d) d += 0.0001;
                // The strict comparison also drops level pieces: with b equal to d nothing lies
                // between them. The division by d - b further down therefore never sees zero.
                if (!(std::min(b, d) < p.Y && p.Y < std::max(b, d))) continue;
                const double a = a0.X, c = b0.X;
                // Counts crossings to the left of the point; an odd number means inside. A piece
                // wholly to the left counts at once, otherwise p.X is compared with the piece's X
                // at height p.Y. For (0, 0) to (4, 2) and p.Y = 1 that is (4 * 1 + 0) / 2 = 2, so
                // p.X = 3 flips the state and p.X = 1 does not.
                if (p.X > std::max(a, c)) in = !in;
                else if (std::min(a, c) <= p.X && p.X <= std::max(a, c) && p.X > ((c - a) * p.Y + (a * d - c * b)) / (d - b))
                    in = !in;
            }
            inside += in ? 1 : 0;
        }
        benchmark::DoNotOptimize(inside);
    }
    state.counters["inside"] = inside;
    state.SetItemsProcessed(state.iterations() * static_cast<long>(points.size()));
}
// A single pass already visits 100,000 points times 10,000 pieces, a billion checks, so the
// iteration count is fixed at one.
BENCHMARK(BM_InsideTestPlainWalk)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PointAtOffsetOnLongCurve(benchmark::State& state) {
    TOnePathNew curve = WavyCurve(1000);
    const double length = curve.Length();
    double x = 0, y = 0, offset = 0;
    for (auto _ : state) {
        offset += 7.31;
        // One subtraction is enough to stay within the curve, because the step of 7.31 is far
        // shorter than 1000 segments that each span 20 units.
        if (offset > length) offset -= length;
        curve.GetPointPositionAt_New(x, y, offset);
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_PointAtOffsetOnLongCurve);

// Whole-number coordinates from 0 to 1,000,000, both ends included. Nothing removes repeated
// points, so the larger sets can contain duplicates.
std::vector<std::pair<int, int>> RandomGridPoints(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> c(0, 1000000);
    std::vector<std::pair<int, int>> points(static_cast<std::size_t>(count));
    for (auto& p : points) p = {c(random), c(random)};
    return points;
}

// The time covers adding the points as well as building the mesh. The returned value is computed
// before d is destroyed, so freeing the triangulation is not part of it.
double MeshMilliseconds(const std::vector<std::pair<int, int>>& points, int* triangles) {
    const auto start = std::chrono::steady_clock::now();
    TDelaunay d;
    for (const auto& p : points) d.AddPoint(p.first, p.second);
    d.Mesh();
    *triangles = d.HowMany;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_DelaunayMesh(benchmark::State& state) {
    const auto points = RandomGridPoints(static_cast<int>(state.range(0)), 5);
    int triangles = 0;
    // The returned milliseconds are dropped here because the library times the whole call itself,
    // including the release of the triangulation. PrintDelaunayComparison is what uses the
    // returned value.
    for (auto _ : state) MeshMilliseconds(points, &triangles);
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_DelaunayMesh)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

#ifdef GLIMRA_BENCH_WITH_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalTriangulation = CGAL::Delaunay_triangulation_2<Kernel>;

// Converting the points to CGAL's type happens before the clock starts, so only the triangulation
// is compared. The points go in as one range, which lets CGAL choose its own order of insertion.
double CgalMilliseconds(const std::vector<std::pair<int, int>>& points, int* triangles) {
    std::vector<Kernel::Point_2> input;
    input.reserve(points.size());
    for (const auto& p : points) input.emplace_back(p.first, p.second);
    const auto start = std::chrono::steady_clock::now();
    CgalTriangulation t;
    t.insert(input.begin(), input.end());
    *triangles = static_cast<int>(t.number_of_faces());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_CgalDelaunay(benchmark::State& state) {
    const auto points = RandomGridPoints(static_cast<int>(state.range(0)), 5);
    int triangles = 0;
    for (auto _ : state) CgalMilliseconds(points, &triangles);
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_CgalDelaunay)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
#endif

// The exponent e of t ~ n^e between two sizes.
double ScalingExponent(double n0, double t0, double n1, double t1) { return std::log(t1 / t0) / std::log(n1 / n0); }

// Keeps the fastest of three runs for each size, since other load on the machine can only lengthen
// a run. Each size is then compared with the one before it.
void PrintDelaunayComparison() {
    std::printf("\nTriangulation of random points, best of 3 runs:\n");
    double lastN = 0, lastOurs = 0;
#ifdef GLIMRA_BENCH_WITH_CGAL
    double lastCgal = 0;
#endif
    for (int n : {1000, 10000, 100000, 1000000}) {
        const auto points = RandomGridPoints(n, 5);
        double ours = 1e300;
        int ourTriangles = 0;
        for (int k = 0; k < 3; ++k) ours = std::min(ours, MeshMilliseconds(points, &ourTriangles));
#ifdef GLIMRA_BENCH_WITH_CGAL
        double cgal = 1e300;
        int cgalTriangles = 0;
        for (int k = 0; k < 3; ++k) cgal = std::min(cgal, CgalMilliseconds(points, &cgalTriangles));
        std::printf("  %7d points: TDelaunay %9.2f ms (%d triangles), CGAL %8.2f ms (%d triangles), ratio %.2f", n,
                    ours, ourTriangles, cgal, cgalTriangles, ours / cgal);
        // The first size has no predecessor, and lastN = 0 marks that. As an example, 10 ms at
        // 1,000 points and 120 ms at 10,000 give log 12 / log 10, an exponent of about 1.08.
        if (lastN > 0)
            std::printf(", exponents %.2f / %.2f", ScalingExponent(lastN, lastOurs, n, ours),
                        ScalingExponent(lastN, lastCgal, n, cgal));
        lastCgal = cgal;
#else
        std::printf("  %7d points: TDelaunay %9.2f ms (%d triangles); CGAL not available", n, ours, ourTriangles);
        if (lastN > 0) std::printf(", exponent %.2f", ScalingExponent(lastN, lastOurs, n, ours));
#endif
        std::printf("\n");
        // Stored only after the line is printed, because the exponent above needs the values of
        // the previous size.
        lastN = n;
        lastOurs = ours;
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize takes the flags it knows out of argv, so whatever is left is unknown and ends the
    // program before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs outside the library, so a benchmark filter does not leave it out.
    PrintDelaunayComparison();
    return 0;
}
