/*
 * Checks the curve arithmetic against shapes whose answers can be worked out by hand. It covers
 * bounds, lengths, transforms, shape makers, blending, crossings, and edits of nodes and segments.
 * Many tests lean on one another's subjects: bounds and lengths judge the shape makers, and makers
 * and transforms supply the curves for crossings and edits. Y runs up throughout, so a box's top
 * is its larger Y. Tolerances are tight where the result is exact, and looser where cubics stand
 * in for circles or spirals.
 */
#include "GeometryTestHelpers.h"

#include "drawhost/geometry/Blend.h"
#include "drawhost/geometry/Crossings.h"
#include "drawhost/geometry/CurveEdits.h"
#include "drawhost/geometry/ShapeMakers.h"

#include <gtest/gtest.h>

namespace glimra::drawhost::geometry {
namespace {

TEST(ExactBounds, UsesTheCurveNotItsHandles) {
    // An arch whose handles reach y = 10; the curve itself peaks at 7.5.
    const Segment arch = Segment::MakeCubic(Point(0, 0), Point(0, 10), Point(10, 10), Point(10, 0));
    const Box box = ExactBounds(arch);
    // The height is y(t) = 30 t (1 - t), largest at t = 0.5 with 7.5. A box of the control points
    // would give 10.
    EXPECT_NEAR(box.top, 7.5, 1e-9);
    EXPECT_NEAR(box.bottom, 0.0, 1e-9);
    EXPECT_NEAR(box.left, 0.0, 1e-9);
    EXPECT_NEAR(box.right, 10.0, 1e-9);
    // A box made without values counts as empty, not as a point at the origin.
    EXPECT_TRUE(Box{}.IsEmpty());
}

TEST(ArcLength, LinesAndCircles) {
    EXPECT_DOUBLE_EQ(ArcLength(Segment::MakeLine(Point(0, 0), Point(3, 4))), 5.0);
    // Cubics only come near a true circle, hence the wider tolerance than for the rectangle, whose
    // sides add up to 2 * (20 + 10) = 60.
    EXPECT_NEAR(ArcLength(MakeEllipse(-10, 10, 10, -10)), 2 * M_PI * 10, 0.01);
    EXPECT_NEAR(ArcLength(MakeRectangle(0, 10, 20, 0)), 60.0, 1e-12);
}

TEST(Transforms, KeepTheAnchorOrPivot) {
    const Box box{0, 0, 10, 20};  // left, bottom, right, top
    struct Case {
        Geom::Affine m;
        Point in, out;
    };
    // In the first row the box goes from 10 by 20 to 20 by 10, so x doubles and y halves about (0,
    // 20): the offset (10, -20) becomes (20, -10), which lands on (20, 10). Positive angles turn
    // anticlockwise, and the two mirror flags turn over x and y in that order.
    const Case cases[] = {
        {ResizeAbout(box, 20, 10, Point(0, 20)), Point(10, 0), Point(20, 10)},   // top-left anchor
        {ResizeAbout(box, 20, 10, Point(0, 20)), Point(0, 20), Point(0, 20)},
        {ResizeAbout(box, 5, 10, box.Centre()), Point(0, 0), Point(2.5, 5)},
        {RotateAbout(Point(5, 5), 90), Point(10, 5), Point(5, 10)},
        {MirrorAbout(Point(5, 0), true, false), Point(7, 3), Point(3, 3)},
        {MirrorAbout(Point(0, 5), false, true), Point(7, 3), Point(7, 7)},
    };
    for (const Case& c : cases) {
        // Points stand on the left of the matrix, as in lib2geom; a product of transforms
        // therefore applies its left one first.
        const Point r = c.in * c.m;
        EXPECT_NEAR(r[Geom::X], c.out[Geom::X], 1e-9);
        EXPECT_NEAR(r[Geom::Y], c.out[Geom::Y], 1e-9);
    }
}

TEST(ShapeMakers, FitTheirBoxes) {
    struct Case {
        const char* name;
        SubPath path;
        Box expected;
    };
    // The makers take left, top, right, bottom while Box lists left, bottom, right, top, so the
    // numbers look shuffled between the columns. Corners given the wrong way round must yield the
    // same box.
    const Case cases[] = {
        {"rectangle", MakeRectangle(1, 9, 11, 2), {1, 2, 11, 9}},
        {"rounded rectangle", MakeRectangle(1, 9, 11, 2, 2.0), {1, 2, 11, 9}},
        {"ellipse", MakeEllipse(0, 4, 10, 0), {0, 0, 10, 4}},
        {"swapped corners", MakeEllipse(10, 0, 0, 4), {0, 0, 10, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Box b = ExactBounds(c.path);
        EXPECT_NEAR(b.left, c.expected.left, 1e-9);
        EXPECT_NEAR(b.right, c.expected.right, 1e-9);
        EXPECT_NEAR(b.bottom, c.expected.bottom, 1e-9);
        EXPECT_NEAR(b.top, c.expected.top, 1e-9);
        EXPECT_TRUE(c.path.closed);
    }
    // Each side of 10 loses 2 at both ends and keeps 6; the four quarter corners together make one
    // circle of radius 2. That is 24 + 12.57, about 36.57.
    EXPECT_NEAR(ArcLength(MakeRectangle(0, 10, 10, 0, 2.0)), 4 * 6 + 2 * M_PI * 2, 0.01);
}

TEST(ShapeMakers, SpiralTurnsOutwardsInsideItsBox) {
    for (int turns : {1, 3, 7}) {
        const SubPath spiral = MakeSpiral(-10, 10, 10, -10, turns);
        // Eight segments to a turn, so three turns give 24.
        ASSERT_EQ(static_cast<int>(spiral.segments.size()), turns * 8);
        EXPECT_NEAR(Geom::L2(spiral.StartPoint()), 0.0, 1e-12);
        EXPECT_NEAR(spiral.EndPoint()[Geom::X], 10.0, 1e-9);
        const Box b = ExactBounds(spiral);
        EXPECT_LE(b.right, 10.0 + 1e-6);
        EXPECT_GE(b.left, -10.0);
        // Each sampled point lies on r = theta / (2 pi n) * 10 to within 0.05 mm.
        double worst = 0;
        for (const Point& p : Flatten(spiral, 0.001)) {
            const double r = Geom::L2(p);
            // Near the centre a tiny shift swings the angle widely, so these points say nothing
            // useful about the spiral's shape.
            if (r < 0.5) continue;
            double theta = std::atan2(p[Geom::Y], p[Geom::X]);
            // atan2 gives -pi to pi; the fraction of a turn below needs 0 to 2 pi.
            if (theta < 0) theta += 2 * M_PI;
            const double turnsOut = r / 10 * turns;  // radius in turns
            const double frac = theta / (2 * M_PI);
            // The angle does not tell which turn a point is on, so whole turns are dropped and
            // only the offset within a turn is kept. With 3 turns, r = 5 is 1.5 turns out; at
            // theta = pi the fraction is 0.5, the difference 1.0 and the error 0. Multiplying by
            // 10 / turns, the distance between turns, makes the offset a length.
            worst = std::max(worst, std::abs(std::remainder(turnsOut - frac, 1.0)) * 10.0 / turns);
        }
        EXPECT_LT(worst, 0.05);
    }
    // No turns give an empty path.
    EXPECT_TRUE(MakeSpiral(0, 1, 1, 0, 0).Empty());
}

TEST(BlendCurves, InterpolatesByArcLength) {
    // The same straight line as one segment and as three unequal ones.
    const Paths from = {MakeLine(Point(0, 0), Point(10, 0))};
    const Paths to = {MakePolyline({Point(0, 10), Point(1, 10), Point(2, 10), Point(10, 10)}, false)};
    // Four steps divide the way into five parts, and neither end curve is among them: the heights
    // are 2, 4, 6 and 8, not 0 or 10.
    const std::vector<Paths> steps = BlendCurves(from, to, 4);
    ASSERT_EQ(steps.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        const Paths& step = steps[k];
        ASSERT_EQ(step.size(), 1u);
        const Box b = ExactBounds(step);
        EXPECT_NEAR(b.bottom, 2.0 * (k + 1), 1e-9);
        EXPECT_NEAR(b.top, 2.0 * (k + 1), 1e-9);
        EXPECT_NEAR(step[0].StartPoint()[Geom::X], 0.0, 1e-9);
        EXPECT_NEAR(step[0].EndPoint()[Geom::X], 10.0, 1e-9);
    }
    // Circles of radius 1 and 3: the middle step is a circle of radius 2.
    const std::vector<Paths> middle = BlendCurves({MakeEllipse(-1, 1, 1, -1)}, {MakeEllipse(-3, 3, 3, -3)}, 1);
    ASSERT_EQ(middle.size(), 1u);
    EXPECT_TRUE(middle[0][0].closed);
    EXPECT_LT(testing::MaxRadiusError(middle[0], Point(0, 0), 2.0), 0.01);
    // No steps asked for, or nothing to start from, gives an empty result.
    EXPECT_TRUE(BlendCurves(from, to, 0).empty());
    EXPECT_TRUE(BlendCurves({}, to, 3).empty());
}

TEST(Crossings, OfSegmentPairs) {
    // y(t) = 30 t (1 - t): height h is reached at t = (1 -+ sqrt(1 - 4h / 30)) / 2.
    const Segment arch = Segment::MakeCubic(Point(0, 0), Point(0, 10), Point(10, 10), Point(10, 0));
    // The sign picks the side: -1 the rising left half, 1 the falling right half. For h = 3 the
    // root is about 0.775, so t is about 0.113 and 0.887.
    auto archAt = [&](double h, double sign) { return arch.PointAt((1 + sign * std::sqrt(1 - 4 * h / 30)) / 2); };
    struct Case {
        const char* name;
        Segment a, b;
        std::vector<Point> points;
    };
    // The last pair is the arch and its mirror image about y = 3.75. They meet where the arch
    // itself has that height, at t of about 0.146 and 0.854.
    const Case cases[] = {
        {"line/line", Segment::MakeLine(Point(0, 0), Point(10, 10)), Segment::MakeLine(Point(0, 10), Point(10, 0)), {Point(5, 5)}},
        {"parallel", Segment::MakeLine(Point(0, 0), Point(10, 0)), Segment::MakeLine(Point(0, 1), Point(10, 1)), {}},
        {"apart", Segment::MakeLine(Point(0, 0), Point(1, 1)), Segment::MakeLine(Point(5, 0), Point(6, -1)), {}},
        {"line/cubic", Segment::MakeLine(Point(-1, 3), Point(11, 3)), arch,
         {archAt(3.0, -1), archAt(3.0, 1)}},
        {"cubic/cubic", arch, Transformed(arch, MirrorAbout(Point(0, 3.75), false, true)),
         {archAt(3.75, -1), archAt(3.75, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Crossing> found = SegmentCrossings(c.a, c.b);
        // Sorted by x to match the expected points, so the test asks nothing about the order in
        // which one pair's crossings are found.
        std::sort(found.begin(), found.end(), [](auto& x, auto& y) { return x.point[Geom::X] < y.point[Geom::X]; });
        ASSERT_EQ(found.size(), c.points.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_NEAR(Geom::distance(found[i].point, c.points[i]), 0.0, 1e-6);
            // Each parameter must lead to the same point on its own segment; the right point with
            // the two parameters exchanged would fail here.
            EXPECT_NEAR(Geom::distance(c.a.PointAt(found[i].firstT), c.points[i]), 0.0, 1e-6);
            EXPECT_NEAR(Geom::distance(c.b.PointAt(found[i].secondT), c.points[i]), 0.0, 1e-6);
        }
    }
}

TEST(Crossings, OfLongCurvesAndOfACurveWithItself) {
    std::vector<Point> flat, zigzag;
    // The zigzag jumps between -1 and 1 at each whole x, so each of its 1000 segments meets the
    // flat line halfway, at i + 0.5.
    for (int i = 0; i <= 1000; ++i) {
        flat.push_back(Point(i, 0));
        zigzag.push_back(Point(i, i % 2 ? 1 : -1));
    }
    const std::vector<Crossing> found = CrossingsBetween({MakePolyline(flat, false)}, {MakePolyline(zigzag, false)});
    ASSERT_EQ(found.size(), 1000u);
    // Here the order does matter: crossings are expected from the start of the first curve to its
    // end, each with the matching segment number on both.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(found[i].first.segment, i);
        EXPECT_EQ(found[i].second.segment, i);
        EXPECT_NEAR(found[i].point[Geom::X], i + 0.5, 1e-9);
    }
    // A figure eight crosses itself once; its joints are no crossings.
    const Paths eight = {MakePolyline({Point(0, 0), Point(10, 10), Point(10, 0), Point(0, 10), Point(0, 0)}, true)};
    // The two diagonals meet at (5, 5). Neighbouring segments also share their end points, and
    // these must not be reported; the square below, which has only such joints, gives nothing.
    const std::vector<Crossing> self = SelfCrossings(eight);
    ASSERT_EQ(self.size(), 1u);
    EXPECT_NEAR(Geom::distance(self[0].point, Point(5, 5)), 0.0, 1e-9);
    EXPECT_TRUE(SelfCrossings({testing::Square(0, 0, 5)}).empty());
    // Two circles crossing twice.
    EXPECT_EQ(CrossingsBetween({MakeEllipse(0, 10, 10, 0)}, {MakeEllipse(5, 10, 15, 0)}).size(), 2u);
}

TEST(CurveEdits, NearestSegmentAndHitTest) {
    const Paths frame = {testing::Square(0, 0, 20), testing::Square(5, 5, 10)};
    // The point lies 0.1 below the inner square's lower side, which runs from x = 5 to 15, so x =
    // 10 is its middle. The outer square's nearest side is 4.9 away.
    const auto hit = NearestSegment(frame, Point(10, 4.9), 0.5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->ref.subPath, 1);
    EXPECT_EQ(hit->ref.segment, 0);
    EXPECT_NEAR(hit->t, 0.5, 1e-9);
    EXPECT_NEAR(hit->distance, 0.1, 1e-9);
    // Halfway between the two lower sides, 2.5 from each and beyond the reach of 0.5.
    EXPECT_FALSE(NearestSegment(frame, Point(10, 2.5), 0.5));
    // The last argument says whether the inside counts. The same point in the band is hit when it
    // does and missed when it does not, while the hole is missed even then.
    EXPECT_TRUE(HitTest(frame, Point(2, 2), 0.1, true));
    EXPECT_FALSE(HitTest(frame, Point(2, 2), 0.1, false));
    EXPECT_FALSE(HitTest(frame, Point(10, 10), 0.1, true));
    EXPECT_TRUE(HitTest(frame, Point(10, 15.05), 0.1, false));
}

TEST(CurveEdits, SplitAndOpen) {
    SubPath circle = MakeEllipse(-1, 1, 1, -1);
    const Point mid = circle.segments[1].PointAt(0.3);
    // Returns the index of the new node, which is also that of the segment starting there; the
    // later segments move up by one.
    EXPECT_EQ(SplitSegmentAt(circle, 1, 0.3), 2);
    ASSERT_EQ(circle.segments.size(), 5u);
    // The second part covers t from 0.3 to 1 of the old segment, so its own middle is the old 0.3
    // + 0.7 * 0.5 = 0.65, the value compared below.
    EXPECT_NEAR(Geom::distance(circle.segments[2].start, mid), 0.0, 1e-12);
    EXPECT_EQ(circle.segments[1].end, circle.segments[2].start);
    // The split keeps the shape.
    EXPECT_NEAR(Geom::distance(circle.segments[2].PointAt(0.5), MakeEllipse(-1, 1, 1, -1).segments[1].PointAt(0.65)), 0, 1e-9);
    // A split at the very start adds no segment of no length; it names the node already there.
    EXPECT_EQ(SplitSegmentAt(circle, 0, 0.0), 0);

    // A closed path opened at a node stays one path: it now begins and ends at that node, and no
    // segment is lost.
    const Paths opened = OpenPathAtNode(circle, 2);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_FALSE(opened[0].closed);
    EXPECT_EQ(opened[0].StartPoint(), mid);
    EXPECT_EQ(opened[0].EndPoint(), mid);

    // An open path falls in two instead: of its five segments, three lie before node 3 and two
    // after it. At its first node there is nothing to cut off, so it stays one path.
    const Paths halves = OpenPathAtNode(opened[0], 3);
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_EQ(halves[0].segments.size(), 3u);
    EXPECT_EQ(halves[1].segments.size(), 2u);
    EXPECT_EQ(halves[0].EndPoint(), halves[1].StartPoint());
    EXPECT_EQ(OpenPathAtNode(opened[0], 0).size(), 1u);
}

TEST(CurveEdits, KindsAndTangents) {
    Segment s = Segment::MakeLine(Point(0, 0), Point(9, 3));
    // The handles go to the thirds of the line, (3, 1) and (6, 2), so the shape does not change
    // with the kind.
    SetSegmentKind(s, SegmentKind::Cubic);
    EXPECT_EQ(s.kind, SegmentKind::Cubic);
    EXPECT_NEAR(Geom::distance(s.control1, Point(3, 1)), 0, 1e-12);
    EXPECT_NEAR(Geom::distance(s.control2, Point(6, 2)), 0, 1e-12);
    SetSegmentKind(s, SegmentKind::Line);
    EXPECT_EQ(s.kind, SegmentKind::Line);

    // A right-angle corner made smooth: both handles on one line through the node.
    SubPath corner = MakePolyline({Point(0, 0), Point(10, 0), Point(10, 10)}, false);
    SetNodeKind(corner, 1, NodeKind::Smooth);
    // Both handles are taken relative to the node. A cross product of zero puts them on one line,
    // and a negative dot product puts them on opposite sides; without the second check a cusp
    // would pass.
    const Point in = corner.segments[0].control2 - Point(10, 0), out = corner.segments[1].control1 - Point(10, 0);
    EXPECT_NEAR(Geom::cross(in, out), 0.0, 1e-9);
    EXPECT_LT(Geom::dot(in, out), 0.0);
    // Symmetric asks for equal lengths on top of the smooth direction.
    SetNodeKind(corner, 1, NodeKind::Symmetric);
    EXPECT_NEAR(Geom::L2(corner.segments[0].control2 - Point(10, 0)), Geom::L2(corner.segments[1].control1 - Point(10, 0)), 1e-9);

    // The angle is in degrees. With the last argument true the incoming handle turns as well, so
    // the curve arrives at 45 degrees and leaves at 45 degrees.
    SetStartTangentDirection(corner, 1, 45.0, true);
    const Point dir = corner.segments[1].control1 - corner.segments[1].start;
    EXPECT_NEAR(std::atan2(dir[Geom::Y], dir[Geom::X]) * 180 / M_PI, 45.0, 1e-9);
    // Taken from handle to node, the way the curve travels, so it can be compared with the
    // outgoing direction without adding half a turn.
    const Point back = corner.segments[0].end - corner.segments[0].control2;
    EXPECT_NEAR(std::atan2(back[Geom::Y], back[Geom::X]) * 180 / M_PI, 45.0, 1e-9);
}

}  // namespace
}  // namespace glimra::drawhost::geometry
