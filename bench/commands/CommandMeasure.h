/*
 * Times a command that runs against the drawing host and sets it beside the cost of writing the
 * same stones directly. In each iteration MeasureCommand runs the command untimed in preview mode
 * to collect its stones, runs it timed in create mode, then writes the collected stones itself,
 * using a separate BenchDocument for each step. The stone filter, catalogue pointer and result
 * mode are globals that the command relies on, so they are set before it runs.
 */
#pragma once
// Measuring whole commands on the stand-in host against the floor of what
// any command costs: creating the same number of stone shapes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "catalog/GlimraLib.h"
#include "drawhost/Application.h"
#include "drawhost/Document.h"
#include "drawhost/Layer.h"
#include "drawhost/Shape.h"
#include "glimra/build_config.h"
#include "hostapi/HostApi.h"
#include "platform/MessageService.h"
#include "shapes/GlimraShapes.h"
#include "shapes/HostConnection.h"
#include "shapes/ResultWriter.h"
#include "shapes/StoneFilter.h"
#include "tests/support/TestCatalog.h"

namespace glimra::bench {

using Clock = std::chrono::steady_clock;

inline std::unique_ptr<catalog::TGlimraLib> BenchCatalog() {
    return test::MakeTestCatalog({{7, 2.0, 0xFF}, {9, 1.0, 0xFF}});
}

inline shapes::TFilterStones OneStoneFilter(int id, double d) {
    shapes::TFilterStones filter;
    // The entries must agree: Count matches the length of Stone, and MaxStoneRadius is the radius
    // of the largest stone. For d = 2.0 the stone is {id, 2.0, 1.0, 0xFF} and the maximum is 1.0.
    filter.Stone.push_back({id, d, d / 2, 0xFF});
    filter.Count = 1;
    filter.MaxStoneRadius = d / 2;
    return filter;
}

// A fresh host with one document whose selection Build makes.
struct BenchDocument {
    explicit BenchDocument(const std::function<void(drawhost::Application&, std::shared_ptr<drawhost::Document>&)>& build)
        : app(drawhost::Application::Create()), registration(app->RegisterAs(build::HostClassId)) {
        // Released before building and again on destruction, so that a connection made for one
        // host is not carried over to the next.
        shapes::ReleaseHostConnection();
        doc = app->NewDocument();
        // Build gets doc by reference and may replace it, as OpenPaintedDrawing does.
        build(*app, doc);
        app->BeginUserCommand();
    }
    ~BenchDocument() { shapes::ReleaseHostConnection(); }
    // The order matters: registration is made from app, and members are destroyed in reverse, so
    // it goes before app does.
    std::shared_ptr<drawhost::Application> app;
    std::unique_ptr<hostapi::ScopedHostRegistration> registration;
    std::shared_ptr<drawhost::Document> doc;
};

// Runs Command in create mode on a fresh document per iteration and, on
// another fresh document, writes the same stones straight into the host.
inline void MeasureCommand(benchmark::State& state, const shapes::TFilterStones& filter,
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
        // Must be built before the next line clears the preview, because the floor below writes
        // its stones from it.
        shapes::TGlimraShapesNew result(*shapes::PreviewShapes);
        shapes::PreviewShapes->Clear();

        BenchDocument created(build);
        shapes::ResultMode = shapes::ResultCreate;
        const auto start = Clock::now();
        command();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        commandSeconds += seconds;
        // Only the create run is reported, so a benchmark using this function has to be registered
        // with UseManualTime.
        state.SetIterationTime(seconds);

        BenchDocument floor(build);
        const auto floorStart = Clock::now();
        shapes::DrawContoursToHost(result, -1);
        floorSeconds += std::chrono::duration<double>(Clock::now() - floorStart).count();
        stones += result.StoneCount();
    }
    state.counters["stones"] = static_cast<double>(stones) / static_cast<double>(state.iterations());
    state.counters["stones_per_s"] = static_cast<double>(stones) / commandSeconds;
    // Both sums cover the same iterations: 2 s of commands against 0.5 s of plain writing gives 4.
    state.counters["ratio_to_creating"] = commandSeconds / floorSeconds;
    // The global is a raw pointer to what lib owns, so it is cleared before lib is destroyed on
    // return.
    catalog::GlimraLib = nullptr;
}

inline void SelectAll(drawhost::Document& doc) {
    drawhost::ShapeList all;
    for (const auto& shape : doc.ActiveLayer()->Shapes()) all.push_back(shape);
    doc.SetSelection(all);
}

// Opens a drawing of tests/data/commands, selects its painted curves and
// resizes them to Size millimetres (the 25 mm icons as real designs).
inline void OpenPaintedDrawing(drawhost::Application& app, std::shared_ptr<drawhost::Document>& doc,
                               const std::string& name, double size) {
    app.CloseDocument(doc);
    doc = app.OpenSvg(std::string(GLIMRA_TEST_DATA_DIR) + "/commands/" + name);
    drawhost::ShapeList painted;
    for (const auto& shape : doc->AllShapes())
        if (shape->State().kind == hostapi::ShapeCurve && shape->State().style.filled) painted.push_back(shape);
    doc->SetSelection(painted);
    // Set before ResizeTo, so that size is taken in millimetres.
    doc->MeasureUnitSet(hostapi::UnitMillimetre);
    app.SelectionAsShapeGet()->ResizeTo(size, size);
}

// The benchmarks' main: windows offscreen unless told otherwise.
inline int RunBenchmarksOffscreen(int argc, char** argv) {
    // Has to happen before QApplication is constructed, since that is when Qt picks its platform
    // plug-in.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace glimra::bench
