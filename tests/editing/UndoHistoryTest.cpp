/*
 * Runs ten editing commands, one at a time, and checks that one undo takes back exactly what the
 * command did. A table pairs a function that draws the shapes and returns the selection with one
 * that starts the command. The loop builds a fresh host, prepares the drawing, adds one more user
 * step, records the state, queues a click and runs the command. ExpectOwnStepsOnly then replays
 * the group events the host recorded.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EditFixture.h"
#include "editing/EditEntries.h"

using namespace glimra;
using namespace glimra::editing;

namespace {

// Replays the recorded command groups: the history may never fall below
// what the user had, and must end where the document's history ends.
void ExpectOwnStepsOnly(const test::EditHost& host) {
    long steps = 0, lowest = 0;
    // Only events at depth 0 count, since inner groups add no step of their own. Close, one step
    // back, close gives 1, 0, 1 and passes. A step back ahead of the first close gives -1 and
    // fails, even if the final count comes out right.
    for (const drawhost::GroupEvent& event : host.app->Session().diagnostics.groups) {
        if (event.kind == drawhost::GroupEvent::Close && event.depth == 0) ++steps;
        if (event.kind == drawhost::GroupEvent::StepsBack && event.depth == 0) steps -= event.count;
        lowest = std::min(lowest, steps);
    }
    EXPECT_EQ(lowest, 0);
    // Cast to signed so that a history that has shrunk gives a negative difference instead of
    // wrapping round.
    EXPECT_EQ(static_cast<long>(host.doc->HistoryCount()) - static_cast<long>(host.historyBefore), steps);
}

drawhost::CurveData Line(drawhost::Point a, drawhost::Point b) {
    drawhost::SubPathData subPath;
    subPath.nodes = {{a}, {b}};
    // One segment joins two nodes, so an open path has one segment fewer than nodes.
    subPath.segments.resize(1);
    drawhost::CurveData curve;
    curve.subPaths.push_back(subPath);
    return curve;
}

TEST(EditUndoHistory, EveryCommandUndoesOnlyItsOwnSteps) {
    struct Case {
        const char* what;
        std::function<drawhost::ShapeList(test::EditHost&)> prepare;  // returns the selection
        std::function<void()> run;
    };
    auto stonesOnALine = [](test::EditHost& host) {
        // The first two 2 mm stones have centres about 2.10 mm apart, a gap of roughly 0.10 mm,
        // which gives the fix case with its 0.2 something to change. The uneven distances do the
        // same for the distributing cases.
        return host.UserStones({{7, {0, 0}}, {7, {2.1, 0.1}}, {7, {9, 0}}, {7, {30, 0}}});
    };
    auto lineAndStones = [&](test::EditHost& host) {
        stonesOnALine(host);
        // The selection is the curve alone; the stones are in the drawing but not selected.
        return drawhost::ShapeList{host.Curve(Line({0, 0}, {40, 0}))};
    };
    const Case cases[] = {
        {"convert", stonesOnALine, [] { StartConvertStones({ConvertCirclesToStones}); }},
        {"fix", stonesOnALine, [] { StartFixIntersections({DeleteOverlappingAndShift}, 0.2); }},
        {"replace", lineAndStones, [] { StartReplaceShapes({ReplaceWithStones}); }},
        {"master",
         [&](test::EditHost& host) {
             EditMasterShape = host.Curve(Line({0, -10}, {2, -10}));
             return lineAndStones(host);
         },
         [] { StartReplaceShapes({ReplaceWithMaster}); }},
        {"place", lineAndStones, [] { StartAlignStones({PlaceOnCurve}, {}); }},
        {"distribute", lineAndStones, [] { StartAlignStones({DistributeAlongCurve}, {AddStoneAtBeginning}); }},
        {"new curve", stonesOnALine, [] { StartAlignStones({DistributeAlongCurve}, {RemoveFirstStone}); }},
        {"connect", [&](test::EditHost& host) { return host.UserStones({{7, {0, 0}}, {7, {20, 0}}}); },
         [] { StartEditTools({ConnectStonesOp}, 1.0); }},
        {"delete", lineAndStones, [] { StartEditTools({DeleteCurvesOp}, 0.0); }},
        {"mirror", lineAndStones, [] { StartEditTools({MirrorOp}, 0.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::EditHost host;
        host.doc = host.app->NewDocument();
        shapes::StoneFilter = test::FilterOf({test::Stone2mm});
        const drawhost::ShapeList selection = c.prepare(host);
        // Drawn last on purpose: a command that steps back too far would remove this line and be
        // noticed.
        host.Curve(Line({0, 10}, {10, 10}));  // the user's last step
        host.Before(selection);
        // Queued beforehand because the command asks for its point while c.run() is running. 20 mm
        // is about 0.787 inch, the middle of the 40 mm line.
        host.app->Session().diagnostics.clicks.push_back({0, 20 / 25.4, 0.0, 0});  // on the line
        c.run();
        ExpectOwnStepsOnly(host);
        // One command, one undo step: the reads before the work leave none.
        EXPECT_EQ(host.doc->HistoryCount(), host.historyBefore + 1);
        EXPECT_TRUE(host.FrameRestored());
        EXPECT_NE(host.Svg(), host.svgBefore);  // the command did something
        host.Undo();
        EXPECT_EQ(host.Svg(), host.svgBefore);
    }
    // The master shape is a global, so it is released here to keep it from reaching later tests.
    EditMasterShape.reset();
}

}  // namespace
