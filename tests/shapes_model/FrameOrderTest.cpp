#include <gtest/gtest.h>

#include <functional>

#include "ModelFixtures.h"
#include "RecordingHost.h"
#include "StandInHost.h"
#include "shapes/DocumentStones.h"
#include "shapes/GlimraShapes.h"
#include "shapes/OnePath.h"
#include "shapes/ResultWriter.h"
#include "shapes/StoneShapeBuilder.h"

using namespace glimra::shapes;
using glimra::test::CallLog;

namespace {

// The user works in inches with the top-left anchor; every operation must
// open, switch and put back its frame in its own order.
TEST(FrameOrderTest, EachOperationOpensAndClosesItsFrameInOrder) {
    glimra::test::ScopedTestCatalog catalog{{7, 2.0, 0xFF}};
    glimra::test::StandInHost host;
    const auto square = host.SquareCurve(0, 0, 5);
    const auto stone = glimra::test::StandInHost::Model(
        host.doc->ShapeFromObject(CreateStoneShape(7, 20, 0, 0, 0, 0)));
    host.doc->MeasureUnitSet(glimra::hostapi::UnitInch);
    host.doc->AnchorModeSet(glimra::hostapi::AnchorTopLeft);
    // Calls made through host.doc bypass the recording wrapper, so the set-up above and the checks
    // below leave no entries in the log.
    glimra::test::ScopedRecordingConnection recording(host.app);

    TGlimraShapesNew result;
    TOneShapeNew written;
    TOnePathNew path = glimra::test::PolylinePath({{0, 0}, {1, 0}}, false);
    path.AddStoneByParameters(7, 40, 0, 0, 0, -1, -1.0);
    written.Outline().AddPath(path);
    result.AddShape(written);

    const std::string inches = std::to_string(glimra::hostapi::UnitInch);
    const std::string topLeft = std::to_string(glimra::hostapi::AnchorTopLeft);
    // The orders differ on purpose of the table: collecting restores anchor and unit before its
    // group is closed, whereas placing a stone restores them after the group is closed and the
    // view redrawn. Merging the two into one common frame would break a row.
    struct Case {
        const char* operation;
        std::function<void()> run;
        CallLog expected;
    } cases[] = {
        {"reading the selection",
         [] {
             // Reading takes back its own group: it restores the unit, closes the group, undoes
             // one step, then opens and closes an empty group. Redraw stays suspended until all of
             // that is done.
             TGlimraShapesNew list;
             list.CollectDataFromSelection({qxContourDuplicateOriginal}, 0, 0, 0, 0, {}, 0, 0, 0, 0, nullptr, 0);
         },
         {"UndoGroupOpen Glimra3", "SuspendRedrawSet -1", "MeasureUnitSet 3", "MeasureUnitSet " + inches,
          "UndoGroupClose", "StepsBack 1", "UndoGroupOpen Glimra3", "UndoGroupClose", "SuspendRedrawSet 0"}},
        {"writing results", [&] { DrawContoursToHost(result, -1); },
         {"UndoGroupOpen Glimra3", "SuspendRedrawSet -1", "MeasureUnitSet 3", "MeasureUnitSet " + inches,
          "SuspendRedrawSet 0", "Redraw", "UndoGroupClose", "Redraw"}},
        {"placing a stone in view", [] { PlaceStoneInView(7); },
         {"UndoGroupOpen Glimra3", "SuspendRedrawSet -1", "MeasureUnitSet 3", "AnchorModeSet 9", "UndoGroupClose",
          "SuspendRedrawSet 0", "Redraw", "Redraw", "MeasureUnitSet " + inches, "AnchorModeSet " + topLeft}},
        {"collecting stones", [] { GetSelectedStones(); },
         {"UndoGroupOpen Glimra3", "AnchorModeSet 9", "MeasureUnitSet 3", "SuspendRedrawSet -1",
          "AnchorModeSet " + topLeft, "MeasureUnitSet " + inches, "SuspendRedrawSet 0", "Redraw", "UndoGroupClose",
          "Redraw"}},
        {"deselecting stones", [] { DeselectSelectedStones(); },
         {"UndoGroupOpen Glimra3", "SuspendRedrawSet -1", "SuspendRedrawSet 0", "UndoGroupClose", "Redraw"}},
    };
    for (const Case& c : cases) {
        // Selects afresh for each row, because an earlier operation may have left another
        // selection; deselecting removes the stone from it, for example.
        host.Select({square, stone});
        // Drops whatever was logged before this case.
        recording.Take();
        c.run();
        EXPECT_EQ(recording.Take(), c.expected) << c.operation;
        EXPECT_EQ(host.doc->Unit(), glimra::hostapi::UnitInch) << c.operation;
        EXPECT_EQ(host.doc->Anchor(), glimra::hostapi::AnchorTopLeft) << c.operation;
    }
    EXPECT_TRUE(host.messages.Shown().empty());
}

}  // namespace
