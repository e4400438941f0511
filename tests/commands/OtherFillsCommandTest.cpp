/*
 * Runs whole fill commands (island, centre line, blend, shape and random) against a test host and
 * checks both the stones and the drawing left behind. The usual path is to set the stone filter,
 * select shapes, choose unit and anchor, take a DrawingSnapshot, call RunFillCommand and compare
 * the snapshot again. StoneFilter, ResultMode, PreviewShapes and FillMasterShape are globals, so
 * what one test leaves there can reach the next. Two tables cover successful fills; the other
 * tests cover refusals, degenerate input, undo steps, injected host failures and the geometry of
 * the guides.
 */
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

// One row of the tables below. Rows are filled by position, so the order of the members matters,
// and fixIntersections comes last so that a row can omit it and take true.
struct MethodCase {
    // Also names the saved artifact and, without its dashes, the gtest case, so it must be unique
    // within its table.
    const char* name;
    // A name starting with matplotlib also switches the stones from 2 mm to 1 mm.
    const char* drawing;
    // Selection also accepts the words painted and topmost, which are rules for choosing shapes
    // and not ids.
    const char* select;  // one shape by its SVG id; all shapes when empty
    FillRequest request;
    // A 2 mm stone needs 1 to lie wholly inside; shape-circle asks 1.2, the radius plus its Gap of
    // 0.2. Zero asks just that the centre be inside.
    double clearance;   // of stone centres from the edges of the shapes
    // Negative values allow a small overlap: -0.05 lets two stones cut into each other by 0.05 mm.
    double minimumGap;  // between stone edges
    // Lower bound for the previewed count and for the created one.
    std::size_t atLeast;
    // The result step removes overlaps; off where the method itself promises none.
    bool fixIntersections = true;
};

// Turns a table entry into shapes: an empty string gives them all, the two keywords go through
// PaintedCurves, and other text is matched against the shape labels, the first match winning.
// Keywords are tested before labels, so a shape labelled with one cannot be picked by it. The
// topmost rule takes the last painted curve and needs the drawing to have at least one.
const drawhost::ShapeList Selection(test::CommandHost& host, const char* id) {
    const drawhost::ShapeList all = host.DrawingShapes();
    if (*id == 0) return all;
    if (std::string(id) == "painted") return test::PaintedCurves(*host.doc);
    // The hand lies over its own shadow: the topmost painted curve alone.
    if (std::string(id) == "topmost") return {test::PaintedCurves(*host.doc).back()};
    for (const drawhost::ShapePtr& shape : all)
        if (shape->State().label == hostapi::HostString(id, id + std::strlen(id))) return {shape};
    // An unknown id gives an empty list, which FillInBothModes turns into a failure before it runs
    // a fill.
    return {};
}

// Runs the same request twice on one drawing, first as a preview and then for real, and finally
// undoes the result. The preview has to come first, while the drawing holds no stones, or the
// check that it adds none would fail.
void FillInBothModes(const MethodCase& c) {
    SCOPED_TRACE(c.name);
    test::CommandHost host;
    const bool drawnElsewhere = std::string(c.drawing).starts_with("matplotlib");
    shapes::StoneFilter = test::FilterOf({drawnElsewhere ? test::Stone1mm : test::Stone2mm});
    // Set after the assignment above, which replaces the whole filter, this flag included.
    shapes::StoneFilter.FixIntersections = c.fixIntersections;
    host.Open(c.drawing);
    const drawhost::ShapeList selection = Selection(host, c.select);
    ASSERT_FALSE(selection.empty());
    host.Select(selection);
    host.UserSettings(hostapi::UnitInch, hostapi::AnchorTopLeft);
    // Taken after the selection and the user settings, so that these are what the command has to
    // restore. Stones do not count in it: the same snapshot is expected again once they have been
    // created.
    const std::string before = host.DrawingSnapshot();

    shapes::ResultMode = shapes::ResultAddPreview;
    RunFillCommand(c.request);
    EXPECT_EQ(host.DrawingSnapshot(), before);  // no guide left, unit, anchor, no group open, selection back
    EXPECT_TRUE(host.Stones().empty());
    const int previewed = shapes::PreviewShapes->StoneCount();
    EXPECT_GE(previewed, static_cast<int>(c.atLeast));

    // Set anew for the second run, because a command can leave ResultNothing behind, as
    // ExpectRefused checks.
    shapes::ResultMode = shapes::ResultCreate;
    RunFillCommand(c.request);
    EXPECT_EQ(host.DrawingSnapshot(), before);
    const std::vector<FoundStone> stones = host.Stones();
    EXPECT_GE(stones.size(), c.atLeast);
    EXPECT_GE(test::SmallestEdgeGap(stones), c.minimumGap - 1e-6);
    EXPECT_TRUE(host.messages.Shown().empty());  // nothing to report in either mode
    // Saved before the undo, while the stones are still in the document.
    EXPECT_FALSE(test::SaveArtifact(*host.doc, std::string("other-") + c.name).empty());

    // One undo takes the stones away and leaves the drawing as it was.
    host.app->BeginUserCommand();
    // A single step must be enough, so the command has to put its stones into one undo step.
    host.doc->StepsBack(1);
    EXPECT_TRUE(host.Stones().empty());
    EXPECT_EQ(host.DrawingSnapshot(), before);

    // A blend starts from an open curve, which has no inside to measure. The other methods use the
    // stone list read before the undo, and this comes after the last snapshot check because
    // ReadShapes selects shapes itself.
    if (c.request.Method != BlendFillMethod) test::ExpectInsideShapes(host, selection, stones, c.clearance);
}

class OtherFills : public ::testing::TestWithParam<MethodCase> {};

// Runs for the rows of both tables, through the two instantiations below.
TEST_P(OtherFills, CreateAndPreviewOnOurDrawings) { FillInBothModes(GetParam()); }

// Request members that a row does not name keep the defaults of TFillParams. In the random rows
// minimumGap equals DX and overlap removal is off, so the spacing has to come from the method
// itself: random-pick asks 0.4 for DX = 0.4. The uniform row asks a clearance of 0.25, less than
// the radius of 1, so its stones may reach over the edge.
const MethodCase OurDrawingCases[] = {
    {"island", "shapes.svg", "", {.Method = IslandFillMethod, .DX = 0.3, .DY = 0.4, .Gap = 0.2}, 1.1, -0.05, 150},
    {"island-round",
     "shapes.svg",
     "star",
     {.Method = IslandFillMethod, .DX = 0.3, .DY = 0.4, .ContourCorners = 2},
     0.9,
     -0.05,
     20},
    {"centerline", "shapes.svg", "", {.Method = CenterLineFillMethod, .DX = 0.5}, 0.0, -0.05, 40},
    {"centerline-withfill",
     "shapes.svg",
     "",
     {.Method = CenterLineFillMethod, .DX = 0.3, .Gap = 0.5, .WithFill = true},
     1.0,
     -0.05,
     40},
    {"blend-style1", "curves.svg", "wave", {.Method = BlendFillMethod, .DX = 0.5, .ContourSteps = 8}, 0, -0.05, 100},
    {"blend-style2",
     "curves.svg",
     "wave",
     {.Method = BlendFillMethod, .DX = 0.5, .BlendStyle = 1, .ContourSteps = 6},
     0,
     -0.05,
     100},
    {"shape-circle",
     "shapes.svg",
     "",
     {.Method = ShapeFillMethod, .DX = 0.5, .DY = 0.5, .Gap = 0.2, .ShapeMethod = 0, .CenterOnRotation = true},
     1.2,
     0.0,
     150, false},
    {"shape-spiral",
     "shapes.svg",
     "",
     {.Method = ShapeFillMethod, .DX = 0.5, .DY = 0.5, .ShapeMethod = 1, .CenterOnRotation = true},
     1.0,
     0.0,
     150, false},
    {"shape-star",
     "shapes.svg",
     "",
     {.Method = ShapeFillMethod, .DX = 0.5, .ShapeMethod = 2, .CenterOnRotation = true, .MethodParameter = 24},
     1.0,
     -0.05,
     60},
    {"random-pick",
     "shapes.svg",
     "",
     {.Method = RandomFillMethod, .DX = 0.4, .Gap = 0.1, .RandomMethod = 0, .RandomStonesCount = 800},
     1.1,
     0.4,
     80, false},
    {"uniform",
     "shapes.svg",
     "",
     {.Method = RandomFillMethod, .DX = 0.3, .Gap = 0.0, .RandomMethod = 1},
     0.25,
     0.3,
     150, false},
    {"uniform-gap", "shapes.svg", "ring", {.Method = RandomFillMethod, .DX = 0.2, .Gap = 1.0, .RandomMethod = 1}, 1.25,
     0.2, 40, false},
};

INSTANTIATE_TEST_SUITE_P(Methods, OtherFills, ::testing::ValuesIn(OurDrawingCases),
                         [](const auto& info) {
                             // gtest takes letters, digits and underscores in a parameter name, so
                             // the dashes go: island-round becomes islandround.
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

// Drawings made by others, with 1 mm stones.
const MethodCase RealDrawingCases[] = {
    {"home-island", "matplotlib-home.svg", "painted", {.Method = IslandFillMethod, .DX = 0.2, .DY = 0.2}, 0.45, -0.05,
     10},
    {"home-centerline", "matplotlib-home.svg", "painted", {.Method = CenterLineFillMethod, .DX = 0.2}, 0.0, -0.05, 10},
    {"hand-centerline-withfill", "matplotlib-hand.svg", "topmost",
     {.Method = CenterLineFillMethod, .DX = 0.1, .WithFill = true}, 0.45, -0.05, 10},
    {"home-shape-circle", "matplotlib-home.svg", "painted",
     {.Method = ShapeFillMethod, .DX = 0.2, .DY = 0.2, .ShapeMethod = 0, .CenterOnRotation = true}, 0.45, 0.0, 10,
     false},
    {"hand-shape-spiral", "matplotlib-hand.svg", "topmost",
     {.Method = ShapeFillMethod, .DX = 0.2, .DY = 0.2, .ShapeMethod = 1, .CenterOnRotation = true}, 0.45, -0.05, 10},
    {"home-shape-star", "matplotlib-home.svg", "painted",
     {.Method = ShapeFillMethod, .DX = 0.2, .ShapeMethod = 2, .CenterOnRotation = true, .MethodParameter = 16}, 0.45,
     -0.05, 10},
    {"hand-random-pick", "matplotlib-hand.svg", "topmost",
     {.Method = RandomFillMethod, .DX = 0.2, .RandomMethod = 0, .RandomStonesCount = 1000}, 0.45, 0.2, 10, false},
    {"hand-uniform", "matplotlib-hand.svg", "topmost", {.Method = RandomFillMethod, .DX = 0.1, .RandomMethod = 1},
     0.0, 0.1, 10, false},
    {"home-uniform", "matplotlib-home.svg", "painted", {.Method = RandomFillMethod, .DX = 0.1, .RandomMethod = 1},
     0.0, 0.1, 10, false},
};

INSTANTIATE_TEST_SUITE_P(DrawnElsewhere, OtherFills, ::testing::ValuesIn(RealDrawingCases),
                         [](const auto& info) {
                             // Names have to be unique within this instantiation; the
                             // DrawnElsewhere prefix keeps them apart from those of the first
                             // table.
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace

namespace {

// Shared setup for fills that must create nothing or merely end. gtest builds a new object, and
// with it a new host, for each test. SetUp runs after the host's constructor, so the filter and
// mode set there are the ones that hold.
class OtherFillsRefuse : public ::testing::Test {
protected:
    void SetUp() override {
        shapes::StoneFilter = test::FilterOf({test::Stone2mm});
        shapes::ResultMode = shapes::ResultCreate;
    }

    // The fill creates nothing, says Text, and leaves the drawing as it was.
    void ExpectRefused(const FillRequest& request, const std::string& text) {
        // Unit and anchor are set before the snapshot, which then shows whether the refused
        // command put them back.
        host.UserSettings(hostapi::UnitInch, hostapi::AnchorBottomRight);
        const std::string before = host.DrawingSnapshot();
        // Without this, a message from an earlier call in the same test could satisfy the check
        // below.
        host.messages.Clear();
        // Needed on each call, as the run before it has left ResultNothing.
        shapes::ResultMode = shapes::ResultCreate;
        RunFillCommand(request);
        EXPECT_EQ(shapes::ResultMode, shapes::ResultNothing);
        // An empty text skips the message check; it does not demand silence.
        if (!text.empty()) {
            EXPECT_TRUE(host.Shown(text)) << text;
        }
        EXPECT_TRUE(host.Stones().empty());
        EXPECT_EQ(host.DrawingSnapshot(), before);
    }

    test::CommandHost host;
};

TEST_F(OtherFillsRefuse, BlendNeedsOneOpenCurveOfOnePath) {
    host.Open("curves.svg");
    const drawhost::ShapeList shapes = host.DrawingShapes();
    const drawhost::ShapePtr wave = Selection(host, "wave").at(0), zigzag = Selection(host, "zigzag").at(0),
                             rounded = Selection(host, "rounded").at(0);
    // Both sub-paths are open, so it is their number and not a closed outline that the fill must
    // refuse.
    drawhost::CurveData twoOpen = drawhost::RectangleOutline(0, 0, 5, 5);
    twoOpen.subPaths[0].closed = false;
    twoOpen.subPaths.push_back(twoOpen.subPaths[0]);
    const auto twoPaths = host.Curve(twoOpen);
    // A host rectangle and not a curve object, unlike the outlines made with host.Curve.
    const auto rectangle = test::CommandHost::Model(host.Layer().NewRectangle(0, 10, 10, 0, 0, 0, 0, 0));
    // In order: the shape labelled rounded, two shapes at once, one curve of two sub-paths, a
    // rectangle that is no curve, and nothing. The selection is made before ExpectRefused, so that
    // the snapshot there includes it.
    for (const drawhost::ShapeList& selection :
         {drawhost::ShapeList{rounded}, drawhost::ShapeList{wave, zigzag}, drawhost::ShapeList{twoPaths},
          drawhost::ShapeList{rectangle}, drawhost::ShapeList{}}) {
        SCOPED_TRACE(selection.size());
        host.Select(selection);
        ExpectRefused({.Method = BlendFillMethod, .DX = 0.5, .ContourSteps = 5}, SelectOpenPathText);
    }
}

TEST_F(OtherFillsRefuse, ShapeFillWithoutMasterShapeOrPoint) {
    const auto square = host.Curve(drawhost::RectangleOutline(0, 0, 30, 30));
    const auto master = host.Curve(drawhost::RectangleOutline(50, 0, 54, 4));
    host.Select({square});
    // The master shape is global and could be left from another test. Clearing it makes the first
    // refusal one for a master that was never set.
    FillMasterShape.reset();
    ExpectRefused({.Method = ShapeFillMethod, .ShapeMethod = 3, .CenterOnRotation = true}, SetMasterShapeFirstText);

    // Remembered, then deleted by the user.
    host.Select({master});
    // Takes the master from the current selection, so master is selected for this call and square
    // again before the fill.
    SetFillMasterShape();
    ASSERT_TRUE(FillMasterShape);
    // Erased through the shape itself and not by clearing FillMasterShape, so the fill has to
    // notice that the remembered master is gone.
    master->Erase();
    host.Select({square});
    ExpectRefused({.Method = ShapeFillMethod, .ShapeMethod = 3, .CenterOnRotation = true}, SetMasterShapeFirstText);
    FillMasterShape.reset();

    // A click outside the selection, or none at all.
    for (const drawhost::ScriptedClick& click :
         {drawhost::ScriptedClick{hostapi::ClickDone, 40, 10}, drawhost::ScriptedClick{hostapi::ClickCancelled, 0, 0}}) {
        host.Select({square});
        // Queued before the run, which takes its point from a click because CenterOnRotation is
        // not requested here. X = 40 lies outside the square, which ends at 30. The cancelled
        // click expects no particular message.
        host.app->Diagnostics().clicks.push_back(click);
        ExpectRefused({.Method = ShapeFillMethod, .DY = 0.5, .ShapeMethod = 0},
                      click.result == hostapi::ClickDone ? MasterPositionInsideText : "");
    }
}

TEST_F(OtherFillsRefuse, NothingSelectedOrNothingFits) {
    // At 1.5 mm a side the square is smaller than one 2 mm stone.
    const auto tiny = host.Curve(drawhost::RectangleOutline(0, 0, 1.5, 1.5));
    const FillRequest requests[] = {
        {.Method = IslandFillMethod},
        {.Method = CenterLineFillMethod, .WithFill = true},
        {.Method = ShapeFillMethod, .ShapeMethod = 1, .CenterOnRotation = true},
        {.Method = RandomFillMethod, .RandomMethod = 0, .RandomStonesCount = 100},
        {.Method = RandomFillMethod, .RandomMethod = 1},
    };
    for (const FillRequest& request : requests) {
        SCOPED_TRACE(request.Method);
        // An empty selection and a shape that is too small must end in the same message.
        host.Select({});
        ExpectRefused(request, StonesNotCreatedText);
        host.Select({tiny});
        ExpectRefused(request, StonesNotCreatedText);
    }
}

// Zero spacing, stones of no size, a flat shape: every method ends, and the
// document keeps its unit, anchor mode and no open group.
TEST_F(OtherFillsRefuse, DegenerateParametersEnd) {
    drawhost::SubPathData flat;
    // The nodes run from x = 0 to 40 and back to 20 at one height, so the closed outline encloses
    // no area.
    flat.nodes = {{{0, 50}}, {{40, 50}}, {{20, 50}}};
    flat.segments.resize(2);
    flat.closed = true;
    drawhost::CurveData flatCurve;
    flatCurve.subPaths.push_back(flat);
    const auto flatShape = host.Curve(flatCurve);
    const auto square = host.Curve(drawhost::RectangleOutline(0, 0, 20, 20));
    shapes::TFilterStones dots;
    // The zeros make a stone of no size. Count is set by hand beside this list and has to match
    // its length.
    dots.Stone = {{7, 0.0, 0.0, 0}};
    dots.Count = 1;
    const FillRequest requests[] = {
        {.Method = IslandFillMethod},
        {.Method = CenterLineFillMethod},
        {.Method = CenterLineFillMethod, .WithFill = true},
        {.Method = ShapeFillMethod, .ShapeMethod = 0, .CenterOnRotation = true},
        {.Method = ShapeFillMethod, .ShapeMethod = 1, .CenterOnRotation = true},
        {.Method = ShapeFillMethod, .ShapeMethod = 2, .CenterOnRotation = true, .MethodParameter = 0},
        {.Method = RandomFillMethod, .RandomMethod = 0, .RandomStonesCount = 50},
        {.Method = RandomFillMethod, .RandomMethod = 1},
    };
    // Two filters, two shapes and eight requests give 32 runs. They check that a run ends and what
    // state it leaves, not how many stones it makes.
    for (const bool zeroSize : {false, true})
        for (const drawhost::ShapePtr& shape : {flatShape, square})
            for (const FillRequest& request : requests) {
                SCOPED_TRACE(std::to_string(request.Method) + (zeroSize ? " zero size" : ""));
                shapes::StoneFilter = zeroSize ? dots : test::FilterOf({test::Stone2mm});
                host.Select({shape});
                host.UserSettings(hostapi::UnitInch, hostapi::AnchorTopLeft);
                // Preview mode keeps the stones out of the document, so the runs do not build on
                // each other's results.
                shapes::ResultMode = shapes::ResultAddPreview;
                RunFillCommand(request);
                EXPECT_EQ(host.doc->Unit(), hostapi::UnitInch);
                EXPECT_EQ(host.doc->Anchor(), hostapi::AnchorTopLeft);
                EXPECT_EQ(host.doc->OpenGroupDepth(), 0);
                // The runs share PreviewShapes, so it is emptied before the next one.
                shapes::PreviewShapes->Clear();
            }
}

// An open curve of one sub-path, 40 mm wide, for the blend fill.
drawhost::CurveData OpenWave() {
    drawhost::CurveData wave;
    drawhost::SubPathData open;
    open.nodes = {{{0, 0}}, {{20, 15}}, {{40, 0}}};
    // Three nodes make two segments. The closed flag is left at its default, and the blend cases
    // depend on that meaning open.
    open.segments.resize(2);
    wave.subPaths.push_back(open);
    return wave;
}

// Only the master-shape guide is positioned by an anchor (set, then put
// back); the other guides and the blend leave the anchor mode alone. The
// temporary shapes go in the steps of their making: first the reading's
// two (the guide's selection and the reader's re-selection), then the
// guide's own; each reading undoes its own step first.
TEST(OtherFillsFrames, AnchorModeOnlyForTheMasterShapeAndTheStepsBack) {
    struct Case {
        FillRequest request;
        int anchorSets;
        // Sizes of the undo calls in order: {1, 2, 1} means three calls that take back four steps,
        // and the same numbers in another order fail.
        std::vector<int> stepsBack;
    };
    const Case cases[] = {
        {{.Method = BlendFillMethod, .DX = 0.5, .ContourSteps = 4}, 0, {1, 1, 2, 1}},
        {{.Method = ShapeFillMethod, .DX = 0.5, .ShapeMethod = 0, .CenterOnRotation = true}, 0, {1, 2, 1}},
        {{.Method = ShapeFillMethod, .DX = 0.5, .ShapeMethod = 2, .CenterOnRotation = true, .MethodParameter = 4},
         0,
         {1, 2, 1}},
        {{.Method = ShapeFillMethod, .DX = 0.5, .ShapeMethod = 3, .CenterOnRotation = true}, 2, {1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.request.Method) + " guide " + std::to_string(c.request.ShapeMethod));
        test::CommandHost host;
        shapes::StoneFilter = test::FilterOf({test::Stone2mm});
        // A blend needs an open curve, while the shape fills need a closed outline.
        const auto shape = c.request.Method == BlendFillMethod ? host.Curve(OpenWave())
                                                               : host.Curve(drawhost::RectangleOutline(0, 0, 30, 30));
        // The master is remembered in all cases, so an expected count of 0 is not owed to a
        // missing master.
        host.Select({host.Curve(drawhost::RectangleOutline(50, 0, 55, 4))});
        SetFillMasterShape();
        host.Select({shape});
        host.UserSettings(hostapi::UnitInch, hostapi::AnchorTopRight);
        shapes::ResultMode = shapes::ResultAddPreview;
        // Counting starts after the setup, and the group events are cleared next, so that what
        // UserSettings and the shapes made above cause stays out of the figures.
        host.app->Diagnostics().CountCalls(true);
        host.app->Diagnostics().groups.clear();
        RunFillCommand(c.request);
        host.app->Diagnostics().CountCalls(false);
        // Shows that the fill did its work, since a command that stopped early could meet an
        // expected count of 0 by doing nothing.
        EXPECT_GT(shapes::PreviewShapes->StoneCount(), 5);
        EXPECT_EQ(host.app->Diagnostics().CallCount("IVGDocument.AnchorModeSet"), c.anchorSets);
        std::vector<int> stepsBack;
        for (const drawhost::GroupEvent& e : host.app->Diagnostics().groups)
            if (e.kind == drawhost::GroupEvent::StepsBack) stepsBack.push_back(e.count);
        EXPECT_EQ(stepsBack, c.stepsBack);
        EXPECT_EQ(host.doc->Unit(), hostapi::UnitInch);
        EXPECT_EQ(host.doc->Anchor(), hostapi::AnchorTopRight);
        shapes::PreviewShapes->Clear();
        FillMasterShape.reset();
    }
}

TEST(OtherFillsMasterShape, RingsAroundTheMasterShapeWhichStaysWhereItWas) {
    test::CommandHost host;
    shapes::StoneFilter = test::FilterOf({test::Stone1mm});
    const auto target = host.Curve(drawhost::EllipseOutline({20, 20}, 18, 12));
    const auto master = host.Curve(drawhost::RectangleOutline(60, 0, 66, 3));
    host.Select({master});
    SetFillMasterShape();
    ASSERT_EQ(FillMasterShape, master);
    host.Select({target});
    host.UserSettings(hostapi::UnitPoint, hostapi::AnchorTopLeft);
    const std::string before = host.DrawingSnapshot();
    RunFillCommand({.Method = ShapeFillMethod, .DX = 0.3, .DY = 0.3, .ShapeMethod = 3, .CenterOnRotation = true});
    // The rings are laid around (20, 20) while the master sits at x = 60; the equal snapshot shows
    // that it was not moved for good.
    EXPECT_EQ(host.DrawingSnapshot(), before);
    const std::vector<FoundStone> stones = host.Stones();
    EXPECT_GT(stones.size(), 80u);
    // Rings of the rectangle around the centre: some stones lie on the lines
    // of the inner rectangle's sides, 3 x 6 mm around (20, 20).
    int nearCentre = 0;
    // The comparison adds 1 for a stone within 6 mm. The corners of a 6 x 3 mm rectangle lie about
    // 3.35 mm from its centre, so this radius takes in the whole inner rectangle.
    for (const FoundStone& s : stones) nearCentre += std::hypot(s.X - 20, s.Y - 20) < 6;
    EXPECT_GT(nearCentre, 3);
    EXPECT_FALSE(test::SaveArtifact(*host.doc, "other-shape-master").empty());
    FillMasterShape.reset();
}

// Host failures while guides are drawn or undone: whatever was created,
// the guides go and the user's unit, anchor mode and shapes come back.
TEST(OtherFillsHostFailures, GuidesNeverStay) {
    // One injected failure: the host operation by name, the number handed to FailOperation with
    // it, and the fill that has to clean up afterwards.
    struct Case {
        const char* operation;
        int skip;
        FillRequest request;
    };
    const FillRequest circle{.Method = ShapeFillMethod, .DX = 0.5, .DY = 0.5, .ShapeMethod = 0,
                             .CenterOnRotation = true};
    const FillRequest spiral{.Method = ShapeFillMethod, .DX = 0.5, .DY = 0.5, .ShapeMethod = 1,
                             .CenterOnRotation = true};
    const FillRequest star{.Method = ShapeFillMethod, .DX = 0.5, .ShapeMethod = 2, .CenterOnRotation = true,
                           .MethodParameter = 8};
    const FillRequest master{.Method = ShapeFillMethod, .DX = 0.5, .DY = 0.5, .ShapeMethod = 3,
                             .CenterOnRotation = true};
    const FillRequest blend{.Method = BlendFillMethod, .DX = 0.5, .ContourSteps = 5};
    // Operation names are plain strings that the compiler cannot check, so they have to follow the
    // host's diagnostics. Each of the five fills is made to fail both while its guide is being
    // built and when StepsBack takes steps back.
    const Case cases[] = {
        {"IVGShape.NewContour", 0, circle},     {"HostEffect.SplitToShapes", 0, circle},
        {"IVGDocument.StepsBack", 1, circle},   {"IVGLayer.NewSpiralShape", 0, spiral},
        {"IVGDocument.StepsBack", 1, spiral},   {"IVGShapeRange.MergeToOne", 0, star},
        {"IVGLayer.NewLineShape", 3, star},     {"IVGDocument.StepsBack", 1, star},
        {"IVGShape.NewContour", 1, master},     {"IVGShape.PosSet", 0, master},
        {"IVGDocument.StepsBack", 1, master},   {"IVGShape.NewBlendTo", 0, blend},
        {"HostEffect.SplitToShapes", 0, blend}, {"IVGDocument.StepsBack", 2, blend},
        {"IVGShapeRange.MakeSelection", 0, blend},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " method " + std::to_string(c.request.Method) + " guide " +
                     std::to_string(c.request.ShapeMethod));
        test::CommandHost host;
        shapes::StoneFilter = test::FilterOf({test::Stone2mm});
        const auto shape = c.request.Method == BlendFillMethod ? host.Curve(OpenWave())
                                                               : host.Curve(drawhost::RectangleOutline(0, 0, 30, 30));
        const auto masterShape = host.Curve(drawhost::RectangleOutline(50, 0, 55, 4));
        host.Select({masterShape});
        SetFillMasterShape();
        host.Select({shape});
        host.UserSettings(hostapi::UnitInch, hostapi::AnchorTopRight);
        const std::string before = host.DrawingSnapshot();
        // Armed after the setup and the first snapshot, so that neither can use up the failure,
        // and cleared before the second snapshot is read.
        host.app->Diagnostics().FailOperation(c.operation, "injected", c.skip);
        RunFillCommand(c.request);
        host.app->Diagnostics().ClearFailures();
        // Holds whether or not stones were created, because the snapshot leaves them out.
        EXPECT_EQ(host.DrawingSnapshot(), before);
        FillMasterShape.reset();
    }
}

}  // namespace

namespace {

// The guides as the host draws them: rings 2r + DY apart around the
// rotation centre, rays every 360 / k degrees starting along +x.
TEST(OtherFillsGuides, StonesLieOnTheRingsAndRays) {
    struct Case {
        int shapeMethod;
        // Passed as MethodParameter in all cases; the ring case makes no check that depends on it.
        double rays;
    };
    for (const Case c : {Case{0, 1}, Case{2, 6}, Case{2, 1}}) {
        SCOPED_TRACE(std::to_string(c.shapeMethod) + " rays " + std::to_string(c.rays));
        test::CommandHost host;
        shapes::StoneFilter = test::FilterOf({test::Stone2mm});
        host.Select({host.Curve(drawhost::RectangleOutline(0, 0, 20, 20))});
        RunFillCommand({.Method = ShapeFillMethod, .DX = 0.5, .DY = 0.0, .ShapeMethod = c.shapeMethod,
                        .CenterOnRotation = true, .MethodParameter = c.rays});
        const std::vector<FoundStone> stones = host.Stones();
        // A single ray has 10 mm from the centre to the right edge, room for a few 2 mm stones,
        // hence the bound of 2. Rings and six rays must give more than 20.
        ASSERT_GT(stones.size(), c.rays == 1 && c.shapeMethod == 2 ? 2u : 20u);
        for (const FoundStone& s : stones) {
            // (10, 10) is the middle of the 20 mm square and so the centre of the guides.
            const double distance = std::hypot(s.X - 10, s.Y - 10);
            // A ring may be nearest from inside or outside, so the signed remainder is used: a
            // distance of 6.03 leaves 0.02 from the third contour and passes.
            if (c.shapeMethod == 0) {
                // The tiny circle of 0.01 mm and its contours every 2 mm.
                EXPECT_NEAR(std::remainder(distance - 0.01, 2.0), 0.0, 0.05) << s.X << ',' << s.Y;
            } else if (distance > 0.1) {
                // Stones within 0.1 mm of the centre are left out because their angle means
                // nothing. The remainder is the signed angle to the nearest ray: with six rays the
                // step is 60, and both -120 and 180 degrees leave 0.
                const double step = 360.0 / c.rays;
                const double angle = std::atan2(s.Y - 10, s.X - 10) * 180 / shapes::Pi;
                EXPECT_NEAR(std::remainder(angle, step), 0.0, 0.01) << s.X << ',' << s.Y;
                // With one ray the step is 360 and the remainder is the angle itself, so the stone
                // must lie at about 0 degrees. This says the same in coordinates: not left of the
                // centre at 10.
                if (c.rays == 1) {
                    EXPECT_GT(s.X, 9.9);
                }
            }
        }
    }
}

}  // namespace
