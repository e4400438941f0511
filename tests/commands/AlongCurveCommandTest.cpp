/*
 * Runs the command that places stones along curves against a test host and checks the stones, the
 * messages and the state of the document afterwards. A test draws or opens curves, selects them,
 * sets the global StoneFilter and ResultMode, and then starts the command with its parameters. In
 * create mode the results are read back from the document, in preview mode from PreviewShapes. The
 * globals outlive a single test, so each test must set what it depends on before it starts the
 * command. Positions and sizes are compared in millimetres.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "Artifacts.h"
#include "CommandFixture.h"
#include "editing/AlongCurve.h"
#include "editing/AlongCurveParams.h"
#include "editing/AlongCurvePlan.h"
#include "shapes/StoneShapeBuilder.h"

using namespace glimra;
using namespace glimra::editing;
using test::FoundStone;

namespace {

// Unpacks the parameters into the positional call; many neighbouring arguments are plain numbers,
// so a swapped pair could compile unnoticed. The filter, the result mode and the selection are not
// passed here but set up beforehand.
void RunAlongCurve(const TAlongCurveParams& p) {
    StartStonesAlongCurve(p.Method, p.Dx, p.ContourDirection, p.ContourSteps, p.Dy, p.Gap, p.ContourCorner,
                          p.OrderInside, p.AccelerationDX, p.AccelerationDY, p.OffsetSteps, p.OffsetDy,
                          p.OffsetReverse);
}

drawhost::CurveData Polyline(std::initializer_list<drawhost::Point> points, bool closed = false) {
    drawhost::SubPathData subPath;
    for (const drawhost::Point& p : points) subPath.nodes.push_back({p});
    // Open lines have one segment fewer than nodes, and SetClosed follows once these exist. The
    // list needs at least one point, because size() - 1 would wrap round on an empty one.
    subPath.segments.resize(subPath.nodes.size() - 1);
    if (closed) subPath.SetClosed(true);
    drawhost::CurveData curve;
    curve.subPaths.push_back(subPath);
    return curve;
}

class AlongCurveCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The command and earlier tests can change these globals, so each test starts from one 2
        // mm stone, intersections fixed and create mode.
        shapes::StoneFilter = test::FilterOf({test::Stone2mm});
        shapes::StoneFilter.FixIntersections = true;
        shapes::ResultMode = shapes::ResultCreate;
    }

    // The selected shapes read back in millimetres, to measure against.
    shapes::TGlimraShapesNew ReadSelection(const drawhost::ShapeList& shapes) {
        // Replaces the host's selection, so a test that runs the command afterwards has to select
        // its curves again.
        host.Select(shapes);
        shapes::TGlimraShapesNew list;
        list.CollectDataFromSelection({}, 0, 0, 0, 0, {}, 0, 0, 0, 0, nullptr, 0);
        return list;
    }
    static double DistanceToAny(shapes::TGlimraShapesNew& list, double x, double y) {
        // With no shapes the huge start value is returned, which makes a check for a small
        // distance fail instead of pass.
        double best = 1e300;
        for (int i = 0; i < list.ShapeCount(); ++i) best = std::min(best, list.GetShape(i).Curve().DistanceToPoint(x, y));
        return best;
    }

    test::CommandHost host;
};

TEST_F(AlongCurveCommand, StonesOnTheCurvesInCreateAndPreviewMode) {
    host.Open("curves.svg");
    const drawhost::ShapeList drawing = host.DrawingShapes();
    ASSERT_EQ(drawing.size(), 3u);
    host.Select(drawing);
    host.UserSettings(hostapi::UnitInch, hostapi::AnchorBottomLeft);
    // Taken after the unit and anchor are set, so the later comparison covers the user's settings
    // too.
    const std::string before = host.DrawingSnapshot();

    TAlongCurveParams p;
    p.Method = StonesOnCurve;
    p.Dx = 1.0;
    RunAlongCurve(p);
    EXPECT_EQ(shapes::ResultMode, shapes::ResultCreate);
    EXPECT_EQ(host.DrawingSnapshot(), before);  // nothing but stones added; unit, anchor, groups as they were
    const std::vector<FoundStone> stones = host.Stones();
    // Stops here if few or no stones were made, as the loops below would pass on an empty list.
    ASSERT_GT(stones.size(), 100u);
    EXPECT_EQ(host.doc->AllShapes().size(), drawing.size() + stones.size());  // every new shape names a stone
    for (const FoundStone& s : stones) EXPECT_EQ(s.ID, 7);
    // A negative gap means overlap; up to 0.05 mm is accepted.
    EXPECT_GE(test::SmallestEdgeGap(stones), -0.05);

    shapes::TGlimraShapesNew curves = ReadSelection(drawing);
    // Stone centres must lie on one of the selected curves, not merely near their bounding boxes.
    for (const FoundStone& s : stones) EXPECT_LT(DistanceToAny(curves, s.X, s.Y), 0.05) << s.X << ',' << s.Y;
    EXPECT_FALSE(test::SaveArtifact(*host.doc, "curves-on-curve").empty());

    // The same command as a preview leaves the document alone.
    const std::size_t shapesBefore = host.doc->AllShapes().size();
    // ReadSelection and the first run may have left another selection, and the preview must start
    // from the same curves.
    host.Select(drawing);
    shapes::ResultMode = shapes::ResultAddPreview;
    RunAlongCurve(p);
    EXPECT_EQ(shapes::ResultMode, shapes::ResultAddPreview);
    EXPECT_EQ(host.doc->AllShapes().size(), shapesBefore);
    // The preview holds one shape for each of the three selected curves, with the stones counted
    // across them.
    ASSERT_EQ(shapes::PreviewShapes->ShapeCount(), 3);
    EXPECT_EQ(shapes::PreviewShapes->StoneCount(), static_cast<int>(stones.size()));
}

TEST_F(AlongCurveCommand, SpacingOnAStraightLineAsAsked) {
    const auto line = host.Curve(Polyline({{0, 0}, {50, 0}}));
    host.Select({line});
    // Turns the overlap handling off so that the spacing alone decides where stones go.
    shapes::StoneFilter.FixIntersections = false;
    TAlongCurveParams p;
    p.Dx = 1.0;
    RunAlongCurve(p);
    std::vector<FoundStone> stones = host.Stones();
    ASSERT_EQ(stones.size(), 17u);  // 16 gaps of at least 2 + 1 in 50 mm
    // Sorting by X makes neighbours adjacent, so the test does not depend on the order in which
    // stones were created.
    std::sort(stones.begin(), stones.end(), [](const auto& a, const auto& b) { return a.X < b.X; });
    EXPECT_NEAR(stones.front().X, 0.0, 1e-6);
    EXPECT_NEAR(stones.back().X, 50.0, 1e-6);
    for (std::size_t i = 1; i < stones.size(); ++i) {
        // The smallest pitch of 3 mm fits 16 times into 50 mm and leaves 2 mm over. That rest is
        // spread over the gaps, giving 3.125 mm each and a stone on both ends.
        EXPECT_NEAR(stones[i].X - stones[i - 1].X, 50.0 / 16, 1e-6);
        EXPECT_NEAR(stones[i].Y, 0.0, 1e-6);
    }
}

TEST_F(AlongCurveCommand, TwoPickedNodesFillOnlyTheSegmentsBetweenThem) {
    drawhost::CurveData curve = Polyline({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
    // Nodes 1 and 3 sit at X 10 and 30, so the two middle segments are to be filled and the outer
    // two left empty.
    curve.subPaths[0].nodes[1].picked = true;
    curve.subPaths[0].nodes[3].picked = true;
    host.Select({host.Curve(curve)});
    TAlongCurveParams p;
    p.Dx = 0.5;
    RunAlongCurve(p);
    const std::vector<FoundStone> stones = host.Stones();
    // The 20 mm between the nodes take about nine stones at a pitch of 2.5 mm; the lower bound
    // keeps the range checks below from passing on too few.
    ASSERT_GE(stones.size(), 7u);
    for (const FoundStone& s : stones) {
        EXPECT_GE(s.X, 10.0 - 1e-6);
        EXPECT_LE(s.X, 30.0 + 1e-6);
    }
}

// Distance of a point from the boundary of the square 0..40, negative inside.
double SquareSignedDistance(double x, double y) {
    // Each value tells how far the point lies beyond the nearer of two opposite sides, and is
    // negative between them.
    const double dx = std::max(-x, x - 40), dy = std::max(-y, y - 40);
    // Inside, the nearest side decides: (20, 5) gives -20 and -5, hence -5.
    if (dx <= 0 && dy <= 0) return std::max(dx, dy);
    // Outside, negative parts count as zero, so a point beside an edge gets its straight distance
    // and one past a corner the diagonal: (43, 44) gives hypot(3, 4) = 5.
    return std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
}

TEST_F(AlongCurveCommand, ContourRowsInBothDirections) {
    host.Select({host.Curve(drawhost::RectangleOutline(0, 0, 40, 40))});
    TAlongCurveParams p;
    p.Method = StonesAroundCurve;
    p.ContourDirection = 2;
    p.ContourSteps = 3;
    p.Dx = 1.0;
    p.Dy = 1.0;
    p.Gap = 0.5;
    p.ContourCorner = 2;  // round: every point of a row is equally far
    RunAlongCurve(p);
    std::map<long, int> rows;  // signed distance in 0.1 mm -> stones
    // Rounding to 0.1 mm gathers stones of one row under one key despite small errors: a stone
    // 1.52 mm outside counts under 15.
    for (const FoundStone& s : host.Stones()) ++rows[std::lround(SquareSignedDistance(s.X, s.Y) * 10)];
    // R + Gap, then every 2R + Dy, inside and outside.
    const std::map<long, int>::size_type expectedRows = 6;
    // This has to come before the lookups below, because operator[] on the map adds a missing row
    // with count 0.
    ASSERT_EQ(rows.size(), expectedRows);
    // With radius 1, gap 0.5 and spacing 1 the rows lie at 1.5, 4.5 and 7.5 mm on either side,
    // which gives these keys.
    for (long d : {-75L, -45L, -15L, 15L, 45L, 75L}) EXPECT_GT(rows[d], 10) << d;
    EXPECT_GE(test::SmallestEdgeGap(host.Stones()), -0.05);
    EXPECT_FALSE(test::SaveArtifact(*host.doc, "square-contour-rows").empty());
}

TEST_F(AlongCurveCommand, OneStonePerRowInTheFilterOrderWithAccelerations) {
    host.Select({host.Curve(drawhost::RectangleOutline(0, 0, 40, 40))});
    // Two sizes make it visible which stone of the filter a row used.
    shapes::StoneFilter = test::FilterOf({test::Stone2mm, test::Stone3mm});
    TAlongCurveParams p;
    p.Method = StonesAroundCurve;
    p.ContourDirection = 0;
    p.ContourSteps = 4;
    p.OrderInside = true;
    p.Dx = 1.0;
    p.Dy = 0.5;
    p.Gap = 0.5;
    p.AccelerationDX = 0.5;
    RunAlongCurve(p);
    // Working one stone at a time must not leave the shared filter shortened for the next command.
    EXPECT_EQ(shapes::StoneFilter.Count, 2);  // whole again
    ASSERT_EQ(shapes::StoneFilter.Stone.size(), 2u);

    // The expected rows come from the planner, given the same numbers as set in p, so this checks
    // that the command follows the plan and not that the plan itself is right.
    const std::vector<DepthRow> plan = PlanDepthRows(shapes::StoneFilter, 4, 1.0, 0.5, 0.5, 0.5, 0.0);
    std::map<long, std::set<int>> idsByRow;
    std::map<long, int> countByRow;
    for (const FoundStone& s : host.Stones()) {
        // The sign is turned so that depth inside the square is positive, and the key is in
        // hundredths of a millimetre to match the planned distances.
        const long d = std::lround(-SquareSignedDistance(s.X, s.Y) * 100);
        idsByRow[d].insert(s.ID);
        ++countByRow[d];
    }
    ASSERT_EQ(idsByRow.size(), 4u);
    for (const DepthRow& row : plan) {
        const long d = std::lround(row.Distance * 100);
        // Asserting that the row exists keeps the lookups below from adding an empty entry for it.
        ASSERT_EQ(idsByRow.count(d), 1u) << row.Distance;
        const test::CatalogStone kind = row.FilterIndex == 0 ? test::Stone2mm : test::Stone3mm;
        // Comparing whole sets shows that the row holds the planned stone and no other kind mixed
        // in.
        EXPECT_EQ(idsByRow[d], std::set<int>{kind.ID}) << row.Distance;
        // A closed row of perimeter L holds about L / (D + spacing) stones.
        const double perimeter = 4 * (40 - 2 * row.Distance);
        // A row 1.5 mm deep has a perimeter of 4 * 37 = 148 mm; 2 mm stones 1 mm apart give 148 /
        // 3 = 49.3, so counts from 48 to 50 pass.
        EXPECT_NEAR(countByRow[d], perimeter / (kind.Diameter + row.Spacing), 1.5) << row.Distance;
    }
}

TEST_F(AlongCurveCommand, OffsetRowsOnEitherSide) {
    for (bool reverse : {false, true}) {
        test::CommandHost local;  // a fresh document per side
        shapes::StoneFilter = test::FilterOf({test::Stone2mm});
        shapes::ResultMode = shapes::ResultCreate;
        local.Select({local.Curve(Polyline({{0, 0}, {50, 0}}))});
        TAlongCurveParams p;
        p.Method = StonesOnOffsetCurve;
        p.Dx = 1.0;
        p.OffsetSteps = 3;
        p.OffsetDy = 1.0;
        p.OffsetReverse = reverse;
        RunAlongCurve(p);
        std::set<long> rows;
        // The set merges the stones of one row into one value, so the comparison below checks the
        // rows and not how many stones each has.
        for (const FoundStone& s : local.Stones()) rows.insert(std::lround(s.Y * 100));
        const long side = reverse ? -1 : 1;  // not reversed: the +90 degree side (left of travel, Y up)
        // The first of the three steps lies on the line itself, and the next follow at the
        // diameter plus OffsetDy, 3 and 6 mm. The sign shows on which side they fall.
        EXPECT_EQ(rows, (std::set<long>{0, side * 300, side * 600})) << reverse;
    }
}

TEST_F(AlongCurveCommand, NothingToPlaceOnEndsWithTheMessage) {
    struct Case {
        int method;
        bool selectCurve;
    };
    // Two known methods run with nothing selected, and two values outside the known methods run
    // with a curve selected, so each cause is tested apart from the other.
    for (const Case c : {Case{StonesOnCurve, false}, Case{StonesAroundCurve, false}, Case{3, true}, Case{-1, true}}) {
        host.messages.Clear();
        // Drawn in every case, so the message in the first two comes from the empty selection and
        // not from an empty document.
        const auto curve = host.Curve(drawhost::RectangleOutline(0, 0, 10, 10));
        host.Select(c.selectCurve ? drawhost::ShapeList{curve} : drawhost::ShapeList{});
        const std::string before = host.DrawingSnapshot();
        // Starts from a mode other than ResultNothing, so that the check below proves the command
        // changed it.
        shapes::ResultMode = shapes::ResultAddPreview;
        TAlongCurveParams p;
        p.Method = c.method;
        p.Dx = 1;
        RunAlongCurve(p);
        EXPECT_EQ(shapes::ResultMode, shapes::ResultNothing) << c.method;
        EXPECT_TRUE(host.Shown(StonesNotCreatedText)) << c.method;
        EXPECT_EQ(host.DrawingSnapshot(), before);
        EXPECT_TRUE(host.Stones().empty());
    }
}

TEST_F(AlongCurveCommand, EmptyFilterIsRefusedBeforeAnyWork) {
    host.Select({host.Curve(drawhost::RectangleOutline(0, 0, 10, 10))});
    // An empty filter can show in two ways, as a zero Count or as a Count with no stones behind
    // it, and both must be refused.
    for (const shapes::TFilterStones& filter : {shapes::TFilterStones{}, [] {
             shapes::TFilterStones f;
             f.Count = 1;  // a count without stones
             return f;
         }()}) {
        host.messages.Clear();
        // Clears the groups recorded so far, including any from setting up, so an empty list
        // afterwards means the command opened none.
        host.app->Diagnostics().groups.clear();
        shapes::StoneFilter = filter;
        shapes::ResultMode = shapes::ResultAddPreview;
        RunAlongCurve(TAlongCurveParams{});
        EXPECT_EQ(shapes::ResultMode, shapes::ResultNothing);
        // Exactly one message is expected, and the assertion also guards the access to the first
        // element below.
        ASSERT_EQ(host.messages.Shown().size(), 1u);
        EXPECT_EQ(host.messages.Shown()[0].text, SelectStonesText);
        EXPECT_TRUE(host.app->Diagnostics().groups.empty());
    }
}

TEST_F(AlongCurveCommand, SelectedStonesAreLeftOutAndStay) {
    const auto line = host.Curve(Polyline({{0, 0}, {30, 0}}));
    // ID 8 differs from the filter's stone with ID 7, which lets the loop below tell the old stone
    // from the new ones.
    const auto stone = host.doc->ShapeFromObject(shapes::CreateStoneShape(8, 15, 20, 0, 0, 0));
    host.Select({line, test::CommandHost::Model(stone)});
    TAlongCurveParams p;
    p.Dx = 1;
    RunAlongCurve(p);
    const std::vector<FoundStone> stones = host.Stones();
    int old = 0;
    for (const FoundStone& s : stones) {
        if (s.ID == 8) {
            ++old;
            continue;
        }
        EXPECT_NEAR(s.Y, 0.0, 1e-6);  // on the line, none around the stone
    }
    // The selected stone must still exist once, neither deleted nor duplicated.
    EXPECT_EQ(old, 1);
    EXPECT_GT(stones.size(), 5u);
}

}  // namespace

// A host failure anywhere in the command must leave no contour, duplicate or
// open group behind, give the user's unit and anchor back and leave the
// filter whole.
TEST(AlongCurveHostFailure, DocumentAndFilterArePutBack) {
    struct Case {
        int method;
        bool orderInside;
        const char* operation;
        int skip;
    };
    const Case cases[] = {
        {StonesOnCurve, false, "IVGShape.CopyWithOffset", 0},
        {StonesAroundCurve, false, "IVGShape.NewContour", 1},
        {StonesAroundCurve, false, "HostEffect.SplitToShapes", 0},
        {StonesAroundCurve, true, "IVGShape.NewContour", 1},
        {StonesAroundCurve, true, "IVGLayer.NewCircleShape", 2},
        {StonesOnOffsetCurve, false, "IVGLayer.NewCircleShape", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " method " + std::to_string(c.method));
        test::CommandHost local;
        // With two stones, a filter left reduced to a single one shows in the checks at the end.
        // These globals are set per case, since a plain TEST has no fixture to do it.
        shapes::StoneFilter = test::FilterOf({test::Stone2mm, test::Stone3mm});
        shapes::ResultMode = shapes::ResultCreate;
        const auto square = local.Curve(drawhost::RectangleOutline(0, 0, 30, 30));
        local.Select({square});
        local.UserSettings(hostapi::UnitInch, hostapi::AnchorTopRight);
        // Taken before the failure is armed, so it describes an undisturbed document with the
        // user's settings in place.
        const std::string before = local.DrawingSnapshot();
        local.app->Diagnostics().FailOperation(c.operation, "injected", c.skip);
        TAlongCurveParams p;
        p.Method = c.method;
        p.OrderInside = c.orderInside;
        p.Dx = 1;
        p.ContourDirection = 2;
        p.ContourSteps = 2;
        p.OffsetSteps = 2;
        RunAlongCurve(p);
        // The failure is disarmed before the document is read again, so that it cannot disturb the
        // comparison.
        local.app->Diagnostics().ClearFailures();
        const std::string after = local.DrawingSnapshot();
        auto withoutSelection = [](const std::string& s) {
            // Cuts from "selection" up to the line that starts with "unit", since the selection
            // may differ after a failure while the unit and what follows must match. The snapshot
            // has to contain that line, as substr throws when the position is not found.
            return s.substr(0, s.find("selection")) + s.substr(s.find("\nunit"));
        };
        EXPECT_EQ(withoutSelection(after), withoutSelection(before));
        EXPECT_EQ(shapes::StoneFilter.Count, 2);
        EXPECT_EQ(shapes::StoneFilter.Stone.size(), 2u);
    }
}

// Every method on the same drawing: the preview holds what create then
// writes, and neither touches the drawing itself.
TEST(AlongCurveModes, PreviewHoldsWhatCreateWrites) {
    struct Case {
        const char* name;
        int method;
        bool orderInside;
    };
    const Case cases[] = {{"around", StonesAroundCurve, false},
                          {"around-in-depth", StonesAroundCurve, true},
                          {"offset", StonesOnOffsetCurve, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::CommandHost local;
        // Both stones are allowed in either run, and the two runs must share this filter for their
        // counts to be comparable.
        shapes::StoneFilter = test::FilterOf({test::Stone1mm, test::Stone2mm});
        shapes::StoneFilter.FixIntersections = true;
        local.Open("curves.svg");
        local.Select(local.DrawingShapes());
        local.UserSettings(hostapi::UnitPoint, hostapi::AnchorBottomLeft);
        const std::string before = local.DrawingSnapshot();
        TAlongCurveParams p;
        p.Method = c.method;
        p.OrderInside = c.orderInside;
        p.Dx = 0.8;
        p.Dy = 0.6;
        p.Gap = 0.4;
        p.ContourDirection = 0;
        p.ContourSteps = 2;
        p.ContourCorner = 2;
        p.OffsetSteps = 3;
        p.OffsetDy = 0.7;

        shapes::ResultMode = shapes::ResultAddPreview;
        RunAlongCurve(p);
        EXPECT_EQ(local.DrawingSnapshot(), before);
        EXPECT_TRUE(local.Stones().empty());
        // Kept in a variable because the second run may change PreviewShapes.
        const int previewed = shapes::PreviewShapes->StoneCount();
        EXPECT_GT(previewed, 100);

        // The preview run may have changed the selection, and create mode needs the same curves
        // for equal counts.
        local.Select(local.DrawingShapes());
        shapes::ResultMode = shapes::ResultCreate;
        RunAlongCurve(p);
        // Holds although stones now exist: the snapshot covers the drawing itself, and the stones
        // are counted separately below.
        EXPECT_EQ(local.DrawingSnapshot(), before);
        const std::vector<FoundStone> stones = local.Stones();
        EXPECT_EQ(static_cast<int>(stones.size()), previewed);
        for (const FoundStone& s : stones) EXPECT_TRUE(s.ID == test::Stone1mm.ID || s.ID == test::Stone2mm.ID);
        EXPECT_FALSE(test::SaveArtifact(*local.doc, std::string("curves-") + c.name).empty());
    }
}
