// Center-line tracing of glyphs, a ring and a dense hatch, beside a plain
// skeletonization of the same rasters by scikit-image.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/centerline/BenchShapes.h"
#include "centerline/CenterLine.h"

namespace {

using glimra::centerline::CenterLineTracer;
using glimra::centerline::bench::DenseHatch;
using glimra::centerline::bench::Ring;
using glimra::centerline::bench::TextLine;
using glimra::shapes::TOneCurveNew;

const std::map<std::string, TOneCurveNew>& Shapes() {
    static const std::map<std::string, TOneCurveNew> shapes{
        {"text_line", TextLine()}, {"ring", Ring()}, {"dense_hatch", DenseHatch()}};
    return shapes;
}

// Seconds that scikit-image needs to skeletonize every group raster of the shape.
double SkeletonizeSeconds(const std::string& name, const TOneCurveNew& curve) {
    const auto dir = std::filesystem::temp_directory_path() / ("glimra_centerline_bench_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    int index = 0;
    for (auto& group : glimra::centerline::CenterLineGroups(curve)) {
        CenterLineTracer t;
        t.InitCenterLine();
        t.TraceInput = std::move(group);
        if (!t.RasterizeCurve()) continue;
        const auto file = dir / ("group" + std::to_string(index++) + "_" + std::to_string(t.GridWidth) + "x" +
                                 std::to_string(t.GridHeight) + ".raw");
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(t.GridRaster.data()), static_cast<std::streamsize>(t.GridRaster.size()));
    }
    const std::string command = std::string("/usr/bin/python3 ") + GLIMRA_SKELETONIZE_SCRIPT + " " + dir.string();
    double seconds = -1;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, pipe))
            if (std::sscanf(line, "seconds=%lf", &seconds) == 1) break;
        pclose(pipe);
    }
    std::filesystem::remove_all(dir);
    return seconds;
}

void BM_GetCenterLine(benchmark::State& state, const std::string& name) {
    const TOneCurveNew& curve = Shapes().at(name);
    int paths = 0, nodes = 0, outside = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto result = glimra::centerline::GetCenterLine(curve, [] {});
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        paths = result->PathCount();
        nodes = outside = 0;
        TOneCurveNew shape(curve);
        for (int p = 0; p < result->PathCount(); ++p)
            for (int k = 0; k < result->GetPath(p).SegmentCount(); ++k) {
                const auto& node = result->GetPath(p).GetSegment(k).EndNode();
                ++nodes;
                if (!shape.IsPointInsideCurve(node.X, node.Y)) ++outside;
            }
        state.ResumeTiming();
    }
    static std::map<std::string, double> skeletonize;
    if (!skeletonize.count(name)) skeletonize[name] = SkeletonizeSeconds(name, curve);
    const double perRun = seconds / static_cast<double>(state.iterations());
    state.counters["paths"] = paths;
    state.counters["nodes"] = nodes;
    state.counters["nodes_outside"] = outside;
    state.counters["groups"] = static_cast<double>(glimra::centerline::CenterLineGroups(curve).size());
    state.counters["skimage_ms"] = skeletonize[name] * 1000;
    state.counters["tracer_over_skimage"] = skeletonize[name] > 0 ? perRun / skeletonize[name] : 0;
}

// Milliseconds per stage over all groups of the shape, as counters.
void BM_StageTimes(benchmark::State& state, const std::string& name) {
    const TOneCurveNew& curve = Shapes().at(name);
    std::vector<double> stageSeconds(18, 0);
    for (auto _ : state) {
        for (auto& group : glimra::centerline::CenterLineGroups(curve)) {
            CenterLineTracer t;
            t.InitCenterLine();
            t.TraceInput = std::move(group);
            for (int stage = 0; stage < 18; ++stage) {
                const auto start = std::chrono::steady_clock::now();
                const int go = t.RunCenterLineStage(stage);
                stageSeconds[stage] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (go != 1) break;
            }
        }
    }
    for (int stage = 0; stage < 18; ++stage)
        if (stageSeconds[stage] * 1000 / static_cast<double>(state.iterations()) >= 0.5)
            state.counters["stage" + std::to_string(stage) + "_ms"] =
                stageSeconds[stage] * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_StageTimes, text_line, std::string("text_line"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StageTimes, dense_hatch, std::string("dense_hatch"))->Unit(benchmark::kMillisecond);

// The tracers of the curve's groups that went on through stages 0 to last.
std::vector<CenterLineTracer> TracersOfCurveAfterStage(const TOneCurveNew& curve, int last) {
    std::vector<CenterLineTracer> ready;
    for (auto& group : glimra::centerline::CenterLineGroups(curve)) {
        CenterLineTracer t;
        t.InitCenterLine();
        t.TraceInput = std::move(group);
        bool go = true;
        for (int stage = 0; stage <= last && go; ++stage) go = t.RunCenterLineStage(stage) == 1;
        if (go) ready.push_back(std::move(t));
    }
    return ready;
}

// The same for one of the shapes above, by name.
std::vector<CenterLineTracer> TracersAfterStage(const std::string& name, int last) {
    return TracersOfCurveAfterStage(Shapes().at(name), last);
}

// Times run(t) on fresh copies of the tracers, the copying left out.
template <typename Run>
void TimeOnCopies(benchmark::State& state, const std::vector<CenterLineTracer>& ready, Run&& run) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CenterLineTracer> tracers = ready;
        state.ResumeTiming();
        for (CenterLineTracer& t : tracers) run(t);
    }
}

// Stage 2 alone, on copies of the state after stage 1.
void BM_ThinRaster(benchmark::State& state, const std::string& name) {
    TimeOnCopies(state, TracersAfterStage(name, 1), [](CenterLineTracer& t) { t.ThinRaster(); });
}
BENCHMARK_CAPTURE(BM_ThinRaster, text_line, std::string("text_line"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ThinRaster, dense_hatch, std::string("dense_hatch"))->Unit(benchmark::kMicrosecond);

// Stages 11 to 17 alone, from a copy of the state after stage 10.
void BM_LineStages(benchmark::State& state, const std::string& name) {
    TimeOnCopies(state, TracersAfterStage(name, 10), [](CenterLineTracer& t) {
        for (int stage = 11; stage < 18; ++stage) t.RunCenterLineStage(stage);
    });
}
BENCHMARK_CAPTURE(BM_LineStages, text_line, std::string("text_line"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LineStages, dense_hatch, std::string("dense_hatch"))->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_GetCenterLine, text_line, std::string("text_line"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GetCenterLine, ring, std::string("ring"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GetCenterLine, dense_hatch, std::string("dense_hatch"))->Unit(benchmark::kMillisecond);

// Stage 5 on scattered skeleton points more than 7 cells apart, so that every
// link is scored: linking keeps the nearest linked point of every unlinked
// one up to date, so the pair search grows with the square of the point count
// rather than its cube.
void BM_BuildPixelGraph(benchmark::State& state) {
    const int spacing = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        CenterLineTracer t;
        t.InitCenterLine();
        // Pin holes every 12 cells keep the inscribed radii stroke-sized.
        std::vector<uint8_t> raster(300 * 300, 1);
        for (int r = 6; r < 300; r += 12)
            for (int c = 6; c < 300; c += 12) raster[r * 300 + c] = 0;
        t.SetGrid(300, 300, std::move(raster));
        t.CellBox = glimra::centerline::TCellBox{290, 290, 10, 10};
        int points = 0;
        for (int r = 10; r <= 290; r += spacing)
            for (int c = 10; c <= 290; c += spacing) {
                t.SetKind(r, c, (r + c) % 3 == 0 ? 5 : 1);
                ++points;
            }
        state.counters["points"] = points;
        state.ResumeTiming();
        benchmark::DoNotOptimize(t.BuildPixelGraph());
    }
    state.SetComplexityN(static_cast<int64_t>((280 / spacing + 1) * (280 / spacing + 1)));
}
BENCHMARK(BM_BuildPixelGraph)->Arg(40)->Arg(20)->Arg(14)->Arg(10)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNSquared);

// What a stage works on, as it receives it: set raster cells for the
// thinning, skeleton cells for the narrowing and ring clearing, the points
// the graph stages make, and from there on the graph (points, edges, lines
// and line members).
int StageInputSize(int stage, const CenterLineTracer& t) {
    auto nonZero = [](const std::vector<uint8_t>& v) {
        return static_cast<int>(std::count_if(v.begin(), v.end(), [](uint8_t x) { return x != 0; }));
    };
    if (stage == 2) return nonZero(t.GridRaster);
    if (stage == 3 || stage == 4) return nonZero(t.SkelKinds);
    return static_cast<int>(t.SkelPoints.size() + t.SkelEdges.size() + t.SkelLines.size() + t.LineMembers.size());
}

// What the per-item stages work through: leaf ends (points with one edge
// end) before stages 6 and 10, junctions (points with more than two line
// ends) before stage 12, pieces before stage 16.
struct HatchStructure {
    static constexpr int Stages[4] = {6, 10, 12, 16};
    int counts[4] = {0, 0, 0, 0};
};

int PointsWithEnds(const std::vector<glimra::centerline::PointPair>& pairs, size_t points, bool (*wanted)(int)) {
    std::vector<int> ends(points, 0);
    for (const auto& p : pairs)
        for (int e : {p.first, p.last})
            if (e >= 0 && static_cast<size_t>(e) < points) ++ends[static_cast<size_t>(e)];
    return static_cast<int>(std::count_if(ends.begin(), ends.end(), wanted));
}

void CountStructure(int stage, const CenterLineTracer& t, HatchStructure& s) {
    auto leafEnd = [](int n) { return n == 1; };
    if (stage == 6) s.counts[0] += PointsWithEnds(t.SkelEdges, t.SkelPoints.size(), leafEnd);
    if (stage == 10) s.counts[1] += PointsWithEnds(t.SkelEdges, t.SkelPoints.size(), leafEnd);
    if (stage == 12) s.counts[2] += PointsWithEnds(t.SkelLines, t.SkelPoints.size(), [](int n) { return n > 2; });
    if (stage == 16) s.counts[3] += static_cast<int>(t.SkelLines.size());
}

// Least-squares slope of y over x; none when x hardly varies.
double LogSlope(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = static_cast<double>(y.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t k = 0; k < y.size(); ++k) {
        sx += x[k];
        sy += y[k];
        sxx += x[k] * x[k];
        sxy += x[k] * y[k];
    }
    const double spread = n * sxx - sx * sx;
    return spread > 1e-2 * n * n ? (n * sxy - sx * sy) / spread : NAN;
}

// The stage times of the hatches from 3 x 3 to 12 x 12 holes against their
// skeleton points, with the exponent of each stage's growth fitted over the
// family (time ~ points ^ exponent), beside the exponent against the size of
// what each stage works on; and the whole trace of the densest against
// scikit-image's skeletonize of the same raster.
void PrintHatchScaling() {
    constexpr int Stages = 18;
    std::vector<double> logPoints;
    std::vector<std::vector<double>> logMs(Stages), logInput(Stages);
    std::vector<std::vector<int>> inputs;
    std::vector<HatchStructure> structures;
    std::printf("\nHatch family, best of 5 runs per stage (ms):\n  holes points");
    for (int stage = 2; stage < Stages; ++stage) std::printf(" %6d", stage);
    std::printf("\n");
    for (int holes = 3; holes <= 12; ++holes) {
        const TOneCurveNew curve = DenseHatch(holes);
        std::vector<double> best(Stages, 1e300);
        std::vector<int> input(Stages, 0);
        int points = 0;
        HatchStructure structure;
        for (int run = 0; run < 5; ++run)
            for (auto& group : glimra::centerline::CenterLineGroups(curve)) {
                CenterLineTracer t;
                t.InitCenterLine();
                t.TraceInput = std::move(group);
                for (int stage = 0; stage < Stages; ++stage) {
                    // The graph stages are measured by the points they make.
                    if (run == 0 && stage != 5 && stage != 9) input[stage] += StageInputSize(stage, t);
                    if (run == 0) CountStructure(stage, t, structure);
                    const auto start = std::chrono::steady_clock::now();
                    const int go = t.RunCenterLineStage(stage);
                    const double ms =
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                    best[stage] = std::min(best[stage], ms);
                    if (run == 0 && (stage == 5 || stage == 9)) input[stage] += StageInputSize(stage, t);
                    if (stage == 9) points = static_cast<int>(t.SkelPoints.size());
                    if (go != 1) break;
                }
            }
        std::printf("  %5d %6d", holes, points);
        for (int stage = 2; stage < Stages; ++stage) std::printf(" %6.2f", best[stage]);
        std::printf("\n");
        logPoints.push_back(std::log(static_cast<double>(std::max(points, 1))));
        for (int stage = 0; stage < Stages; ++stage) {
            logMs[stage].push_back(std::log(std::max(best[stage], 1e-4)));
            logInput[stage].push_back(std::log(static_cast<double>(std::max(input[stage], 1))));
        }
        inputs.push_back(input);
        structures.push_back(structure);
    }
    auto printExponents = [&](const char* title, auto&& xOf) {
        std::printf("  %-13s", title);
        for (int stage = 2; stage < Stages; ++stage) {
            const double e = LogSlope(xOf(stage), logMs[stage]);
            if (std::isnan(e))
                std::printf("      -");
            else
                std::printf(" %6.2f", e);
        }
        std::printf("\n");
    };
    printExponents("exponent", [&](int) { return logPoints; });
    printExponents("vs own input", [&](int stage) { return logInput[stage]; });
    std::printf("Own input of each stage (2: set raster cells; 3, 4: skeleton cells; 5, 9: points made;\n"
                "others: points + edges + lines + line members received):\n  holes       ");
    for (int stage = 2; stage < Stages; ++stage) std::printf(" %6d", stage);
    std::printf("\n");
    for (size_t k = 0; k < inputs.size(); ++k) {
        std::printf("  %5d       ", static_cast<int>(k) + 3);
        for (int stage = 2; stage < Stages; ++stage) std::printf(" %6d", inputs[k][stage]);
        std::printf("\n");
    }
    // The raster is the same size for every hatch, so its skeleton points
    // grow with the bars while the crossings grow with the holes: a stage
    // that works once per leaf end, junction or piece grows faster than the
    // points however little it does for each.
    std::printf("What stages 6, 10, 12 and 16 work through, one item at a time:\n"
                "  holes points leaf ends (6) leaf ends (10) junctions (12) pieces (16)\n");
    std::vector<double> logItems[4];
    for (size_t k = 0; k < structures.size(); ++k) {
        const int* c = structures[k].counts;
        std::printf("  %5d %6.0f %13d %14d %14d %11d\n", static_cast<int>(k) + 3, std::exp(logPoints[k]), c[0], c[1],
                    c[2], c[3]);
        for (int item = 0; item < 4; ++item) logItems[item].push_back(std::log(static_cast<double>(std::max(c[item], 1))));
    }
    std::printf("  items' exponent vs points:   ");
    for (int item = 0; item < 4; ++item)
        std::printf(" %d: %.2f", HatchStructure::Stages[item], LogSlope(logPoints, logItems[item]));
    std::printf("\n  stage exponent vs its items: ");
    for (int item = 0; item < 4; ++item)
        std::printf(" %d: %.2f", HatchStructure::Stages[item],
                    LogSlope(logItems[item], logMs[HatchStructure::Stages[item]]));
    std::printf("\n");

    const TOneCurveNew& dense = Shapes().at("dense_hatch");
    double trace = 1e300;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(glimra::centerline::GetCenterLine(dense, [] {}));
        trace = std::min(trace, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const double skeletonize = SkeletonizeSeconds("dense_hatch", dense) * 1000;
    std::printf("Dense hatch: whole trace %.2f ms, skeletonize %.2f ms, ratio %.2f\n", trace, skeletonize,
                skeletonize > 0 ? trace / skeletonize : 0.0);
}

}  // namespace

// Stage 8 alone on lattices of small jittered holes, whose crossings give
// junctions close together that merge one after another, many along
// ridges: the merging goes on from each merge rather than scanning every
// pair again.
namespace {

int JunctionsBeforeMerging(const CenterLineTracer& t) {
    return PointsWithEnds(t.SkelEdges, t.SkelPoints.size(), [](int n) { return n > 2; });
}

// The lattice's tracers that went on through stages 0 to last.
std::vector<CenterLineTracer> LatticeTracersAfterStage(int holes, int last) {
    return TracersOfCurveAfterStage(glimra::centerline::bench::HoleLattice(holes, 1.0, 1.0, 5, 0.9), last);
}

void BM_MergeJunctionsLattice(benchmark::State& state) {
    const std::vector<CenterLineTracer> ready = LatticeTracersAfterStage(static_cast<int>(state.range(0)), 7);
    int junctions = 0;
    for (const CenterLineTracer& t : ready) junctions += JunctionsBeforeMerging(t);
    TimeOnCopies(state, ready, [](CenterLineTracer& t) { t.MergeJunctions(); });
    state.counters["junctions"] = junctions;
    state.SetComplexityN(junctions);
}
BENCHMARK(BM_MergeJunctionsLattice)->DenseRange(10, 40, 5)->Unit(benchmark::kMillisecond)->Complexity();

// Stage 12 alone on the same lattices: the free line ends' search for ends
// near them goes through a grid of the points.
void BM_JunctionRepairLattice(benchmark::State& state) {
    const std::vector<CenterLineTracer> ready = LatticeTracersAfterStage(static_cast<int>(state.range(0)), 11);
    int points = 0;
    for (const CenterLineTracer& t : ready) points += static_cast<int>(t.SkelPoints.size());
    TimeOnCopies(state, ready, [](CenterLineTracer& t) { t.RunCenterLineStage(12); });
    state.counters["points"] = points;
    state.SetComplexityN(points);
}
BENCHMARK(BM_JunctionRepairLattice)->DenseRange(10, 40, 5)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintHatchScaling();
    return 0;
}

