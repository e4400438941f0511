// Lookups through the ID order tables, dense and after a huge ID has sent
// them to the hash map, the rebuild, and reading a large stone file.
#include <benchmark/benchmark.h>

#include <climits>

#include "catalog/CatalogFileFormat.h"
#include "catalog/GlimraLib.h"

namespace {

using namespace glimra::catalog;

// One series, 20 sizes, colours enough for stones stones.
void Fill(TGlimraLib& lib, int stones, bool hugeID) {
    lib.AddSeries({1, "Series", 0});
    const int sizes = 20;
    // Rounds up, so a last, partly filled colour still gets its entry: 1000 stones need 50
    // colours, 1001 would need 51.
    const int colors = (stones + sizes - 1) / sizes;
    for (int z = 1; z <= sizes; ++z) lib.AddSize({z, 1, "SS" + std::to_string(z), 1.0 + z * 0.2});
    for (int c = 1; c <= colors; ++c) lib.AddColor({c, 1, "Colour " + std::to_string(c), c, "", false});
    for (int id = 1; id <= stones; ++id) {
        TOneStone stone;
        stone.ID = id;
        stone.SeriesID = 1;
        // Sizes run fastest: ID 20 is colour 1, size 20, and ID 21 is colour 2, size 1. The last
        // ID lands on the last colour added above, so each reference resolves.
        stone.ColorsID = (id - 1) / sizes + 1;
        stone.SizesID = (id - 1) % sizes + 1;
        lib.AddStone(stone);
    }
    if (hugeID) {
        TOneStone stray;
        // The lookup loop stops at the requested count and never asks for this ID; it only changes
        // which table serves the others.
        stray.ID = INT_MAX;
        lib.AddStone(stray);
    }
    lib.SortCatalog();
}

void BM_SizeByStoneID(benchmark::State& state) {
    TGlimraLib lib;
    const int stones = static_cast<int>(state.range(0));
    Fill(lib, stones, state.range(1) != 0);
    for (auto _ : state) {
        double sum = 0;
        // IDs are asked for in ascending order, and the sum is handed to DoNotOptimize so that the
        // lookups can't be dropped as unused.
        for (int id = 1; id <= stones; ++id) sum += lib.GetSizeByStoneID(id).D;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * stones);
    state.SetLabel(state.range(1) ? "hash map (one huge ID)" : "dense table");
}
BENCHMARK(BM_SizeByStoneID)->ArgsProduct({{1000, 100000}, {0, 1}});

void BM_SortCatalog(benchmark::State& state) {
    TGlimraLib lib;
    Fill(lib, static_cast<int>(state.range(0)), state.range(1) != 0);
    // Fill has already sorted the catalog, so each pass times a rebuild over sorted data.
    for (auto _ : state) lib.SortCatalog();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel(state.range(1) ? "hash map (one huge ID)" : "dense table");
}
BENCHMARK(BM_SortCatalog)->ArgsProduct({{1000, 100000}, {0, 1}});

void BM_ReadStonesFile(benchmark::State& state) {
    TGlimraLib lib;
    Fill(lib, static_cast<int>(state.range(0)), false);
    // Serialized once into memory before the loop, so the timing covers parsing without writing or
    // disk access.
    const ByteBuffer bytes = WriteStonesFile(lib.StonesList());
    for (auto _ : state) benchmark::DoNotOptimize(ReadStonesFile(bytes));
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes.size()));
}
BENCHMARK(BM_ReadStonesFile)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
