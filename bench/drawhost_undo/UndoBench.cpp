// Writing many stones inside one command group and stepping back: both
// must stay linear in the number of shapes.
#include <benchmark/benchmark.h>

#include "bench/drawhost_undo/StoneWriter.h"
#include "drawhost/Application.h"
#include "hostapi/HostApi.h"

namespace {

using namespace glimra;
using namespace glimra::hostapi;

// Count stones in rows of 200, 2.5 apart.
void WriteStones(const IVGApplicationPtr& app, const IVGDocumentPtr& document, const IVGColorPtr& colour, int count) {
    for (int i = 0; i < count; ++i)
        bench::WriteStone(app, document, colour, (i % 200) * 2.5, (i / 200) * 2.5)->SelectionAdd();
}

void WriteStonesAndStepBack(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto app = drawhost::Application::Create();
        auto document = app->NewDocument();
        IVGColorPtr colour = app->NewRGBColour(200, 30, 30);
        state.ResumeTiming();

        document->UndoGroupOpen(L"Glimra3");
        WriteStones(app, document, colour, count);
        document->UndoGroupClose();
        document->StepsBack(1);

        state.PauseTiming();
        if (document->SearchShapesGet()->CountGet() != 0) state.SkipWithError("stones left after stepping back");
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
    state.counters["stones/s"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(WriteStonesAndStepBack)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

// Stepping back alone.
void StepBackStones(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto app = drawhost::Application::Create();
        auto document = app->NewDocument();
        IVGColorPtr colour = app->NewRGBColour(200, 30, 30);
        document->UndoGroupOpen(L"Glimra3");
        WriteStones(app, document, colour, count);
        document->UndoGroupClose();
        state.ResumeTiming();
        document->StepsBack(1);
    }
    state.SetComplexityN(count);
}
BENCHMARK(StepBackStones)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

// Duplicating every stone of a full layer, as the selection reader does
// with every selected shape: each copy lands directly above its original,
// in the middle of the layer, and stepping back takes each out again. Both
// finding the original's place and putting the copy there must cost far
// less than the layer's length, or the whole grows with its square.
void CopyEveryStone(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto app = drawhost::Application::Create();
        auto document = app->NewDocument();
        IVGColorPtr colour = app->NewRGBColour(200, 30, 30);
        document->UndoGroupOpen(L"Glimra3");
        WriteStones(app, document, colour, count);
        document->UndoGroupClose();
        IVGShapesPtr stones = app->SelectionAsShapeGet()->ChildShapesGet();
        state.ResumeTiming();

        document->UndoGroupOpen(L"Glimra3");
        for (int i = 1; i <= count; ++i) stones->ItemAt(i)->CopyWithOffset(0.0, 0.0);
        document->UndoGroupClose();
        document->StepsBack(1);
    }
    state.SetComplexityN(count);
}
BENCHMARK(CopyEveryStone)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
