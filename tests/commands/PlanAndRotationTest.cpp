/*
 * Checks the angle chosen for fill stones and the planning of stone rows along a curve. The
 * rotation test reseeds the shared random source before each measurement, so its results depend on
 * how many numbers a call draws. The planning tests call free functions with small tables and
 * compare contour directions, segment ranges and rows; a row carries its filter index, its
 * distance from the curve and its spacing.
 */
#include <gtest/gtest.h>

#include "CommandFixture.h"
#include "editing/AlongCurvePlan.h"
#include "fills/FillStoneRotation.h"
#include "shapes/SharedRandom.h"

using namespace glimra;
using namespace glimra::editing;
using glimra::shapes::TDirections;
using enum glimra::shapes::TDirection;

namespace {

TEST(FillStoneRotation, RuleAndOneRandomNumberPerStone) {
    struct Case {
        std::uint8_t rotate;
        double base;
        double expected;  // the random part added separately for Rotate 3
    };
    // With base 30, option 0 keeps the angle and option 1 adds 90 degrees, giving 120. The other
    // options drop the base and start from 0, and so does the out-of-sequence value 7.
    const Case cases[] = {{0, 30, 30}, {1, 30, 120}, {2, 30, 0}, {3, 30, 0}, {7, 30, 0}};
    for (const Case& c : cases) {
        shapes::SeedSharedRandom(99);
        const double angle = fills::FillStoneAngle(c.base, c.rotate);
        // The same seed replays the sequence, so this draw is the number FillStoneAngle consumed.
        // A draw of 1234 stands for 123.4 degrees, and the largest, 3599, for 359.9.
        shapes::SeedSharedRandom(99);
        const int drawn = shapes::SharedRandomBelow(3600);
        const double expected = c.expected + (c.rotate == 3 ? drawn / 10.0 : 0.0);
        EXPECT_DOUBLE_EQ(angle, expected) << int(c.rotate);
        // The next number is the same whatever the option: one was drawn.
        const int next = shapes::SharedRandomBelow(3600);
        shapes::SeedSharedRandom(99);
        fills::FillStoneAngle(c.base, c.rotate);
        EXPECT_EQ(shapes::SharedRandomBelow(3600), next) << int(c.rotate);
    }
}

TEST(AlongCurvePlan, ContourDirectionsByMethod) {
    struct Case {
        int method, direction;
        TDirections expected;
    };
    // Method 0 ignores the direction. Method 1 maps it to inside, outside or both, and a direction
    // outside 0..2 gives an empty result instead of a default.
    const Case cases[] = {
        {0, 0, {qxContourDuplicateOriginal}}, {0, 2, {qxContourDuplicateOriginal}},
        {1, 0, {qxContourInside}},            {1, 1, {qxContourOutside}},
        {1, 2, {qxContourOutside, qxContourInside}},
        {1, 3, {}},                           {1, -1, {}},
        {2, 0, {}},                           {5, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlongCurveContourDirections(c.method, c.direction), c.expected) << c.method << ' ' << c.direction;
}

TEST(AlongCurvePlan, PickedNodesRestrictOnlyTheCurveItself) {
    struct Case {
        int method;
        shapes::TTwoPointsSelected picked;
        int paths;
        AlongCurveSegmentRange expected;
    };
    // Paths are picked counting from 1 and returned counting from 0. Nodes 3 to 6 are joined by
    // segments 3, 4 and 5, so the last segment is one less than the last node.
    const Case cases[] = {
        {0, {true, 2, 3, 6}, 3, {true, 1, 3, 5}},
        {0, {true, 1, 1, 2}, 1, {true, 0, 1, 1}},
        {0, {false, -1, -1, -1}, 1, {}},
        {0, {true, 4, 1, 3}, 3, {}},  // a path the outline does not have
        {1, {true, 1, 1, 3}, 2, {}},  // contour rows are filled whole
        {2, {true, 1, 1, 3}, 1, {}},
    };
    for (const Case& c : cases) {
        const AlongCurveSegmentRange range = AlongCurveNodeRange(c.method, c.picked, c.paths);
        EXPECT_EQ(range.OnePath, c.expected.OnePath) << c.method << ' ' << c.picked.Path;
        // Without the restriction to one path the remaining fields are not part of the result and
        // are left unchecked.
        if (!range.OnePath) continue;
        EXPECT_EQ(range.PathIndex, c.expected.PathIndex);
        EXPECT_EQ(range.StartSegment, c.expected.StartSegment);
        EXPECT_EQ(range.EndSegment, c.expected.EndSegment);
    }
}

TEST(AlongCurvePlan, DepthRowsLieEdgeToEdge) {
    const shapes::TFilterStones filter = test::FilterOf({test::Stone2mm, test::Stone3mm});
    const double gap = 0.5, dy = 1.0, dx = 0.8;
    const std::vector<DepthRow> rows = PlanDepthRows(filter, 4, dx, dy, gap, 0.5, 0.0);
    ASSERT_EQ(rows.size(), 4u);
    const shapes::IntegerArr order = shapes::BuildColorOrder(filter.Order, 4, 2);
    double previousOuterEdge = 0.0;
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(rows[r].FilterIndex, order[r]);
        const double R = filter.Stone[rows[r].FilterIndex].R;
        // Distance minus radius is the inner edge of the row. If the first stone has radius 1.5,
        // its centre lies at 0.5 + 1.5 = 2.0, its outer edge at 3.5 and the next inner edge at
        // 4.5.
        EXPECT_NEAR(rows[r].Distance - R - previousOuterEdge, r == 0 ? gap : dy, 1e-12) << r;
        // Spacing grows linearly from row to row: 0.8, 1.2, 1.6, 2.0.
        EXPECT_NEAR(rows[r].Spacing, dx * (1 + 0.5 * r), 1e-12) << r;
        previousOuterEdge = rows[r].Distance + R;
    }
    // Row acceleration widens every step of row r by 1 + r x AccelerationDY.
    const std::vector<DepthRow> grown = PlanDepthRows(filter, 3, dx, dy, gap, 0.0, 1.0);
    const double R0 = filter.Stone[grown[0].FilterIndex].R, R1 = filter.Stone[grown[1].FilterIndex].R;
    // Unaccelerated centres would be R0 + dy + R1 apart. In this sum row 1 has the factor 2, and
    // it shows on the radius R1.
    EXPECT_NEAR(grown[1].Distance - grown[0].Distance, R0 + dy + 2 * R1, 1e-12);
}

TEST(AlongCurvePlan, EmptyFilterPlansNothing) {
    EXPECT_TRUE(PlanDepthRows(shapes::TFilterStones{}, 4, 1, 1, 1, 0, 0).empty());
    EXPECT_TRUE(PlanDepthRows(test::FilterOf({test::Stone2mm}), 0, 1, 1, 1, 0, 0).empty());
    EXPECT_FALSE(FilterHasStones(shapes::TFilterStones{}));
    shapes::TFilterStones counted;
    counted.Count = 2;  // a count without stones is still empty
    EXPECT_FALSE(FilterHasStones(counted));
    EXPECT_DOUBLE_EQ(FilterMaxRadius(test::FilterOf({test::Stone1mm, test::Stone3mm})), 1.5);
    // The result equals 2 x (0.5 + 2 x 1.5), two full steps of gap plus stone diameter.
    EXPECT_DOUBLE_EQ(OffsetRowDistance(2, 0.5, 1.5), 7.0);
}

}  // namespace
