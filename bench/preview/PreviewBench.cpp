// Drawing speed of the preview: fitting, drawing every stone, a wheel zoom
// redraw and building the drawing from a preview list, for 20,000 and
// 100,000 stones on a grid inside one outlined square.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>

#include "controls/VortaPreviewImage.h"
#include "shapes/GlimraShapes.h"
#include "shapes/OnePath.h"
#include "shell/PreviewContent.h"

using namespace glimra;

namespace {

constexpr double Pitch = 2.0;      // mm between stone centres
// Smaller than the pitch, so neighbouring circles keep a gap of 0.5 mm.
constexpr double Diameter = 1.5;

// Rounded up so that the square grid has room for all stones: 20,000 gives 142, with the last row
// partly empty or missing.
int Side(int stones) { return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(stones)))); }

// Builds one shape whose first path is the square outline and whose other paths are the stones.
// The count fields are set by hand beside the vectors and must agree with them.
controls::TVortaPreviewShapes GridContent(int stones) {
    const int side = Side(stones);
    controls::TVortaPreviewShape shape;
    controls::TVortaPreviewPath square;
    square.Enabled = true;
    square.PenWidth = 2;
    const double edge = side * Pitch;
    // The first corner is repeated at the end, so the fourth side closes the square and corners[i
    // + 1] stays in range.
    const double corners[5][2] = {{0, 0}, {edge, 0}, {edge, edge}, {0, edge}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        controls::TVortaPrevireSegment s;
        // Each control point sits on its own node, which makes the side a straight line.
        s.StartNodeX = s.StartControlPointX = corners[i][0];
        s.StartNodeY = s.StartControlPointY = corners[i][1];
        s.EndNodeX = s.EndControlPointX = corners[i + 1][0];
        s.EndNodeY = s.EndControlPointY = corners[i + 1][1];
        square.Segment.push_back(s);
    }
    square.SegmentsCount = 4;
    shape.Path.push_back(square);
    for (int i = 0; i < stones; ++i) {
        controls::TVortaPreviewPath circle;
        circle.type_ = controls::PreviewCircle;
        circle.Enabled = true;
        // The half step puts a stone in the middle of its cell. With a side of 142, stone 143 is
        // in column 1 of row 1, at 3 mm, 3 mm; the last column's centre is at 283 of 284 mm, so
        // its circle stays inside the outline.
        circle.CircleX = (i % side + 0.5) * Pitch;
        circle.CircleY = (i / side + 0.5) * Pitch;
        circle.CircleD = Diameter;
        circle.Color = 0x2060E0 + (i % 7) * 0x10;
        shape.Path.push_back(circle);
    }
    // One more than the number of stones because of the outline. It must be read before the shape
    // is moved away below.
    shape.PathCount = static_cast<int>(shape.Path.size());
    controls::TVortaPreviewShapes content;
    content.Shape.push_back(std::move(shape));
    content.Count = 1;
    return content;
}

// The preview window's drawing area.
struct Drawing {
    explicit Drawing(int stones) {
        // The widget gets its size and content before the fit is calculated, so the first drawing
        // already uses the right scale.
        image.resize(561, 496);
        image.Shapes = GridContent(stones);
        image.ReCalculateConst();
    }
    controls::TVortaPreviewImage image;
};

void BM_Fit(benchmark::State& state) {
    Drawing drawing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        drawing.image.ReCalculateConst();
        benchmark::DoNotOptimize(drawing.image.PrKoeff);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Fit)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_DrawAllStones(benchmark::State& state) {
    Drawing drawing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        drawing.image.DrawShapes();
        benchmark::DoNotOptimize(drawing.image.Picture().constBits());
    }
    // Taken from the last redraw, to show how many circles the measured time stands for.
    state.counters["drawn"] = drawing.image.DrawnCircleCount();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DrawAllStones)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// One wheel notch in, one out, about a point off the centre: two redraws.
void BM_WheelZoomRedraw(benchmark::State& state) {
    Drawing drawing(static_cast<int>(state.range(0)));
    // There is no real pointer here, so the mouse state is set by hand for the wheel to act on.
    drawing.image.prMouseIn = true;
    drawing.image.prMousePos = QPoint(200, 150);
    for (auto _ : state) {
        // The two notches go in opposite directions, so the zoom does not drift over the
        // iterations. One iteration is two redraws.
        drawing.image.SendWheel(false);
        drawing.image.SendWheel(true);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WheelZoomRedraw)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The preview list to the drawing: dots of their own size (no catalog).
void BM_BuildFromPreviewList(benchmark::State& state) {
    const int stones = static_cast<int>(state.range(0));
    shapes::TGlimraShapesNew list;
    shapes::TOneShapeNew shape;
    shapes::TOnePathNew path;
    path.CreateDummyPathFromBox({0, 100, 100, 0});
    // Stones lie in rows of 500 at 1 mm steps, so 20,000 fill 40 rows. The list is built once
    // before the loop and stays out of the timing.
    for (int i = 0; i < stones; ++i) path.AddStoneByParameters(-1, i % 500, i / 500, 0, 0, 0xFF, Diameter);
    shape.Fill().AddPath(path);
    list.AddShape(shape);
    for (auto _ : state) {
        controls::TVortaPreviewShapes content = shell::PreviewContentOf(list, nullptr);
        benchmark::DoNotOptimize(content.Shape.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildFromPreviewList)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
    // Set before the application object exists, since Qt reads it there, and only when the caller
    // has not chosen a platform.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
