/*
 * Times two exchanges with a host application object: drawing a list of stones into a document,
 * and reading selected curves back into shapes. Each benchmark first builds a BenchHost, which
 * creates the application, registers it under the host class ID and points the global catalog at a
 * library with one stone. The timed calls are given no application or document, so the
 * registration and the document opened beforehand must be in place before them. When the BenchHost
 * goes, the connection and the global catalog pointer are cleared again.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "catalog/GlimraLib.h"
#include "drawhost/Application.h"
#include "drawhost/Document.h"
#include "drawhost/Layer.h"
#include "glimra/build_config.h"
#include "hostapi/HostApi.h"
#include "shapes/GlimraShapes.h"
#include "shapes/HostConnection.h"
#include "shapes/OnePath.h"
#include "shapes/ResultWriter.h"
#include "shapes/StoneFilter.h"

using namespace glimra;
using namespace glimra::shapes;

namespace {

// One catalog stone (ID 7, 2 mm) as the global catalog.
std::unique_ptr<catalog::TGlimraLib> BenchCatalog() {
    auto lib = std::make_unique<catalog::TGlimraLib>();
    lib->AddSeries(catalog::TOneSeries{1, "Series", catalog::SeriesCircle});
    catalog::TOneSize size;
    size.ID = 1;
    size.SeriesID = 1;
    size.D = 2.0;
    lib->AddSize(size);
    catalog::TOneColor color;
    color.ID = 1;
    color.SeriesID = 1;
    color.Color = 0xFF;
    lib->AddColor(color);
    catalog::TOneStone stone;
    // BM_DrawContoursToHost passes this ID to AddStoneByParameters, so the two numbers must change
    // together.
    stone.ID = 7;
    stone.SeriesID = 1;
    stone.SizesID = 1;
    stone.ColorsID = 1;
    lib->AddStone(stone);
    lib->SortCatalog();
    return lib;
}

struct BenchHost {
    BenchHost() : lib(BenchCatalog()), app(drawhost::Application::Create()), registration(app->RegisterAs(build::HostClassId)) {
        catalog::GlimraLib = lib.get();
        // Drops a connection that an earlier benchmark in the same process may have left, before
        // this host is used.
        ReleaseHostConnection();
    }
    // The body runs before the members are destroyed, so the connection is released while the
    // application and its registration still exist, and the global pointer is cleared before the
    // library it points to is freed.
    ~BenchHost() {
        ReleaseHostConnection();
        catalog::GlimraLib = nullptr;
    }
    // The order of the members matters: registration is made from app, so it has to be declared
    // after it. Destruction runs the other way and ends the registration first.
    std::unique_ptr<catalog::TGlimraLib> lib;
    std::shared_ptr<drawhost::Application> app;
    std::unique_ptr<hostapi::ScopedHostRegistration> registration;
};

void BM_DrawContoursToHost(benchmark::State& state) {
    BenchHost host;
    // The filter is global, so each run sets the flag from its own argument and does not depend on
    // what ran earlier.
    StoneFilter.DrawStones = state.range(0) != 0;
    constexpr int Stones = 20000;
    TOnePathNew path;
    // Lays the stones out 200 to a row at a pitch of 2.5, using integer division for the row: i =
    // 401 is column 1 of row 2, at (2.5, 5.0). The 20,000 stones fill 100 rows.
    for (int i = 0; i < Stones; ++i) path.AddStoneByParameters(7, (i % 200) * 2.5, (i / 200) * 2.5, 0, 15.0, -1, -1.0);
    TOneShapeNew shape;
    shape.Outline().AddPath(path);
    TGlimraShapesNew list;
    list.AddShape(shape);
    for (auto _ : state) {
        // Each iteration draws into a new document, so the stones do not pile up. Opening and
        // closing it stay outside the measured time.
        state.PauseTiming();
        auto document = host.app->NewDocument();
        state.ResumeTiming();
        DrawContoursToHost(list, -1);
        state.PauseTiming();
        host.app->CloseDocument(document);
        state.ResumeTiming();
    }
    state.counters["stones"] = Stones;
    // This counter kind multiplies by the number of iterations and divides by the time, so the
    // stones of one iteration are the right value to give.
    state.counters["stones/s"] = benchmark::Counter(Stones, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DrawContoursToHost)->ArgName("pictures")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CollectDataFromSelection(benchmark::State& state) {
    BenchHost host;
    auto document = host.app->NewDocument();
    drawhost::ShapeList curves;
    constexpr int Curves = 1000;
    for (int i = 0; i < Curves; ++i) {
        // Squares of side 10 at a pitch of 12, 40 to a row, so neighbours stay 2 apart: i = 41
        // starts at (12, 12).
        const double x = (i % 40) * 12.0, y = (i / 40) * 12.0;
        drawhost::CurveData curve = drawhost::RectangleOutline(x, y, x + 10, y + 10);
        curves.push_back(document->ActiveLayer()->AddCurve(curve));
    }
    document->SetSelection(curves);
    const bool withContours = state.range(0) != 0;
    TDirections outline{qxContourDuplicateOriginal};
    if (withContours) outline.Include(qxContourInside);
    int paths = 0;
    for (auto _ : state) {
        host.app->BeginUserCommand();
        // A new list for each iteration keeps the shapes of one pass from adding to the next.
        TGlimraShapesNew list;
        list.CollectDataFromSelection(outline, 1.0, 1.0, withContours ? 2 : 0, 0, {}, 0, 0, 0, 0, nullptr, 0);
        // Looks at the first shape only, and reports 0 when nothing was collected.
        paths = list.ShapeCount() > 0 ? list.GetShape(0).Outline().PathCount() : 0;
        benchmark::DoNotOptimize(paths);
    }
    state.counters["curves"] = Curves;
    state.counters["outline paths per curve"] = paths;
}
BENCHMARK(BM_CollectDataFromSelection)->ArgName("contours")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
