/*
 * Checks how the selection in the host document becomes a list of shapes with their curves,
 * outline and fill contours, and clips. CollectDataFromSelection works on temporary shapes inside
 * the document itself, so what it leaves behind matters as much as what it returns. Read wraps it
 * and compares the document before and after; tests that expect no undo step or a refused undo
 * call it directly. FindTwoSelectedNodes is checked both alone and through the list that carries
 * its result.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ModelFixtures.h"
#include "RecordingHost.h"
#include "StandInHost.h"
#include "drawhost/SvgWriter.h"
#include "shapes/GlimraShapes.h"
#include "shapes/OnePath.h"
#include "shapes/SelectionReader.h"
#include "shapes/StoneShapeBuilder.h"

using namespace glimra::shapes;
using glimra::platform::MessageIcon;

namespace {

class SelectionReaderTest : public ::testing::Test {
protected:
    // Reads the selection as an operation does and checks that the document
    // is left as it was, with exactly one more undo step.
    TGlimraShapesNew Read(TDirections outline = {}, double outlineStart = 0, double outlineOffset = 0,
                          int outlineCount = 0, TDirections fill = {}, double fillStart = 0, double fillOffset = 0,
                          int fillCount = 0, const glimra::hostapi::IVGShapePtr& clip = nullptr,
                          double clipOffset = 0) {
        // The user command has to begin before the snapshots and the step count are taken, so that
        // these describe the state just ahead of the reading.
        host.app->BeginUserCommand();
        const std::string before = host.Snapshot();
        // The drawing is compared as SVG text besides the snapshot, giving two separate views of
        // the document in which a leftover could show.
        const std::string svgBefore = glimra::drawhost::WriteSvgText(*host.doc);
        const std::size_t steps = host.doc->HistoryCount();
        TGlimraShapesNew list;
        // The defaults of Read pass empty directions and counts of 0, so a plain Read() yields the
        // curves alone.
        list.CollectDataFromSelection(outline, outlineStart, outlineOffset, outlineCount, 0, fill, fillStart,
                                      fillOffset, fillCount, 0, clip, clipOffset);
        EXPECT_EQ(host.Snapshot(), before);
        EXPECT_EQ(glimra::drawhost::WriteSvgText(*host.doc), svgBefore);
        EXPECT_EQ(host.doc->HistoryCount(), steps + 1);
        // A failed EXPECT lets the function go on, and ASSERT can't be used in one that returns a
        // value. The guard keeps back() from being called on an empty history.
        if (host.doc->HistoryCount() > 0) {
            EXPECT_EQ(host.doc->HistoryNames().back(), L"Glimra3");
        }
        return list;
    }

    glimra::test::StandInHost host;
};

TEST_F(SelectionReaderTest, EverySelectedShapeGivesOneEntryInSelectionOrder) {
    const auto rectangle = host.Rectangle(0, 0, 10, 5);
    const auto circle = host.Circle(30, 30, 4);
    // A group gives a single entry, with the curves of its members as paths of it: two squares,
    // two paths.
    const auto group = host.Group({host.SquareCurve(50, 0, 2), host.SquareCurve(60, 0, 2)});
    const auto bitmap = host.Bitmap(0, 50, 8, 56);
    const auto curve = host.SquareCurve(-20, -20, 3);
    const auto text = host.Text(0, 80, L"Hi");
    glimra::test::ScopedTestCatalog catalog({{18, 2.0, 0xFF}});
    const auto stone = glimra::test::StandInHost::Model(host.doc->ShapeFromObject(CreateStoneShape(18, 70, 70, 0, 0, 0)));
    // The circle comes ahead of the rectangle although it was made later, so the check on order
    // can't be passed by following the order of creation.
    host.Select({circle, rectangle, group, bitmap, curve, text, stone});
    host.doc->MeasureUnitSet(glimra::hostapi::UnitInch);  // the reader works in millimetres anyway

    TGlimraShapesNew list = Read();
    ASSERT_EQ(list.ShapeCount(), 7);
    const std::vector<glimra::drawhost::ShapePtr> order{circle, rectangle, group, bitmap, curve, text, stone};
    // The text has -1, as its number of paths depends on the font; it gets a lower bound of its
    // own further down.
    const int pathCounts[] = {1, 1, 2, 1, 1, -1, 1};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(list.GetShape(i).OriginalPointer(), order[i]) << i;
        if (pathCounts[i] >= 0) {
            EXPECT_EQ(list.GetShape(i).Curve().PathCount(), pathCounts[i]) << i;
        }
        EXPECT_FALSE(list.GetShape(i).Outline().HasPath());
    }
    EXPECT_GE(list.GetShape(5).Curve().PathCount(), 2);  // the glyph outlines of "Hi"
    // The bitmap is read as the four lines of its box, in millimetres.
    const TOnePathNew& box = list.GetShape(3).Curve().GetPath(0);
    EXPECT_EQ(box.SegmentCount(), 4);
    // The expected edges come from the shapes as placed: the bitmap ends at 8, the rectangle's top
    // is 5, and the square at -20 is the leftmost shape. The stone of size 2.0 at 70 ends at 70 +
    // 1 = 71.
    EXPECT_NEAR(list.GetShape(3).Curve().BoundBox().Right, 8.0, 1e-9);
    EXPECT_NEAR(list.GetShape(1).Curve().BoundBox().Top, 5.0, 1e-9);
    EXPECT_NEAR(list.BoundBox().Left, -20.0, 1e-9);
    EXPECT_NEAR(list.GetShape(6).Curve().BoundBox().Right, 71.0, 1e-9);
    EXPECT_TRUE(host.messages.Shown().empty());
}

TEST_F(SelectionReaderTest, ContoursAreCountedAndTagged) {
    const auto square = host.SquareCurve(0, 0, 20);
    host.Select({square});
    // Contours lie at start, start + 1 and so on, count of them, and one at distance 0 is left
    // out. Start 0 with count 3 means 0, 1 and 2, hence two contours; start 1.5 means 1.5, 2.5 and
    // 3.5, hence three. Start 0 with count 1 leaves none on either side. The copy of the original
    // comes on top of the count.
    struct Case {
        TDirections outline;
        double start;
        int count;
        int originals, outside, inside;
    } cases[] = {
        {{qxContourOutside}, 0.0, 3, 0, 2, 0},
        {{qxContourOutside}, 1.5, 3, 0, 3, 0},
        {{qxContourInside, qxContourDuplicateOriginal}, 1.0, 2, 1, 0, 2},
        {{qxContourOutside, qxContourInside}, 0.0, 1, 0, 0, 0},
        {{qxContourClip}, 1.0, 3, 0, 0, 0},  // no effect on outlines
    };
    for (const Case& c : cases) {
        TGlimraShapesNew list = Read(c.outline, c.start, 1.0, c.count);
        ASSERT_EQ(list.ShapeCount(), 1);
        int tags[3] = {0, 0, 0};  // -1, 0, 1
        const TOneCurveNew& outline = list.GetShape(0).Outline();
        // Tags are -1 for inside, 0 for the original and 1 for outside; adding 1 turns them into
        // an index of the array.
        for (int p = 0; p < outline.PathCount(); ++p) ++tags[outline.GetPath(p).Tag() + 1];
        EXPECT_EQ(tags[1], c.originals);
        EXPECT_EQ(tags[2], c.outside);
        EXPECT_EQ(tags[0], c.inside);
    }
    // Outside contours lie around the shape, inside ones within it.
    TGlimraShapesNew around = Read({qxContourOutside}, 2.0, 1.0, 1);
    TOneCurveNew contour = around.GetShape(0).Outline();
    contour.ApproximateCurve();
    EXPECT_NEAR(contour.BoundBox().Left, -2.0, 0.05);
    EXPECT_NEAR(contour.BoundBox().Right, 22.0, 0.05);
}

TEST_F(SelectionReaderTest, StonesInsideASelectedGroupAreNoCurves) {
    glimra::test::ScopedTestCatalog catalog({{18, 2.0, 0xFF}});
    // Stones are made by the same builder that writes results, so they carry the name by which the
    // reader knows them.
    auto stoneAt = [&](double x, double y) {
        return glimra::test::StandInHost::Model(host.doc->ShapeFromObject(CreateStoneShape(18, x, y, 0, 0, 0)));
    };
    // The stones lie well away from the squares, so a stone taken for a curve would widen the
    // bounds checked below.
    const auto group = host.Group({host.SquareCurve(0, 0, 10), stoneAt(40, 40)});
    // Here stones sit at two depths, at -30 in the inner group and at 120 in the outer one. Only
    // the square from 100 to 104 may remain, so the search has to go down through nested groups.
    const auto nested = host.Group({host.Group({stoneAt(-30, 5), host.SquareCurve(100, 0, 4)}), stoneAt(120, 3)});
    // A stone drawn as a group of its own: its members are the stone's.
    const auto stoneGroup = host.Group({host.SquareCurve(0, 80, 2), host.SquareCurve(3, 80, 2)});
    // The name alone makes this group a stone; its two squares would otherwise be read as curves.
    stoneGroup->LabelSet(glimra::hostapi::HostString(L"QX-001203"));
    const auto onlyStones = host.Group({stoneAt(0, 60), stoneAt(5, 60), stoneGroup});
    host.Select({group, nested, onlyStones});

    // Distances 1 and 2 give two contours, and the copy of the original makes three paths. The
    // outermost lies 2 beyond the square on both sides.
    TGlimraShapesNew list = Read({qxContourOutside, qxContourDuplicateOriginal}, 1.0, 1.0, 2);
    ASSERT_EQ(list.ShapeCount(), 3);
    struct Expected {
        int paths;
        double left, right;
    } const expected[] = {{1, 0.0, 10.0}, {1, 100.0, 104.0}};
    for (int i = 0; i < 2; ++i) {
        const TOneShapeNew& shape = list.GetShape(i);
        ASSERT_EQ(shape.Curve().PathCount(), expected[i].paths) << i;
        TOneCurveNew curve = shape.Curve();
        curve.ApproximateCurve();
        EXPECT_NEAR(curve.BoundBox().Left, expected[i].left, 1e-6) << i;
        EXPECT_NEAR(curve.BoundBox().Right, expected[i].right, 1e-6) << i;
        // The contours go round the square alone, never round a stone.
        TOneCurveNew outline = shape.Outline();
        outline.ApproximateCurve();
        EXPECT_EQ(outline.PathCount(), 3) << i;
        EXPECT_NEAR(outline.BoundBox().Left, expected[i].left - 2.0, 0.05) << i;
        EXPECT_NEAR(outline.BoundBox().Right, expected[i].right + 2.0, 0.05) << i;
    }
    // A group of nothing but stones keeps its entry, so the list still matches the selection, but
    // it has no curve and therefore no contours.
    EXPECT_FALSE(list.GetShape(2).Curve().HasPath());
    EXPECT_FALSE(list.GetShape(2).Outline().HasPath());
    EXPECT_TRUE(host.messages.Shown().empty());
}

TEST_F(SelectionReaderTest, CurvesBeyondTheGridAreRefusedAndTheOthersRead) {
    // The coordinates are finite doubles, just far too large. This square is selected first, so
    // refusing it must not end the reading before the ordinary one.
    const auto far = host.SquareCurve(1e300, -1e300, 1e299);
    const auto near = host.SquareCurve(0, 0, 5);
    host.Select({far, near});
    TGlimraShapesNew list = Read({qxContourDuplicateOriginal}, 0, 0, 1);
    // The refused shape keeps an entry without a path, so the entries still line up with the
    // selection.
    ASSERT_EQ(list.ShapeCount(), 2);
    EXPECT_FALSE(list.GetShape(0).Curve().HasPath());
    ASSERT_TRUE(list.GetShape(1).Curve().HasPath());
    TOneCurveNew curve = list.GetShape(1).Curve();
    curve.ApproximateCurve();
    EXPECT_NEAR(curve.BoundBox().Right, 5.0, 1e-9);
    // The refused shape's extent does not count either.
    EXPECT_NEAR(list.BoundBox().Left, 0.0, 1e-9);
    EXPECT_NEAR(list.BoundBox().Top, 5.0, 1e-9);
}

TEST_F(SelectionReaderTest, FillAndClipCurves) {
    const auto square = host.SquareCurve(0, 0, 20);
    // The circle is centred on the square's corner at (20, 20) with radius 5. What they share
    // reaches from 15 to 20 in X and in Y.
    const auto clip = host.Circle(20, 20, 5);
    host.Select({square});
    // The fill takes the copy and the contours at distances 1 and 2 inside, which makes 3 paths
    // with the copy first. The clip goes to a curve of its own and is not counted among them. A
    // clip offset of 0 keeps the circle at its radius of 5.
    TGlimraShapesNew list =
        Read({}, 0, 0, 0, {qxContourDuplicateOriginal, qxContourInside, qxContourOutside, qxContourClip}, 1.0, 1.0, 2,
             clip, 0.0);
    ASSERT_EQ(list.ShapeCount(), 1);
    const TOneShapeNew& shape = list.GetShape(0);
    ASSERT_EQ(shape.Fill().PathCount(), 3);  // the copy and two inside contours; outside has no effect
    EXPECT_EQ(shape.Fill().GetPath(0).Tag(), 0);
    EXPECT_EQ(shape.Fill().GetPath(1).Tag(), -1);
    EXPECT_EQ(shape.Fill().GetPath(2).Tag(), -1);
    ASSERT_TRUE(shape.Clip().HasPath());
    TOneCurveNew clipCurve = shape.Clip();
    clipCurve.ApproximateCurve();
    // The square clipped by the circle at its corner: a quarter disc.
    EXPECT_NEAR(clipCurve.BoundBox().Left, 15.0, 0.05);
    EXPECT_NEAR(clipCurve.BoundBox().Top, 20.0, 0.05);
}

TEST_F(SelectionReaderTest, NoSelectionAsksForShapesAndTouchesNothing) {
    host.SquareCurve(0, 0, 5);
    const std::string before = host.Snapshot();
    const std::size_t steps = host.doc->HistoryCount();
    TGlimraShapesNew list;
    // Called directly because Read expects one more undo step, while without a selection there
    // must be none.
    list.CollectDataFromSelection({qxContourOutside}, 0, 1, 2, 0, {}, 0, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(list.ShapeCount(), 0);
    ASSERT_EQ(host.messages.Shown().size(), 1u);
    EXPECT_EQ(host.messages.Shown()[0].text, "Select shapes.");
    EXPECT_EQ(host.messages.Shown()[0].icon, MessageIcon::Error);
    EXPECT_EQ(host.Snapshot(), before);
    EXPECT_EQ(host.doc->HistoryCount(), steps);
    // No undo group was ever opened, so the empty selection is noticed before the document is
    // touched at all.
    EXPECT_TRUE(host.doc->Diagnostics().groups.empty());
}

TEST_F(SelectionReaderTest, HostFailuresEmptyTheListAndStillRestoreTheDocument) {
    const auto first = host.SquareCurve(0, 0, 5);
    const auto second = host.Circle(20, 0, 3);
    host.Select({first, second});
    // These operations are made to fail in turn, each after one call has succeeded. The reading is
    // then already under way, and what it has gathered must be thrown away, so the list is empty
    // and not half filled.
    const char* failing[] = {"IVGShape.TurnIntoCurve", "IVGShapeRange.MergeToOne", "IVGShape.CopyWithOffset"};
    for (const char* operation : failing) {
        host.messages.Clear();
        host.doc->Diagnostics().FailOperation(operation, "host refused", 1);
        // Read also compares the document before and after, so the clean-up following the failure
        // is checked here as well.
        TGlimraShapesNew list = Read();
        host.doc->Diagnostics().ClearFailures();
        EXPECT_EQ(list.ShapeCount(), 0) << operation;
        ASSERT_EQ(host.messages.Shown().size(), 1u) << operation;
        EXPECT_EQ(host.messages.Shown()[0].text,
                  "Bad shapes or parameters! Can not process.\rTry to change parameters and convert objects to "
                  "curves (Ctrl+Q).");
        EXPECT_EQ(host.messages.Shown()[0].icon, MessageIcon::Error);
    }
    // Contour failures are silent: the curve keeps what it had.
    host.messages.Clear();
    host.doc->Diagnostics().FailOperation("IVGShape.NewContour", "no contour");
    // Three outside contours are asked for and none can be made. The copy of the original doesn't
    // need them, so it stays as the only path, and both shapes remain in the list.
    TGlimraShapesNew list = Read({qxContourDuplicateOriginal, qxContourOutside}, 1.0, 1.0, 3);
    EXPECT_EQ(list.ShapeCount(), 2);
    EXPECT_EQ(list.GetShape(0).Outline().PathCount(), 1);
    EXPECT_TRUE(host.messages.Shown().empty());
}

// Duplicates, pieces, rectangles, contours and clips must not outlive the
// reading, even when the host's undo of them fails or undoes nothing.
TEST_F(SelectionReaderTest, TemporaryShapesNeverStayWhenTheUndoLeavesThemBehind) {
    // The selection, the contours on both sides and the clip with an offset are chosen together so
    // that one reading needs many kinds of temporary shapes.
    const auto square = host.SquareCurve(0, 0, 20);
    const auto group = host.Group({host.SquareCurve(40, 0, 5), host.Rectangle(50, 0, 56, 4)});
    const auto circle = host.Circle(80, 10, 6);
    const auto clip = host.Circle(20, 20, 5);  // the user's, not selected
    host.Select({square, group, circle});
    enum class Undo { Fails, DoesNothing };
    // A failing undo raises an error the reader can notice. One that does nothing reports success,
    // so the leftovers can only be found by looking at the document.
    for (const Undo undo : {Undo::Fails, Undo::DoesNothing}) {
        SCOPED_TRACE(undo == Undo::Fails ? "fails" : "does nothing");
        host.messages.Clear();
        const std::string before = host.Snapshot();
        const std::string svgBefore = glimra::drawhost::WriteSvgText(*host.doc);
        std::optional<glimra::test::ScopedRecordingConnection> ignoring;
        if (undo == Undo::Fails) {
            // No call is let through and just one fails, so later undo calls work again.
            host.doc->Diagnostics().FailOperation("IVGDocument.StepsBack", "undo refused", 0, 1);
        } else {
            // The recording connection stands in front of the host and swallows the steps back. It
            // is taken away again before the checks.
            ignoring.emplace(host.app);
            ignoring->IgnoreStepsBack(true);
        }
        TGlimraShapesNew list;
        list.CollectDataFromSelection({qxContourDuplicateOriginal, qxContourOutside, qxContourInside}, 1.0, 1.0, 2,
                                      0, {qxContourInside, qxContourClip}, 1.0, 1.0, 2, 0, clip, 0.5);
        ignoring.reset();
        host.doc->Diagnostics().ClearFailures();
        EXPECT_EQ(host.Snapshot(), before);
        EXPECT_EQ(glimra::drawhost::WriteSvgText(*host.doc), svgBefore);
        // The reading itself succeeded and is kept.
        ASSERT_EQ(list.ShapeCount(), 3);
        // The group's two members give two paths. The square's outline has its copy, two contours
        // outside and two inside, 5 in all, so the lost undo cost no results.
        EXPECT_EQ(list.GetShape(1).Curve().PathCount(), 2);
        EXPECT_EQ(list.GetShape(0).Outline().PathCount(), 1 + 2 + 2);
        EXPECT_TRUE(list.GetShape(0).Clip().HasPath());
        EXPECT_TRUE(host.messages.Shown().empty());
    }
}

TEST_F(SelectionReaderTest, TwoPickedNodesOnTheOnlySelectedCurve) {
    glimra::drawhost::CurveData curve = glimra::drawhost::RectangleOutline(0, 0, 10, 10);
    glimra::drawhost::CurveData second = glimra::drawhost::RectangleOutline(20, 0, 30, 10);
    curve.subPaths.push_back(second.subPaths[0]);
    curve.subPaths[0].nodes[0].picked = true;  // one picked node only: passed over
    // Three nodes are picked on the second path, yet the result has room for two. More than two
    // picked nodes are therefore no reason to refuse the path.
    for (int node : {1, 2, 3}) curve.subPaths[1].nodes[node].picked = true;
    const auto shape = host.Curve(curve);
    host.Select({shape});
    TTwoPointsSelected found = FindTwoSelectedNodes();
    EXPECT_TRUE(found.Selected);
    // Paths are counted from one in the result: subPaths[1] is reported as 2.
    EXPECT_EQ(found.Path, 2);
    EXPECT_EQ(found.P1_node, 2);
    EXPECT_EQ(found.P2_node, 3);
    EXPECT_TRUE(Read().TwoPointsSelected.Selected);

    // The picked nodes are unchanged; the second selected shape alone makes the search give up,
    // with -1 as the path.
    host.Select({shape, host.SquareCurve(50, 50, 1)});
    found = FindTwoSelectedNodes();
    EXPECT_FALSE(found.Selected);
    EXPECT_EQ(found.Path, -1);
    EXPECT_FALSE(Read().TwoPointsSelected.Selected);
}

}  // namespace
