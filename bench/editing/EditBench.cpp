// Edit commands on the stand-in host against their floor: creating the same
// number of stone shapes in the host (what any of them must at least do).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <random>

#include "bench/commands/CommandMeasure.h"
#include "catalog/GlimraLib.h"
#include "drawhost/Application.h"
#include "drawhost/Document.h"
#include "drawhost/Layer.h"
#include "drawhost/Shape.h"
#include "editing/EditEntries.h"
#include "editing/EditFrame.h"
#include "editing/EditState.h"
#include "editing/EditStoneMaking.h"
#include "glimra/build_config.h"
#include "hostapi/HostApi.h"
#include "platform/MessageService.h"
#include "shapes/HostConnection.h"
#include "shapes/StoneFilter.h"
#include "tests/support/TestCatalog.h"

using namespace glimra;

namespace {

using bench::Clock;

struct Centre {
    double x, y;
};

// One complete host per iteration, with its catalogue, registration, scripted messages and a blank
// document. It also sets the global catalogue pointer and stone filter that the edit commands work
// with.
struct BenchHost {
    BenchHost()
        : lib(bench::BenchCatalog()),
          app(drawhost::Application::Create()),
          registration(app->RegisterAs(build::HostClassId)),
          scope(messages) {
        catalog::GlimraLib = lib.get();
        shapes::ReleaseHostConnection();
        doc = app->NewDocument();
        // Assigned rather than appended, because the filter is a global that outlives this object
        // and would otherwise gain one more stone with each host.
        shapes::StoneFilter.Stone = {{7, 2.0, 1.0, 0xFF}};
        shapes::StoneFilter.Count = 1;
        shapes::StoneFilter.MaxStoneRadius = 1.0;
    }
    ~BenchHost() {
        // The body of the destructor runs before the members are destroyed, so the connection is
        // released while app still exists and the global pointer is cleared before lib frees the
        // catalogue.
        shapes::ReleaseHostConnection();
        catalog::GlimraLib = nullptr;
    }

    // The floor: the stones written straight into the host in one frame.
    double CreateStones(const std::vector<Centre>& centres) {
        const auto start = Clock::now();
        // Has to precede the frame, which is given HostApplication. The clock is already running,
        // so connecting counts towards the floor.
        shapes::ConnectHost();
        // Stones go to the application's current document, not through doc.
        hostapi::IVGDocumentPtr document = app->CurrentDocumentGet();
        shapes::HostOperationFrame frame(shapes::HostApplication, document, editing::EditFrame(false));
        for (const Centre& c : centres) editing::MakeStone(document, 7, c.x, c.y, 0.0);
        // Closed before the clock is read, so that the work of ending the frame is part of the
        // measured time.
        frame.Close();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    void SelectStones() {
        drawhost::ShapeList all;
        for (const auto& shape : doc->ActiveLayer()->Shapes()) all.push_back(shape);
        doc->SetSelection(all);
        app->BeginUserCommand();
    }

    // The constructor depends on this order: registration is made from app, and scope takes
    // messages. Destruction runs the other way, so each goes before what it was made from.
    std::unique_ptr<catalog::TGlimraLib> lib;
    std::shared_ptr<drawhost::Application> app;
    std::unique_ptr<hostapi::ScopedHostRegistration> registration;
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scope;
    std::shared_ptr<drawhost::Document> doc;
};

// A jittered grid of 2 mm stones 2.2 mm apart: about one in four is too
// close to a neighbour at 0.1 mm.
std::vector<Centre> JitteredGrid(int count) {
    // The fixed seed gives the same grid in each iteration, which keeps runs comparable.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> jitter(-0.15, 0.15);
    // Rounded up so that the grid holds all stones: 20000 gives 142 columns and 141 rows, the last
    // one partly filled.
    const int side = static_cast<int>(std::ceil(std::sqrt(count)));
    std::vector<Centre> centres;
    // Unjittered neighbours are 2.2 apart. Two jitters of up to 0.15 can bring them to about 1.9,
    // below the 2.1 that 2 mm stones need for a gap of 0.1.
    for (int i = 0; i < count; ++i)
        centres.push_back({(i % side) * 2.2 + jitter(random), (i / side) * 2.2 + jitter(random)});
    return centres;
}

void Report(benchmark::State& state, double command, double floor, long stones) {
    // Counts the stones prepared for the command, not those left after it.
    state.counters["stones"] = static_cast<double>(stones) / static_cast<double>(state.iterations());
    state.counters["ratio_to_creating"] = command / floor;
}

// FloorAsPictures: the floor writes stone pictures, as the command does.
template <typename Prepare, typename Command>
void Measure(benchmark::State& state, Prepare&& prepare, Command&& command, bool floorAsPictures = false) {
    double commandSeconds = 0, floorSeconds = 0;
    long stones = 0;
    for (auto _ : state) {
        BenchHost host;
        const std::vector<Centre> centres = prepare(host);
        if (floorAsPictures) {
            // The floor in the command's form, on a document of its own.
            shapes::StoneFilter.DrawStones = true;
            floorSeconds += host.CreateStones(centres);
            // Switched off again before the second write, so that the command starts from circles
            // and not from pictures.
            shapes::StoneFilter.DrawStones = false;
            // Replaces host.doc as well, because SelectStones reads its shapes from there. The
            // second set of stones is input only and is not timed.
            host.doc = host.app->NewDocument();
            host.CreateStones(centres);
        } else {
            // These stones serve twice: writing them is the floor, and they stay in the document
            // as the command's input.
            floorSeconds += host.CreateStones(centres);
        }
        host.SelectStones();
        // Starts after preparing, writing and selecting, so just the command is reported.
        const auto start = Clock::now();
        command(host);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        commandSeconds += seconds;
        state.SetIterationTime(seconds);
        stones += static_cast<long>(centres.size());
    }
    Report(state, commandSeconds, floorSeconds, stones);
}

void BM_FixOverlaps(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Measure(
        state, [&](BenchHost&) { return JitteredGrid(count); },
        [](BenchHost&) { editing::StartFixIntersections({editing::DeleteOverlapping}, 0.1); });
}
BENCHMARK(BM_FixOverlaps)->Arg(20000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ConvertCirclesToStones(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Measure(
        state, [&](BenchHost&) { return JitteredGrid(count); },
        [](BenchHost&) { editing::StartConvertStones({editing::ConvertCirclesToStones}); }, true);
}
BENCHMARK(BM_ConvertCirclesToStones)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Stones strewn along a 30 m zigzag, distributed along it.
void BM_AlignOnCurve(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Measure(
        state,
        [&](BenchHost& host) {
            drawhost::SubPathData zigzag;
            const int corners = 100;
            // For 10000 stones a leg is 300 long and 100 legs make 30000 mm. Each leg goes 240
            // across and 180 up or down, and a 240 by 180 triangle has a long side of 300.
            const double leg = count * 3.0 / corners;
            for (int i = 0; i <= corners; ++i) zigzag.nodes.push_back({{i * leg * 0.8, (i % 2) * leg * 0.6}});
            zigzag.segments.resize(zigzag.nodes.size() - 1);
            drawhost::CurveData curve;
            curve.subPaths.push_back(zigzag);
            // Added while the layer is still empty, since Measure writes the stones after this
            // function returns. The command below relies on that when it takes the front shape as
            // the curve.
            host.doc->ActiveLayer()->AddCurve(curve);
            std::vector<Centre> centres;
            std::mt19937 random(5);
            std::uniform_real_distribution<double> off(-0.5, 0.5);
            // The inner division is between integers, so count should be a multiple of corners and
            // no smaller: 10000 / 100 stones per leg gives a step of 3.
            const double step = leg / (count / corners);
            for (int i = 0; i < count; ++i) {
                // Stone 250 falls on leg 2 with t = 750 mod 300 / 300 = 0.5, halfway between (480,
                // 0) and (720, 180), so at (600, 90) before the random offset. The last stone has
                // k = 99, and node 100 exists.
                const int k = i * corners / count;
                const double t = std::fmod(i * step, leg) / leg;
                const auto& a = zigzag.nodes[k].at;
                const auto& b = zigzag.nodes[k + 1].at;
                centres.push_back({a.x + t * (b.x - a.x) + off(random), a.y + t * (b.y - a.y) + off(random)});
            }
            return centres;
        },
        [](BenchHost& host) {
            // Narrows the selection from all shapes to the curve alone. This runs inside the timed
            // part.
            host.doc->SetSelection({host.doc->ActiveLayer()->Shapes().front()});
            editing::StartAlignStones({editing::DistributeAlongCurve}, {});
        });
}
BENCHMARK(BM_AlignOnCurve)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return glimra::bench::RunBenchmarksOffscreen(argc, argv); }
