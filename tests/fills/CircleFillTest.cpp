/*
 * Runs the circle packing of closed outlines end to end, then its steps one by one. The CircleFill
 * tests pack small polygons under fixed random seeds and check the result against rules computed
 * independently here, so no exact positions are written down. The step tests follow the pipeline
 * order: load the sub paths, flatten, simplify, group, densify, triangulate, place. Where a step
 * uses a lookup index, a plain full scan of the same work serves as the reference and must agree
 * to the last bit. All random points come from one shared generator, so it has to be seeded again
 * before a run that is to be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "PolygonShapes.h"
#include "fills/CircleFill.h"
#include "fills/CirclePacking.h"
#include "platform/MessageService.h"
#include "shapes/Delaunay.h"
#include "shapes/SharedRandom.h"

using namespace glimra;
using namespace glimra::fills;
using test::Polygon;

namespace {

// IDs are the positions in the list, from 0, whatever the radii: in Sizes({2.0, 0.0, 1.0}, 0.2)
// the zero radius has ID 1. Tests rely on this to tell from an ID which size was placed.
TInputCircles Sizes(std::initializer_list<double> radii, double dist) {
    TInputCircles input;
    int id = 0;
    for (double r : radii) input.Circle.push_back({id++, r});
    input.Count = static_cast<int>(input.Circle.size());
    input.CircDist = dist;
    return input;
}

// Projects the point onto the line through a and b and clamps the parameter to the segment. For
// the segment (0,0)-(10,0), the point (13,4) gives t = 1.3, clamped to 1, and so the distance 5 to
// the end. The ends must differ, because t is divided by the squared length.
double SegmentDistance(double px, double py, const std::pair<double, double>& a, const std::pair<double, double>& b) {
    const double dx = b.first - a.first, dy = b.second - a.second;
    const double t = std::clamp(((px - a.first) * dx + (py - a.second) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - a.first - t * dx, py - a.second - t * dy);
}

// Counts the edges that a ray towards larger x crosses; an odd count means inside. The strict
// comparison with y on both ends lets a node at the ray's height count for one of two edges
// passing through it, and it skips level edges, so the division never meets a zero height.
bool InsidePolygon(double x, double y, const Polygon& p) {
    bool inside = false;
    // j trails i by one and starts at the last node, which brings in the closing edge.
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].second > y) != (p[j].second > y) &&
            x < (p[j].first - p[i].first) * (y - p[i].second) / (p[j].second - p[i].second) + p[i].first)
            inside = !inside;
    return inside;
}

// Inside an odd number of polygons, rim at most touching an edge, rims
// Dist apart, each ID with its own radius.
void ExpectPackingInvariants(const TOutputCircles& out, const std::vector<Polygon>& polygons,
                             const TInputCircles& input) {
    // An ASSERT here leaves this helper only; the calling test carries on with its next statement.
    ASSERT_EQ(out.Count, static_cast<int>(out.Circle.size()));
    std::map<int, double> radiusOf;
    for (const TOneInputCircle& c : input.Circle) radiusOf[c.ID] = c.R;
    for (const TOneOutputCircle& c : out.Circle) {
        ASSERT_TRUE(radiusOf.contains(c.ID));
        EXPECT_EQ(c.R, radiusOf[c.ID]);
        // Counts over all outlines, since holes are plain polygons too. With an island in a hole,
        // a centre on the island lies in three polygons and passes, while one in the hole lies in
        // two and fails.
        int containing = 0;
        for (const Polygon& p : polygons) {
            containing += InsidePolygon(c.x, c.y, p);
            // Edges of holes are checked like those of outlines, and the modulo adds the edge from
            // the last node to the first. The 1e-9 leaves room for rounding when a rim just
            // touches.
            for (std::size_t i = 0; i < p.size(); ++i)
                EXPECT_GE(SegmentDistance(c.x, c.y, p[i], p[(i + 1) % p.size()]), c.R - 1e-9) << c.x << ',' << c.y;
        }
        EXPECT_EQ(containing % 2, 1) << c.x << ',' << c.y;
    }
    // Compares every pair once, also across separate groups, which the packing handles one after
    // the other.
    for (std::size_t i = 0; i < out.Circle.size(); ++i)
        for (std::size_t j = i + 1; j < out.Circle.size(); ++j) {
            const TOneOutputCircle &a = out.Circle[i], &b = out.Circle[j];
            EXPECT_GE(std::hypot(a.x - b.x, a.y - b.y), a.R + b.R + input.CircDist - 1e-9);
        }
}

class CircleFillTest : public ::testing::Test {
protected:
    // Must stay declared before scope, which is built from it; members are destroyed in reverse
    // order, so the scope ends while the service still exists.
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scope{messages};
};

TEST_F(CircleFillTest, PackingInvariantsOnStraightEdgedShapesForManySeeds) {
    struct Case {
        const char* name;
        std::vector<Polygon> polygons;
        TInputCircles input;
        // An empty result would satisfy every invariant, so a lower bound on the number of circles
        // is needed to show that the shape was really filled.
        std::size_t atLeast;
    };
    const Case cases[] = {
        {"square", {test::Rectangle(0, 0, 40, 40)}, Sizes({1.0}, 0.3), 60},
        {"ring", {test::Rectangle(0, 0, 50, 50), test::Rectangle(15, 15, 35, 35)}, Sizes({0.8, 1.5}, 0.2), 60},
        {"L", {{{0, 0}, {0, 40}, {12, 40}, {12, 12}, {40, 12}, {40, 0}}}, Sizes({0.5, 1.0, 2.0}, 0.0), 40},
        {"triangle", {{{0, 0}, {20, 45}, {45, 3}}}, Sizes({1.0, 1.2}, 0.5), 30},
        {"two squares", {test::Rectangle(0, 0, 20, 20), test::Rectangle(30, 0, 60, 30)}, Sizes({1.0}, 0.1), 40},
        {"island in hole",
         {test::Rectangle(0, 0, 60, 60), test::Rectangle(10, 10, 50, 50), test::Rectangle(20, 20, 40, 40)},
         Sizes({1.0}, 0.1), 40},
    };
    for (const Case& c : cases)
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            // The invariants are checked in a helper shared by all cases; the trace adds the shape
            // and seed to its failures, so that a single run can be repeated.
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            shapes::SeedSharedRandom(seed);
            const TOutputCircles out = CircleFill(c.input, test::ShapeOf(c.polygons));
            EXPECT_GE(out.Circle.size(), c.atLeast);
            ExpectPackingInvariants(out, c.polygons, c.input);
        }
    // Checked once after all 72 packings: none of them may have put up a message.
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(CircleFillTest, LargeSizesLandWhereThereIsRoomAndGroupsComeNarrowestFirst) {
    shapes::SeedSharedRandom(7);
    // The wide square first in the curve; the narrow strip's group comes first.
    const std::vector<Polygon> polygons{test::Rectangle(0, 0, 60, 60), test::Rectangle(70, 0, 76, 60)};
    // The strip is 6 wide, so a circle of radius 2.5 fits there only with its centre between x =
    // 72.5 and 73.5. The square offers the large size far more room.
    const TInputCircles input = Sizes({0.5, 2.5}, 0.1);
    const TOutputCircles out = CircleFill(input, test::ShapeOf(polygons));
    ExpectPackingInvariants(out, polygons, input);
    ASSERT_FALSE(out.Circle.empty());
    // The strip is the second path, so a first circle beyond x = 70 shows that the groups are
    // ordered by width and not by their place in the curve.
    EXPECT_GT(out.Circle.front().x, 70);
    int large = 0, small = 0;
    bool leftStrip = false;
    for (const TOneOutputCircle& c : out.Circle) {
        (c.ID == 1 ? large : small)++;
        if (c.x < 65) leftStrip = true;
        if (!leftStrip) {
            EXPECT_GT(c.x, 70);  // one group after the other
        }
        // The reported ID has to belong to the reported radius: 2.5 was given second and has ID 1,
        // 0.5 has ID 0.
        EXPECT_EQ(c.ID, c.R > 2 ? 1 : 0);
    }
    EXPECT_GT(large, 20);
    EXPECT_GT(small, 20);
}

TEST_F(CircleFillTest, DegenerateInputsGiveNoCircles) {
    struct Case {
        const char* name;
        std::vector<Polygon> polygons;
        TInputCircles input;
    };
    // The first case fails for room: a stone of radius 2 needs 4, the rectangle is 3 wide. The
    // small triangle could hold a circle of radius 0.5 but is still expected to stay empty, which
    // its name puts down to its three nodes. The others lack a usable area, radius, size or path.
    const Case cases[] = {
        {"stone wider than the shape", {test::Rectangle(0, 0, 3, 50)}, Sizes({2.0}, 0)},
        {"flat shape", {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}}, Sizes({0.5}, 0)},
        {"small triangle keeps three nodes", {{{0, 0}, {5, 8}, {9, 0}}}, Sizes({0.5}, 0)},
        {"zero radius", {test::Rectangle(0, 0, 30, 30)}, Sizes({0.0}, 0)},
        {"negative radius", {test::Rectangle(0, 0, 30, 30)}, Sizes({-1.0}, 0)},
        {"no sizes", {test::Rectangle(0, 0, 30, 30)}, Sizes({}, 0)},
        {"no paths", {}, Sizes({1.0}, 0)},
    };
    for (const Case& c : cases) {
        shapes::SeedSharedRandom(3);
        EXPECT_EQ(CircleFill(c.input, test::ShapeOf(c.polygons)).Count, 0) << c.name;
    }
    // A path without segments ends the packing.
    shapes::TOneShapeNew shape = test::ShapeOf({test::Rectangle(0, 0, 30, 30)});
    // The empty path is added after a rectangle that has plenty of room for radius 1. The count of
    // 0 therefore shows that it voids the whole shape and is not merely skipped.
    shape.Curve().AddPath(shapes::TOnePathNew{});
    EXPECT_EQ(CircleFill(Sizes({1.0}, 0), shape).Count, 0);
}

TEST_F(CircleFillTest, SmallSquareAndZeroSpacingAndUnsortedSizes) {
    shapes::SeedSharedRandom(11);
    const std::vector<Polygon> square{test::Rectangle(0, 0, 8, 8)};
    // With zero spacing rims may touch, so the pair check comes down to the sum of the two radii.
    const TOutputCircles small = CircleFill(Sizes({0.5}, 0.0), test::ShapeOf(square));
    EXPECT_GT(small.Count, 5);
    ExpectPackingInvariants(small, square, Sizes({0.5}, 0.0));
    // Sizes given out of order and a zero size among them are put right.
    TInputCircles input = Sizes({2.0, 0.0, 1.0}, 0.2);
    const TOutputCircles out = CircleFill(input, test::ShapeOf({test::Rectangle(0, 0, 30, 30)}));
    ExpectPackingInvariants(out, {test::Rectangle(0, 0, 30, 30)}, input);
    // ID 1 is the zero radius. The other two must keep the IDs of their original places, 0 for 2.0
    // and 2 for 1.0, which the invariants check has just compared.
    for (const TOneOutputCircle& c : out.Circle) EXPECT_NE(c.ID, 1);
}

TEST_F(CircleFillTest, CurvedOutlineIsFlattenedWithinAMillimetre) {
    // A circle of radius 20 from four cubic quarters.
    shapes::TOnePathNew path;
    // The handle length for a quarter circle of radius 20, about 11.05.
    const double k = 0.5522847498 * 20;
    const double pts[4][2] = {{20, 0}, {0, 20}, {-20, 0}, {0, -20}};
    for (int i = 0; i < 4; ++i) {
        const double* a = pts[i];
        const double* b = pts[(i + 1) % 4];
        shapes::TOneSegmentNew s;
        // The first handle is a turned a quarter counterclockwise and scaled to k, the second is b
        // turned clockwise. From (20,0) to (0,20) they are (20, 11.05) and (11.05, 20), so the
        // quarters join smoothly.
        s.SetAsCubic({a[0], a[1]}, {a[0] - (a[1] / 20) * k, a[1] + (a[0] / 20) * k},
                     {b[0] + (b[1] / 20) * k, b[1] - (b[0] / 20) * k}, {b[0], b[1]});
        path.AddSegment(s);
    }
    shapes::TOneShapeNew shape;
    shape.Curve().AddPath(path);
    shapes::SeedSharedRandom(5);
    const TOutputCircles out = CircleFill(Sizes({1.0}, 0.2), shape);
    EXPECT_GT(out.Count, 80);
    // The polygon checks cannot take a curved outline, so the farthest point of a rim is measured
    // from the origin instead. It may reach 21, as flattening and simplifying are allowed to move
    // the outline by up to 1.
    for (const TOneOutputCircle& c : out.Circle) EXPECT_LE(std::hypot(c.x, c.y) + c.R, 20.0 + 1.0);
}

// The steps on their own, where a wrong answer would not show in the invariants.
TEST(CirclePackingSteps, FlatteningSimplificationAndDensifying) {
    using namespace packing;
    TOneNodeArr nodes;
    // Only points between the ends are expected here; the segment's own start and end are not
    // among the two.
    FlattenBezierSegment({{0, 0}, {0, 0.1}, {10, 0.1}, {10, 0}}, 0, nodes);
    ASSERT_EQ(nodes.size(), 2u);  // nearly straight: the points at 1/4 and 3/4
    // The cubic's x at t = 1/4: the two control points with x = 0 add nothing, the other two give
    // 10 * (0.140625 + 0.015625) = 1.5625.
    EXPECT_NEAR(nodes[0].x, 10 * (3 * 0.25 * 0.5625 * 0 + 3 * 0.0625 * 0.75 + 0.015625), 1e-9);
    nodes.clear();
    // A strongly bent segment needs more points, but their number has to stay bounded.
    FlattenBezierSegment({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, 0, nodes);
    EXPECT_LE(nodes.size(), 32u);
    EXPECT_GT(nodes.size(), 8u);

    // Collinear nodes and the repeated closing node go; a zig-zag of 1 mm stays.
    const TOneNodeArr square{{0, 0}, {0, 5}, {0, 10}, {10, 10}, {10, 0}, {5, 0.3}, {0, 0}};
    // Of seven nodes, (0,5) lies on a straight side, (5,0.3) is only 0.3 off one and the last
    // repeats the first; the four corners remain.
    EXPECT_EQ(SimplifyPolygon(square).size(), 4u);
    const TOneNodeArr zigzag{{0, 0}, {5, 1}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(SimplifyPolygon(zigzag).size(), 5u);
    // Dropping the middle node, 0.1 off the line, would leave two. Fewer than three nodes enclose
    // nothing, so the result is empty and not a two-node remainder.
    EXPECT_TRUE(SimplifyPolygon({{0, 0}, {5, 0.1}, {10, 0}}).empty());

    std::vector<TOneShape> shapes(1);
    shapes[0].Sbp.resize(1);
    shapes[0].Sbp[0].Node = {{0, 0}, {0, 40}, {9, 40}, {9, 0}};
    DensifyBoundary(shapes, 1.0);  // limit 10: each 40 mm side in four, 9 mm sides untouched
    // Halving takes 40 to 20 and then 10, which is not above the limit. That adds three nodes on
    // each long side: 4 + 3 + 3 = 10.
    EXPECT_EQ(shapes[0].Sbp[0].Node.size(), 10u);
    // The nodes are set again because the boundary is densified in place.
    shapes[0].Sbp[0].Node = {{0, 0}, {0, 40}, {9, 40}, {9, 0}};
    DensifyBoundary(shapes, 3.0);  // limit 15: each long side in four (20 > 15), then 10
    EXPECT_EQ(shapes[0].Sbp[0].Node.size(), 10u);
}

TEST(CirclePackingSteps, TriangleSplitting) {
    using namespace packing;
    TOneTriangle t;
    t.v1 = {0, 0};
    t.v2 = {0, 10};
    t.v3 = {10, 0};
    // A marker with no relation to the corners, used below to see that pieces inherit it.
    t.i1 = 4;
    // Sums absolute areas, so pieces may come in either winding.
    auto area = [](const TOneTriangles& pieces) {
        double sum = 0;
        for (const TOneTriangle& p : pieces)
            sum += std::fabs((p.v2.x - p.v1.x) * (p.v3.y - p.v1.y) - (p.v3.x - p.v1.x) * (p.v2.y - p.v1.y)) / 2;
        return sum;
    };
    struct Case {
        TOneNode a, b;
        std::size_t pieces;
    };
    // The line y = 2 meets the sides at (0,2) and (8,2). It leaves a small triangle and a
    // quadrilateral, which takes two triangles, hence three pieces. A line through a corner cuts
    // only the opposite side and gives two.
    const Case cases[] = {
        {{-5, 2}, {15, 2}, 3},   // across, v3 alone
        {{-5, -5}, {10, 10}, 2},  // through corner v1
        {{-5, -5}, {2, 2}, 2},    // through corner v1, ending short of the far edge: its line still cuts
        {{-5, -5}, {0, 0}, 2},    // ending at corner v1: its line cuts as well
        {{-5, 5}, {0, 0}, 0},     // ending at corner v1, its line outside the triangle
        {{-5, 20}, {15, 20}, 0},  // misses
        {{2, 2}, {3, 3}, 0},      // inside, crosses nothing
        {{0, 0}, {0, 10}, 0},     // along an edge
    };
    for (const Case& c : cases) {
        const TOneTriangles pieces = SplitTriangleBySegment(c.a, c.b, t);
        ASSERT_EQ(pieces.size(), c.pieces) << c.a.x << ',' << c.a.y;
        if (!pieces.empty()) {
            // The whole triangle has area 10 * 10 / 2 = 50; a lost or doubled piece would change
            // the sum.
            EXPECT_NEAR(area(pieces), 50.0, 1e-9);
            for (const TOneTriangle& p : pieces) EXPECT_EQ(p.i1, 4);
        }
    }
}

TEST(CirclePackingSteps, TriangulationCoversTheShapeWithoutItsHole) {
    using namespace packing;
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scope(messages);
    for (const std::vector<Polygon>& polygons :
         {std::vector<Polygon>{test::Rectangle(0, 0, 40, 30), test::Rectangle(10, 10, 20, 20)},
          std::vector<Polygon>{{{0, 0}, {0, 40}, {12, 40}, {12, 12}, {40, 12}, {40, 0}}}}) {
        std::vector<TOneSbp> pool;
        ASSERT_TRUE(LoadCircleSubPaths(test::ShapeOf(polygons).Curve(), pool));
        FlattenSubPaths(pool);
        SimplifySubPaths(pool);
        std::vector<TOneShape> groups = GroupSubPathsIntoShapes(pool);
        // The hole must join its outline in one group; as a group of its own it would be filled
        // instead of left out.
        ASSERT_EQ(groups.size(), 1u);
        DensifyBoundary(groups, 1.0);
        TriangulateShape(groups[0]);
        double area = 0;
        for (const TOneTriangle& t : groups[0].TGs) area += t.Area;
        // The ring case is the one with two polygons: 1200 - 100 = 1100. The L is a 12 by 40
        // upright plus a 28 by 12 foot: 480 + 336 = 816.
        const double expected = polygons.size() == 2 ? 40 * 30 - 100 : 40 * 12 + 12 * 28;
        EXPECT_NEAR(area, expected, 1e-3);
        // Triangles come largest first. The placement visits them in this order, so it decides
        // which areas get circles first.
        for (std::size_t i = 1; i < groups[0].TGs.size(); ++i)
            EXPECT_GE(groups[0].TGs[i - 1].Area, groups[0].TGs[i].Area);
    }
}

}  // namespace

namespace {

using namespace glimra::fills::packing;

// Takes the vertex numbers from the points as well, since neighbouring triangles are recognised by
// them. The edge states s1 to s3 are left for ClassifyTriangleEdges to fill in.
TOneTriangle Corners(TOnePoint a, TOnePoint b, TOnePoint c) {
    TOneTriangle t;
    t.v1 = a;
    t.v2 = b;
    t.v3 = c;
    t.i1 = a.index;
    t.i2 = b.index;
    t.i3 = c.index;
    return t;
}

TEST(CirclePackingSteps, RimEdgesAndThePocketOfTheHull) {
    // Two clockwise triangles whose union is concave at (4, 5).
    const TOnePoint a{0, 0, false, 1}, b{0, 10, false, 2}, m{4, 5, false, 3}, c{10, 0, false, 4};
    TOneTriangles triangles{Corners(a, b, m), Corners(a, m, c)};
    ClassifyTriangleEdges(triangles);
    // s1 belongs to the edge v1-v2 and s3 to v3-v1. Here s1 is a-b, which only this triangle has.
    EXPECT_EQ(triangles[0].s1, EdgeOnRim);
    EXPECT_EQ(triangles[0].s3, EdgeShared);  // m-a, shared with a-m
    EXPECT_EQ(triangles[1].s1, EdgeShared);
    CompleteConvexHull(triangles);
    // The pocket b-m-c becomes a third triangle. The areas are 20 + 25 + 5 = 50, the full triangle
    // a-b-c.
    ASSERT_EQ(triangles.size(), 3u);
    double area = 0;
    for (const TOneTriangle& t : triangles)
        area += std::fabs((t.v2.x - t.v1.x) * (t.v3.y - t.v1.y) - (t.v3.x - t.v1.x) * (t.v2.y - t.v1.y)) / 2;
    EXPECT_NEAR(area, 50.0, 1e-9);
    // The new triangle's outer edge b-c now has to be on the rim, while its other two edges face
    // the old triangles.
    EXPECT_EQ(triangles[2].s3, EdgeOnRim);

    // A rim that is no closed chain: the completion still ends.
    TOneTriangles broken{Corners(a, b, m), Corners({20, 0, false, 5}, {20, 10, false, 6}, {24, 5, false, 7})};
    broken[1].i1 = 1;  // shares a vertex number but no edge
    ClassifyTriangleEdges(broken);
    CompleteConvexHull(broken);
    // The point is that the call returns at all; at most one triangle may have been added to the
    // two.
    EXPECT_LE(broken.size(), 3u);
}

TEST(CirclePackingSteps, ALoopDrawnAsOneSegmentLeavesNoPolygon) {
    std::vector<TOneSbp> pool(1);
    // Start and end coincide, so the two nodes left by flattening are the same point. The whole
    // sub path must then leave the pool, not just its nodes, so that grouping never sees it.
    pool[0].Seg = {{{0, 0}, {10, 10}, {-10, 10}, {0, 0}}};
    FlattenSubPaths(pool);
    ASSERT_EQ(pool[0].Node.size(), 2u);  // its start and end node only
    SimplifySubPaths(pool);
    EXPECT_TRUE(pool.empty());
}

}  // namespace

namespace {

using namespace glimra::fills::packing;

// The placement as its steps read: every edge and every circle scanned.
std::vector<TOneCircle> PlaceByFullScan(const TOneShape& shape, const TInputCircles& sizes) {
    std::vector<TOneCircle> placed;
    // Needs at least one size and the sizes in ascending order.
    const double smallest = sizes.Circle.front().R, largest = sizes.Circle.back().R;
    // A triangle gets at most 500 random points and is given up after 100 failures in a row.
    // PlaceCircles has to draw its points in exactly this pattern for the two results to match.
    for (const TOneTriangle& t : shape.TGs)
        for (int attempt = 0, failures = 0; attempt < 500 && failures < 100; ++attempt) {
            const TOneNode p = RandomPointInTriangle(t);
            // Works with squared distances, so a single root is taken after all edges, holes
            // included, have been seen.
            double h2 = 1e300;
            for (const TOneSbp& sbp : shape.Sbp)
                for (std::size_t i = 0; i < sbp.Node.size(); ++i)
                    h2 = std::min(h2, PointSegmentDistance2(p, sbp.Node[i], sbp.Node[(i + 1) % sbp.Node.size()]));
            double h = std::sqrt(h2);
            double m = 0;
            if (h >= smallest) {
                // Capping at the largest size first keeps the box test below small. A circle
                // outside that box is at least h + R + CircDist away and so could not bring m
                // below h.
                h = std::min(h, largest);
                m = h;
                for (const TOneCircle& c : placed)
                    if (std::fabs(p.x - c.x) < h + c.R + sizes.CircDist && std::fabs(p.y - c.y) < h + c.R + sizes.CircDist)
                        m = std::min(m, std::hypot(p.x - c.x, p.y - c.y) - c.R - sizes.CircDist);
            }
            // m drops below zero when the point falls inside a placed circle, which counts as a
            // failure like any other lack of room.
            if (h < smallest || m < smallest) {
                ++failures;
                continue;
            }
            // The last size not above m wins, which is the largest that fits because they ascend.
            // With 0.5, 1 and 3 and m = 2.4 it is 1.
            const TOneInputCircle* chosen = &sizes.Circle.front();
            for (const TOneInputCircle& s : sizes.Circle)
                if (s.R <= m) chosen = &s;
            placed.push_back({p.x, p.y, chosen->R, chosen->ID});
            failures = 0;
        }
    return placed;
}

TEST(CirclePackingSteps, LookupGridsPlaceTheSameCirclesAsAFullScan) {
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scope(messages);
    struct Case {
        std::vector<Polygon> polygons;
        TInputCircles sizes;
    };
    const Case cases[] = {
        {{test::Rectangle(0, 0, 120, 80)}, Sizes({1.0}, 0.0)},
        {{test::Rectangle(0, 0, 50, 50), test::Rectangle(15, 15, 35, 35)}, Sizes({0.5, 1.0, 3.0}, 0.3)},
        {{{{0, 0}, {0, 40}, {12, 40}, {12, 12}, {40, 12}, {40, 0}}}, Sizes({0.4, 2.0}, 1.5)},
    };
    for (const Case& c : cases) {
        std::vector<TOneSbp> pool;
        ASSERT_TRUE(LoadCircleSubPaths(test::ShapeOf(c.polygons).Curve(), pool));
        FlattenSubPaths(pool);
        SimplifySubPaths(pool);
        std::vector<TOneShape> groups = GroupSubPathsIntoShapes(pool);
        ASSERT_EQ(groups.size(), 1u);
        DensifyBoundary(groups, c.sizes.Circle.front().R);
        TriangulateShape(groups[0]);
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            // Seeded before each of the two placements, so that both draw the same points. The
            // triangulation is shared by the three seeds, and the equal counts show that
            // PlaceCircles replaces the earlier circles.
            shapes::SeedSharedRandom(seed);
            PlaceCircles(groups[0], c.sizes);
            shapes::SeedSharedRandom(seed);
            const std::vector<TOneCircle> expected = PlaceByFullScan(groups[0], c.sizes);
            ASSERT_EQ(groups[0].Circ.size(), expected.size()) << "seed " << seed;
            ASSERT_GT(expected.size(), 50u);
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const TOneCircle &a = groups[0].Circ[i], &b = expected[i];
                // Compared exactly, without a tolerance: one skipped edge or circle in the grid
                // would change a radius or shift all later draws.
                ASSERT_TRUE(a.x == b.x && a.y == b.y && a.R == b.R && a.ID == b.ID) << "circle " << i;
            }
        }
    }
}

}  // namespace

namespace {

using namespace glimra::fills::packing;

// A toothed ring outline: many short edges, a hull with many pockets.
Polygon Gear(int teeth, double inner, double outer) {
    // Two nodes per tooth, alternating between the inner radius at even and the outer radius at
    // odd positions.
    Polygon p;
    for (int i = 0; i < 2 * teeth; ++i) {
        const double a = 2 * 3.14159265358979 * i / (2 * teeth), r = i % 2 ? outer : inner;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// The boundary cut as its steps read: every triangle present offered to
// every segment.
void SplitByFullScan(TOneTriangles& triangles, const std::vector<std::pair<TOneNode, TOneNode>>& segments) {
    for (const auto& [a, b] : segments) {
        // A segment whose two ends are corners of one triangle is already an edge there and needs
        // no cut.
        bool isEdge = false;
        for (const TOneTriangle& t : triangles)
            isEdge = isEdge || (IsTriangleVertex(a.x, a.y, t) && IsTriangleVertex(b.x, b.y, t));
        if (isEdge) continue;
        // Fixed before the loop, so pieces appended for this segment are not offered to it again;
        // the next segment does see them.
        const std::size_t present = triangles.size();
        for (std::size_t i = 0; i < present; ++i) {
            const TOneTriangles pieces = SplitTriangleBySegment(a, b, triangles[i]);
            if (pieces.empty()) continue;
            // The first piece takes the old place and the rest go to the end. This order is part
            // of what the indexed version has to reproduce.
            triangles[i] = pieces.front();
            triangles.insert(triangles.end(), pieces.begin() + 1, pieces.end());
        }
    }
}

TEST(CirclePackingSteps, IndexedInsideTestAndBoundaryCutMatchFullScans) {
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scope(messages);
    for (const Polygon& polygon :
         {Gear(60, 20, 26), Polygon{{0, 0}, {0, 40}, {12, 40}, {12, 12}, {40, 12}, {40, 0}}}) {
        std::vector<TOneSbp> pool;
        ASSERT_TRUE(LoadCircleSubPaths(test::ShapeOf({polygon}).Curve(), pool));
        FlattenSubPaths(pool);
        SimplifySubPaths(pool);
        std::vector<TOneShape> groups = GroupSubPathsIntoShapes(pool);
        ASSERT_EQ(groups.size(), 1u);
        DensifyBoundary(groups, 0.5);
        const TOneSbp& sbp = groups[0].Sbp[0];

        // Points at random and at the nodes' own heights, where ends are raised.
        const SbpInsideTest inside(sbp);
        shapes::SeedSharedRandom(9);
        std::vector<TOneNode> points;
        const TBoundRect& box = sbp.BoundBox;
        // Reaches 1 beyond the box on both sides, so points clearly outside are tested too.
        auto within = [](double lo, double hi) { return lo - 1 + shapes::SharedRandomBelow(100000) / 1e5 * (hi - lo + 2); };
        for (int i = 0; i < 2000; ++i) points.push_back({within(box.Left, box.Right), within(box.Bottom, box.Top)});
        for (const TOneNode& n : sbp.Node) points.push_back({n.x - 0.5, n.y});
        int insideCount = 0;
        for (const TOneNode& p : points) {
            ASSERT_EQ(inside.Contains(p.x, p.y), IsPointInsideSbp(p.x, p.y, sbp)) << p.x << ',' << p.y;
            insideCount += inside.Contains(p.x, p.y);
        }
        // Two tests that both answered outside everywhere would also agree; this makes sure that
        // enough points are inside.
        EXPECT_GT(insideCount, 200);

        TOneTriangles triangles;
        shapes::TDelaunay delaunay;
        // The mesh takes whole numbers, so coordinates are scaled by 10000 and scaled back when
        // the triangles are read.
        for (const TOneNode& n : sbp.Node) delaunay.AddPoint(int(n.x * 10000), int(n.y * 10000));
        delaunay.Mesh();
        // Triangles are numbered from 1, and HowMany itself is still valid. The vertex numbers are
        // kept as indexes, by which common edges are found.
        for (int k = 1; k <= delaunay.HowMany; ++k) {
            const shapes::dTriangle& d = delaunay.Triangle[static_cast<std::size_t>(k)];
            auto at = [&](int v) {
                const shapes::dVertex& p = delaunay.Vertex[static_cast<std::size_t>(v)];
                return TOnePoint{p.x / 10000, p.y / 10000, false, v};
            };
            triangles.push_back(Corners(at(d.vv0), at(d.vv1), at(d.vv2)));
        }
        ClassifyTriangleEdges(triangles);
        CompleteConvexHull(triangles);
        std::vector<std::pair<TOneNode, TOneNode>> segments;
        for (std::size_t i = 0; i < sbp.Node.size(); ++i)
            segments.push_back({sbp.Node[i], sbp.Node[(i + 1) % sbp.Node.size()]});
        // Segments across the triangles as well, so that many pieces come.
        segments.push_back({{-30, 1}, {30, 2}});
        segments.push_back({{3, -30}, {-2, 30}});
        // Copied before any cut, so both ways start from the same triangles.
        TOneTriangles expected = triangles;
        SplitByFullScan(expected, segments);
        // Requires more than ten extra pieces, or the comparison would prove little.
        ASSERT_GT(expected.size(), triangles.size() + 10);
        SplitTrianglesByBoundary(triangles, segments);
        ASSERT_EQ(triangles.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const TOneTriangle &a = triangles[i], &b = expected[i];
            ASSERT_TRUE(a.v1.x == b.v1.x && a.v1.y == b.v1.y && a.v2.x == b.v2.x && a.v2.y == b.v2.y &&
                        a.v3.x == b.v3.x && a.v3.y == b.v3.y && a.i1 == b.i1)
                << "triangle " << i;
        }
    }
}

}  // namespace
