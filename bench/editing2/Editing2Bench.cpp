// The searches, the crossing plan and the size snapping at the sizes the
// commands meet, each beside the floor any way of doing the work costs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "catalog/GlimraLib.h"
#include "drawhost/Application.h"
#include "drawhost/Document.h"
#include "drawhost/Layer.h"
#include "drawhost/Shape.h"
#include "editing/CatalogSizeIndex.h"
#include "editing/CrossingSearchPlan.h"
#include "editing/DesignResize.h"
#include "editing/IntersectionSearch.h"
#include "editing/SearchStones.h"
#include "editing/StoneSearchRules.h"
#include "glimra/build_config.h"
#include "hostapi/HostApi.h"
#include "shapes/DocumentStones.h"
#include "shapes/HostConnection.h"
#include "shapes/StoneFilter.h"
#include "shapes/StoneName.h"

using namespace glimra;

namespace {

// Series s of a catalog with Series x Colours x Sizes stones; size d of
// every series is 1 + 0.5 d mm.
std::unique_ptr<catalog::TGlimraLib> GridCatalog(int series, int colours, int sizes) {
    // IDs run from 1 without gaps and the sizes turn fastest, so a stone's ID is s * colours *
    // sizes + c * sizes + d + 1. In a 2 x 10 x 10 catalog stone 10 is series 1, first colour, size
    // index 9, which is 5.5 mm. The benchmarks draw random IDs from 1 to the stone count and rely
    // on there being no gaps.
    auto lib = std::make_unique<catalog::TGlimraLib>();
    int stoneId = 1;
    for (int s = 0; s < series; ++s) {
        lib->AddSeries({s + 1, "S", catalog::SeriesCircle});
        for (int d = 0; d < sizes; ++d) {
            catalog::TOneSize size;
            // Size and colour IDs are numbered through the whole catalog, not per series: with 10
            // sizes, size index 2 of the second series gets ID 13. The stones below repeat the
            // same formulas, so the two places must change together.
            size.ID = s * sizes + d + 1;
            size.SeriesID = s + 1;
            size.D = 1.0 + 0.5 * d;
            lib->AddSize(size);
        }
        for (int c = 0; c < colours; ++c) lib->AddColor({s * colours + c + 1, s + 1, "C", c, "", false, -1, -1});
        for (int c = 0; c < colours; ++c)
            for (int d = 0; d < sizes; ++d) {
                catalog::TOneStone stone;
                stone.ID = stoneId++;
                stone.SeriesID = s + 1;
                stone.SizesID = s * sizes + d + 1;
                stone.ColorsID = s * colours + c + 1;
                lib->AddStone(stone);
            }
    }
    lib->SortCatalog();
    return lib;
}

// Puts a catalog in the global pointer for the length of a benchmark. The old pointer is saved in
// the initialiser list, before the body overwrites it.
struct CatalogScope {
    explicit CatalogScope(std::unique_ptr<catalog::TGlimraLib> made) : lib(std::move(made)), previous(catalog::GlimraLib) {
        catalog::GlimraLib = lib.get();
    }
    // The destructor body runs before the members are destroyed, so the global stops pointing at
    // this catalog before the catalog is freed.
    ~CatalogScope() { catalog::GlimraLib = previous; }
    std::unique_ptr<catalog::TGlimraLib> lib;
    catalog::TGlimraLib* previous;
};

// A stand-in host whose document holds N stones named after random catalog
// stones, as plain circles.
struct StoneDocument {
    // Needs n of at least 1, because the first stone is selected at the end and front() of an
    // empty list is undefined. The stone count must not exceed the IDs in the current catalog,
    // since the names are made from random IDs up to it.
    StoneDocument(int n, int stoneCount)
        : app(drawhost::Application::Create()), registration(app->RegisterAs(build::HostClassId)) {
        // A connection kept from an earlier benchmark would belong to another application, so it
        // is dropped before this document is used.
        shapes::ReleaseHostConnection();
        doc = app->NewDocument();
        // The fixed seed gives the same stones on each run with the same standard library, so
        // timings of two builds compare like with like.
        std::mt19937 random(3);
        std::uniform_int_distribution<int> id(1, stoneCount);
        // The grid is the smallest square that holds n stones: 25,000 gives a side of 159, since
        // the root is about 158.1. Stone 160 then lands in column 1 of row 1, at 3 mm, 3 mm.
        const int side = static_cast<int>(std::ceil(std::sqrt(n)));
        for (int i = 0; i < n; ++i) {
            drawhost::ShapeState state;
            state.kind = hostapi::ShapeEllipse;
            const std::string name = shapes::FormatStoneName(id(random));
            state.label.assign(name.begin(), name.end());
            state.outline = std::make_shared<drawhost::CurveData>(
                drawhost::EllipseOutline({3.0 * (i % side), 3.0 * (i / side)}, 1.0, 1.0));
            // Stones with an even index go to the first list and the others to the second.
            // Together the two lists hold the whole document, and the first stone drawn is the
            // front of the first list.
            shapes[i % 2 == 0 ? 0 : 1].push_back(doc->ActiveLayer()->AddShape(state));
        }
        doc->SetSelection({shapes[0].front()});
        app->BeginUserCommand();
    }
    // The connection goes first, while the application and its registration still exist. The
    // members then follow in reverse order of declaration, so the registration is destroyed before
    // this object's hold on the application.
    ~StoneDocument() { shapes::ReleaseHostConnection(); }
    std::shared_ptr<drawhost::Application> app;
    std::unique_ptr<hostapi::ScopedHostRegistration> registration;
    std::shared_ptr<drawhost::Document> doc;
    drawhost::ShapeList shapes[2];
};

// "Select stones by colour" on the whole document, reference the one
// selected stone; the floor is reading the document's stones.
void BM_SearchByColourOnTheHost(benchmark::State& state) {
    CatalogScope catalogScope(GridCatalog(2, 10, 10));
    const int n = static_cast<int>(state.range(0));
    StoneDocument document(n, catalog::GlimraLib->StonesCount());
    double searching = 0, reading = 0;
    for (auto _ : state) {
        // The search changes the selection, so the single reference stone is selected again before
        // each round. This happens before the clock is read and stays out of the ratio, though the
        // time the benchmark library reports covers the whole loop body.
        document.doc->SetSelection({document.shapes[0].front()});
        auto start = std::chrono::steady_clock::now();
        editing::SelectStones(editing::SearchSameColor, {});
        auto middle = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(shapes::GetDocumentStones());
        auto end = std::chrono::steady_clock::now();
        searching += std::chrono::duration<double>(middle - start).count();
        reading += std::chrono::duration<double>(end - middle).count();
        // Clearing after the last clock reading keeps undo records from piling up over the rounds
        // without charging the work to either half.
        document.doc->ClearHistory();
    }
    // The ratio divides the sums over all rounds, so long rounds weigh more than in a mean of
    // single ratios. A total of 30 ms searching against 10 ms reading gives 3.
    state.counters["ratio_to_reading"] = searching / reading;
    state.SetComplexityN(n);
}
// The fit to n log n uses the value passed to SetComplexityN and the library's own loop time,
// which includes the reading half as well as the search.
BENCHMARK(BM_SearchByColourOnTheHost)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// "Select under outline" with 40 small squares spread over a document of n
// stones; the floor is reading the document's stones. Each square measures
// the distance of only the stones near it.
void BM_SelectUnderOutlineOnTheHost(benchmark::State& state) {
    CatalogScope catalogScope(GridCatalog(2, 10, 10));
    const int n = static_cast<int>(state.range(0));
    StoneDocument document(n, catalog::GlimraLib->StonesCount());
    // The side of the stone grid in mm, from the same rounding as the document's constructor and
    // its 3 mm pitch: 25,000 stones give 477 mm.
    const double side = 3.0 * std::ceil(std::sqrt(n));
    drawhost::ShapeList squares;
    for (int k = 0; k < 40; ++k) {
        // The squares stand in 8 columns and 5 rows, with k / 8 as whole-number division. At a
        // side of 477, k = 11 is column 3 of row 1 and starts at about 178.9, 95.4. A 12 mm square
        // spans four pitches, so it meets about the same number of stones however large the
        // document is.
        const double x = side * (k % 8) / 8.0, y = side * (k / 8) / 5.0;
        squares.push_back(document.doc->ActiveLayer()->AddCurve(drawhost::RectangleOutline(x, y, x + 12.0, y + 12.0)));
    }
    document.app->BeginUserCommand();
    double searching = 0, reading = 0;
    for (auto _ : state) {
        // The squares are the outlines the command works from, and its result replaces the
        // selection, so they are selected again for each round.
        document.doc->SetSelection(squares);
        auto start = std::chrono::steady_clock::now();
        editing::SelectStonesByArea(editing::SearchUnderOutline);
        auto middle = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(shapes::GetDocumentStones());
        auto end = std::chrono::steady_clock::now();
        searching += std::chrono::duration<double>(middle - start).count();
        reading += std::chrono::duration<double>(end - middle).count();
        // Read after the clock has stopped and before the history is cleared. Each round
        // overwrites the value, so the counter shows the last round's selection and not a sum.
        state.counters["selected"] = static_cast<double>(document.doc->Selection().size());
        document.doc->ClearHistory();
    }
    state.counters["ratio_to_reading"] = searching / reading;
    state.SetComplexityN(n);
}
BENCHMARK(BM_SelectUnderOutlineOnTheHost)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The matching of the search alone, 100,000 keys against two references.
void BM_MatchStonesByColour(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::mt19937 random(1);
    std::uniform_int_distribution<int> key(1, 40);
    std::vector<editing::StoneKey> keys(static_cast<std::size_t>(n));
    // Values inside braces are evaluated from left to right, so the two random draws fill the key
    // in a fixed order. With both parts between 1 and 40 there are 1,600 possible keys, and both
    // references lie among them.
    for (auto& k : keys) k = {key(random), key(random)};
    const editing::StoneKey references[] = {{3, 5}, {7, 9}};
    for (auto _ : state) benchmark::DoNotOptimize(editing::MatchingStones(editing::SearchSameColor, false, keys, references));
    state.SetComplexityN(n);
}
BENCHMARK(BM_MatchStonesByColour)->Arg(25000)->Arg(100000)->Complexity(benchmark::oN);

// "Change stones color": the catalog stone for each of n design stones (50
// distinct stones) in a catalog of 18,000, each distinct stone looked up
// once; `ratio_to_scanning` is its time over scanning the catalog for every
// stone.
void BM_ChangeColourLookups(benchmark::State& state) {
    CatalogScope catalogScope(GridCatalog(18, 10, 100));
    const catalog::TGlimraLib& lib = *catalog::GlimraLib;
    const int n = static_cast<int>(state.range(0));
    std::mt19937 random(5);
    std::uniform_int_distribution<int> pick(0, 49);
    std::vector<int> distinct;
    // The step spreads the 50 picks over the whole list. The last index is 49 * 359 = 17,591,
    // still inside the 18,000 stones; a smaller catalog or a larger step would run off the end.
    for (int k = 0; k < 50; ++k) distinct.push_back(lib.StonesList()[static_cast<std::size_t>(k * 359)].ID);
    std::vector<int> ids(static_cast<std::size_t>(n));
    for (int& id : ids) id = distinct[static_cast<std::size_t>(pick(random))];
    const int filter = lib.StonesList()[7].ID;
    double remembering = 0, scanning = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // The lookup object is built inside the timed span and anew in each round, so its first
        // searches are paid for every time. For 2,000 design stones it meets at most 50 different
        // IDs, where the other half makes 2,000 separate searches.
        editing::ReplacementStoneIDs lookup(lib, editing::ReplaceColor, filter);
        for (int id : ids) benchmark::DoNotOptimize(lookup(id));
        auto middle = std::chrono::steady_clock::now();
        for (int id : ids) benchmark::DoNotOptimize(editing::ReplacementStoneID(lib, editing::ReplaceColor, id, filter));
        auto end = std::chrono::steady_clock::now();
        remembering += std::chrono::duration<double>(middle - start).count();
        scanning += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["ratio_to_scanning"] = remembering / scanning;
    state.SetComplexityN(n);
}
// One fixed iteration bounds the run, because the scanning half is long: 20,000 stones against
// 18,000 entries is up to 360 million steps. Both ratio and fit therefore rest on a single pass
// per size.
BENCHMARK(BM_ChangeColourLookups)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Complexity(benchmark::oN);

// Boxes of Curves curves of Segments segments, laid in overlapping rows.
struct CurveBoxes {
    // The two lists run in parallel: segments[i] holds the segment boxes of the curve whose own
    // box is curves[i].
    std::vector<editing::TSizePos> curves;
    std::vector<std::vector<editing::TSizePos>> segments;
};

// The segment count must be even. The radius alternates between 10 and 11, so the last end point
// returns to the first start only when the count is even; with an odd count it would end at radius
// 11 and leave the ring open.
CurveBoxes ZigzagCurves(int curves, int segments) {
    CurveBoxes boxes;
    const int side = static_cast<int>(std::ceil(std::sqrt(curves)));
    for (int c = 0; c < curves; ++c) {
        // Centres are 15 mm apart and the curve boxes 22 mm wide, so neighbours overlap by 7 mm,
        // diagonal ones too, while boxes two places apart (30 mm) do not meet. An inner curve thus
        // overlaps eight others, and the pair count grows with the number of curves, not its
        // square.
        const double x0 = 15.0 * (c % side), y0 = 15.0 * (c / side);
        std::vector<editing::TSizePos> segs;
        // A closed zigzag ring of 20 mm: each segment a short step.
        for (int s = 0; s < segments; ++s) {
            const double a0 = 2 * M_PI * s / segments, a1 = 2 * M_PI * (s + 1) / segments;
            const double r0 = 10 + (s % 2), r1 = 10 + ((s + 1) % 2);
            const editing::CubicSegment seg{{x0 + r0 * std::cos(a0), y0 + r0 * std::sin(a0)}, {}, {},
                                            {x0 + r1 * std::cos(a1), y0 + r1 * std::sin(a1)}};
            editing::CubicSegment line = seg;
            // Control points on the end points make the cubic a straight line, so its box is that
            // of the two ends.
            line.Control1 = seg.Start;
            line.Control2 = seg.End;
            segs.push_back(editing::SegmentBox(line));
        }
        // Position, then width and height. The outer radius is 11, so this box holds the whole
        // ring.
        boxes.curves.push_back({x0 - 11, y0 - 11, 22, 22});
        boxes.segments.push_back(std::move(segs));
    }
    return boxes;
}

// The pairs the crossing search asks the host about: curve pairs and the
// segment pairs of every curve, by box sweeps. Floor: sorting the same boxes.
void BM_CrossingPlan(benchmark::State& state) {
    const int curves = static_cast<int>(state.range(0));
    const CurveBoxes boxes = ZigzagCurves(curves, 100);
    double planning = 0, sorting = 0;
    std::size_t pairs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // Assigned here and added to on the next line, so the count starts afresh in each round
        // and the counter reports one plan.
        pairs = editing::OverlappingPairs(boxes.curves).size();
        for (const auto& segs : boxes.segments) pairs += editing::SelfCrossingPairs(segs, true).size();
        auto middle = std::chrono::steady_clock::now();
        // The floor sorts copies, because the boxes must stay in their first order for the next
        // round's planning. The copying is inside the timed span and counts towards the floor.
        std::vector<editing::TSizePos> all = boxes.curves;
        for (const auto& segs : boxes.segments) {
            std::vector<editing::TSizePos> copy = segs;
            std::sort(copy.begin(), copy.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
            benchmark::DoNotOptimize(copy.data());
        }
        std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        benchmark::DoNotOptimize(all.data());
        auto end = std::chrono::steady_clock::now();
        planning += std::chrono::duration<double>(middle - start).count();
        sorting += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["pairs"] = static_cast<double>(pairs);
    // What testing all pairs within each curve would cost: 100 * 99 / 2 = 4,950 per curve, or
    // 1,237,500 for 250 curves. The pairs counter beside it also includes the curve pairs.
    state.counters["all_segment_pairs"] = static_cast<double>(curves) * 100 * 99 / 2;
    state.counters["ratio_to_sorting"] = planning / sorting;
    state.SetComplexityN(curves * 100);
}
BENCHMARK(BM_CrossingPlan)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

// The floor of any search: the nodes and handles of every segment of the
// selection, read through the host interface.
double ReadEverySegment() {
    // Needs a connected host and a selection. The sum is returned so that the caller can keep the
    // reads from being optimised away; its value has no meaning.
    double sum = 0;
    hostapi::IVGShapesPtr children = shapes::HostApplication->SelectionAsShapeGet()->ChildShapesGet();
    // The host's collections count from 1, so all three loops start at 1 and include the count
    // itself.
    for (int q = 1; q <= children->CountGet(); ++q) {
        hostapi::HostSubPathListPtr subPaths = children->ItemAt(q)->GeometryGet()->SubPathListGet();
        for (int p = 1; p <= subPaths->CountGet(); ++p) {
            hostapi::IVGSegmentsPtr segments = subPaths->ItemAt(p)->SegmentListGet();
            for (int s = 1; s <= segments->CountGet(); ++s) {
                hostapi::IVGSegmentPtr segment = segments->ItemAt(s);
                sum += segment->HeadNodeGet()->XGet() + segment->TailNodeGet()->YGet() + segment->Handle1XGet() +
                       segment->Handle2YGet();
            }
        }
    }
    return sum;
}

// The whole search on the stand-in host: polygons of 100 segments in
// overlapping rows, converted, read, queried and taken back.
void BM_CrossingSearchOnTheHost(benchmark::State& state) {
    const int curves = static_cast<int>(state.range(0));
    auto app = drawhost::Application::Create();
    auto registration = app->RegisterAs(build::HostClassId);
    shapes::ReleaseHostConnection();
    auto doc = app->NewDocument();
    const int side = static_cast<int>(std::ceil(std::sqrt(curves)));
    drawhost::ShapeList all;
    for (int c = 0; c < curves; ++c) {
        drawhost::SubPathData sub;
        const double x0 = 15.0 * (c % side), y0 = 15.0 * (c / side);
        for (int s = 0; s < 100; ++s) {
            const double a = 2 * M_PI * s / 100, r = 10 + (s % 2);
            sub.nodes.push_back({{x0 + r * std::cos(a), y0 + r * std::sin(a)}});
        }
        // The 100 nodes have 99 segments between them; closing the path joins the last node to the
        // first and makes the hundredth. Node 99 has radius 11 and node 0 radius 10, so the zigzag
        // carries on across the seam.
        sub.segments.resize(99);
        sub.SetClosed(true);
        drawhost::CurveData curve;
        curve.subPaths.push_back(sub);
        all.push_back(doc->ActiveLayer()->AddCurve(curve));
    }
    doc->SetSelection(all);
    app->BeginUserCommand();
    // Connecting before the loop keeps that cost out of the first search, and the reading floor
    // goes straight to the connected application. It has to come after the registration above.
    shapes::ConnectHost();
    std::size_t found = 0;
    double searching = 0, reading = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        found = editing::FindSelectionCrossings().size();
        auto middle = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ReadEverySegment());
        auto end = std::chrono::steady_clock::now();
        searching += std::chrono::duration<double>(middle - start).count();
        reading += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["crossings"] = static_cast<double>(found);
    state.counters["ratio_to_reading"] = searching / reading;
    state.SetComplexityN(curves);
    // Released by hand, since no StoneDocument does it here, and before the local document,
    // registration and application are destroyed.
    shapes::ReleaseHostConnection();
}
BENCHMARK(BM_CrossingSearchOnTheHost)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

// Snapping 20,000 stones to the nearest catalog size of their series and
// colour in a catalog of 18,000 stones; the floor is the catalog lookups of
// the stones' own records that any snapping makes.
void BM_SnapStonesToCatalogSizes(benchmark::State& state) {
    CatalogScope catalogScope(GridCatalog(30, 20, 30));
    const catalog::TGlimraLib& lib = *catalog::GlimraLib;
    const int n = static_cast<int>(state.range(0));
    std::mt19937 random(2);
    std::uniform_int_distribution<int> id(1, lib.StonesCount());
    // The catalog sizes run from 1 to 15.5 mm, so this range also gives diameters below the
    // smallest and above the largest. In between, 3.2 mm lies nearest to 3.0, with 3.5 a little
    // further off.
    std::uniform_real_distribution<double> d(0.5, 16.0);
    std::vector<std::pair<int, double>> stones(static_cast<std::size_t>(n));
    for (auto& s : stones) s = {id(random), d(random)};
    double snapping = 0, lookups = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // Building the index is part of the timed work, so the ratio covers its cost as well as
        // the queries.
        const editing::CatalogSizeIndex index(lib);
        long sum = 0;
        for (const auto& [stone, diameter] : stones)
            sum += index.NearestStone(lib.GetSeriesByStoneID(stone).ID, lib.GetColorByStoneID(stone).ID, diameter, stone);
        auto middle = std::chrono::steady_clock::now();
        // The same two record lookups per stone as in the snapping half, without the index. The
        // shared sum is handed to DoNotOptimize after the last clock reading, which keeps both
        // loops alive.
        for (const auto& [stone, diameter] : stones)
            sum += lib.GetSeriesByStoneID(stone).ID + lib.GetColorByStoneID(stone).ID + static_cast<long>(diameter);
        auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(sum);
        snapping += std::chrono::duration<double>(middle - start).count();
        lookups += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["ratio_to_lookups"] = snapping / lookups;
    state.SetComplexityN(n);
}
BENCHMARK(BM_SnapStonesToCatalogSizes)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

// "Resize design" on n selected stones on the stand-in host; the floor is
// reading the selected stones, which the command starts with.
void BM_ResizeDesignOnTheHost(benchmark::State& state) {
    CatalogScope catalogScope(GridCatalog(2, 10, 10));
    const int n = static_cast<int>(state.range(0));
    StoneDocument document(n, catalog::GlimraLib->StonesCount());
    // The even stones come first and the odd ones after them, so the selection holds all n stones
    // but not in drawing order.
    drawhost::ShapeList all = document.shapes[0];
    all.insert(all.end(), document.shapes[1].begin(), document.shapes[1].end());
    const double d = catalog::GlimraLib->GetSizeByStoneID(10).D;  // the largest size of the first colour
    // The filter is global and has to be filled before the command runs. Count is kept by hand and
    // must match the length of Stone.
    shapes::StoneFilter.Stone.assign(1, {10, d, d / 2, 0});
    shapes::StoneFilter.Count = 1;
    double resizing = 0, reading = 0;
    for (auto _ : state) {
        document.doc->SetSelection(all);
        auto start = std::chrono::steady_clock::now();
        editing::ResizeDesign();
        auto middle = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(shapes::GetSelectedStones());
        auto end = std::chrono::steady_clock::now();
        resizing += std::chrono::duration<double>(middle - start).count();
        reading += std::chrono::duration<double>(end - middle).count();
        document.doc->ClearHistory();
    }
    state.counters["ratio_to_reading"] = resizing / reading;
    state.SetComplexityN(n);
}
BENCHMARK(BM_ResizeDesignOnTheHost)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

}  // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin when the application object is built, so the variable must be
    // set before that. The offscreen plugin lets the benchmarks run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the flags it knows, so anything left is a mistyped option and ends the
    // program before a long run starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
