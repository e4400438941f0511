#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "shapes/OneCurve.h"
#include "shapes/OnePath.h"
#include "shapes/StoneOverlap.h"

using namespace glimra::shapes;

namespace {

// Stones of diameter 1..3 scattered over a square holding about two stones
// per stone area, so that roughly half of them overlap an earlier one.
TOneCurveNew ScatteredStones(int count) {
    std::mt19937 random(7);
    const double side = std::sqrt(count * 4.0);
    std::uniform_real_distribution<double> position(0.0, side);
    std::uniform_real_distribution<double> size(1.0, 3.0);
    TOneCurveNew curve;
    for (int p = 0; p < 10; ++p) {
        TOnePathNew path;
        for (int i = 0; i < count / 10; ++i)
            path.AddStoneByParameters(-1, position(random), position(random), 0, 0, 0, size(random));
        curve.AddPath(path);
    }
    return curve;
}

void BM_RemoveStonesOverlapping(benchmark::State& state) {
    const TOneCurveNew source = ScatteredStones(static_cast<int>(state.range(0)));
    int kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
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

// The grid alone, without copying stones in and out of paths: stones in
// random order (every neighbourhood is a cache miss) and in rows, as fills
// place them.
std::vector<StoneDisc> ScatteredDiscs(std::size_t count, bool inRows) {
    std::mt19937 random(7);
    const double side = std::sqrt(static_cast<double>(count) * 4.0);
    std::uniform_real_distribution<double> position(0.0, side);
    std::uniform_real_distribution<double> size(1.0, 3.0);
    std::vector<StoneDisc> discs(count);
    for (StoneDisc& disc : discs) disc = StoneDisc{position(random), position(random), size(random)};
    if (inRows)
        std::sort(discs.begin(), discs.end(), [](const StoneDisc& a, const StoneDisc& b) {
            return std::floor(a.Y / 2) != std::floor(b.Y / 2) ? a.Y < b.Y : a.X < b.X;
        });
    return discs;
}

void BM_KeepNonOverlappingStones(benchmark::State& state) {
    const std::vector<StoneDisc> discs = ScatteredDiscs(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(KeepNonOverlappingStones(discs, -0.05));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_KeepNonOverlappingStones)
    ->ArgsProduct({{10000, 100000, 1000000}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_KeepNonOverlappingStones)
    ->Name("BM_KeepNonOverlappingStonesInRows")
    ->ArgsProduct({{10000, 100000, 1000000}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The scan of all pairs in order that the grid replaces, for comparison.
void BM_PairwiseScanForComparison(benchmark::State& state) {
    const TOneCurveNew source = ScatteredStones(static_cast<int>(state.range(0)));
    std::vector<TOneStone> stones;
    for (int p = 0; p < source.PathCount(); ++p)
        for (const TOneStone& stone : source.GetPath(p).Stones()) stones.push_back(stone);
    int kept = 0;
    for (auto _ : state) {
        std::vector<bool> enabled(stones.size(), true);
        for (std::size_t i = 0; i < stones.size(); ++i) {
            if (!enabled[i]) continue;
            for (std::size_t j = i + 1; j < stones.size(); ++j) {
                const double dx = stones[i].X - stones[j].X, dy = stones[i].Y - stones[j].Y;
                if (std::sqrt(dx * dx + dy * dy) < (stones[i].Size + stones[j].Size) / 2.0 - 0.05) enabled[j] = false;
            }
        }
        kept = static_cast<int>(std::count(enabled.begin(), enabled.end(), true));
        benchmark::DoNotOptimize(kept);
    }
    state.counters["kept"] = kept;
}
BENCHMARK(BM_PairwiseScanForComparison)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
