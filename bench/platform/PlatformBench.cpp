// Thumbnail decoding at a DCT scale against a full decode, and one pass of
// the factory catalog's string reads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "catalog/FactoryResources.h"
#include "glimra/build_config.h"
#include "platform/JpegImage.h"
#include "platform/WinPath.h"

namespace {

using glimra::platform::JpegImage;

// Smooth shapes with a little grain, like a photographed stone.
std::vector<std::uint8_t> Photo(int size) {
    // Three bytes per pixel, in rows from the top. The cast comes first so that the product is
    // worked out in size_t and not in int.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 3; ++c) {
                // The wave stays between 28 and 228 and the grain adds 0 to 7, so the sum is at
                // most 235 and fits a byte without wrapping.
                const double wave = std::sin(x * (0.02 + 0.01 * c)) * std::cos(y * 0.03) * 100 + 128;
                // The unsigned factor makes the product wrap at 32 bits; the shift then keeps the
                // top three bits, a repeatable value from 0 to 7.
                const int grain = static_cast<int>(((x * 31 + y * 17 + c) * 2654435761u) >> 29);
                rgb[(static_cast<std::size_t>(y) * size + x) * 3 + c] = static_cast<std::uint8_t>(wave + grain);
            }
    return JpegImage(size, size, std::move(rgb)).SaveToMemory(85);
}

void BM_JpegFullDecode(benchmark::State& state) {
    const auto data = Photo(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(JpegImage::LoadFromMemory(data).Width());
}
BENCHMARK(BM_JpegFullDecode)->Arg(256)->Arg(1024);

void BM_JpegThumbnail48(benchmark::State& state) {
    const auto data = Photo(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(JpegImage::LoadThumbnail(data, 48, 48).Width());
}
BENCHMARK(BM_JpegThumbnail48)->Arg(256)->Arg(1024);

// Opens the built library and reads every string the catalog loader reads.
void BM_FactoryCatalogStrings(benchmark::State& state) {
    std::filesystem::path folder = std::filesystem::path(GLIMRA_BINARY_DIR) / "resources";
    if (const char* env = std::getenv("GLIMRA_RESOURCE_DIR")) folder = env;
    glimra::platform::SetDriveCRoot(folder);
    const std::string path = std::string("C:\\") + glimra::build::ResourceLibraryName;
    for (auto _ : state) {
        // Opened inside the loop, so each iteration pays for loading the library as well as for
        // its strings.
        const glimra::catalog::FactoryResourcePass pass(path);
        if (!pass.IsLoaded()) {
            state.SkipWithError("factory resource library not built");
            // After SkipWithError the loop must be left; break also reaches the reset of the drive
            // root below.
            break;
        }
        std::size_t characters = 0;
        for (int list : {31000, 21000, 11000, 41000, 51000}) {
            // The list's own number holds its entry count, and each field has a block 1,000
            // further on. In list 31000, field 2 of entry 4 is string 33005. Blocks stay apart up
            // to 1,000 entries.
            const int count = pass.ReadStringResourceInt(list);
            for (int i = 0; i < count; ++i)
                for (int field = 1; field <= 5; ++field) characters += pass.ReadStringResource(list + field * 1000 + 1 + i).size();
        }
        benchmark::DoNotOptimize(characters);
    }
    glimra::platform::SetDriveCRoot({});
}
BENCHMARK(BM_FactoryCatalogStrings);

}  // namespace

BENCHMARK_MAIN();
