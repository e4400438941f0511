// Whole commands on the stand-in host, against the floor of what any
// command costs: creating the same number of stone shapes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "catalog/GlimraLib.h"
#include "drawhost/Application.h"
#include "drawhost/Document.h"
#include "drawhost/Layer.h"
#include "drawhost/Shape.h"
#include "editing/AlongCurve.h"
#include "fills/FillEntry.h"
#include "glimra/build_config.h"
#include "hostapi/HostApi.h"
#include "platform/MessageService.h"
#include "shapes/GlimraShapes.h"
#include "shapes/HostConnection.h"
#include "shapes/ResultWriter.h"
#include "shapes/StoneFilter.h"
#include "tests/support/TestCatalog.h"

using namespace glimra;

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<catalog::TGlimraLib> BenchCatalog() {
    return test::MakeTestCatalog({{7, 2.0, 0xFF}, {9, 1.0, 0xFF}});
}

shapes::TFilterStones OneStoneFilter(int id, double d) {
    shapes::TFilterStones filter;
    filter.Stone.push_back({id, d, d / 2, 0xFF});
    filter.Count = 1;
    filter.MaxStoneRadius = d / 2;
    return filter;
}

// A fresh host with one document whose selection Build makes.
struct BenchDocument {
    explicit BenchDocument(const std::function<void(drawhost::Application&, std::shared_ptr<drawhost::Document>&)>& build)
        : app(drawhost::Application::Create()), registration(app->RegisterAs(build::HostClassId)) {
        shapes::ReleaseHostConnection();
        doc = app->NewDocument();
        build(*app, doc);
        app->BeginUserCommand();
    }
    ~BenchDocument() { shapes::ReleaseHostConnection(); }
    std::shared_ptr<drawhost::Application> app;
    std::unique_ptr<hostapi::ScopedHostRegistration> registration;
    std::shared_ptr<drawhost::Document> doc;
};

// Runs Command in create mode on a fresh document per iteration and, on
// another fresh document, writes the same stones straight into the host.
void MeasureCommand(benchmark::State& state, const shapes::TFilterStones& filter,
                    const std::function<void(drawhost::Application&, std::shared_ptr<drawhost::Document>&)>& build,
                    const std::function<void()>& command) {
    auto lib = BenchCatalog();
    catalog::GlimraLib = lib.get();
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scope(messages);
    shapes::StoneFilter = filter;
    double commandSeconds = 0, floorSeconds = 0;
    long stones = 0;
    for (auto _ : state) {
        BenchDocument preview(build);
        shapes::PreviewShapes->Clear();
        shapes::ResultMode = shapes::ResultAddPreview;
        command();
        shapes::TGlimraShapesNew result(*shapes::PreviewShapes);
        shapes::PreviewShapes->Clear();

        BenchDocument created(build);
        shapes::ResultMode = shapes::ResultCreate;
        const auto start = Clock::now();
        command();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        commandSeconds += seconds;
        state.SetIterationTime(seconds);

        BenchDocument floor(build);
        const auto floorStart = Clock::now();
        shapes::DrawContoursToHost(result, -1);
        floorSeconds += std::chrono::duration<double>(Clock::now() - floorStart).count();
        stones += result.StoneCount();
    }
    state.counters["stones"] = static_cast<double>(stones) / static_cast<double>(state.iterations());
    state.counters["stones_per_s"] = static_cast<double>(stones) / commandSeconds;
    state.counters["ratio_to_creating"] = commandSeconds / floorSeconds;
    catalog::GlimraLib = nullptr;
}

void SelectAll(drawhost::Document& doc) {
    drawhost::ShapeList all;
    for (const auto& shape : doc.ActiveLayer()->Shapes()) all.push_back(shape);
    doc.SetSelection(all);
}

void BM_MatrixFillSquare200mm(benchmark::State& state) {
    const bool autoMatch = state.range(0) != 0;
    MeasureCommand(
        state, OneStoneFilter(7, 2.0),
        [](drawhost::Application&, std::shared_ptr<drawhost::Document>& doc) {
            doc->ActiveLayer()->AddCurve(drawhost::RectangleOutline(0, 0, 200, 200));
            SelectAll(*doc);
        },
        [autoMatch] { fills::StartFill(0, 0, 0, 0, 0, autoMatch, 0, 0, false, 0, 1, 0, false, 1, 0, 1); });
}
BENCHMARK(BM_MatrixFillSquare200mm)->Arg(0)->Arg(1)->ArgName("automatch")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MatrixFillRealDrawing(benchmark::State& state) {
    const bool autoMatch = state.range(0) != 0;
    MeasureCommand(
        state, OneStoneFilter(7, 2.0),
        [](drawhost::Application& app, std::shared_ptr<drawhost::Document>& doc) {
            app.CloseDocument(doc);
            doc = app.OpenSvg(std::string(GLIMRA_TEST_DATA_DIR) + "/commands/matplotlib-home.svg");
            drawhost::ShapeList painted;
            for (const auto& shape : doc->AllShapes())
                if (shape->State().kind == hostapi::ShapeCurve && shape->State().style.filled) painted.push_back(shape);
            doc->SetSelection(painted);
            // The 25 mm icon as a 200 mm design.
            doc->MeasureUnitSet(hostapi::UnitMillimetre);
            app.SelectionAsShapeGet()->ResizeTo(200, 200);
        },
        [autoMatch] { fills::StartFill(0, 0.2, 0.2, 0.2, 15, autoMatch, 0, 0, false, 0, 1, 0, false, 1, 0, 1); });
}
BENCHMARK(BM_MatrixFillRealDrawing)->Arg(0)->Arg(1)->ArgName("automatch")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// 25 circles of 400 mm circumference: 10 m of curves.
void BM_StonesAlongCurves10m(benchmark::State& state) {
    MeasureCommand(
        state, OneStoneFilter(7, 2.0),
        [](drawhost::Application&, std::shared_ptr<drawhost::Document>& doc) {
            const double radius = 400.0 / (2 * M_PI);
            for (int i = 0; i < 25; ++i)
                doc->ActiveLayer()->AddCurve(
                    drawhost::EllipseOutline({(i % 5) * 150.0, (i / 5) * 150.0}, radius, radius));
            SelectAll(*doc);
        },
        [] { editing::StartStonesAlongCurve(0, 1.0, 0, 1, 0, 0, 0, false, 0, 0, 1, 0, false); });
}
BENCHMARK(BM_StonesAlongCurves10m)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
