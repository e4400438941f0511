/*
 * Exercises paths, curves, shapes and shape lists together: classifying nested paths, point tests,
 * removal of overlapping stones, and copying between containers. One helper builds nested squares
 * with an open line, the other lays stones of a given id along a straight path, and most tests
 * start from one of these. The tests that remove stones first set up a ScopedTestCatalog, because
 * the stone sizes that decide an overlap may come from it. Stones are compared in path order and
 * then stone order, and an earlier stone wins over a later one.
 */
#include <gtest/gtest.h>

#include "ModelFixtures.h"
#include "shapes/GlimraShapes.h"
#include "shapes/OneCurve.h"
#include "shapes/OnePath.h"

using namespace glimra::shapes;
using glimra::test::PolylinePath;
using glimra::test::ScopedTestCatalog;
using glimra::test::SquarePath;

namespace {

// The order of the AddPath calls fixes the indexes 0 to 3 that the tests below use. The open line
// encloses nothing, but it reaches x = 25 and so widens the bounding box.
TOneCurveNew RingWithOpenTail() {
    TOneCurveNew curve;
    curve.AddPath(SquarePath(0, 0, 10));  // outer
    curve.AddPath(SquarePath(3, 3, 4));   // hole
    curve.AddPath(SquarePath(4, 4, 2));   // island inside the hole
    curve.AddPath(PolylinePath({{20, 0}, {25, 5}}, false));
    return curve;
}

TEST(ShapeContainersTest, ApproximateCurveClassifiesPathsAndUnitesTheirBoxes) {
    TOneCurveNew curve = RingWithOpenTail();
    curve.ApproximateCurve();
    // The type alternates with the nesting depth: 1 for the outer square, -1 for the hole, 1 again
    // for the island. The open line gets 0.
    EXPECT_EQ(curve.GetPath(0).Type_(), 1);
    EXPECT_EQ(curve.GetPath(1).Type_(), -1);
    EXPECT_EQ(curve.GetPath(2).Type_(), 1);
    EXPECT_EQ(curve.GetPath(3).Type_(), 0);
    const TRectDbl box = curve.BoundBox();
    EXPECT_DOUBLE_EQ(box.Left, 0);
    EXPECT_DOUBLE_EQ(box.Bottom, 0);
    // The right edge comes from the open line's end at (25, 5), the top edge from the outer
    // square, so open paths count towards the box as well.
    EXPECT_DOUBLE_EQ(box.Right, 25);
    EXPECT_DOUBLE_EQ(box.Top, 10);
}

TEST(ShapeContainersTest, PointTestsFollowTheEvenOddRule) {
    TOneCurveNew curve = RingWithOpenTail();
    curve.ApproximateCurve();
    // Counting the enclosing squares gives the answers: (1, 1) lies in one, so inside; (3.5, 5) in
    // the outer square and the hole, two, so outside; (5, 5) in all three, so inside. (15, 5) lies
    // between the square and the open line, in none.
    struct Case {
        double x, y;
        bool inside;
    } cases[] = {{1, 1, true}, {3.5, 5, false}, {5, 5, true}, {15, 5, false}, {-1, 5, false}};
    for (const Case& c : cases) EXPECT_EQ(curve.IsPointInsideCurve(c.x, c.y), c.inside) << c.x << "," << c.y;
    // The nearest point is (5, 10) on the outer square's top edge, 2 below the tested point.
    EXPECT_DOUBLE_EQ(curve.DistanceToPoint(5, 12), 2.0);
    TOneCurveNew empty;
    EXPECT_FALSE(empty.IsPointInsideCurve(0, 0));
    // With no path to measure, the distance is MaxDistance instead of an error or zero, so an
    // empty curve can't pass for a near one.
    EXPECT_DOUBLE_EQ(empty.DistanceToPoint(0, 0), MaxDistance);
    EXPECT_FALSE(empty.HasPath());
}

// Stones laid on the straight path by offset, each of catalog stone 7 (D 2).
TOneCurveNew CurveWithStonesAt(std::initializer_list<double> offsets) {
    TOnePathNew path = PolylinePath({{0, 0}, {100, 0}}, false);
    // The last argument is the size. With -1.0 the stone carries no usable size of its own, so the
    // catalog has to supply it.
    for (double offset : offsets) path.AddStoneByParameters(7, offset, 0, offset, 0, -1, -1.0);
    TOneCurveNew curve;
    curve.AddPath(path);
    return curve;
}

// Flattens the curve in path order, so one vector comparison checks both which stones remain and
// their order.
std::vector<double> StoneXs(const TOneCurveNew& curve) {
    std::vector<double> xs;
    for (int p = 0; p < curve.PathCount(); ++p)
        for (const TOneStone& stone : curve.GetPath(p).Stones()) xs.push_back(stone.X);
    return xs;
}

TEST(ShapeContainersTest, OverlapRemovalKeepsEarlierStonesWithCatalogSizes) {
    ScopedTestCatalog catalog({{7, 2.0, 0xFF}});
    // Two stones of size 2 need a distance of 2 plus the gap. With gap 0 the stone at 1.9 goes,
    // and the one at 3.8 stays because its close neighbour is already removed. With gap -0.05 the
    // limit is 1.95, so 1.96 stays and 1.94 goes.
    struct Case {
        std::initializer_list<double> offsets;
        double gap;
        std::vector<double> kept;
    } cases[] = {
        {{0, 1.9, 3.8}, 0.0, {0, 3.8}},
        {{0, 1.96}, -0.05, {0, 1.96}},
        {{0, 1.94}, -0.05, {0}},
    };
    for (const Case& c : cases) {
        TOneCurveNew curve = CurveWithStonesAt(c.offsets);
        curve.RemoveStonesOverlapping(c.gap);
        EXPECT_EQ(StoneXs(curve), c.kept);
        for (const TOneStone& stone : curve.GetPath(0).Stones()) {
            // The stones were added with size -1.0, so reading 2.0 here shows that the removal
            // wrote the catalog size into the kept stones.
            EXPECT_DOUBLE_EQ(stone.Size, 2.0);
            EXPECT_TRUE(stone.Enabled);
        }
    }
    // A later path loses against an earlier one of the same curve.
    TOneCurveNew twoPaths = CurveWithStonesAt({0});
    twoPaths.AddPath(CurveWithStonesAt({1.0}).GetPath(0));
    twoPaths.RemoveStonesOverlapping(0.0);
    EXPECT_EQ(twoPaths.GetPath(0).StoneCount(), 1);
    // The path that lost its only stone remains in the curve, so path indexes stay valid after a
    // removal.
    EXPECT_EQ(twoPaths.GetPath(1).StoneCount(), 0);
}

TEST(ShapeContainersTest, StonesTheCatalogLacksKeepTheirOwnSize) {
    ScopedTestCatalog catalog({{7, 2.0, 0xFF}});
    TOnePathNew path = PolylinePath({{0, 0}, {10, 0}}, false);
    // Id 999 is not in the catalog, so size 1.0 holds and the limit is 1. The stone at 0.9 goes
    // and the one at 1.95 stays; with the catalog's 2.0 the limit would be 2 and 1.95 would go
    // too.
    path.AddStoneByParameters(999, 0, 0, 0, 0, -1, 1.0);
    path.AddStoneByParameters(-1, 0.9, 0, 0.9, 0, 0xFF, 1.0);  // a dot of its own size
    path.AddStoneByParameters(999, 1.95, 0, 1.95, 0, -1, 1.0);
    TOneCurveNew curve;
    curve.AddPath(path);
    curve.RemoveStonesOverlapping(0.0);
    EXPECT_EQ(StoneXs(curve), (std::vector<double>{0, 1.95}));
    EXPECT_DOUBLE_EQ(curve.GetPath(0).GetStone(0).Size, 1.0);
}

TEST(ShapeContainersTest, ShapeListComparesStonesOnlyWithinOneCurve) {
    ScopedTestCatalog catalog({{7, 2.0, 0xFF}});
    TOneShapeNew shape;
    // The outline loses its stone at 1. The fill's stone at 0.5 overlaps the outline's stone at 0
    // but survives, as it belongs to another curve. That leaves 2 stones per shape and 4 in the
    // list, although both shapes lie at the same place.
    shape.SetOutline(CurveWithStonesAt({0, 1}));
    shape.SetFill(CurveWithStonesAt({0.5}));
    TGlimraShapesNew list;
    list.AddShape(shape);
    list.AddShape(shape);
    EXPECT_EQ(list.StoneCount(), 6);
    list.RemoveStonesOverlapping(0.0);
    EXPECT_EQ(list.StoneCount(), 4);
    EXPECT_EQ(list.GetShape(1).Outline().StoneCount(), 1);
    EXPECT_EQ(list.GetShape(1).Fill().StoneCount(), 1);
}

TEST(ShapeContainersTest, ContainersStoreCopiesAndCopiesAreDeep) {
    TOneCurveNew curve = CurveWithStonesAt({1, 5});
    // Sets the box directly, without ApproximateCurve; the list reports its right edge of 8
    // further down.
    curve.SetBoundBox({0, 4, 8, 2});
    TOneShapeNew shape;
    shape.SetCurve(curve);
    curve.GetPath(0).RemoveStone(0);  // the shape holds its own copy
    EXPECT_EQ(shape.Curve().StoneCount(), 2);

    TGlimraShapesNew list;
    EXPECT_DOUBLE_EQ(list.BoundBox().Left, 0.0);
    list.AddShape(shape);
    TOneShapeNew& owned = list.GetShape(0);
    EXPECT_NE(&owned, &shape);
    EXPECT_DOUBLE_EQ(list.BoundBox().Right, 8.0);

    TGlimraShapesNew copy(list);
    // GetStone's result is held as a separate value here, so the change to X reaches the path only
    // through SetStone.
    TOneStone moved = copy.GetShape(0).Curve().GetPath(0).GetStone(0);
    moved.X = 42;
    copy.GetShape(0).Curve().GetPath(0).SetStone(0, moved);
    EXPECT_DOUBLE_EQ(list.GetShape(0).Curve().GetPath(0).GetStone(0).X, 1.0);
    EXPECT_EQ(copy.GetShape(0).OriginalPointer(), list.GetShape(0).OriginalPointer());

    // Reading past the end throws, while SetShape past the end is ignored and does not grow the
    // list.
    EXPECT_THROW(list.GetShape(1), std::out_of_range);
    list.SetShape(5, shape);  // out of range: nothing
    EXPECT_EQ(list.ShapeCount(), 1);
}

}  // namespace
