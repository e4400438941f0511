// The whole tracer on small shapes, in document units.
#include "centerline/CenterLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "ShapeBuilders.h"

namespace glimra::centerline::test {
namespace {

const PendingMessagesCallback NoMessages = [] {};

// Lists the nodes on the path without the control points: the first segment's start, then each
// segment's end. n segments give n + 1 nodes, a closed path gives equal first and last nodes, and
// a path without segments gives an empty list.
std::vector<shapes::TNodeSimple> EndNodes(const shapes::TOnePathNew& path) {
    std::vector<shapes::TNodeSimple> nodes;
    for (int s = 0; s < path.SegmentCount(); ++s) {
        if (s == 0) nodes.push_back(path.GetSegment(s).StartNode());
        nodes.push_back(path.GetSegment(s).EndNode());
    }
    return nodes;
}

// Inside the outer path and outside every hole of the curve.
bool InsideShape(shapes::TOneCurveNew& curve, double x, double y) {
    // Each path that holds the point flips the answer. In a ring's wall only the outer path flips
    // it, giving true; in the hole both do, giving false again.
    bool inside = false;
    for (int p = 0; p < curve.PathCount(); ++p) {
        shapes::TOnePathNew& path = curve.GetPath(p);
        if (path.IsPointInsidePath(x, y)) inside = !inside;
    }
    return inside;
}

struct BarCase {
    const char* name;
    Polygon outline;
    // The bar's middle line: a point on it and its direction.
    double mx, my, dx, dy;
    // Half the bar's extent along its direction and across it. The diagonal bar is 80 * sqrt(2),
    // about 113, long and 8 * sqrt(2), about 11.3, wide, hence 56.5 and 5.7.
    double halfLength;
    double halfWidth;
};

TEST(GetCenterLine, EachBarGivesOneLineAlongItsMiddle) {
    // Makes the diagonal direction (s, s) a unit vector, which the projections below need to come
    // out as distances.
    const double s = std::sqrt(0.5);
    const BarCase cases[] = {
        {"horizontal", Rectangle(0, 0, 100, 10), 50, 5, 1, 0, 50, 5},
        {"vertical", Rectangle(20, -40, 32, 60), 26, 10, 0, 1, 50, 6},
        {"diagonal", {{0, 8}, {8, 0}, {88, 80}, {80, 88}}, 44, 44, s, s, 56.5, 5.7},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto curve = CurveOf({c.outline});
        auto result = GetCenterLine(curve, NoMessages);
        ASSERT_EQ(result->PathCount(), 1);
        const auto nodes = EndNodes(result->GetPath(0));
        // The smallest and largest positions along the bar give the line's reach. It has to exceed
        // 1.4 half lengths, or 70 of the horizontal bar's 100 units, which leaves room for it to
        // stop short of the ends.
        double minAlong = 1e9, maxAlong = -1e9;
        for (const auto& n : nodes) {
            // Projects the node on the bar's direction and on its normal. For the horizontal bar a
            // node at (70, 6) gives along 20 and across 1. The distance across is limited only
            // where along is less than 45 from the centre.
            const double along = (n.X - c.mx) * c.dx + (n.Y - c.my) * c.dy;
            const double across = -(n.X - c.mx) * c.dy + (n.Y - c.my) * c.dx;
            // Away from the square ends the line keeps to the middle.
            if (std::abs(along) < c.halfLength - c.halfWidth) {
                EXPECT_LT(std::abs(across), 1.0) << n.X << " " << n.Y;
            }
            EXPECT_TRUE(InsideShape(curve, n.X, n.Y)) << n.X << " " << n.Y;
            minAlong = std::min(minAlong, along);
            maxAlong = std::max(maxAlong, along);
        }
        // The line runs most of the bar's length.
        EXPECT_GT(maxAlong - minAlong, 1.4 * c.halfLength);
    }
}

TEST(GetCenterLine, RingGivesOneClosedLoopBetweenItsOutlines) {
    // Radii 50 and 38 put the middle of the wall at 44.
    auto curve = CurveOf({Circle(50, 50, 50), Circle(50, 50, 38, 64, true)});
    // Guards the set-up: unless the second circle counts as a hole, the shape is no ring.
    ASSERT_EQ(curve.GetPath(1).Type_(), -1);
    auto result = GetCenterLine(curve, NoMessages);
    ASSERT_EQ(result->PathCount(), 1);
    const auto nodes = EndNodes(result->GetPath(0));
    ASSERT_GE(nodes.size(), 3u);
    EXPECT_EQ(nodes.front(), nodes.back());
    for (const auto& n : nodes) {
        const double r = std::hypot(n.X - 50, n.Y - 50);
        // Allows 41.5 to 46.5, well within the wall from 38 to 50.
        EXPECT_NEAR(r, 44, 2.5);
    }
}

TEST(GetCenterLine, LettersKeepEveryNodeInsideTheShape) {
    // L has a bend, T and H have branches and O has a hole. How many paths a branching letter
    // splits into is left open; at least one is required, and every node must lie inside.
    const std::vector<std::pair<const char*, std::vector<Polygon>>> letters = {
        {"L", {{{0, 0}, {0, 100}, {15, 100}, {15, 15}, {70, 15}, {70, 0}}}},
        {"T", {{{35, 0}, {35, 85}, {0, 85}, {0, 100}, {85, 100}, {85, 85}, {50, 85}, {50, 0}}}},
        {"H",
         {{{0, 0}, {0, 100}, {15, 100}, {15, 57}, {55, 57}, {55, 100}, {70, 100}, {70, 0}, {55, 0}, {55, 43},
           {15, 43}, {15, 0}}}},
        {"O", {Rectangle(0, 0, 70, 100), Rectangle(15, 15, 55, 85)}},
    };
    for (const auto& [name, polygons] : letters) {
        SCOPED_TRACE(name);
        auto curve = CurveOf(polygons);
        auto result = GetCenterLine(curve, NoMessages);
        ASSERT_GE(result->PathCount(), 1);
        for (int p = 0; p < result->PathCount(); ++p)
            for (const auto& n : EndNodes(result->GetPath(p)))
                EXPECT_TRUE(InsideShape(curve, n.X, n.Y)) << n.X << " " << n.Y;
    }
}

TEST(GetCenterLine, ThinOrDegenerateInputGivesNoPath) {
    // Two lines from (0, 0) over (50, 0) to (50, 50) that never return to the start, so the curve
    // has no closed path to trace.
    shapes::TOneCurveNew openOnly;
    {
        shapes::TOnePathNew open;
        shapes::TOneSegmentNew a, b;
        a.SetAsLine(0, 0, 50, 0);
        b.SetAsLine(50, 0, 50, 50);
        open.AddSegment(a);
        open.AddSegment(b);
        openOnly.AddPath(open);
        openOnly.ApproximateCurve();
    }
    const std::vector<std::pair<const char*, shapes::TOneCurveNew>> cases = {
        {"thin bar", CurveOf({Rectangle(0, 0, 100, 0.5)})},
        {"flat", CurveOf({{{0, 0}, {50, 0}, {100, 0}}})},
        {"point", CurveOf({{{3, 3}, {3, 3}, {3, 3}}})},
        {"open paths only", openOnly},
        {"no paths", shapes::TOneCurveNew{}},
    };
    for (const auto& [name, curve] : cases) {
        SCOPED_TRACE(name);
        // The result is dereferenced without a check: input with nothing to trace has to give a
        // curve without paths, not a null pointer.
        EXPECT_EQ(GetCenterLine(curve, NoMessages)->PathCount(), 0);
    }
}

TEST(GetCenterLine, GroupsHolesWithTheNarrowestOuterPathThatHoldsThem) {
    // Two rings side by side: each hole goes to its own outer path, and the
    // narrower group comes first.
    auto curve = CurveOf({Circle(200, 50, 60), Circle(200, 50, 45, 64, true), Circle(50, 50, 50),
                          Circle(50, 50, 38, 64, true)});
    auto result = GetCenterLine(curve, NoMessages);
    ASSERT_EQ(result->PathCount(), 2);
    const auto first = EndNodes(result->GetPath(0));
    const auto second = EndNodes(result->GetPath(1));
    // The group at x = 50 is 100 wide and the one at x = 200 is 120 wide, so they come out in the
    // reverse of their input order. The radii expected are the wall middles, (50 + 38) / 2 = 44
    // and (60 + 45) / 2 = 52.5.
    EXPECT_NEAR(std::hypot(first[0].X - 50, first[0].Y - 50), 44, 2.5);
    EXPECT_NEAR(std::hypot(second[0].X - 200, second[0].Y - 50), 52.5, 2.5);
    EXPECT_EQ(first.front(), first.back());
    EXPECT_EQ(second.front(), second.back());
}

TEST(CenterLineGroups, EqualWidthsKeepTheirOrderAndAHoleGoesToTheFirstThatHoldsIt) {
    // The first two paths are both 100 wide, so only their order can decide between them. The
    // third lies inside both and must go to the first; the fourth lies inside neither and must
    // appear in no group.
    shapes::TOneCurveNew curve;
    curve.AddPath(ClosedPolygon(Rectangle(0, 0, 100, 100)));
    curve.AddPath(ClosedPolygon(Rectangle(50, 0, 150, 100)));
    curve.AddPath(ClosedPolygon(Rectangle(60, 40, 80, 60)));
    curve.AddPath(ClosedPolygon(Rectangle(300, 300, 310, 310)));
    curve.ApproximateCurve();
    // Marks two outer paths (1) and two holes (-1). The types are set by hand after
    // ApproximateCurve, so the grouping is tested on exactly these values.
    const int types[] = {1, 1, -1, -1};
    for (int p = 0; p < 4; ++p) curve.GetPath(p).SetType_(static_cast<std::int8_t>(types[p]));
    const auto groups = CenterLineGroups(curve);
    ASSERT_EQ(groups.size(), 2u);
    // A group starts with its outer path, followed by its holes. The left edges 0, 60 and 50
    // identify the paths.
    ASSERT_EQ(groups[0].size(), 2u);
    EXPECT_EQ(groups[0][0].BoundBox.Left, 0);
    EXPECT_EQ(groups[0][1].BoundBox.Left, 60);
    ASSERT_EQ(groups[1].size(), 1u);
    EXPECT_EQ(groups[1][0].BoundBox.Left, 50);
}

TEST(GetCenterLine, AFailingGroupIsDroppedAndLaterGroupsAreTraced) {
    // Both bars are outer paths without holes. The narrower one, 100 wide, is traced first, so the
    // first callback falls in its group.
    auto curve = CurveOf({Rectangle(0, 0, 100, 10), Rectangle(0, 50, 200, 60)});
    int calls = 0;
    auto result = GetCenterLine(curve, [&] {
        // Throws once only. The exception must stay inside GetCenterLine and cost no more than the
        // group being traced.
        if (++calls == 1) throw std::runtime_error("window gone");
    });
    ASSERT_EQ(result->PathCount(), 1);
    const auto nodes = EndNodes(result->GetPath(0));
    // The middle of the second bar is at y = 55; a line from the first would lie near 5.
    EXPECT_NEAR(nodes[0].Y, 55, 1.0);
}

TEST(GetCenterLine, LeavesTheCallersCurveAsItIs) {
    auto curve = CurveOf({Rectangle(0, 0, 100, 10)});
    // The sampled points are what a tracer could disturb without changing the path's nodes, so
    // they are compared one by one around the call.
    const auto before = curve.GetPath(0).GetSegment(1).ApproxNodes();
    GetCenterLine(curve, NoMessages);
    const auto after = curve.GetPath(0).GetSegment(1).ApproxNodes();
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], after[i]);
}

}  // namespace
}  // namespace glimra::centerline::test
