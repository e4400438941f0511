// The statistics of a large selection: grouping, prices and totals, beside
// the cost of sorting the IDs alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "catalog/GlimraLib.h"
#include "shapes/DocumentStones.h"
#include "shell/StoneGroups.h"

using namespace glimra;

namespace {

// Sizes, colours and stones all use the IDs 1 to this number, and RandomStones draws from the same
// range, so each drawn StoneID has an entry in the catalog.
constexpr int CatalogStones = 300;

// Stone i pairs size i with colour i in a single series, so each stone has its own diameter and
// price: stone 300 gets D = 4.0 and a price of 0.3.
std::unique_ptr<catalog::TGlimraLib> PricedCatalog() {
    auto lib = std::make_unique<catalog::TGlimraLib>();
    lib->AddSeries({1, "Series", catalog::SeriesCircle});
    for (int i = 1; i <= CatalogStones; ++i) {
        catalog::TOneSize size;
        size.ID = i;
        size.SeriesID = 1;
        size.Name = "SS" + std::to_string(i);
        size.D = 1.0 + i * 0.01;
        lib->AddSize(size);
        catalog::TOneColor colour;
        colour.ID = i;
        colour.SeriesID = 1;
        colour.Name = "Colour";
        lib->AddColor(colour);
        catalog::TOneStone stone;
        stone.ID = i;
        stone.SeriesID = 1;
        stone.SizesID = i;
        stone.ColorsID = i;
        stone.Price = 0.001 * i;
        lib->AddStone(stone);
    }
    lib->SortCatalog();
    return lib;
}

// The fixed seed makes repeated runs with the same n work on the same IDs, in random order. X
// takes the index, so no two stones share a position.
shapes::TOneSelectedStoneArr RandomStones(int n) {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> id(1, CatalogStones);
    shapes::TOneSelectedStoneArr stones(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        stones[static_cast<std::size_t>(i)].StoneID = id(random);
        stones[static_cast<std::size_t>(i)].X = i;
    }
    return stones;
}

// Works on its own copy of the IDs, so the caller's order stays random and each call sorts from
// the same start. The clock starts after the copy and covers the sort alone.
double SortingSeconds(const shapes::TOneSelectedStoneArr& stones) {
    std::vector<int> ids;
    ids.reserve(stones.size());
    for (const shapes::TOneSelectedStone& s : stones) ids.push_back(s.StoneID);
    const auto start = std::chrono::steady_clock::now();
    std::sort(ids.begin(), ids.end());
    benchmark::DoNotOptimize(ids.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StatisticsGroupsAndPrices(benchmark::State& state) {
    const auto lib = PricedCatalog();
    const shapes::TOneSelectedStoneArr original = RandomStones(static_cast<int>(state.range(0)));
    double seconds = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The copy and the reference sort both fall in the paused stretch, so the library's time
        // covers grouping and totals only.
        shapes::TOneSelectedStoneArr stones = original;
        floor += SortingSeconds(original);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const shell::TCatalogItemArr groups = shell::BuildStoneGroups(stones, *lib);
        const shell::TStoneTotals totals = shell::ComputeTotals(groups, 20, 100, 0.1);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(totals.TotalPrice);
    }
    // Both sums run over the same iterations, so their quotient needs no averaging: 0.06 s against
    // 0.02 s gives 3. The test avoids a division by zero when the sort was too quick for the
    // clock.
    state.counters["ratio_to_sorting"] = floor > 0 ? seconds / floor : 0;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StatisticsGroupsAndPrices)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

void BM_StatisticsExportText(benchmark::State& state) {
    const auto lib = PricedCatalog();
    shapes::TOneSelectedStoneArr stones = RandomStones(static_cast<int>(state.range(0)));
    // Grouping runs once before the loop, which leaves only the making of the CSV text in the
    // measured time.
    const shell::TCatalogItemArr groups = shell::BuildStoneGroups(stones, *lib);
    for (auto _ : state) benchmark::DoNotOptimize(shell::StatisticsCsvText(groups, *lib, '.'));
}
BENCHMARK(BM_StatisticsExportText)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
