#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Artifacts.h"
#include "CommandFixture.h"
#include "FillRequest.h"
#include "fills/FillEntry.h"
#include "fills/FillParams.h"
#include "fills/FillSteps.h"

using namespace glimra;
using namespace glimra::fills;
using test::FoundStone;

namespace {

using test::FillRequest;
using test::RunFillCommand;

class FillCommand : public ::testing::Test {
protected:
    // The host member is built before SetUp runs and has saved the earlier filter and mode by
    // then, so its destructor undoes these settings after the test.
    void SetUp() override {
        shapes::StoneFilter = test::FilterOf({test::Stone2mm});
        shapes::StoneFilter.FixIntersections = true;
        shapes::ResultMode = shapes::ResultCreate;
    }

    static void ExpectInsideShapes(test::CommandHost& on, const drawhost::ShapeList& drawing,
                                   const std::vector<FoundStone>& stones, double clearance) {
        test::ExpectInsideShapes(on, drawing, stones, clearance);
    }

    // Tests that loop over cases build a further host per case. It nests inside this one: its
    // catalog replaces this one's and is swapped back when the case ends.
    test::CommandHost host;
};

TEST_F(FillCommand, PlainMatrixGivesTheExactGrid) {
    const auto rectangle = host.Curve(drawhost::RectangleOutline(0, 0, 20, 10));
    host.Select({rectangle});
    host.UserSettings(hostapi::UnitInch, hostapi::AnchorTopLeft);
    // Taken after UserSettings, because unit and anchor are part of the snapshot: a command that
    // switches them for its own work has to put back inch and top left. Stones are left out of it,
    // so the created ones do not disturb the comparison.
    const std::string before = host.DrawingSnapshot();
    RunFillCommand({.Method = MatrixFillMethod, .Gap = 0.5});
    EXPECT_EQ(host.DrawingSnapshot(), before);
    std::set<std::pair<long, long>> found;
    for (const FoundStone& s : host.Stones()) {
        EXPECT_EQ(s.ID, 7);
        // Hundredths of a millimetre as integers, so that rounding noise cannot split a position:
        // 3.0000001 and 3 both give 300.
        found.insert({std::lround(s.X * 100), std::lround(s.Y * 100)});
    }
    // Shrunk by r + Gap = 1.5: grid points (2k + 1, 2j) inside 1.5 .. 18.5 x 1.5 .. 8.5.
    std::set<std::pair<long, long>> expected;
    // The columns at x = 1 and x = 19 fall outside 1.5 .. 18.5, which leaves 3 to 17; with the
    // four rows 2, 4, 6 and 8 that makes 32 stones.
    for (int x = 3; x <= 17; x += 2)
        for (int y = 2; y <= 8; y += 2) expected.insert({x * 100L, y * 100L});
    EXPECT_EQ(found, expected);
}

TEST_F(FillCommand, MatrixFillsOfOurDrawingInCreateAndPreviewMode) {
    struct Case {
        const char* name;
        FillRequest request;
        double minimumGap;  // between stone edges
    };
    // For the two plain grids the smallest gap is the requested distance: 2 mm stones with DX = DY
    // = 0.5 have centres 2.5 apart, so 0.5 between edges. With auto-match, overlaps of up to 0.05
    // mm are accepted.
    const Case cases[] = {
        {"matrix", {.Method = MatrixFillMethod, .DX = 0.5, .DY = 0.5, .Gap = 0.3, .MatrixAngle = 20}, 0.5},
        {"shifted", {.Method = ShiftedMatrixFillMethod, .DX = 0.4, .DY = 0.4, .Gap = 0.3, .ShiftedMatrixAngle = -35}, 0.4},
        {"automatch", {.Method = MatrixFillMethod, .DX = 0.5, .DY = 0.5, .Gap = 0.3, .MatrixAngle = 30, .AutoMatch = true},
         -0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::CommandHost local;
        shapes::StoneFilter = test::FilterOf({test::Stone2mm});
        shapes::StoneFilter.FixIntersections = true;
        local.Open("shapes.svg");
        const drawhost::ShapeList drawing = local.DrawingShapes();
        ASSERT_EQ(drawing.size(), 4u);
        local.Select(drawing);
        local.UserSettings(hostapi::UnitPoint, hostapi::AnchorBottomLeft);
        const std::string before = local.DrawingSnapshot();

        // The same request runs twice, first as a preview and then for real. The preview must put
        // no stones into the document, and its count, read before the second run, must equal the
        // number of stones created.
        shapes::ResultMode = shapes::ResultAddPreview;
        RunFillCommand(c.request);
        EXPECT_EQ(local.DrawingSnapshot(), before);
        EXPECT_TRUE(local.Stones().empty());
        const int previewed = shapes::PreviewShapes->StoneCount();

        shapes::ResultMode = shapes::ResultCreate;
        RunFillCommand(c.request);
        EXPECT_EQ(local.DrawingSnapshot(), before);  // no row lines or other leftovers; unit, anchor, groups
        const std::vector<FoundStone> stones = local.Stones();
        EXPECT_EQ(static_cast<int>(stones.size()), previewed);
        EXPECT_GT(stones.size(), 150u);
        EXPECT_GE(test::SmallestEdgeGap(stones), c.minimumGap - 1e-6);
        // The clearance is the stone radius of 1 plus the Gap of 0.3.
        ExpectInsideShapes(local, drawing, stones, 1.3);
        // The hole of the ring (SVG Y runs down) stays empty.
        for (const FoundStone& s : stones) EXPECT_FALSE(s.X > 25 && s.X < 55 && s.Y > 20 && s.Y < 40);
        EXPECT_FALSE(test::SaveArtifact(*local.doc, std::string("shapes-") + c.name).empty());
    }
}

TEST_F(FillCommand, GridStonesFollowTheRotationOption) {
    struct Case {
        std::uint8_t rotate;
        double expected;  // -1: random
    };
    // With the matrix at 20 degrees, option 0 turns the stones with the grid, 1 adds 90 degrees to
    // that (110), 2 leaves them upright and 3 gives random angles.
    for (const Case c : {Case{0, 20}, Case{1, 110}, Case{2, 0}, Case{3, -1}}) {
        // The result mode is not set in this loop. The host saves the mode SetUp chose and its
        // destructor restores it, so each case starts in ResultCreate whatever the previous
        // command left. The constructor also reseeds the shared random numbers, which makes the
        // random case repeatable.
        test::CommandHost local;
        shapes::StoneFilter = test::FilterOf({test::Stone2mm});
        shapes::StoneFilter.Rotate = c.rotate;
        local.Select({local.Curve(drawhost::RectangleOutline(0, 0, 20, 20))});
        RunFillCommand({.Method = MatrixFillMethod, .MatrixAngle = 20});
        const std::vector<FoundStone> stones = local.Stones();
        ASSERT_GT(stones.size(), 20u);
        std::set<long> angles;
        for (const FoundStone& s : stones) {
            angles.insert(std::lround(s.Angle * 10));
            if (c.expected >= 0) {
                EXPECT_NEAR(s.Angle, c.expected, 1e-9) << int(c.rotate);
            }
            EXPECT_GE(s.Angle, 0.0);
            EXPECT_LT(s.Angle, 360.0);
        }
        // Angles are collected in tenths of a degree; more than half of the stones must differ,
        // which leaves room for chance repeats.
        if (c.expected < 0) {
            EXPECT_GT(angles.size(), stones.size() / 2);
        }
    }
}

TEST_F(FillCommand, AutoMatchRowsLieOnWholeMultiplesOfTheRowDistance) {
    host.Select({host.Curve(drawhost::EllipseOutline({10, 10}, 15, 9))});
    RunFillCommand({.Method = MatrixFillMethod, .DX = 0.5, .DY = 1.0, .Gap = 0, .MatrixAngle = 0, .AutoMatch = true});
    const std::vector<FoundStone> stones = host.Stones();
    ASSERT_GT(stones.size(), 20u);
    std::set<long> rows;
    for (const FoundStone& s : stones) {
        // std::remainder measures to the nearest multiple, on either side: a row at 2.9999999
        // gives about -0.0000001, where fmod would give almost 3 and fail.
        EXPECT_NEAR(std::remainder(s.Y, 3.0), 0.0, 1e-6) << s.Y;  // D = 2r + DY
        rows.insert(std::lround(s.Y));
    }
    // Guards against the check above passing on just one or two rows.
    EXPECT_GE(rows.size(), 5u);
}

TEST_F(FillCommand, ShiftedRowDistanceIsTheSameForEveryShape) {
    host.Open("shapes.svg");
    host.Select(host.DrawingShapes());
    // The shifted fill ignores the plain fill's angle and auto-match.
    RunFillCommand({.Method = ShiftedMatrixFillMethod, .DX = 0.5, .DY = 0.5, .MatrixAngle = 33, .AutoMatch = true});
    // Height of an equilateral triangle with side 2.5 (diameter 2 plus 0.5), about 2.165. Rows
    // must lie on whole multiples of it measured from Y = 0 of the document, not from each shape's
    // own edge, so the rows of different shapes line up.
    const double S = std::sqrt(2.5 * 2.5 - 1.25 * 1.25);
    ASSERT_GT(host.Stones().size(), 100u);
    for (const FoundStone& s : host.Stones()) {
        const double row = s.Y / S;
        EXPECT_NEAR(row, std::round(row), 1e-6) << s.Y;
    }
}

TEST_F(FillCommand, AutoMatchPutsTheDocumentBackWhenTheHostFails) {
    struct Case {
        const char* operation;
        int skip;
    };
    // One host call is made to fail per case, so the command is interrupted at different stages of
    // its work.
    for (const Case c : {Case{"IVGShape.ClipShapeMake", 0}, Case{"IVGDocument.StepsBack", 1},
                         Case{"IVGLayer.NewCurveShape", 0}, Case{"IVGShape.SelectionAdd", 0}}) {
        SCOPED_TRACE(c.operation);
        test::CommandHost local;
        shapes::StoneFilter = test::FilterOf({test::Stone2mm});
        const auto square = local.Curve(drawhost::RectangleOutline(0, 0, 30, 30));
        local.Select({square});
        local.UserSettings(hostapi::UnitInch, hostapi::AnchorTopRight);
        const std::string before = local.DrawingSnapshot();
        local.app->Diagnostics().FailOperation(c.operation, "injected", c.skip);
        RunFillCommand({.Method = MatrixFillMethod, .DX = 0.5, .DY = 0.5, .MatrixAngle = 10, .AutoMatch = true});
        local.app->Diagnostics().ClearFailures();
        // Whatever was created, nothing of the fill's own stays behind.
        std::string after = local.DrawingSnapshot();
        const std::string selectionLine = "selection";
        // Cuts the selection line out, since a failed run may leave a different selection; shapes,
        // unit, anchor, open groups and redraw suspension still count. DrawingSnapshot writes both
        // markers even when nothing is selected, so neither find can miss.
        auto withoutSelection = [&](const std::string& s) { return s.substr(0, s.find(selectionLine)) + s.substr(s.find("\nunit")); };
        EXPECT_EQ(withoutSelection(after), withoutSelection(before));
        // The comparison above only shows that nothing changed; these lines pin the actual values.
        EXPECT_EQ(local.doc->Unit(), hostapi::UnitInch);
        EXPECT_EQ(local.doc->Anchor(), hostapi::AnchorTopRight);
        EXPECT_EQ(local.doc->OpenGroupDepth(), 0);
    }
}

TEST_F(FillCommand, UnknownMethodCreatesNothingAndSaysNothing) {
    host.Select({host.Curve(drawhost::RectangleOutline(0, 0, 30, 30))});
    const std::string before = host.DrawingSnapshot();
    // Set to a preview mode first, so that ResultNothing afterwards can only come from the
    // command: even an unknown method ends the pending mode.
    shapes::ResultMode = shapes::ResultAddPreview;
    RunFillCommand({.Method = 7});
    EXPECT_EQ(shapes::ResultMode, shapes::ResultNothing);
    EXPECT_TRUE(host.messages.Shown().empty());
    EXPECT_TRUE(host.Stones().empty());
    EXPECT_EQ(host.DrawingSnapshot(), before);
}

TEST_F(FillCommand, EmptyFilterOrNothingToFill) {
    const auto tiny = host.Curve(drawhost::RectangleOutline(0, 0, 2, 2));
    host.Select({tiny});
    shapes::StoneFilter = shapes::TFilterStones{};
    shapes::ResultMode = shapes::ResultCreate;
    RunFillCommand({.Method = MatrixFillMethod, .AutoMatch = true});
    EXPECT_EQ(shapes::ResultMode, shapes::ResultNothing);
    EXPECT_TRUE(host.Shown(SelectStonesText));

    // Radius 1.5 plus Gap 1 keeps centres 2.5 mm from each edge, so a square would need sides of
    // at least 5 mm.
    shapes::StoneFilter = test::FilterOf({test::Stone3mm});
    for (bool autoMatch : {false, true}) {
        // Without this the second pass could find the message of the first.
        host.messages.Clear();
        shapes::ResultMode = shapes::ResultCreate;
        RunFillCommand({.Method = MatrixFillMethod, .Gap = 1, .AutoMatch = autoMatch});  // nothing fits in 2 x 2
        EXPECT_EQ(shapes::ResultMode, shapes::ResultNothing) << autoMatch;
        EXPECT_TRUE(host.Shown(StonesNotCreatedText)) << autoMatch;
    }
    EXPECT_TRUE(host.Stones().empty());
}

TEST_F(FillCommand, PreviewUpdateReplacesTheFillOfTheSameShape) {
    const auto square = host.Curve(drawhost::RectangleOutline(0, 0, 20, 20));
    host.Select({square});
    shapes::ResultMode = shapes::ResultAddPreview;
    RunFillCommand({.Method = MatrixFillMethod});
    const int dense = shapes::PreviewShapes->StoneCount();
    shapes::ResultMode = shapes::ResultUpdatePreview;
    host.Select({square});
    // The wider spacing gives fewer stones, so a lower count with still one preview shape shows
    // that the old fill was replaced, not added to.
    RunFillCommand({.Method = MatrixFillMethod, .DX = 2, .DY = 2});
    ASSERT_EQ(shapes::PreviewShapes->ShapeCount(), 1);
    EXPECT_LT(shapes::PreviewShapes->StoneCount(), dense);
    EXPECT_GT(shapes::PreviewShapes->StoneCount(), 0);
}

TEST_F(FillCommand, RealDrawingFromElsewhere) {
    struct Case {
        const char* file;
        bool autoMatch;
        const char* artifact;
        bool topmostOnly;  // the hand lies over its own shadow: stones of different shapes are never compared
    };
    const Case cases[] = {{"matplotlib-home.svg", false, "home-matrix", false},
                          {"matplotlib-home.svg", true, "home-automatch", false},
                          {"matplotlib-hand.svg", false, "hand-matrix", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.artifact);
        test::CommandHost local;
        shapes::StoneFilter = test::FilterOf({test::Stone1mm});
        shapes::StoneFilter.FixIntersections = true;
        local.Open(c.file);
        drawhost::ShapeList painted = test::PaintedCurves(*local.doc);
        ASSERT_FALSE(painted.empty());
        // The last painted curve is taken as the topmost one.
        if (c.topmostOnly) painted = {painted.back()};
        local.Select(painted);
        const std::string before = local.DrawingSnapshot();
        RunFillCommand({.Method = MatrixFillMethod, .DX = 0.2, .DY = 0.2, .Gap = 0.1, .MatrixAngle = 15,
                        .AutoMatch = c.autoMatch});
        EXPECT_EQ(local.DrawingSnapshot(), before);
        const std::vector<FoundStone> stones = local.Stones();
        EXPECT_GT(stones.size(), 30u);
        EXPECT_GE(test::SmallestEdgeGap(stones), -0.05);
        // Radius 0.5 plus Gap 0.1.
        ExpectInsideShapes(local, painted, stones, 0.6);
        EXPECT_FALSE(test::SaveArtifact(*local.doc, c.artifact).empty());
    }
}

TEST_F(FillCommand, MasterShapeNeedsOneCurveOfOnePath) {
    const auto rectangle = test::CommandHost::Model(host.Layer().NewRectangle(0, 10, 10, 0, 0, 0, 0, 0));
    const auto curve = host.Curve(drawhost::RectangleOutline(20, 0, 30, 10));
    // One shape with two subpaths, the second inside the first like a hole.
    drawhost::CurveData two = drawhost::RectangleOutline(40, 0, 50, 10);
    two.subPaths.push_back(drawhost::RectangleOutline(42, 2, 48, 8).subPaths[0]);
    const auto twoPaths = host.Curve(two);
    struct Case {
        drawhost::ShapeList selection;
        bool accepted;
    };
    // The refused selections each miss one condition: not a curve, more than one path, more than
    // one shape, nothing selected.
    const Case cases[] = {{{rectangle}, false}, {{twoPaths}, false}, {{curve, rectangle}, false}, {{}, false},
                          {{curve}, true}};
    for (const Case& c : cases) {
        host.messages.Clear();
        FillMasterShape = rectangle;  // a failed attempt forgets the previous one
        host.Select(c.selection);
        SetFillMasterShape();
        EXPECT_EQ(FillMasterShape != nullptr, c.accepted) << c.selection.size();
        EXPECT_EQ(host.Shown(SelectOnePathShapeText), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(FillMasterShape, curve);
        }
    }
}

TEST_F(FillCommand, MasterPointInsideTheSelectionBoxBordersIncluded) {
    host.Select({host.Curve(drawhost::RectangleOutline(10, 20, 30, 40))});
    host.UserSettings(hostapi::UnitInch, hostapi::AnchorCentre);
    struct Case {
        drawhost::ScriptedClick click;  // the wait runs in millimetres
        // Expected MasterPointCancelled: 0 for an accepted point, 1 for a point outside, otherwise
        // the wait's own result code.
        int cancelled;
        bool outsideMessage;
    };
    const double mm = 1;
    const Case cases[] = {
        {{hostapi::ClickDone, 10 * mm, 40 * mm}, 0, false},  // left and top border
        {{hostapi::ClickDone, 20 * mm, 30 * mm}, 0, false},
        {{hostapi::ClickDone, 31 * mm, 30 * mm}, 1, true},
        {{hostapi::ClickTimedOut, 0, 0}, hostapi::ClickTimedOut, false},
    };
    FillParams.CenterOnRotation = false;
    for (const Case& c : cases) {
        host.messages.Clear();
        // Queued before the call, because the wait inside it consumes the scripted click.
        host.app->Diagnostics().clicks.push_back(c.click);
        TakeFillMasterPoint();
        EXPECT_EQ(MasterPointCancelled, c.cancelled) << c.click.x;
        EXPECT_TRUE(host.Shown(SetMasterPositionText));
        EXPECT_EQ(host.Shown(MasterPositionInsideText), c.outsideMessage) << c.click.x;
        EXPECT_EQ(host.doc->Unit(), hostapi::UnitInch);
    }
    // A host failure while waiting: no point, no message, the unit back.
    host.messages.Clear();
    host.app->Diagnostics().FailOperation("IVGDocument.ClickWait", "injected");
    // The last case left the timeout code here; after the reset, the 1 below must come from the
    // failed wait.
    MasterPointCancelled = 0;
    TakeFillMasterPoint();
    host.app->Diagnostics().ClearFailures();
    EXPECT_EQ(MasterPointCancelled, 1);
    EXPECT_FALSE(host.Shown(MasterPositionInsideText));
    EXPECT_EQ(host.doc->Unit(), hostapi::UnitInch);

    // Now no click is asked for: the point is the centre of the selection box, (10 + 30) / 2 = 20
    // and (20 + 40) / 2 = 30, and no prompt appears.
    FillParams.CenterOnRotation = true;
    host.messages.Clear();
    TakeFillMasterPoint();
    EXPECT_EQ(MasterPointCancelled, 0);
    EXPECT_NEAR(MasterPointX, 20, 1e-9);
    EXPECT_NEAR(MasterPointY, 30, 1e-9);
    EXPECT_TRUE(host.messages.Shown().empty());
    // The host's destructor restores filter and mode but not FillParams, so this is put back by
    // hand for later tests.
    FillParams.CenterOnRotation = false;
}

}  // namespace

namespace {

// A selection without width or height: the auto-matched fill does nothing at
// all, not even report that nothing was created.
TEST_F(FillCommand, AutoMatchOverAFlatSelectionDoesNothing) {
    struct Case {
        drawhost::Point from, to;
    };
    // A horizontal line has a box without height, a vertical one a box without width; either alone
    // must stop the fill.
    for (const Case c : {Case{{0, 5}, {30, 5}}, Case{{7, 0}, {7, 30}}}) {
        test::CommandHost local;
        shapes::StoneFilter = test::FilterOf({test::Stone2mm});
        drawhost::SubPathData line;
        line.nodes = {{c.from}, {c.to}};
        line.segments.resize(1);
        drawhost::CurveData curve;
        curve.subPaths.push_back(line);
        local.Select({local.Curve(curve)});
        local.UserSettings(hostapi::UnitInch, hostapi::AnchorTopRight);
        const std::string before = local.DrawingSnapshot();
        // Drops the groups logged while the drawing was set up, so the loop below sees only those
        // of the command.
        local.app->Diagnostics().groups.clear();
        shapes::ResultMode = shapes::ResultAddPreview;
        RunFillCommand({.Method = MatrixFillMethod, .DX = 0.5, .DY = 0.5, .AutoMatch = true});
        // Unlike the unknown method or an empty filter, which end in ResultNothing, this case
        // leaves the mode as it was.
        EXPECT_EQ(shapes::ResultMode, shapes::ResultAddPreview);
        EXPECT_TRUE(local.messages.Shown().empty());
        for (const drawhost::GroupEvent& event : local.app->Diagnostics().groups)
            EXPECT_NE(event.name, L"Glimra");
        EXPECT_EQ(local.DrawingSnapshot(), before);
        EXPECT_EQ(shapes::PreviewShapes->ShapeCount(), 0);
    }
}

}  // namespace
