#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Artifacts.h"
#include "CommandFixture.h"
#include "FillRequest.h"
#include "fills/FillEntry.h"
#include "fills/FillParams.h"
#include "fills/FillSteps.h"
#include "fills/GuideFills.h"

using namespace glimra;
using namespace glimra::fills;
using test::FillRequest;
using test::FoundStone;
using test::RunFillCommand;

namespace {

struct MethodCase {
    const char* name;
    const char* drawing;
    const char* select;  // one shape by its SVG id; all shapes when empty
    FillRequest request;
    double clearance;   // of stone centres from the edges of the shapes
    double minimumGap;  // between stone edges
    std::size_t atLeast;
    // The result step removes overlaps; off where the method itself promises none.
    bool fixIntersections = true;
};

const drawhost::ShapeList Selection(test::CommandHost& host, const char* id) {
    const drawhost::ShapeList all = host.DrawingShapes();
    if (*id == 0) return all;
    for (const drawhost::ShapePtr& shape : all)
        if (shape->State().label == hostapi::HostString(id, id + std::strlen(id))) return {shape};
    return {};
}

void FillInBothModes(const MethodCase& c) {
    SCOPED_TRACE(c.name);
    test::CommandHost host;
    shapes::StoneFilter = test::FilterOf({test::Stone2mm});
    shapes::StoneFilter.FixIntersections = c.fixIntersections;
    host.Open(c.drawing);
    const drawhost::ShapeList selection = Selection(host, c.select);
    ASSERT_FALSE(selection.empty());
    host.Select(selection);
    host.UserSettings(hostapi::UnitInch, hostapi::AnchorTopLeft);
    const std::string before = host.DrawingSnapshot();

    shapes::ResultMode = shapes::ResultAddPreview;
    RunFillCommand(c.request);
    EXPECT_EQ(host.DrawingSnapshot(), before);  // no guide left, unit, anchor, no group open, selection back
    EXPECT_TRUE(host.Stones().empty());
    const int previewed = shapes::PreviewShapes->StoneCount();
    EXPECT_GE(previewed, static_cast<int>(c.atLeast));

    shapes::ResultMode = shapes::ResultCreate;
    RunFillCommand(c.request);
    EXPECT_EQ(host.DrawingSnapshot(), before);
    const std::vector<FoundStone> stones = host.Stones();
    EXPECT_GE(stones.size(), c.atLeast);
    EXPECT_GE(test::SmallestEdgeGap(stones), c.minimumGap - 1e-6);
    EXPECT_FALSE(test::SaveArtifact(*host.doc, std::string("other-") + c.name).empty());

    // One undo takes the stones away and leaves the drawing as it was.
    host.app->BeginUserCommand();
    host.doc->StepsBack(1);
    EXPECT_TRUE(host.Stones().empty());
    EXPECT_EQ(host.DrawingSnapshot(), before);

    if (c.request.method != BlendFillMethod) test::ExpectInsideShapes(host, selection, stones, c.clearance);
}

class OtherFills : public ::testing::TestWithParam<MethodCase> {};

TEST_P(OtherFills, CreateAndPreviewOnOurDrawings) { FillInBothModes(GetParam()); }

const MethodCase OurDrawingCases[] = {
    {"island", "shapes.svg", "", {.method = IslandFillMethod, .dx = 0.3, .dy = 0.4, .gap = 0.2}, 1.1, -0.05, 150},
    {"island-round",
     "shapes.svg",
     "star",
     {.method = IslandFillMethod, .dx = 0.3, .dy = 0.4, .contourCorners = 2},
     0.9,
     -0.05,
     20},
    {"centerline", "shapes.svg", "", {.method = CenterLineFillMethod, .dx = 0.5}, 0.0, -0.05, 40},
    {"centerline-withfill",
     "shapes.svg",
     "",
     {.method = CenterLineFillMethod, .dx = 0.3, .gap = 0.5, .withFill = true},
     1.0,
     -0.05,
     40},
    {"blend-style1", "curves.svg", "wave", {.method = BlendFillMethod, .dx = 0.5, .contourSteps = 8}, 0, -0.05, 100},
    {"blend-style2",
     "curves.svg",
     "wave",
     {.method = BlendFillMethod, .dx = 0.5, .blendStyle = 1, .contourSteps = 6},
     0,
     -0.05,
     100},
    {"shape-circle",
     "shapes.svg",
     "",
     {.method = ShapeFillMethod, .dx = 0.5, .dy = 0.5, .gap = 0.2, .shapeMethod = 0, .centerOnRotation = true},
     1.2,
     0.0,
     150, false},
    {"shape-spiral",
     "shapes.svg",
     "",
     {.method = ShapeFillMethod, .dx = 0.5, .dy = 0.5, .shapeMethod = 1, .centerOnRotation = true},
     1.0,
     0.0,
     150, false},
    {"shape-star",
     "shapes.svg",
     "",
     {.method = ShapeFillMethod, .dx = 0.5, .shapeMethod = 2, .centerOnRotation = true, .methodParameter = 24},
     1.0,
     -0.05,
     60},
    {"random-pick",
     "shapes.svg",
     "",
     {.method = RandomFillMethod, .dx = 0.4, .gap = 0.1, .randomMethod = 0, .randomStonesCount = 800},
     1.1,
     0.4,
     80, false},
    {"uniform",
     "shapes.svg",
     "",
     {.method = RandomFillMethod, .dx = 0.3, .gap = 0.0, .randomMethod = 1},
     0.25,
     0.3,
     150, false},
    {"uniform-gap", "shapes.svg", "ring", {.method = RandomFillMethod, .dx = 0.2, .gap = 1.0, .randomMethod = 1}, 1.25,
     0.2, 40, false},
};

INSTANTIATE_TEST_SUITE_P(Methods, OtherFills, ::testing::ValuesIn(OurDrawingCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
