/*
 * Measures how long it takes to remove overlapping stones and how that time grows with their
 * number. The work is timed on a curve made of paths, on bare discs, and as a plain scan of all
 * pairs, with the same tolerance of 0.05 throughout. After the registered benchmarks, main prints
 * a summary that compares 100,000 with 1,000,000 stones, using the fastest of five rounds for each
 * figure. The layouts are drawn by ScatteredStones and ScatteredDiscs, and each input is built
 * before its clock starts.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "shapes/OneCurve.h"
#include "shapes/OnePath.h"
#include "shapes/StoneOverlap.h"
#include "shapes/StoneOverlapGrid.h"
#include "bench/shapes_model/OverlapLayouts.h"

using namespace glimra::shapes;
using glimra::shapes::bench::ScatteredDiscs;
using glimra::shapes::bench::ScatteredStones;

namespace {

void BM_RemoveStonesOverlapping(benchmark::State& state) {
    const TOneCurveNew source = ScatteredStones(static_cast<int>(state.range(0)));
    int kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Removal changes the curve, so each iteration needs a full copy of the source; a second
        // pass over the same curve would find the overlaps already gone. The copy is made while
        // the timer is paused.
        TOneCurveNew curve(source);
        state.ResumeTiming();
        curve.RemoveStonesOverlapping(-0.05);
        kept = curve.StoneCount();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["stones"] = static_cast<double>(source.StoneCount());
    state.counters["kept"] = kept;
}
BENCHMARK(BM_RemoveStonesOverlapping)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The grid alone, without copying stones in and out of paths.
void BM_KeepNonOverlappingStones(benchmark::State& state) {
    // The first argument is the number of discs, the second chooses the layout: 0 for random
    // order, 1 for rows.
    const std::vector<StoneDisc> discs = ScatteredDiscs(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(KeepNonOverlappingStones(discs, -0.05));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_KeepNonOverlappingStones)
    ->ArgsProduct({{10000, 100000, 1000000}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
// The same function with the row layout, registered separately under its own name. The complexity
// fit is made for each registration, so the two layouts do not mix in one fit.
BENCHMARK(BM_KeepNonOverlappingStones)
    ->Name("BM_KeepNonOverlappingStonesInRows")
    ->ArgsProduct({{10000, 100000, 1000000}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The scan of all pairs in order that the grid replaces, for comparison.
void BM_PairwiseScanForComparison(benchmark::State& state) {
    const TOneCurveNew source = ScatteredStones(static_cast<int>(state.range(0)));
    // The stones are gathered path by path, and this order decides the outcome: of two overlapping
    // stones the earlier one stays.
    std::vector<TOneStone> stones;
    for (int p = 0; p < source.PathCount(); ++p)
        for (const TOneStone& stone : source.GetPath(p).Stones()) stones.push_back(stone);
    int kept = 0;
    for (auto _ : state) {
        std::vector<bool> enabled(stones.size(), true);
        for (std::size_t i = 0; i < stones.size(); ++i) {
            // A removed stone no longer removes others. With stones of size 2 at X = 0, 1.5 and 3,
            // the first removes the second, and the third stays because only the second overlapped
            // it.
            if (!enabled[i]) continue;
            for (std::size_t j = i + 1; j < stones.size(); ++j) {
                const double dx = stones[i].X - stones[j].X, dy = stones[i].Y - stones[j].Y;
                // An overlap of up to 0.05 is tolerated. Two stones of size 2 have a limit of
                // 1.95, so they both stay at a distance of 1.97, and the later one goes at 1.9.
                if (std::sqrt(dx * dx + dy * dy) < (stones[i].Size + stones[j].Size) / 2.0 - 0.05) enabled[j] = false;
            }
        }
        kept = static_cast<int>(std::count(enabled.begin(), enabled.end(), true));
        benchmark::DoNotOptimize(kept);
    }
    state.counters["kept"] = kept;
}
// The scan grows with the square of the count, up to about 50 million pairs for 10,000 stones, so
// the larger sizes of the other benchmarks are left out.
BENCHMARK(BM_PairwiseScanForComparison)->Arg(10000)->Unit(benchmark::kMillisecond);

// Returns the fastest of five rounds, since disturbances from outside only add time. The whole of
// run is timed, so any preparation has to be done before the call.
double BestMs(const std::function<void()>& run) {
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Time per stone from 1e5 to 1e6 stones, as a ratio and as the exponent of
// time ~ stones ^ exponent, beside the scan of each stone's neighbourhood in
// placement order alone, measured in the same run.
void PrintOverlapScaling() {
    using glimra::shapes::overlap::KeepNonOverlappingStonesBy;
    using glimra::shapes::overlap::Method;
    // The plain log10 is the exponent only because the two sizes differ by a factor of ten, and
    // the division by 10 rests on the same fact. 10 ms growing to 120 ms prints an exponent of
    // 1.08 and x1.20 per stone.
    auto line = [](const char* what, double small, double large) {
        std::printf("Overlap removal 1e5 -> 1e6 (%s): %.1f ms -> %.1f ms, exponent %.2f, per stone x%.2f\n", what, small,
                    large, std::log10(large / small), large / small / 10.0);
    };
    std::printf("\n");
    for (bool inRows : {false, true}) {
        const std::vector<StoneDisc> small = ScatteredDiscs(100000, inRows), large = ScatteredDiscs(1000000, inRows);
        for (Method method : {Method::Automatic, Method::PlacementOrder, Method::OverlappingPairs}) {
            // The discs are passed by constant reference and stay as they are, so all rounds and
            // all three methods work on the same input.
            auto time = [&](const std::vector<StoneDisc>& discs) {
                return BestMs([&] { benchmark::DoNotOptimize(KeepNonOverlappingStonesBy(method, discs, -0.05)); });
            };
            const std::string what = std::string(inRows ? "KeepNonOverlappingStones, in rows" : "KeepNonOverlappingStones, random order") +
                                     (method == Method::PlacementOrder     ? ", placement-order scan only"
                                      : method == Method::OverlappingPairs ? ", overlapping pairs only"
                                                                           : "");
            line(what.c_str(), time(small), time(large));
        }
    }
    // Has its own loop in place of BestMs because each round needs a new copy of the curve, and
    // BestMs would count that copy in the time.
    auto removal = [](int count) {
        const TOneCurveNew source = ScatteredStones(count);
        double best = 1e300;
        for (int round = 0; round < 5; ++round) {
            TOneCurveNew curve(source);
            const auto start = std::chrono::steady_clock::now();
            curve.RemoveStonesOverlapping(-0.05);
            best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        return best;
    };
    line("RemoveStonesOverlapping", removal(100000), removal(1000000));
}

}  // namespace

int main(int argc, char** argv) {
    // The scaling lines too, unless only other benchmarks are asked for.
    bool scaling = true;
    // Has to come before Initialize, which takes the flags it recognises out of argv. A filter
    // such as BM_PairwiseScan contains neither word and turns the summary off, while BM_KeepNon
    // leaves it on.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--benchmark_filter=", 0) == 0 && argument.find("Overlap") == std::string::npos &&
            argument.find("KeepNon") == std::string::npos)
            scaling = false;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (scaling) PrintOverlapScaling();
    return 0;
}
