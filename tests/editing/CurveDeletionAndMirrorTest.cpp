/*
 * Runs the curve deletion and mirror tools on real drawings through an edit host. A test opens a
 * drawing, hands the selection to Before, which also marks the state to compare with, queues any
 * clicks, and only then starts the tool. Afterwards it checks the shapes, the messages and the
 * restored frame, and compares the SVG text to prove that one undo, or a refused run, gives back
 * the same drawing. Mirror results are checked against a reflection worked out independently here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EditFixture.h"
#include "editing/CurveDeletionAndMirror.h"
#include "editing/EditEntries.h"

using namespace glimra;
using namespace glimra::editing;

namespace {

constexpr double MmPerInch = 25.4;

// Builds one open path, which has one segment fewer than nodes. Pass at least one point: with
// none, the unsigned size() - 1 would wrap round.
drawhost::CurveData Polyline(std::initializer_list<drawhost::Point> points) {
    drawhost::SubPathData subPath;
    for (const drawhost::Point& p : points) subPath.nodes.push_back({p});
    subPath.segments.resize(subPath.nodes.size() - 1);
    drawhost::CurveData curve;
    curve.subPaths.push_back(subPath);
    return curve;
}

// Orders by x, then y, so that two node lists can be compared whatever order their paths run in.
// Rounding x to a millionth lets y decide between nodes in one column; otherwise x values such as
// 90 and 90.0000000001 would sort by noise and pair up the wrong nodes.
void SortPoints(std::vector<drawhost::Point>& points) {
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) {
        return std::round(a.x * 1e6) != std::round(b.x * 1e6) ? a.x < b.x : a.y < b.y;
    });
}

std::vector<drawhost::Point> SortedNodes(const drawhost::Shape& shape) {
    std::vector<drawhost::Point> nodes;
    for (const drawhost::SubPathData& subPath : shape.State().outline->subPaths)
        for (const drawhost::NodeData& node : subPath.nodes) nodes.push_back(node.at);
    SortPoints(nodes);
    return nodes;
}

// Finds the foot of the perpendicular from p on the line and goes as far again beyond it. For p =
// (50, 15) and a line from (90, 0) to (90, 40), t = 600 / 1600 = 0.375, the foot is (90, 15) and
// the result (130, 15). The points a and b must differ, or the division is by zero.
drawhost::Point Reflect(drawhost::Point p, drawhost::Point a, drawhost::Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    return {2 * (a.x + t * dx) - p.x, 2 * (a.y + t * dy) - p.y};
}

class CurveDeletion : public ::testing::Test {
protected:
    void SetUp() override { host.OpenEditing("groups.svg"); }
    test::EditHost host;
};

TEST_F(CurveDeletion, EveryShapeThatIsNoStoneGoesAGroupWithItsStones) {
    const drawhost::ShapePtr group = host.One("bunch");
    ASSERT_TRUE(group);
    drawhost::ShapeList selection = {group, host.One("wave"), host.One("triangle")};
    // Only stones without a parent are added; those inside the group are selected, and go, with
    // it.
    for (const drawhost::ShapePtr& stone : host.AllStoneShapes())
        if (!stone->ParentShape()) selection.push_back(stone);
    host.Before(selection);

    StartEditTools({DeleteCurvesOp}, 0.0);

    // The selected loose stone must survive even though it was part of the selection.
    ASSERT_EQ(host.doc->AllShapes().size(), 1u);
    EXPECT_TRUE(test::CommandHost::IsStone(*host.doc->AllShapes()[0]));
    EXPECT_TRUE(host.FrameRestored());
    host.Undo();
    EXPECT_EQ(host.Svg(), host.svgBefore);

    // Stones only: nothing to delete, no step.
    host.Before(host.AllStoneShapes());
    StartEditTools({DeleteCurvesOp}, 0.0);
    EXPECT_EQ(host.Svg(), host.svgBefore);
    EXPECT_EQ(host.doc->HistoryCount(), host.historyBefore);  // the reading leaves no step
}

TEST_F(CurveDeletion, ARealDrawingGoesAndComesBackWithOneUndo) {
    for (const char* drawing : {"matplotlib-hand.svg", "matplotlib-home.svg"}) {
        SCOPED_TRACE(drawing);
        host.Open(drawing);
        const drawhost::ShapeList shapes = host.DrawingShapes();
        ASSERT_FALSE(shapes.empty());
        host.Before(shapes);
        StartEditTools({DeleteCurvesOp}, 0.0);
        // These drawings are selected whole and hold no stones, so nothing may remain.
        EXPECT_TRUE(host.doc->AllShapes().empty());
        EXPECT_TRUE(host.FrameRestored());
        host.Undo();
        EXPECT_EQ(host.Svg(), host.svgBefore);
    }
}

class MirrorSelectionTest : public ::testing::Test {
protected:
    void SetUp() override { host.OpenEditing("groups.svg"); }
    // Clicks (in inches, the user's unit) the middle of Line's first segment.
    void ClickOn(drawhost::Point a, drawhost::Point b, int result = 0) {
        // Aims at the middle of the segment and converts to inches: for (90, 0) to (90, 40) that
        // is 90 / 25.4 = 3.543 and 20 / 25.4 = 0.787.
        host.app->Session().diagnostics.clicks.push_back(
            {result, (a.x + b.x) / 2 / MmPerInch, (a.y + b.y) / 2 / MmPerInch, 0});
    }
    test::EditHost host;
};

TEST_F(MirrorSelectionTest, TheCopyIsTheReflectionInTheClickedSegmentsLine) {
    struct Case {
        const char* what;
        drawhost::Point a, b;
    };
    // The triangle's box centre is (50, 15) in document millimetres.
    for (const Case c : {Case{"vertical", {90, 0}, {90, 40}}, Case{"horizontal", {0, 60}, {100, 60}},
                         Case{"slanted", {70, 0}, {100, 30}}, Case{"through the pivot", {50, -10}, {80, 40}},
                         Case{"vertical through the pivot", {50, -10}, {50, 40}}}) {
        SCOPED_TRACE(c.what);
        // Opens the drawing afresh, so that no case sees the mirror curve of the one before.
        SetUp();
        const drawhost::ShapePtr triangle = host.One("triangle");
        const drawhost::ShapePtr stone = host.AllStoneShapes().back();
        host.Curve(Polyline({c.a, c.b}));
        const drawhost::Box box = triangle->Bounds();
        ASSERT_NEAR((box.left + box.right) / 2, 50.0, 1e-9);
        ASSERT_NEAR((box.bottom + box.top) / 2, 15.0, 1e-9);
        const drawhost::ShapeList before = host.doc->AllShapes();
        host.Before({triangle, stone});
        ClickOn(c.a, c.b);

        StartEditTools({MirrorOp}, 0.0);

        ASSERT_TRUE(host.Shown(SelectMirrorSegmentText));
        // One copy each of the triangle and the stone. The mirror curve was drawn before the count
        // was taken, so it does not add to the difference.
        ASSERT_EQ(host.doc->AllShapes().size(), before.size() + 2);
        const drawhost::ShapeList copies = host.Named("triangle");
        ASSERT_EQ(copies.size(), 2u);
        // The copy bears the same name as its original, so it is told apart by being the other
        // shape.
        const drawhost::ShapePtr copy = copies[0] == triangle ? copies[1] : copies[0];
        std::vector<drawhost::Point> expected;
        // Reads the original after the run, which also relies on the tool having left it in place.
        for (const drawhost::SubPathData& subPath : triangle->State().outline->subPaths)
            for (const drawhost::NodeData& node : subPath.nodes) expected.push_back(Reflect(node.at, c.a, c.b));
        SortPoints(expected);
        const std::vector<drawhost::Point> got = SortedNodes(*copy);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, expected[i].x, 1e-6);
            EXPECT_NEAR(got[i].y, expected[i].y, 1e-6);
        }
        // The stone's copy sits at the reflection of its centre.
        const std::vector<test::FoundStone> stones = host.Stones();
        const drawhost::Box s = stone->Bounds();
        const drawhost::Point at = Reflect({(s.left + s.right) / 2, (s.bottom + s.top) / 2}, c.a, c.b);
        int found = 0;
        for (const test::FoundStone& f : stones)
            found += std::hypot(f.X - at.x, f.Y - at.y) < 1e-6 ? 1 : 0;
        EXPECT_EQ(found, 1);
        // The originals stay selected, not the copies.
        EXPECT_EQ(host.doc->Selection(), (drawhost::ShapeList{triangle, stone}));
        EXPECT_TRUE(host.FrameRestored());
        EXPECT_EQ(host.doc->HistoryNames().back(), L"Mirror");
        host.Undo();
        EXPECT_EQ(host.Svg(), host.svgBefore);
    }
}

TEST_F(MirrorSelectionTest, NoSegmentUnderTheClickOrNoLineToMirrorIn) {
    struct Case {
        const char* what;
        drawhost::Point a, b;   // the mirror curve's one segment
        drawhost::Point click;  // where the user clicks
        int result;
        bool message;  // "Select segment on simple curve."
    };
    // In the first two rows no segment is found, which brings up the message. In the last two the
    // click does land on the curve, but the line is no use: its ends coincide, or its head node
    // sits on the triangle's box centre (50, 15). Those runs end without the message, and the
    // drawing stays as it was in all four.
    const Case cases[] = {
        {"the wait timed out", {90, 0}, {90, 40}, {90, 20}, 2, true},
        {"a click on nothing", {90, 0}, {90, 40}, {95, 20}, 0, true},
        {"end nodes that coincide", {90, 20}, {90, 20}, {90, 20}, 0, false},
        {"the pivot on the head node", {50, 15}, {90, 15}, {70, 15}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Messages are cleared for each case, or one shown earlier would satisfy the check for a
        // later one.
        host.messages.Clear();
        host.Curve(Polyline({c.a, c.b}));
        host.Before({host.One("triangle")});
        host.app->Session().diagnostics.clicks.push_back({c.result, c.click.x / MmPerInch, c.click.y / MmPerInch, 0});
        StartEditTools({MirrorOp}, 0.0);
        EXPECT_EQ(host.Shown(SelectSegmentText), c.message);
        EXPECT_EQ(host.Svg(), host.svgBefore);
        EXPECT_TRUE(host.FrameRestored());
    }
}

TEST_F(MirrorSelectionTest, AHostFailureLeavesNoHalfMirroredCopy) {
    for (const char* operation : {"IVGShapeRange.CopyWithOffset", "IVGShapeRange.Mirror", "IVGShapeRange.TurnBy",
                                  "IVGShape.HitTest", "IVGDocument.ClickWait"}) {
        SCOPED_TRACE(operation);
        SetUp();
        host.Curve(Polyline({{90, 0}, {90, 40}}));
        host.Before({host.One("triangle")});
        ClickOn({90, 0}, {90, 40});
        host.app->Session().diagnostics.FailOperation(operation, "refused");
        StartEditTools({MirrorOp}, 0.0);
        // The failure is lifted before the checks, so that they read the drawing from a working
        // host.
        host.app->Session().diagnostics.ClearFailures();
        // A click wait that fails is treated like a click that found no segment, so the user sees
        // the same message.
        if (std::string(operation) == "IVGDocument.ClickWait") {
            EXPECT_TRUE(host.Shown(SelectSegmentText));
        }
        // Whichever operation refuses, a copy already made by then must be gone again.
        EXPECT_EQ(host.Svg(), host.svgBefore);
        EXPECT_TRUE(host.FrameRestored());
    }
}

}  // namespace
