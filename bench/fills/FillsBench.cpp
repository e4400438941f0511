// The fills other than the matrix fills, end to end on the stand-in host
// against the floor of creating the same stones, and the packing density
// of the circle packing and the uniform fill.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "commands/CommandMeasure.h"
#include "fills/CircleFill.h"
#include "fills/FillEntry.h"
#include "fills/FillParams.h"
#include "shapes/OnePath.h"
#include "shapes/SharedRandom.h"

using namespace glimra;
using namespace glimra::bench;

namespace {

// The densest packing of equal circles in the plane.
const double HexagonalLimit = shapes::Pi / (2 * std::sqrt(3.0));

struct Fill {
    int method;
    double dx, dy, gap;
    bool withFill = false;
    int shapeMethod = 0;
    double rays = 1;
    int randomMethod = 0;
    int blendStyle = 0;
    int steps = 1;
};

void Run(const Fill& f) {
    fills::StartFill(f.method, f.dx, f.dy, f.gap, 0, false, 0, 0, f.withFill, f.blendStyle, f.steps, f.shapeMethod,
                     true, f.rays, f.randomMethod, 1000);
}

const Fill Fills[] = {
    {fills::IslandFillMethod, 0.5, 0.5, 0.2},
    {fills::CenterLineFillMethod, 0.5, 0, 0},
    {fills::CenterLineFillMethod, 0.5, 0, 0, true},
    {fills::ShapeFillMethod, 0.5, 0.5, 0.2, false, 0},
    {fills::ShapeFillMethod, 0.5, 0.5, 0.2, false, 1},
    {fills::ShapeFillMethod, 0.5, 0.5, 0.2, false, 2, 24},
    {fills::RandomFillMethod, 0.5, 0, 0.2, false, 0, 1, 0},
    {fills::RandomFillMethod, 0.3, 0, 0, false, 0, 1, 1},
};
const char* const FillNames[] = {"island",      "centerline", "centerline_withfill", "shape_circle",
                                 "shape_spiral", "shape_star", "random_pick",         "uniform"};

void Square200mm(drawhost::Application&, std::shared_ptr<drawhost::Document>& doc) {
    doc->ActiveLayer()->AddCurve(drawhost::RectangleOutline(0, 0, 200, 200));
    SelectAll(*doc);
}

void HomeIcon200mm(drawhost::Application& app, std::shared_ptr<drawhost::Document>& doc) {
    OpenPaintedDrawing(app, doc, "matplotlib-home.svg", 200);
}

void BM_FillSquare200mm(benchmark::State& state) {
    const Fill& f = Fills[state.range(0)];
    state.SetLabel(FillNames[state.range(0)]);
    MeasureCommand(state, OneStoneFilter(7, 2.0), Square200mm, [&] { Run(f); });
}
BENCHMARK(BM_FillSquare200mm)->DenseRange(0, 7)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FillRealDrawing(benchmark::State& state) {
    const Fill& f = Fills[state.range(0)];
    state.SetLabel(FillNames[state.range(0)]);
    MeasureCommand(state, OneStoneFilter(7, 2.0), HomeIcon200mm, [&] { Run(f); });
}
BENCHMARK(BM_FillRealDrawing)->DenseRange(0, 7)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// A 200 mm wide wave blended towards its chord in 40 steps.
void BM_BlendFillWave200mm(benchmark::State& state) {
    MeasureCommand(
        state, OneStoneFilter(7, 2.0),
        [](drawhost::Application&, std::shared_ptr<drawhost::Document>& doc) {
            drawhost::SubPathData wave;
            wave.nodes = {{{0, 0}}, {{100, 150}}, {{200, 0}}};
            wave.segments.resize(2);
            drawhost::CurveData curve;
            curve.subPaths.push_back(wave);
            doc->ActiveLayer()->AddCurve(curve);
            SelectAll(*doc);
        },
        [] { Run({fills::BlendFillMethod, 0.5, 0, 0, false, 0, 1, 0, 1, 40}); });
}
BENCHMARK(BM_BlendFillWave200mm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

shapes::TOneShapeNew SquareShape(double side) {
    shapes::TOnePathNew path;
    const double c[5][2] = {{0, 0}, {0, side}, {side, side}, {side, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        shapes::TOneSegmentNew s;
        s.SetAsLine(c[i][0], c[i][1], c[i + 1][0], c[i + 1][1]);
        path.AddSegment(s);
    }
    shapes::TOneShapeNew shape;
    shape.Curve().AddPath(path);
    return shape;
}

// The packing alone on squares of growing side: the time per circle stays
// flat since the nearest edge and circles come from grids.
void BM_CirclePackingSquare(benchmark::State& state) {
    const double side = static_cast<double>(state.range(0));
    const shapes::TOneShapeNew shape = SquareShape(side);
    fills::TInputCircles input;
    input.Circle = {{0, 1.0}};
    input.Count = 1;
    shapes::SeedSharedRandom(1);
    double circles = 0, area = 0;
    for (auto _ : state) {
        const fills::TOutputCircles out = fills::CircleFill(input, shape);
        circles += out.Count;
        for (const fills::TOneOutputCircle& c : out.Circle) area += shapes::Pi * c.R * c.R;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["circles"] = circles / runs;
    state.counters["circles_per_s"] = benchmark::Counter(circles, benchmark::Counter::kIsRate);
    state.counters["density"] = area / runs / (side * side);
    state.counters["hexagonal_limit"] = HexagonalLimit;
}
BENCHMARK(BM_CirclePackingSquare)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

// The packing of a toothed ring of 2 x Teeth nodes with 1 mm circles: many
// boundary edges and triangles. The boundary cut and the inside test look
// triangles and edges up in grids, so the time grows about linearly with
// the nodes (a scan of everything grew with their square).
void BM_CirclePackingGear(benchmark::State& state) {
    const int teeth = static_cast<int>(state.range(0));
    shapes::TOnePathNew path;
    auto at = [&](int i) {
        const double a = 2 * shapes::Pi * (i % (2 * teeth)) / (2 * teeth), r = i % 2 ? 100.0 : 97.0;
        return std::pair{r * std::cos(a), r * std::sin(a)};
    };
    for (int i = 0; i < 2 * teeth; ++i) {
        const auto [x1, y1] = at(i);
        const auto [x2, y2] = at(i + 1);
        shapes::TOneSegmentNew s;
        s.SetAsLine(x1, y1, x2, y2);
        path.AddSegment(s);
    }
    shapes::TOneShapeNew shape;
    shape.Curve().AddPath(path);
    fills::TInputCircles input;
    input.Circle = {{0, 0.5}};
    input.Count = 1;
    shapes::SeedSharedRandom(1);
    double circles = 0;
    for (auto _ : state) circles += fills::CircleFill(input, shape).Count;
    state.counters["nodes"] = 2.0 * teeth;
    state.counters["circles"] = circles / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CirclePackingGear)->Arg(250)->Arg(1000)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The uniform fill's stones (2 mm, no gap) over the 200 mm square's area.
void BM_UniformFillDensity(benchmark::State& state) {
    auto lib = BenchCatalog();
    catalog::GlimraLib = lib.get();
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scope(messages);
    shapes::StoneFilter = OneStoneFilter(7, 2.0);
    double stones = 0;
    for (auto _ : state) {
        BenchDocument doc(Square200mm);
        shapes::PreviewShapes->Clear();
        shapes::ResultMode = shapes::ResultAddPreview;
        Run({fills::RandomFillMethod, 0.0, 0, 0, false, 0, 1, 1});
        stones += shapes::PreviewShapes->StoneCount();
    }
    shapes::PreviewShapes->Clear();
    const double runs = static_cast<double>(state.iterations());
    state.counters["stones"] = stones / runs;
    state.counters["density"] = stones / runs * shapes::Pi / (200.0 * 200.0);
    state.counters["hexagonal_limit"] = HexagonalLimit;
    catalog::GlimraLib = nullptr;
}
BENCHMARK(BM_UniformFillDensity)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return glimra::bench::RunBenchmarksOffscreen(argc, argv); }
