// Turning a 2000 x 2000 pixel picture over a 200 x 200 mm square into 2 mm
// stones (by size and by colour) and into packed dots, against the floor of
// the same placement without looking at the picture: the grid with its
// inside test for the stones, the circle packing alone for the dots.
#include <benchmark/benchmark.h>

#include <chrono>

#include "fills/BitmapPlacement.h"
#include "fills/CircleFill.h"
#include "shapes/GlimraShapes.h"
#include "shapes/OnePath.h"
#include "shapes/SharedRandom.h"

using namespace glimra;

namespace {

constexpr double Side = 200.0;
constexpr int Pixels = 2000;

// Smooth colour ramps with a little per-pixel noise.
const fills::BitmapPixels& Picture() {
    // Built on the first call and kept for the whole run, so the benchmarks that use it read the
    // same pixels.
    static const fills::BitmapPixels picture = [] {
        fills::BitmapPixels p;
        p.Width = p.Height = Pixels;
        p.Pixel.reserve(static_cast<std::size_t>(Pixels) * Pixels);
        std::uint32_t noise = 12345;
        for (int row = 0; row < Pixels; ++row)
            for (int column = 0; column < Pixels; ++column) {
                // Unsigned arithmetic wraps modulo 2^32, and the fixed start value gives the same
                // noise in every run.
                noise = noise * 1664525u + 1013904223u;
                // The top four bits add 0 to 15 to the ramp. In the last column the ramp is 1999 *
                // 255 / 2000 = 254, so noise of 15 makes 269, which the mask turns into 13.
                const std::uint32_t r = (column * 255 / Pixels + (noise >> 28)) & 0xFF;
                const std::uint32_t g = (row * 255 / Pixels) & 0xFF;
                const std::uint32_t b = ((column + row) * 255 / (2 * Pixels)) & 0xFF;
                // Red takes the lowest byte, green the next and blue the third; the top byte stays
                // 0. Pixels go in row by row, so their index is row * 2000 + column.
                p.Pixel.push_back(r | g << 8 | b << 16);
            }
        return p;
    }();
    return picture;
}

shapes::TGlimraShapesNew Square() {
    shapes::TOnePathNew path;
    path.CreateDummyPathFromBox({0, Side, Side, 0});
    shapes::TOneShapeNew shape;
    shape.Curve().AddPath(path);
    shape.Curve().ApproximateCurve();
    shapes::TGlimraShapesNew list;
    list.AddShape(shape);
    list.UpdateBoundBox();
    return list;
}

shapes::TFilterStones Stones() {
    shapes::TFilterStones filter;
    const int colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080};
    // The entries run from {1, 1.4, 0.7} to {4, 2.0, 1.0}, the third value being half the second.
    // The largest third value equals the MaxStoneRadius set below, so change them together.
    for (int i = 0; i < 4; ++i) filter.Stone.push_back({i + 1, 1.4 + 0.2 * i, 0.7 + 0.1 * i, colours[i]});
    filter.Count = 4;
    filter.MaxStoneRadius = 1.0;  // 2 mm stones set the grid
    filter.Rotate = 2;
    return filter;
}

template <class Work>
void Measure(benchmark::State& state, Work work) {
    long long stones = 0;
    for (auto _ : state) {
        // Seed and square are renewed for each iteration, so none inherits the stones of the one
        // before. Both steps come before the clock starts and stay out of the measured time.
        shapes::SeedSharedRandom(7);
        shapes::TGlimraShapesNew list = Square();
        const auto start = std::chrono::steady_clock::now();
        stones = work(list);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["stones"] = static_cast<double>(stones);
    // Multiplies the last iteration's count by the number of iterations, so the rate is exact only
    // if each one yields equally many. The library divides by the manual time, which is why these
    // benchmarks are registered with UseManualTime.
    state.counters["stones_per_s"] = benchmark::Counter(static_cast<double>(stones) * state.iterations(),
                                                        benchmark::Counter::kIsRate);
}

// The grid stones without sampling: centres, inside test, appending.
long long GridFloor(shapes::TGlimraShapesNew& list) {
    shapes::TOneShapeNew& shape = list.GetShape(0);
    shape.SetFill(shape.Curve());
    shapes::TOneCurveNew& fill = shape.Fill();
    fill.ApproximateCurve();
    shapes::TOnePathNew& target = fill.GetPath(0);
    // The 2.0 spacing is twice the MaxStoneRadius in Stones(); the two must change together for
    // the floor to stay comparable.
    for (const shapes::TNodeSimple& p : fills::BitmapGridCentres(fill.BoundBox(), 2.0, 2.0, 0.0, false))
        if (fill.IsPointInsideCurve(p.X, p.Y)) target.AddStoneByParameters(1, p.X, p.Y, 0, 0, -1, -1.0);
    return list.StoneCount();
}

void BM_GridFloor(benchmark::State& state) { Measure(state, GridFloor); }
BENCHMARK(BM_GridFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BitmapGridFill(benchmark::State& state) {
    const int method = static_cast<int>(state.range(0));
    state.SetLabel(method == fills::BitmapMethodSize ? "size" : "colour");
    const shapes::TFilterStones filter = Stones();
    Measure(state, [&](shapes::TGlimraShapesNew& list) {
        fills::BitmapGridRequest request;
        // The benchmark argument is passed on unchanged as the method; the other request fields
        // keep their defaults.
        request.Method = method;
        fills::BitmapGridFill(list, &Picture(), filter, request);
        return static_cast<long long>(list.StoneCount());
    });
}
BENCHMARK(BM_BitmapGridFill)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The packing alone, with the dots' sizes.
void BM_DotsFloor(benchmark::State& state) {
    // These arguments, and the 0.2 below, match those in BM_BitmapDotsFill; if they differ, the
    // two times no longer compare.
    const shapes::TFilterStones dots = fills::BuildDotsFilter({}, 0, 2, 1.0, 2.0);
    Measure(state, [&](shapes::TGlimraShapesNew& list) {
        fills::TInputCircles input;
        for (const auto& stone : dots.Stone) input.Circle.push_back({stone.ID, stone.R});
        input.Count = static_cast<int>(input.Circle.size());
        input.CircDist = 0.2;
        // Counts the circles the packing returns, because this floor adds no stones to the list
        // itself.
        return static_cast<long long>(fills::CircleFill(input, list.GetShape(0)).Circle.size());
    });
}
BENCHMARK(BM_DotsFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BitmapDotsFill(benchmark::State& state) {
    const shapes::TFilterStones dots = fills::BuildDotsFilter({}, 0, 2, 1.0, 2.0);
    Measure(state, [&](shapes::TGlimraShapesNew& list) {
        fills::BitmapDotsFill(list, &Picture(), dots, 0.2, fills::NoTransparentColor, 0);
        return static_cast<long long>(list.StoneCount());
    });
}
BENCHMARK(BM_BitmapDotsFill)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
