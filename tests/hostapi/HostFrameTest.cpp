/*
 * Checks that work run in a host frame sees millimetres, a centre anchor, held redraw and an open
 * undo group, and that the user's settings return afterwards. RunInHostFrame opens the frame,
 * calls the work and closes the frame, also when the work throws or the host refuses a step. The
 * tests read the settings inside and after the frame, then the simulated host's history and
 * diagnostics. Host failures are injected by operation name to reach single steps of opening and
 * closing.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "drawhost/Application.h"
#include "hostapi/HostApi.h"
#include "shapes/HostFrame.h"

namespace glimra::shapes {
namespace {

using namespace hostapi;

class HostFrameTest : public ::testing::Test {
protected:
    // Both values differ from those a default frame sets, so a setting that was not put back shows
    // up.
    void SetUp() override {
        document->MeasureUnitSet(UnitInch);
        document->AnchorModeSet(AnchorBottomLeft);
    }

    // The user's document as it was before any frame.
    void ExpectUsersSettings() {
        EXPECT_EQ(document->MeasureUnitGet(), UnitInch);
        EXPECT_EQ(document->AnchorModeGet(), AnchorBottomLeft);
        EXPECT_EQ(host->SuspendRedrawGet(), HostFalse);
    }

    // Must stay declared before the document, whose initializer calls it.
    std::shared_ptr<drawhost::Application> host = drawhost::Application::Create();
    std::shared_ptr<drawhost::Document> document = host->NewDocument();
};

TEST_F(HostFrameTest, WorksInMillimetresAndPutsEverythingBack) {
    RunInHostFrame(host, {}, [&](HostOperationFrame& frame) {
        EXPECT_EQ(document->MeasureUnitGet(), UnitMillimetre);
        EXPECT_EQ(document->AnchorModeGet(), AnchorCentre);
        EXPECT_EQ(host->SuspendRedrawGet(), HostTrue);
        EXPECT_EQ(document->OpenGroupDepth(), 1);
        EXPECT_EQ(frame.SavedUnit(), UnitInch);
        EXPECT_EQ(frame.SavedAnchorMode(), AnchorBottomLeft);
    });
    ExpectUsersSettings();
    EXPECT_EQ(document->HistoryNames(), std::vector<HostString>{L"Glimra3"});
    const auto& redraws = host->Diagnostics().redraws;
    ASSERT_EQ(redraws.size(), 2u);
    // The first redraw must come after the suspension is lifted.
    EXPECT_FALSE(redraws[0].suspended);
    const auto& groups = host->Diagnostics().groups;
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, L"Glimra3");

    // An empty name means no undo group: the history keeps the one entry of the first frame, while
    // the unit is still switched. The work's result comes back through RunInHostFrame.
    HostFrameOptions noGroup;
    noGroup.groupName.clear();
    int unitInside = RunInHostFrame(host, noGroup, [&](HostOperationFrame&) { return document->MeasureUnitGet(); });
    EXPECT_EQ(unitInside, UnitMillimetre);
    EXPECT_EQ(document->HistoryCount(), 1u);
    ExpectUsersSettings();
}

// The group is closed rather than dropped when the work throws, so its name still enters the
// history.
TEST_F(HostFrameTest, TheWorksFailureLeavesTheDocumentRestored) {
    HostFrameOptions options;
    options.groupName = L"Mirror";
    EXPECT_THROW(RunInHostFrame(host, options, [](HostOperationFrame&) { throw std::runtime_error("work failed"); }),
                 std::runtime_error);
    ExpectUsersSettings();
    EXPECT_EQ(document->OpenGroupDepth(), 0);
    EXPECT_EQ(document->HistoryNames(), std::vector<HostString>{L"Mirror"});
}

// A frame saves what it finds, not the user's original: the outer one saves inches and sets
// millimetres, so the inner one saves and restores millimetres.
TEST_F(HostFrameTest, NestedFramesEachRestoreTheirOwnSettings) {
    RunInHostFrame(host, {}, [&](HostOperationFrame&) {
        HostFrameOptions guide;
        guide.anchorMode = AnchorBottomLeft;
        RunInHostFrame(host, guide, [&](HostOperationFrame& inner) {
            EXPECT_EQ(inner.SavedUnit(), UnitMillimetre);
            EXPECT_EQ(document->AnchorModeGet(), AnchorBottomLeft);
        });
        // Back to the outer frame's settings, redraw still held.
        EXPECT_EQ(document->MeasureUnitGet(), UnitMillimetre);
        EXPECT_EQ(document->AnchorModeGet(), AnchorCentre);
        EXPECT_EQ(host->SuspendRedrawGet(), HostTrue);
        // With no anchor mode the frame leaves the anchor alone, and with no name it opens no
        // group, so the depth of 1 belongs to the outer frame.
        HostFrameOptions reader;
        reader.anchorMode.reset();
        reader.groupName.clear();
        RunInHostFrame(host, reader, [&](HostOperationFrame&) {
            EXPECT_EQ(document->AnchorModeGet(), AnchorCentre);
            EXPECT_EQ(document->OpenGroupDepth(), 1);
        });
    });
    ExpectUsersSettings();
    // The named group of the inner frame ends up inside the outer one, so the user has a single
    // step to undo.
    EXPECT_EQ(document->HistoryCount(), 1u);
}

// A failure on opening must keep the work from running; one on closing comes after it. Either way
// the caller gets the host's error and the document gets back what the host still allows.
TEST_F(HostFrameTest, InjectedHostFailuresStillRestoreTheDocument) {
    // skip lets that many calls through before the failure, and times is how many calls then fail.
    // For AnchorModeSet, skip 0 hits the switch to centre, skip 1 the first attempt to restore.
    // With times 2 the last attempt fails too, so the centre anchor stays.
    struct Case {
        const char* operation;
        int skip;
        bool failsOnOpen;
        // What the host refused to undo stays: the anchor, the suspension,
        // the group.
        bool anchorLeft = false;
        bool redrawLeftSuspended = false;
        int groupsLeftOpen = 0;
        int times = 1;
    } cases[] = {
        {"IVGDocument.UndoGroupOpen", 0, true},
        {"IVGDocument.MeasureUnitGet", 0, true},
        {"IVGDocument.AnchorModeSet", 0, true},
        {"IVGDocument.MeasureUnitSet", 0, true},
        {"IVGApplication.SuspendRedrawSet", 0, true},
        // A setting refused once is put back by the frame's last step.
        {"IVGDocument.AnchorModeSet", 1, false},
        {"IVGDocument.MeasureUnitSet", 1, false},
        {"IVGApplication.SuspendRedrawSet", 1, false},
        {"IVGDocument.AnchorModeSet", 1, false, true, false, 0, 2},
        {"IVGApplication.SuspendRedrawSet", 1, false, false, true, 0, 2},
        {"IVGApplication.CurrentWindowGet", 0, false},
        {"IVGWindow.Redraw", 1, false},
        {"IVGDocument.UndoGroupClose", 0, false, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        host->Diagnostics().FailOperation(c.operation, "injected", c.skip, c.times);
        bool workRan = false;
        try {
            RunInHostFrame(host, {}, [&](HostOperationFrame&) { workRan = true; });
            // Reached only when the frame swallowed the failure. ADD_FAILURE, unlike FAIL, lets
            // the remaining cases run.
            ADD_FAILURE() << "no failure reported";
        } catch (const HostError& error) {
            EXPECT_STREQ(error.what(), "injected");
        }
        EXPECT_EQ(workRan, !c.failsOnOpen);
        EXPECT_EQ(document->OpenGroupDepth(), c.groupsLeftOpen);
        EXPECT_EQ(document->MeasureUnitGet(), UnitInch);
        EXPECT_EQ(document->AnchorModeGet(), c.anchorLeft ? AnchorCentre : AnchorBottomLeft);
        EXPECT_EQ(host->SuspendRedrawGet(), ToHostBool(c.redrawLeftSuspended));
        // The cases share one document, so what this one left behind is undone by hand. Failures
        // are cleared first, or these calls could hit them. The unit needs no reset, as it was
        // just checked to be inches.
        host->Diagnostics().ClearFailures();
        while (document->OpenGroupDepth() > 0) document->UndoGroupClose();
        document->AnchorModeSet(AnchorBottomLeft);
        host->SuspendRedrawSet(HostFalse);
    }
}

TEST_F(HostFrameTest, RefusesWithoutAHostOrDocument) {
    EXPECT_THROW(HostOperationFrame(nullptr, nullptr), HostError);
    // This was the host's one document, so the frame has a host but nothing to save settings from.
    host->CloseDocument(document);
    EXPECT_THROW(RunInHostFrame(host, {}, [](HostOperationFrame&) {}), HostError);
}

}  // namespace
}  // namespace glimra::shapes
