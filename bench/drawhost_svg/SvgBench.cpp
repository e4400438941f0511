// Painting and saving large drawings of the stand-in host: 20,000 stones
// painted in the window's view, and SVG written at megabytes per second.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

#include "bench/drawhost_undo/StoneWriter.h"
#include "drawhost/Application.h"
#include "drawhost/SvgReader.h"
#include "drawhost/SvgWriter.h"
#include "drawhost/app/DocumentPainter.h"
#include "hostapi/HostApi.h"

namespace {

using namespace glimra;
using namespace glimra::hostapi;

// Count round stones of diameter 2 in rows of 200, 2.5 apart.
std::shared_ptr<drawhost::Document> Stones(const std::shared_ptr<drawhost::Application>& app, int count) {
    auto document = app->NewDocument();
    IVGColorPtr colour = app->NewRGBColour(200, 30, 60);
    for (int i = 0; i < count; ++i) bench::WriteStone(app, document, colour, 10 + (i % 200) * 2.5, 10 + (i / 200) * 2.5);
    return document;
}

void PaintStones(benchmark::State& state) {
    auto app = drawhost::Application::Create();
    auto document = Stones(app, static_cast<int>(state.range(0)));
    QImage image(1600, 1000, QImage::Format_RGB32);
    // The stones' 510 by 260 mm fill the picture, Y up.
    const QTransform toPixels(3, 0, 0, -3, 0, 1000);
    drawhost::app::DocumentPainter painter;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter on(&image);
        painter.Paint(on, *document, toPixels);
    }
    state.counters["stones"] = static_cast<double>(state.range(0));
}
BENCHMARK(PaintStones)->Arg(20000)->Unit(benchmark::kMillisecond);

void TimeSaving(benchmark::State& state, const drawhost::Document& document) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = drawhost::WriteSvgText(document);
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void SaveSvg(benchmark::State& state) {
    auto app = drawhost::Application::Create();
    TimeSaving(state, *Stones(app, static_cast<int>(state.range(0))));
}
BENCHMARK(SaveSvg)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same drawing read from its file and saved again, one stone in ten
// moved: the elements of the others are kept as they were read.
void SaveReadSvg(benchmark::State& state) {
    auto app = drawhost::Application::Create();
    const std::string written = drawhost::WriteSvgText(*Stones(app, static_cast<int>(state.range(0))));
    auto document = app->NewDocument();
    drawhost::ReadSvgText(written, *document);
    const IVGShapesPtr shapes = document->Layers().front()->ShapesGet();
    for (int i = 1; i <= shapes->CountGet(); i += 10) shapes->ItemAt(i)->MoveBy(0.5, 0);
    TimeSaving(state, *document);
}
BENCHMARK(SaveReadSvg)->Arg(10000)->Unit(benchmark::kMillisecond);

// A file declaring an entity whose text holds many ampersands that start
// no reference: filling in entities stays linear in the file's size.
void ReadAmpersands(benchmark::State& state) {
    auto app = drawhost::Application::Create();
    const std::string svg = "<!DOCTYPE svg [<!ENTITY a 'b'>]><svg width='10mm' height='10mm'><text x='1' y='5'>&a;" +
                            std::string(static_cast<std::size_t>(state.range(0)), '&') + "</text></svg>";
    for (auto _ : state) {
        auto document = app->NewDocument();
        drawhost::ReadSvgText(svg, *document);
        benchmark::DoNotOptimize(document.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(svg.size()));
}
BENCHMARK(ReadAmpersands)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
