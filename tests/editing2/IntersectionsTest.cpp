/*
 * Checks how crossings of curves are found, marked and broken. The first tests call the geometry
 * functions directly and compare them with a brute-force loop or with values worked out by hand.
 * The later ones work on a simulated host; to run the command they select shapes, call Ready, take
 * a snapshot, queue the answer and start it. The answer has to be waiting beforehand, because the
 * question is asked inside the command call. Question text, selection, history and a second
 * snapshot then show what happened.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "EditingFixture.h"
#include "editing/CrossingSearchPlan.h"
#include "editing/EditEntries.h"
#include "editing/EditState.h"
#include "editing/IntersectionSearch.h"
#include "editing/SelectionToCurves.h"

using namespace glimra;
using namespace glimra::editing;
using platform::MessageResult;

namespace {

TEST(CrossingSearchPlan, TheSweepFindsExactlyThePairsOfMeetingBoxes) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> at(0, 40), size(0, 6);
    std::vector<TSizePos> boxes;
    // Whole numbers, so that many boxes touch.
    for (int i = 0; i < 300; ++i) boxes.push_back({double(at(random)), double(at(random)), double(size(random)), double(size(random))});
    std::vector<std::pair<std::size_t, std::size_t>> expected;
    // The double loop yields pairs with the smaller index first, in rising order. The vectors are
    // compared element by element, so the sweep must return the same order, without duplicates or
    // swapped pairs. Sizes start at 0, so boxes without width or height are matched too.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (BoundsOverlap(boxes[i], boxes[j])) expected.emplace_back(i, j);
    EXPECT_EQ(OverlappingPairs(boxes), expected);
    EXPECT_TRUE(BoundsOverlap({0, 0, 1, 1}, {1, 1, 1, 1}));  // corners touch
    EXPECT_FALSE(BoundsOverlap({0, 0, 1, 1}, {1.01, 0, 1, 1}));
}

TEST(CrossingSearchPlan, SelfPairsSkipNeighboursAndTheClosingNeighbour) {
    // Four equal boxes overlap in all six pairs, so a pair missing from the results is due to the
    // neighbour rule alone. An open path drops (0,1), (1,2) and (2,3); a closed one also drops
    // (0,3), as its last segment runs into its first.
    const std::vector<TSizePos> four(4, TSizePos{0, 0, 1, 1});
    using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
    EXPECT_EQ(SelfCrossingPairs(four, false), (Pairs{{0, 2}, {0, 3}, {1, 3}}));
    EXPECT_EQ(SelfCrossingPairs(four, true), (Pairs{{0, 2}, {1, 3}}));  // the last is paired too
    const std::vector<TSizePos> apart = {{0, 0, 1, 1}, {1, 0, 1, 1}, {5, 5, 1, 1}};
    EXPECT_TRUE(SelfCrossingPairs(apart, false).empty());
}

TEST(CrossingSearchPlan, NearestPointOnASegment) {
    // Both control points sit on the end points, so the line is straight but not walked at even
    // speed: x is 10 * (3t^2 - 2t^3), about 1.56 at t = 0.25. At the midpoint parameter and length
    // agree, hence 0.5.
    const CubicSegment line{{0, 0}, {0, 0}, {10, 0}, {10, 0}};
    const NearestOnSegment onLine = NearestPointOnSegment(line, {5, 0});
    EXPECT_NEAR(onLine.Distance, 0, 1e-9);
    EXPECT_NEAR(onLine.T, 0.5, 1e-6);
    const CubicSegment arc{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const NearestOnSegment top = NearestPointOnSegment(arc, {5, 8});
    EXPECT_NEAR(top.T, 0.5, 1e-6);
    EXPECT_NEAR(top.Distance, 0.5, 1e-6);  // the top of the arc is at 7.5
}

// The host and the helpers of the crossing tests.
struct CrossingScene {
    // A closed figure eight whose crossing lies on its last segment.
    drawhost::ShapePtr FigureEight() { return host.Polygon({{20, 20}, {20, 0}, {0, 20}, {0, 0}}); }
    // The host call takes left, top, right, bottom, while this helper takes the bottom before the
    // top. The unit is set first so that the numbers mean millimetres whatever unit the document
    // had.
    drawhost::ShapePtr Rectangle(double left, double bottom, double right, double top) {
        shapes::ConnectHost();
        host.doc->MeasureUnitSet(hostapi::UnitMillimetre);
        return test::CommandHost::Model(host.Layer().NewRectangle(left, top, right, bottom, 0, 0, 0, 0));
    }
    void Answer(MessageResult answer) {
        host.messages.QueueAnswer(answer);
        StartEditTools({FindIntersectionsOp}, 0.0);
    }
    std::vector<std::string> Questions() const {
        // Collects each message shown, not just the crossing question, so a refusal text turns up
        // here too. Messages pile up on a shared host until they are cleared.
        std::vector<std::string> texts;
        for (const auto& m : host.messages.Shown()) texts.push_back(m.text);
        return texts;
    }
    static std::string Question(int count) {
        return "Found intersections: " + std::to_string(count) +
               "\rPress YES to break curves.\rPress NO to show intersection.";
    }
    // The centres of the selected red crosses.
    std::vector<drawhost::Point> Crosses() const {
        // Meant for use after the answer No, when the selection holds the marks and nothing else.
        // Each mark is one shape with two sub-paths, and its centre is the crossing it stands for.
        std::vector<drawhost::Point> centres;
        for (const drawhost::ShapePtr& shape : host.doc->Selection()) {
            EXPECT_EQ(shape->State().outline->subPaths.size(), 2u);
            EXPECT_NEAR(shape->Bounds().Width(), 10.0, 1e-9);
            centres.push_back(shape->Bounds().Centre());
        }
        return centres;
    }
    test::EditingHost host;
};

class Intersections : public ::testing::Test, protected CrossingScene {};

TEST_F(Intersections, AFigureEightIsFoundAtItsLastSegmentAndMarked) {
    // The closing line runs from (0,0) back to (20,20) and meets the line from (20,0) to (0,20) at
    // (10,10). The one crossing is therefore found only if the closing segment is searched too.
    const auto eight = FigureEight();
    host.Select({eight});
    host.Ready();
    const std::string before = host.FullSnapshot();
    Answer(MessageResult::No);
    ASSERT_EQ(Questions(), std::vector<std::string>{Question(1)});
    EXPECT_EQ(host.messages.Shown()[0].buttons, platform::MessageButtons::YesNoCancel);
    const auto crosses = Crosses();
    ASSERT_EQ(crosses.size(), 1u);
    EXPECT_NEAR(crosses[0].x, 10, 1e-6);
    EXPECT_NEAR(crosses[0].y, 10, 1e-6);
    const drawhost::ShapePtr cross = host.doc->Selection()[0];
    EXPECT_EQ(cross->State().style.outline, (drawhost::Rgb{255, 0, 0}));
    EXPECT_NEAR(cross->State().style.outlineWidth, 0.1, 1e-9);
    host.ExpectFrameClosed();
    ASSERT_EQ(host.doc->HistoryNames(), std::vector<hostapi::HostString>{L"FindIntersects"});
    host.doc->StepsBack(1);
    EXPECT_EQ(host.FullSnapshot(), before);
}

TEST_F(Intersections, BreakingOpensEverySegmentThroughTheCrossing) {
    const auto eight = FigureEight();
    host.Select({eight});
    host.Ready();
    const std::string before = host.FullSnapshot();
    Answer(MessageResult::Yes);
    const drawhost::ShapeList pieces = host.doc->Selection();
    // Pieces are counted by address, so a shape listed twice counts once. Cutting at (10,10) gives
    // two open loops, one through (0,20) and (0,0), the other through (20,20) and (20,0). Both
    // start and end at the crossing.
    std::set<drawhost::Shape*> distinct;
    for (const auto& p : pieces) distinct.insert(p.get());
    ASSERT_EQ(distinct.size(), 2u);
    for (drawhost::Shape* piece : distinct) {
        ASSERT_EQ(piece->State().outline->subPaths.size(), 1u);
        const drawhost::SubPathData& sub = piece->State().outline->subPaths[0];
        EXPECT_FALSE(sub.closed);
        EXPECT_NEAR(sub.nodes.front().at.x, 10, 1e-6);
        EXPECT_NEAR(sub.nodes.back().at.y, 10, 1e-6);
    }
    host.ExpectFrameClosed();
    ASSERT_EQ(host.doc->HistoryNames(), std::vector<hostapi::HostString>{L"BreakIntersects"});
    host.doc->StepsBack(1);
    EXPECT_EQ(host.FullSnapshot(), before);
}

TEST(IntersectionsOfRectangles, ConvertedOnlyForTheSearchAndTheBreak) {
    struct Case {
        MessageResult answer;
        // Selected shapes afterwards: two crosses for No, four halves of the cut rectangles for
        // Yes. The Cancel row leaves the loop before this is compared.
        std::size_t pieces;
        int kind;  // of the rectangles afterwards
    } const cases[] = {
        {MessageResult::Cancel, 2, hostapi::ShapeRectangle},
        {MessageResult::No, 2, hostapi::ShapeRectangle},
        {MessageResult::Yes, 4, hostapi::ShapeCurve},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        CrossingScene scene;
        const auto a = scene.Rectangle(0, 0, 20, 10);
        const auto b = scene.Rectangle(10, -5, 30, 5);
        scene.Rectangle(50, 50, 60, 60);  // apart: never asked about
        scene.host.Select({a, b});
        scene.host.Ready();
        const std::string before = scene.host.FullSnapshot();
        scene.Answer(c.answer);
        ASSERT_EQ(scene.Questions(), std::vector<std::string>{CrossingScene::Question(2)});
        EXPECT_EQ(a->State().kind, c.kind);
        EXPECT_EQ(b->State().kind, c.kind);
        std::set<drawhost::Shape*> selected;
        for (const auto& shape : scene.host.doc->Selection()) selected.insert(shape.get());
        if (c.answer == MessageResult::Cancel) {
            // Cancel must leave no trace, so the conversion made for the search may remain neither
            // in the shapes nor as a history step.
            EXPECT_EQ(scene.host.FullSnapshot(), before);
            EXPECT_EQ(scene.host.doc->HistoryCount(), 0u);
            continue;
        }
        EXPECT_EQ(selected.size(), c.pieces);
        if (c.answer == MessageResult::No) {
            const auto crosses = scene.Crosses();
            ASSERT_EQ(crosses.size(), 2u);
            // The left side of b at x = 10 cuts the bottom of a at y = 0, and the right side of a
            // at x = 20 cuts the top of b at y = 5. Comparing sums keeps the check free of the
            // order of the crosses.
            EXPECT_NEAR(crosses[0].x + crosses[1].x, 30, 1e-6);  // (10, 0) and (20, 5)
            EXPECT_NEAR(crosses[0].y + crosses[1].y, 5, 1e-6);
        }
        scene.host.ExpectFrameClosed();
        EXPECT_EQ(scene.host.doc->HistoryCount(), 1u);
        scene.host.doc->StepsBack(1);
        EXPECT_EQ(scene.host.FullSnapshot(), before);
    }
}

TEST_F(Intersections, TextsConvertedToCurvesCrossAndStayTexts) {
    shapes::ConnectHost();
    host.doc->MeasureUnitSet(hostapi::UnitMillimetre);
    const auto first = test::CommandHost::Model(host.Layer().NewText(10, 10, L"O", 2057, -1, L"DejaVu Sans", 72, 0, 0, 0, 1));
    const auto second = test::CommandHost::Model(host.Layer().NewText(18, 12, L"O", 2057, -1, L"DejaVu Sans", 72, 0, 0, 0, 1));
    host.Select({first, second});
    host.Ready();
    const std::string before = host.FullSnapshot();
    Answer(MessageResult::No);
    ASSERT_EQ(host.messages.Shown().size(), 1u);
    // The exact number depends on the font's outlines, so it is taken from the selected crosses
    // and then compared with the number in the question. Both results must agree.
    const std::size_t crosses = host.doc->Selection().size();
    EXPECT_GE(crosses, 4u);
    EXPECT_EQ(crosses % 2, 0u);  // closed outlines cross an even number of times
    EXPECT_EQ(host.messages.Shown()[0].text, Question(static_cast<int>(crosses)));
    EXPECT_EQ(first->State().kind, hostapi::ShapeText);
    host.doc->StepsBack(1);
    EXPECT_EQ(host.FullSnapshot(), before);
}

TEST_F(Intersections, NothingToSearchOrNothingFoundChangesNothing) {
    const auto far = host.Polygon({{0, 0}, {5, 0}, {5, 5}});
    const auto apart = host.Polygon({{10, 0}, {15, 0}, {15, 5}});
    drawhost::ShapeState picture;
    picture.kind = hostapi::ShapeBitmap;
    picture.bitmap = std::make_shared<drawhost::BitmapContent>();
    picture.outline = std::make_shared<drawhost::CurveData>(drawhost::RectangleOutline(20, 0, 30, 10));
    const auto bitmap = host.Layer().AddShape(picture);
    struct Case {
        drawhost::ShapeList selection;
        std::vector<std::string> messages;
    } const cases[] = {
        {{}, {SelectShapesText}},
        {{far, apart}, {}},
        {{far, bitmap}, {NotCurvesText}},
    };
    // The rows stand for no selection, two curves that do not meet, and a curve next to a bitmap.
    // One bitmap is enough to refuse the whole selection, while curves without a crossing bring up
    // no message at all.
    for (const Case& c : cases) {
        host.Select(c.selection);
        host.Ready();
        host.messages.Clear();
        const std::string before = host.FullSnapshot();
        Answer(MessageResult::Yes);
        EXPECT_EQ(Questions(), c.messages);
        EXPECT_EQ(host.FullSnapshot(), before);
        EXPECT_EQ(host.doc->HistoryCount(), 0u);
    }
}

TEST_F(Intersections, ConversionTurnsTheTopLevelShapesIntoCurvesWithoutAGroup) {
    const auto rect = Rectangle(0, 0, 10, 10);
    const auto curve = FigureEight();
    host.Select({});
    host.Ready();
    ConvertSelectionToCurves();  // nothing selected: nothing happens
    EXPECT_EQ(rect->State().kind, hostapi::ShapeRectangle);
    host.Select({rect, curve});
    const drawhost::CurveData before = *curve->State().outline;
    ConvertSelectionToCurves();
    EXPECT_EQ(rect->State().kind, hostapi::ShapeCurve);
    EXPECT_EQ(curve->State().outline->subPaths.size(), before.subPaths.size());  // a curve stays as it is
    // The conversion opens no undo group of its own, so a caller that wants a single undo step has
    // to open the group itself.
    EXPECT_TRUE(host.app->Diagnostics().groups.empty());
    EXPECT_EQ(host.doc->Unit(), hostapi::UnitInch);
}

TEST_F(Intersections, HostFailuresInTheSearchKeepTheDocument) {
    const auto eight = FigureEight();
    const auto rect = Rectangle(5, 5, 30, 15);
    for (const char* operation : {"IVGShape.TurnIntoCurve", "IVGSegment.CrossingsWith", "IVGSubPath.CrossingsWith",
                                  "IVGSegment.SplitAtParam", "IVGLayer.NewCurveShape"}) {
        SCOPED_TRACE(operation);
        for (MessageResult answer : {MessageResult::Yes, MessageResult::No}) {
            host.Select({eight, rect});
            host.Ready();
            const std::string before = host.FullSnapshot();
            host.app->Diagnostics().FailOperation(operation, "injected", 0, 1);
            Answer(answer);
            // Removed by hand, because an operation that the chosen answer does not reach would
            // leave its failure waiting for the next run.
            host.app->Diagnostics().ClearFailures();
            host.ExpectFrameClosed();
            // The failure may come before a step is recorded or after it. In both cases one step
            // back has to lead to the first snapshot, and the next run relies on that, since the
            // shapes are shared.
            EXPECT_LE(host.doc->HistoryCount(), 1u);
            host.doc->StepsBack(1);
            EXPECT_EQ(host.FullSnapshot(), before);
        }
    }
}

}  // namespace
