/*
 * Checks how lists of computed stones reach the preview list or the host document, and how single
 * stones and curves are written there. ApplyShapesResult acts by the global ResultMode, while
 * DrawContoursToHost and DrawShapesToHost write to the document directly. The outcome is read back
 * through PreviewShapes, GetDocumentStones, the selection, the undo history and the recorded
 * messages. StoneFilter, ResultMode and PreviewShapes outlive a test, so the fixture puts them
 * back or empties them around it. Host failures are provoked by operation name through
 * Diagnostics, which must be told before the call under test.
 */
#include <gtest/gtest.h>

#include "ModelFixtures.h"
#include "StandInHost.h"
#include "shapes/DocumentStones.h"
#include "shapes/GlimraShapes.h"
#include "shapes/HostConnection.h"
#include "shapes/OnePath.h"
#include "shapes/ResultWriter.h"
#include "shapes/StoneFilter.h"
#include "shapes/StoneShapeBuilder.h"

using namespace glimra::shapes;
using glimra::test::PolylinePath;
using glimra::test::ScopedTestCatalog;

namespace {

class ResultWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The whole filter is saved, so a test may flip single switches such as FixIntersections
        // or DrawStones without leaking them into the next one.
        savedFilter = CopyStoneFilter(StoneFilter);
        savedMode = ResultMode;
        PreviewShapes->Clear();
    }
    void TearDown() override {
        StoneFilter = savedFilter;
        ResultMode = savedMode;
        PreviewShapes->Clear();
    }

    // A shape of Host shape Original with stones of catalog stone 7 at the
    // given X positions on its outline and one stone on its fill.
    static TOneShapeNew ResultShape(const glimra::hostapi::IVGShapePtr& original, std::initializer_list<double> xs,
                                    double fillX = 50.0) {
        // The outline runs along y 0 and the fill along y 10. Stones of size 2.0 on one can't
        // touch those on the other, so the single fill stone never changes what happens on the
        // outline. Each shape therefore holds one stone more than the positions passed in.
        TOneShapeNew shape;
        shape.SetOriginalPointer(original);
        TOnePathNew outline = PolylinePath({{0, 0}, {100, 0}}, false);
        for (double x : xs) outline.AddStoneByParameters(7, x, 0, x, 0, -1, -1.0);
        shape.Outline().AddPath(outline);
        TOnePathNew fill = PolylinePath({{0, 10}, {100, 10}}, false);
        fill.AddStoneByParameters(7, fillX, 10, fillX, 0, -1, -1.0);
        shape.Fill().AddPath(fill);
        return shape;
    }

    // Declared before the host, so the catalog entry exists while the host is built and is removed
    // only after the host is gone. Stone 7 has size 2.0, which the overlap test relies on.
    ScopedTestCatalog catalog{{7, 2.0, 0x00FFFF}};
    glimra::test::StandInHost host;
    TFilterStones savedFilter;
    std::uint8_t savedMode = 0;
};

TEST_F(ResultWriterTest, ModesCreateAddOrMergeIntoThePreview) {
    const auto first = host.SquareCurve(0, 0, 1);
    const auto second = host.SquareCurve(5, 0, 1);
    TGlimraShapesNew empty;
    // Even an empty list uses up ResultCreate: the mode falls back to ResultNothing.
    // ResultAddPreview is not used up, which is why the two calls further down can share one
    // assignment.
    ResultMode = ResultCreate;
    ApplyShapesResult(empty, ResultAlongOutlines);
    EXPECT_EQ(ResultMode, ResultNothing);

    TGlimraShapesNew result;
    result.AddShape(ResultShape(first, {1, 5}));
    ResultMode = ResultAddPreview;
    ApplyShapesResult(result, ResultAlongOutlines);
    // The same list is applied a second time without a check for duplicates, so the preview grows
    // from one shape to two.
    ApplyShapesResult(result, ResultAlongOutlines);
    ASSERT_EQ(PreviewShapes->ShapeCount(), 2);
    EXPECT_NE(&PreviewShapes->GetShape(0), &result.GetShape(0));  // copies
    EXPECT_TRUE(GetDocumentStones().empty());

    PreviewShapes->Clear();
    PreviewShapes->AddShape(ResultShape(first, {1, 5}, 50));
    TGlimraShapesNew update;
    // Shapes are matched by their original pointer. This one has the same original as the shape in
    // the preview and changes it in place; the one for the second square finds no match and is
    // appended, giving 1 + 1 = 2 shapes.
    update.AddShape(ResultShape(first, {30}, 70));
    update.AddShape(ResultShape(second, {9}));
    ResultMode = ResultUpdatePreview;
    ApplyShapesResult(update, ResultAlongOutlines);  // outline replaced, fill kept
    ASSERT_EQ(PreviewShapes->ShapeCount(), 2);
    EXPECT_EQ(PreviewShapes->GetShape(0).Outline().StoneCount(), 1);
    EXPECT_DOUBLE_EQ(PreviewShapes->GetShape(0).Outline().GetPath(0).GetStone(0).X, 30.0);
    EXPECT_DOUBLE_EQ(PreviewShapes->GetShape(0).Fill().GetPath(0).GetStone(0).X, 50.0);
    EXPECT_EQ(PreviewShapes->GetShape(1).OriginalPointer(), second);

    // With its outline stones gone, the update would bring the preview's outline count down to 0
    // if the fill call touched outlines too. The count staying at 1 shows that it doesn't. Both
    // originals are in the preview by now, so nothing is appended.
    update.GetShape(0).Outline().GetPath(0).SetStoneCount(0);
    ApplyShapesResult(update, ResultFills);  // fill replaced, outline kept
    EXPECT_EQ(PreviewShapes->ShapeCount(), 2);
    EXPECT_EQ(PreviewShapes->GetShape(0).Outline().StoneCount(), 1);
    EXPECT_DOUBLE_EQ(PreviewShapes->GetShape(0).Fill().GetPath(0).GetStone(0).X, 70.0);

    // The update still holds stones here, so an unchanged preview and an empty document are due to
    // the mode alone.
    ResultMode = ResultNothing;
    ApplyShapesResult(update, ResultFills);
    EXPECT_EQ(PreviewShapes->ShapeCount(), 2);
    EXPECT_TRUE(GetDocumentStones().empty());
}

// The preview window may hand its own list back as a result.
TEST_F(ResultWriterTest, ThePreviewListAsItsOwnResult) {
    PreviewShapes->AddShape(ResultShape(host.SquareCurve(0, 0, 1), {1, 5}));
    PreviewShapes->AddShape(ResultShape(host.SquareCurve(5, 0, 1), {9}));
    ResultMode = ResultAddPreview;
    // Source and target are the same list. Appending must stop at the two shapes present at the
    // start, or the loop would chase its own additions; 2 becomes 4.
    ApplyShapesResult(*PreviewShapes, ResultAlongOutlines);
    EXPECT_EQ(PreviewShapes->ShapeCount(), 4);
    ResultMode = ResultUpdatePreview;
    ApplyShapesResult(*PreviewShapes, ResultFills);
    EXPECT_EQ(PreviewShapes->ShapeCount(), 4);
    // The first shape has 2 outline stones and 1 fill stone, the second 1 and 1. Doubled by the
    // add, that makes 2 * (3 + 2) = 10, and updating the list from itself must not lose or repeat
    // a stone.
    EXPECT_EQ(PreviewShapes->StoneCount(), 2 * (3 + 2));
}

TEST_F(ResultWriterTest, FixIntersectionsLetsStonesOverlapByAtMostFiveHundredths) {
    StoneFilter.FixIntersections = true;
    ResultMode = ResultAddPreview;
    // Two stones of size 2.0 touch at distance 2.0. At 1.96 they overlap by 0.04 and both stay; at
    // 1.94 the overlap is 0.06, so one is dropped.
    for (double distance : {1.96, 1.94}) {
        PreviewShapes->Clear();
        TGlimraShapesNew result;
        result.AddShape(ResultShape(nullptr, {0, distance}));
        ApplyShapesResult(result, ResultAlongOutlines);
        EXPECT_EQ(PreviewShapes->GetShape(0).Outline().StoneCount(), distance > 1.95 ? 2 : 1) << distance;
    }
}

TEST_F(ResultWriterTest, WritesOneShapeOrAllAsOneSelectedUndoStep) {
    TGlimraShapesNew result;
    // The outline stones lie at 0, 10 and 20, so the position tells which shape was written; the
    // fill stone at 90 is common to the three.
    for (int i = 0; i < 3; ++i) result.AddShape(ResultShape(nullptr, {10.0 * i}, 90));
    struct Case {
        // Index 2 writes the third shape with its 2 stones, -1 writes all three with 3 * 2 = 6,
        // and 7 lies past the end and writes none. The undo step is expected in all three cases,
        // even the one that writes nothing.
        int index;
        std::size_t stones;
    } cases[] = {{2, 2}, {-1, 6}, {7, 0}};
    for (const Case& c : cases) {
        host.doc = host.app->NewDocument();
        host.app->BeginUserCommand();
        // Counted after the user command has begun, so the difference is the step of the write
        // alone.
        const std::size_t steps = host.doc->HistoryCount();
        DrawContoursToHost(result, c.index);
        EXPECT_EQ(host.doc->HistoryCount(), steps + 1);
        EXPECT_EQ(host.doc->Selection().size(), c.stones);
        const TOneSelectedStoneArr stones = GetDocumentStones();
        ASSERT_EQ(stones.size(), c.stones) << c.index;
        if (c.index == 2) {
            EXPECT_DOUBLE_EQ(stones[0].X, 20.0);
        }
    }
    // Written next to a selection, the stones join it.
    host.doc = host.app->NewDocument();
    const auto selected = host.SquareCurve(0, 0, 1);
    host.Select({selected});
    DrawContoursToHost(result, 0);
    // One square plus the outline and fill stone of shape 0 make 3, with the user's square still
    // in front.
    EXPECT_EQ(host.doc->Selection().size(), 3u);
    EXPECT_EQ(host.doc->Selection().front(), selected);
}

TEST_F(ResultWriterTest, DotsAndStonesTheCatalogLacks) {
    TOnePathNew path = PolylinePath({{0, 0}, {10, 0}}, false);
    // For stone number -1 the last two arguments give the dot's own colour and width, as no
    // catalog entry can supply them. It is drawn without a name.
    path.AddStoneByParameters(-1, 3, 4, 0, 0, 0x0000FF, 1.5);  // a dot of the bitmap wizard
    path.AddStoneByParameters(4242, 8, 8, 0, 0, -1, -1.0);      // gone from the catalog
    TOneShapeNew shape;
    // The stones sit on the clip curve here, which shows that writing covers it as well as outline
    // and fill.
    shape.Clip().AddPath(path);
    TGlimraShapesNew result;
    result.AddShape(shape);
    DrawContoursToHost(result, -1);
    // Only the dot arrives. The unknown stone is passed over without a message when a list is
    // written, whereas CreateStoneShape throws for the same number.
    ASSERT_EQ(host.doc->Selection().size(), 1u);
    const auto dot = host.doc->Selection().front();
    EXPECT_NEAR(dot->WidthGet(), 1.5, 1e-9);
    EXPECT_NEAR(dot->XPosGet(), 3.0, 1e-9);
    EXPECT_TRUE(dot->LabelGet().empty());
    EXPECT_EQ(GetShapeColor(dot, true, false, -1), 0x0000FF);
    EXPECT_TRUE(host.messages.Shown().empty());
    EXPECT_THROW(CreateStoneShape(4242, 0, 0, 0, 0, 0), std::exception);
}

TEST_F(ResultWriterTest, HostFailuresAreReportedAndTheFrameStillCloses) {
    TGlimraShapesNew result;
    result.AddShape(ResultShape(nullptr, {0, 10}));
    // Inches differ from the millimetres the stones are given in, so a working unit left behind
    // after the failure would show.
    host.doc->MeasureUnitSet(glimra::hostapi::UnitInch);
    // The last argument lets one call through first, so the failure comes in the middle of
    // writing, with the group open and redrawing suspended. Stones at 0, 10 and 50 are due, and
    // still one message is shown.
    host.doc->Diagnostics().FailOperation("IVGShape.LabelSet", "the shape is locked", 1);
    DrawContoursToHost(result, -1);
    ASSERT_EQ(host.messages.Shown().size(), 1u);
    EXPECT_EQ(host.messages.Shown()[0].style, glimra::platform::MessageStyle::PlainDialog);
    EXPECT_EQ(host.messages.Shown()[0].text, "HostError error raised, with message : the shape is locked");
    EXPECT_EQ(host.doc->Unit(), glimra::hostapi::UnitInch);
    EXPECT_EQ(host.doc->OpenGroupDepth(), 0);
    EXPECT_FALSE(host.app->Session().redrawSuspended);
}

// Without its name a stone shape is a plain circle no collector finds again.
TEST_F(ResultWriterTest, AStoneWhoseNameFailsIsErasedAndTheOthersAreWritten) {
    // The two drawing styles build a stone in different ways, and neither may leave an unnamed
    // shape behind.
    for (const bool pictures : {false, true}) {
        SCOPED_TRACE(pictures ? "stone pictures" : "plain circles");
        StoneFilter.DrawStones = pictures;
        host.doc = host.app->NewDocument();
        host.messages.Clear();
        TGlimraShapesNew result;
        result.AddShape(ResultShape(nullptr, {0, 10, 20}));  // and one fill stone at 50
        // One name passes and the next one fails, which hits the stone at 10. The failure is used
        // up by that, so the stones at 20 and 50 are named normally.
        host.doc->Diagnostics().FailOperation("IVGShape.LabelSet", "the shape is locked", 1, 1);
        DrawContoursToHost(result, -1);
        host.doc->Diagnostics().ClearFailures();

        for (const auto& shape : host.doc->AllShapes()) EXPECT_FALSE(shape->LabelGet().empty());
        const TOneSelectedStoneArr stones = GetDocumentStones();
        ASSERT_EQ(stones.size(), 3u);
        const double xs[] = {0, 20, 50};  // the second stone is the one left out
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(stones[i].X, xs[i], 1e-9);
        EXPECT_EQ(host.doc->Selection().size(), 3u);
        ASSERT_EQ(host.messages.Shown().size(), 1u);
        EXPECT_EQ(host.messages.Shown()[0].text, "HostError error raised, with message : the shape is locked");
        EXPECT_EQ(host.doc->OpenGroupDepth(), 0);

        // Called directly, the builder raises for the caller's guard and
        // leaves nothing behind.
        const std::size_t shapes = host.doc->AllShapes().size();
        // No calls are let through this time, so the very first naming fails.
        host.doc->Diagnostics().FailOperation("IVGShape.LabelSet", "the shape is locked");
        EXPECT_THROW(CreateStoneShape(7, 5, 5, 30, 0, 0), std::exception);
        host.doc->Diagnostics().ClearFailures();
        EXPECT_EQ(host.doc->AllShapes().size(), shapes);
    }
}

// The preview removes only what this reports as written.
TEST_F(ResultWriterTest, ReportsWhichShapesReachedTheDocument) {
    TGlimraShapesNew result;
    for (int i = 0; i < 3; ++i) result.AddShape(ResultShape(nullptr, {10.0 * i}, 90));  // two stones each
    // Index 9 has no shape and is left out, while the order asked for is kept. With two names let
    // through, the third call belongs to the second shape, which is then not reported, but the
    // third shape still is. A failing append instead ends the writing, so only shape 0 counts.
    struct Case {
        const char* name;
        const char* operation;
        int skip;
        std::vector<int> indexes;
        std::vector<int> written;
    } cases[] = {
        {"all", nullptr, 0, {2, 0, 9}, {2, 0}},
        {"a stone of the second fails", "IVGShape.LabelSet", 2, {0, 1, 2}, {0, 2}},
        {"writing stops after the first", "IVGShapeRange.AppendRange", 2, {0, 1, 2}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.doc = host.app->NewDocument();
        host.messages.Clear();
        if (c.operation) host.doc->Diagnostics().FailOperation(c.operation, "the layer is locked", c.skip, 1);
        EXPECT_EQ(DrawShapesToHost(result, c.indexes), c.written);
        host.doc->Diagnostics().ClearFailures();
        // A failure gives one message whether it skips a stone or stops the writing.
        EXPECT_EQ(host.messages.Shown().size(), c.operation ? 1u : 0u);
        EXPECT_EQ(host.doc->OpenGroupDepth(), 0);
    }
}

TEST_F(ResultWriterTest, CurvesBecomeHostCurves) {
    TOneCurveNew none;
    // A curve without paths gives no host shape, while one with a path that has no segments gives
    // a shape with an empty outline.
    EXPECT_EQ(none.CreateIDrawShape(), nullptr);

    TOneCurveNew noSegments;
    noSegments.AddPath(TOnePathNew());
    const auto empty = glimra::test::StandInHost::Model(noSegments.CreateIDrawShape());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->State().outline->subPaths.empty());

    TOneCurveNew curve;
    TOnePathNew path = PolylinePath({{0, 0}, {10, 0}}, false);
    TOneSegmentNew bezier;
    // The points are start, start control, end control and end. The curve begins at (10, 0), where
    // the line before it ends, and leads back to the path's start.
    bezier.SetAsCubic({10, 0}, {12, 5}, {8, 10}, {0, 0});
    path.AddSegment(bezier);
    curve.AddPath(path);
    curve.AddPath(glimra::test::SquarePath(20, 0, 5));
    const auto made = glimra::test::StandInHost::Model(curve.CreateIDrawShape());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->KindGet(), glimra::hostapi::ShapeCurve);
    // Reading the host curve back checks both directions at once: the line and the cubic stay two
    // segments, the control point keeps its X of 12, and the square stays closed.
    TOneCurveNew readBack;
    readBack.CreateCurveFromShape(made);
    ASSERT_EQ(readBack.PathCount(), 2);
    EXPECT_EQ(readBack.GetPath(0).SegmentCount(), 2);
    EXPECT_EQ(readBack.GetPath(0).GetSegment(1).Type_(), 1);
    EXPECT_DOUBLE_EQ(readBack.GetPath(0).GetSegment(1).StartControlNode().X, 12.0);
    EXPECT_TRUE(readBack.GetPath(1).Closed());

    // With its document closed there is nowhere to create the shape, and the result is null rather
    // than an exception.
    host.app->CloseDocument(host.doc);
    EXPECT_EQ(curve.CreateIDrawShape(), nullptr);
}

TEST_F(ResultWriterTest, PlaceStoneInViewCentresOneSelectedStone) {
    // The centre of this area is ((10 + 110) / 2, (20 + 220) / 2) = (60, 120), where the stone
    // must land. Inches and a top left anchor would shift it if placement used the user's
    // settings.
    host.doc->SetVisibleArea(glimra::drawhost::Box{10, 20, 110, 220});
    host.doc->MeasureUnitSet(glimra::hostapi::UnitInch);
    host.doc->AnchorModeSet(glimra::hostapi::AnchorTopLeft);
    host.app->BeginUserCommand();
    const std::size_t steps = host.doc->HistoryCount();
    PlaceStoneInView(7);
    EXPECT_EQ(host.doc->HistoryCount(), steps + 1);
    EXPECT_EQ(host.doc->Unit(), glimra::hostapi::UnitInch);
    EXPECT_EQ(host.doc->Anchor(), glimra::hostapi::AnchorTopLeft);
    const TOneSelectedStoneArr stones = GetSelectedStones();
    ASSERT_EQ(stones.size(), 1u);
    EXPECT_NEAR(stones[0].X, 60.0, 1e-9);
    EXPECT_NEAR(stones[0].Y, 120.0, 1e-9);

    // Failures are silent and leave the document's settings as they were.
    const std::string before = host.Snapshot();
    const std::size_t stepsBefore = host.doc->HistoryCount();
    PlaceStoneInView(4242);
    EXPECT_EQ(host.doc->HistoryCount(), stepsBefore);  // no empty undo step for a stone the catalog lacks
    host.doc->Diagnostics().FailOperation("HostView.VisibleRect", "no view");
    PlaceStoneInView(7);
    EXPECT_EQ(host.Snapshot(), before);
    EXPECT_TRUE(host.messages.Shown().empty());
}

}  // namespace
