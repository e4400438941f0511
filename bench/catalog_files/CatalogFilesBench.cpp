// The catalog's exchange files on large catalogs: adding the missing stones
// of many combinations (an index, not a scan of all stones per
// combination), writing and reading a series exchange file, and reading a
// price list back.
#include <benchmark/benchmark.h>

#include <numeric>

#include "catalog/MissingStones.h"
#include "catalog/PriceList.h"
#include "catalog/SeriesExchange.h"
#include "catalog/SeriesExchangeFile.h"

namespace {

using namespace glimra::catalog;

// One series with sizes x colours, every stone present.
void Fill(TGlimraLib& lib, int sizes, int colors) {
    lib.AddSeries({2, "Series", 0});
    for (int z = 1; z <= sizes; ++z) lib.AddSize({z, 2, "SS" + std::to_string(z), 1.0 + z * 0.01});
    for (int c = 1; c <= colors; ++c) lib.AddColor({c, 2, "Colour " + std::to_string(c), c, "", false});
    for (int z = 1; z <= sizes; ++z)
        for (int c = 1; c <= colors; ++c) {
            TOneStone stone;
            stone.ID = lib.StonesListMaxID() + 1;
            stone.SeriesID = 2;
            stone.SizesID = z;
            stone.ColorsID = c;
            stone.Price = z + c * 0.001;
            stone.Memo = "memo";
            lib.AddStone(stone);
        }
    lib.SortCatalog();
}

std::vector<int> Ids(int n) {
    std::vector<int> ids(static_cast<std::size_t>(n));
    std::iota(ids.begin(), ids.end(), 1);
    return ids;
}

// Every combination exists but the last size's: n x n combinations checked
// against n x n stones.
void BM_AddMissingStones(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TGlimraLib lib;
        Fill(lib, n, n);
        lib.AddSize({n + 1, 2, "new", 9.0});
        std::vector<int> sizes = Ids(n + 1), colors = Ids(n), series = {2};
        state.ResumeTiming();
        benchmark::DoNotOptimize(AddMissingStones(lib, series, sizes, colors));
    }
    state.SetComplexityN(static_cast<benchmark::IterationCount>(n) * n);
}
BENCHMARK(BM_AddMissingStones)->RangeMultiplier(4)->Range(16, 256)->Complexity()->Unit(benchmark::kMillisecond);

void BM_SeriesExchangeRoundTrip(benchmark::State& state) {
    TGlimraLib lib;
    const int n = static_cast<int>(state.range(0));
    Fill(lib, n, n);
    const SeriesExchangeContent content = CollectSeries(lib, 0);
    for (auto _ : state) {
        const auto bytes = WriteSeriesExchange(content);
        benchmark::DoNotOptimize(ReadSeriesExchange(bytes).Stones.size());
        state.SetBytesProcessed(state.bytes_processed() + static_cast<std::int64_t>(bytes.size()));
    }
}
BENCHMARK(BM_SeriesExchangeRoundTrip)->Arg(32)->Arg(256)->Unit(benchmark::kMillisecond);

void BM_ApplyPriceList(benchmark::State& state) {
    TGlimraLib lib;
    const int n = static_cast<int>(state.range(0));
    Fill(lib, n, n);
    const std::string text = WritePriceList(lib, '.');
    for (auto _ : state) benchmark::DoNotOptimize(ApplyPriceList(lib, text, '.').Taken);
    state.SetItemsProcessed(state.iterations() * lib.GetStonesCount());
}
BENCHMARK(BM_ApplyPriceList)->Arg(32)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
