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
#include "CommandMeasure.h"

using namespace glimra;

namespace {

using namespace glimra::bench;

void BM_MatrixFillSquare200mm(benchmark::State& state) {
    const bool autoMatch = state.range(0) != 0;
    MeasureCommand(
        state, OneStoneFilter(7, 2.0),
        [](drawhost::Application&, std::shared_ptr<drawhost::Document>& doc) {
            // The curve has to be on the layer before SelectAll, which selects just the shapes
            // present when it is called.
            doc->ActiveLayer()->AddCurve(drawhost::RectangleOutline(0, 0, 200, 200));
            SelectAll(*doc);
        },
        [autoMatch] { fills::StartFill(0, 0, 0, 0, 0, autoMatch, 0, 0, false, 0, 1, 0, false, 1, 0, 1); });
}
// Runs once with automatch 0 and once with 1. Manual time keeps the preview run, the document
// set-up and the floor out of the reported figure, and the three iterations are fixed rather than
// chosen by the library.
BENCHMARK(BM_MatrixFillSquare200mm)->Arg(0)->Arg(1)->ArgName("automatch")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MatrixFillRealDrawing(benchmark::State& state) {
    const bool autoMatch = state.range(0) != 0;
    MeasureCommand(
        state, OneStoneFilter(7, 2.0),
        [](drawhost::Application& app, std::shared_ptr<drawhost::Document>& doc) {
            // Closes the blank document it is given and puts the opened drawing in its place, with
            // its filled curves selected and resized to 200 by 200.
            OpenPaintedDrawing(app, doc, "matplotlib-home.svg", 200);
        },
        [autoMatch] { fills::StartFill(0, 0.2, 0.2, 0.2, 15, autoMatch, 0, 0, false, 0, 1, 0, false, 1, 0, 1); });
}
BENCHMARK(BM_MatrixFillRealDrawing)->Arg(0)->Arg(1)->ArgName("automatch")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// 25 circles of 400 mm circumference: 10 m of curves.
void BM_StonesAlongCurves10m(benchmark::State& state) {
    MeasureCommand(
        state, OneStoneFilter(7, 2.0),
        [](drawhost::Application&, std::shared_ptr<drawhost::Document>& doc) {
            // 400 / 2π is about 63.7, so a circle is about 127.3 wide. With centres 150 apart,
            // neighbours keep a gap of about 22.7 and do not cross.
            const double radius = 400.0 / (2 * M_PI);
            // Five columns by five rows: i = 7 gives column 2, row 1 and the centre (300, 150).
            // The row relies on integer division.
            for (int i = 0; i < 25; ++i)
                doc->ActiveLayer()->AddCurve(
                    drawhost::EllipseOutline({(i % 5) * 150.0, (i / 5) * 150.0}, radius, radius));
            SelectAll(*doc);
        },
        [] { editing::StartStonesAlongCurve(0, 1.0, 0, 1, 0, 0, 0, false, 0, 0, 1, 0, false); });
}
// Has no argument, so it reports a single case, timed by hand like the fills.
BENCHMARK(BM_StonesAlongCurves10m)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return glimra::bench::RunBenchmarksOffscreen(argc, argv); }
