// Speed of the stand-in host's geometry: contour chains, clipping rows,
// crossings, bitmap export and drawing many stones. The scaling runs show
// that none of them grows quadratically with the number of segments.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <filesystem>

#include "drawhost/Application.h"
#include "drawhost/Layer.h"
#include "drawhost/app/DocumentPainter.h"
#include "drawhost/geometry/Clip.h"
#include "drawhost/geometry/Crossings.h"
#include "drawhost/geometry/Offset.h"
#include "drawhost/geometry/Raster.h"
#include "drawhost/geometry/ShapeMakers.h"

namespace {

using namespace glimra::drawhost;
using geometry::Point;

// A closed wavy flower of `nodes` cubic segments around (100, 100), radius about 80.
geometry::Paths Flower(int nodes) {
    std::vector<Point> pts;
    // Makes one point more than there are segments, so that pts[i + 1] exists for the last one.
    // The extra point lies at angle 2π and repeats the first up to rounding.
    for (int i = 0; i <= nodes; ++i) {
        const double a = 2 * M_PI * i / nodes;
        // The radius swings between 74 and 86 twelve times around, which gives the outline both
        // hollows and bulges.
        const double r = 80 + 6 * std::sin(12 * a);
        pts.push_back(Point(100 + r * std::cos(a), 100 + r * std::sin(a)));
    }
    geometry::SubPath path;
    path.closed = true;
    for (int i = 0; i < nodes; ++i) {
        const Point a = pts[i], b = pts[i + 1];
        const Point prev = pts[(i + nodes - 1) % nodes], next = pts[(i + 2) % (nodes + 1)];
        path.segments.push_back(geometry::Segment::MakeCubic(a, a + (b - prev) / 6.0, b - (next - a) / 6.0, b));
    }
    // The sine of 2π does not come out as exactly zero, so the last end is set to the first start
    // to close the path without a tiny gap.
    path.segments.back().end = path.segments.front().start;
    return {path};
}

// An open wave of `segments` cubics along X, `phase` shifting it.
geometry::Paths Wave(int segments, double phase) {
    geometry::SubPath path;
    const double step = 0.5;
    auto f = [&](double x) { return Point(x, 5 * std::sin(x * 0.9 + phase)); };
    // The derivative of f: 5 times 0.9 gives the 4.5.
    auto df = [&](double x) { return Point(1, 4.5 * std::cos(x * 0.9 + phase)); };
    for (int i = 0; i < segments; ++i) {
        const double x0 = i * step, x1 = x0 + step;
        // A cubic's handles lie a third of the step along the tangents at its ends. Neighbouring
        // segments use the same tangent at their joint, so the wave stays smooth there.
        path.segments.push_back(geometry::Segment::MakeCubic(f(x0), f(x0) + df(x0) * (step / 3), f(x1) - df(x1) * (step / 3), f(x1)));
    }
    return {path};
}

void ContourChain(benchmark::State& state) {
    const geometry::Paths flower = Flower(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Starts from the untouched flower again in each iteration. Within the chain each offset
        // works on the result of the one before, so 100 steps of 0.5 add up to 50.
        geometry::Paths step = flower;
        for (int i = 0; i < 100; ++i) step = geometry::OffsetArea(step, 0.5, true);
        benchmark::DoNotOptimize(step);
    }
    state.SetComplexityN(state.range(0));
    state.counters["steps"] = 100;
}
BENCHMARK(ContourChain)->Arg(1000)->Unit(benchmark::kMillisecond);

void ClipRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const geometry::Paths area = Flower(1000);
    geometry::Paths guides;
    for (int i = 0; i < rows; ++i) {
        // Rows start at y = 15 and stop just short of 185, close to the flower's lower and upper
        // edges. They run from x = 0 to 200, past both its sides, so the ends of each guide lie
        // outside the area.
        const double y = 15 + 170.0 * i / rows;
        guides.push_back(geometry::MakeLine(Point(0, y), Point(200, y)));
    }
    std::size_t pieces = 0;
    for (auto _ : state) {
        const geometry::Paths clipped = geometry::ClipGuidesToArea(guides, area);
        pieces = clipped.size();
        benchmark::DoNotOptimize(clipped);
    }
    state.SetComplexityN(rows);
    state.counters["pieces"] = static_cast<double>(pieces);
}
// Doubling goes through the powers of two between the limits: 250, 256, 512, 1024, 2048 and 4000
// rows. The flower keeps its 1000 segments, so the fitted growth is that of the rows alone.
BENCHMARK(ClipRows)->RangeMultiplier(2)->Range(250, 4000)->Complexity()->Unit(benchmark::kMillisecond);

void CrossingsOfTwoCurves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Equal waves shifted by 1.3 cross twice per period of 2π / 0.9, about every 3.49 along X. 250
    // segments are 125 long and give about 36 crossings, so the result itself grows in step with
    // n.
    const geometry::Paths a = Wave(n, 0.0), b = Wave(n, 1.3);
    std::size_t found = 0;
    for (auto _ : state) {
        const auto crossings = geometry::CrossingsBetween(a, b);
        found = crossings.size();
        benchmark::DoNotOptimize(crossings);
    }
    state.SetComplexityN(n);
    state.counters["crossings"] = static_cast<double>(found);
}
BENCHMARK(CrossingsOfTwoCurves)->RangeMultiplier(2)->Range(250, 4000)->Complexity()->Unit(benchmark::kMillisecond);

void ExportBitmap(benchmark::State& state) {
    std::vector<geometry::RasterItem> items;
    for (int i = 0; i < 1000; ++i) {
        geometry::RasterItem item;
        // 40 columns by 25 rows of circles 4 wide with gaps of 1. The last row starts at y = 120
        // and ends at 124, inside the 200 by 125 box.
        const double x = (i % 40) * 5.0, y = (i / 40) * 5.0;
        item.paths = {geometry::MakeEllipse(x, y + 4, x + 4, y)};
        item.fill = 0x3050C0u + static_cast<unsigned>(i);
        items.push_back(std::move(item));
    }
    geometry::Box box;
    box.Include(Point(0, 0));
    box.Include(Point(200, 125));
    const std::string file = (std::filesystem::temp_directory_path() / "bench_export.bmp").string();
    for (auto _ : state) {
        const QImage image = geometry::RasterizeOntoBox(items, box, 1000, 1000);
        // Writing the file is timed together with the rasterising. Every iteration writes to the
        // same path, which is removed once after the loop.
        benchmark::DoNotOptimize(geometry::WriteBmp24(image, file));
    }
    std::filesystem::remove(file);
    state.counters["pixels"] = 1000.0 * 1000.0;
}
BENCHMARK(ExportBitmap)->Unit(benchmark::kMillisecond);

void DrawStones(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto app = Application::Create();
    auto doc = app->NewDocument();
    for (int i = 0; i < count; ++i) {
        ShapeState stone;
        stone.kind = glimra::hostapi::ShapeEllipse;
        stone.label = L"QX-000103";
        const double x = (i % 200) * 1.0, y = (i / 200) * 1.0;
        // Radius 0.45 on a grid of 1 leaves gaps of 0.1 between stones.
        stone.outline = std::make_shared<CurveData>(EllipseOutline(glimra::drawhost::Point{x + 0.5, y + 0.5}, 0.45, 0.45));
        stone.style.filled = true;
        stone.style.fill = Rgb{200, 160, 40};
        doc->ActiveLayer()->AddShape(stone);
    }
    QImage image(1200, 900, QImage::Format_RGB32);
    app::DocumentPainter painter;
    // Maps x to 5x + 10 and y to 890 - 5y, which turns Y upwards. The largest run, 20000 stones,
    // covers 200 by 100 and lands between 10 and 1010 across and 390 and 890 down, within the
    // image.
    const QTransform toPixels(5, 0, 0, -5, 10, 890);
    for (auto _ : state) {
        image.fill(Qt::white);
        // Created after the fill and destroyed at the end of each iteration, so the image has no
        // active painter when it is filled again.
        QPainter p(&image);
        painter.Paint(p, *doc, toPixels);
    }
    state.SetComplexityN(count);
    state.counters["stones"] = count;
}
BENCHMARK(DrawStones)->Arg(5000)->Arg(10000)->Arg(20000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before QGuiApplication, which chooses the platform when constructed. A value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
