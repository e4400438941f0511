/*
 * Checks how guide curves are cut to the part inside an area, and how points are told inside from
 * outside. Guides go through ClipGuidesToArea as lines, polylines and closed rings, and the
 * resulting pieces are checked for count, order, ends, segment kind and closedness. The areas are
 * a plain square and a square with a hole, where a second contour inside the first takes its
 * inside away by the even-odd rule. EdgeGrid answers inside questions both in its own test and as
 * a check on clipped arcs.
 */
#include "GeometryTestHelpers.h"

#include "drawhost/geometry/Clip.h"
#include "drawhost/geometry/EdgeGrid.h"
#include "drawhost/geometry/ShapeMakers.h"

#include <gtest/gtest.h>

namespace glimra::drawhost::geometry {
namespace {

using testing::Square;

// 20 x 20 with a 10 x 10 hole in the middle.
Paths Frame() { return {Square(0, 0, 20), Square(5, 5, 10)}; }

TEST(ClipGuidesToArea, RowsGivePiecesInOrderAlongTheGuide) {
    struct Case {
        Point from, to;
        // A pair falls when the guide runs from right to left, so direction is checked along with
        // extent.
        std::vector<std::pair<double, double>> pieces;  // x ranges in guide order
    };
    // The row at y = 10 meets the hole from 5 to 15 and falls into two pieces; at y = 2 it passes
    // below the hole and stays whole. A guide wholly in the hole gives nothing, and one wholly in
    // the frame comes back uncut.
    const Case cases[] = {
        {Point(-5, 10), Point(25, 10), {{0, 5}, {15, 20}}},
        {Point(25, 10), Point(-5, 10), {{20, 15}, {5, 0}}},
        {Point(-5, 2), Point(25, 2), {{0, 20}}},
        {Point(-5, 30), Point(25, 30), {}},
        {Point(6, 10), Point(14, 10), {}},
        {Point(2, 2), Point(3, 2), {{2, 3}}},
    };
    for (const Case& c : cases) {
        const Paths result = ClipGuidesToArea({MakeLine(c.from, c.to)}, Frame());
        ASSERT_EQ(result.size(), c.pieces.size());
        for (size_t i = 0; i < result.size(); ++i) {
            ASSERT_EQ(result[i].segments.size(), 1u);
            EXPECT_EQ(result[i].segments[0].kind, SegmentKind::Line);
            EXPECT_FALSE(result[i].closed);
            EXPECT_NEAR(result[i].StartPoint()[Geom::X], c.pieces[i].first, 1e-9);
            EXPECT_NEAR(result[i].EndPoint()[Geom::X], c.pieces[i].second, 1e-9);
        }
    }
}

TEST(ClipGuidesToArea, PolylineStaysOnePieceWhileInside) {
    // Enters the left side at (0, 1.5) and leaves through the bottom at (4, 0). Both inner corners
    // survive, hence three segments in one piece.
    const SubPath zigzag = MakePolyline({Point(-1, 1), Point(3, 3), Point(4, 1), Point(4, -3)}, false);
    const Paths result = ClipGuidesToArea({zigzag}, Frame());
    ASSERT_EQ(result.size(), 1u);
    ASSERT_EQ(result[0].segments.size(), 3u);
    EXPECT_NEAR(result[0].StartPoint()[Geom::X], 0.0, 1e-9);
    EXPECT_NEAR(result[0].EndPoint()[Geom::Y], 0.0, 1e-9);
}

TEST(ClipGuidesToArea, RingsAreCutIntoCubicArcsOnTheBoundary) {
    // A circle of radius 12 about the frame's centre leaves the square at the
    // middle of each side: four arcs inside, around the corners.
    const SubPath ring = MakeEllipse(-2, 22, 22, -2);
    const Paths result = ClipGuidesToArea({ring}, {Square(0, 0, 20)});
    // The radius of 12 exceeds the 10 to each side's middle but not the 14.14 to each corner, so
    // the ring crosses each side twice.
    ASSERT_EQ(result.size(), 4u);
    const EdgeGrid grid(AreaEdges({Square(0, 0, 20)}, 0.002));
    for (const SubPath& piece : result) {
        for (const Segment& s : piece.segments) EXPECT_EQ(s.kind, SegmentKind::Cubic);
        for (Point end : {piece.StartPoint(), piece.EndPoint()}) {
            const double x = end[Geom::X], y = end[Geom::Y];
            const double toBoundary = std::min({std::abs(x), std::abs(x - 20), std::abs(y), std::abs(y - 20)});
            EXPECT_LT(toBoundary, 1e-6);
            // The cubic circle itself is within 0.03% of its radius.
            EXPECT_NEAR(Geom::distance(end, Point(10, 10)), 12.0, 0.004);
        }
        EXPECT_TRUE(grid.IsInside(piece.segments.front().PointAt(0.5)));
    }
}

TEST(ClipGuidesToArea, ClosedGuideKeepsItsStartPieceWhole) {
    const Paths area = {Square(0, 0, 20)};
    // Wholly inside: stays closed.
    const Paths whole = ClipGuidesToArea({Square(2, 2, 16)}, area);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_TRUE(whole[0].closed);
    EXPECT_EQ(whole[0].segments.size(), 4u);
    // Start inside, cut elsewhere: the piece through the start is one piece.
    const SubPath ring = Transformed(MakeEllipse(-2, 22, 22, -2), RotateAbout(Point(10, 10), 45));
    const Paths pieces = ClipGuidesToArea({ring}, area);
    ASSERT_EQ(pieces.size(), 4u);
    // Pieces cut from a closed guide are joined across its start: the first begins at a cut before
    // that point and has a node there, instead of being split in two.
    EXPECT_GT(Geom::distance(pieces[0].StartPoint(), ring.StartPoint()), 1.0);
    bool passesStart = false;
    for (const Segment& s : pieces[0].segments) passesStart |= Geom::distance(s.end, ring.StartPoint()) < 1e-9;
    EXPECT_TRUE(passesStart);
}

TEST(EdgeGrid, InsideFollowsEvenOdd) {
    const EdgeGrid grid(AreaEdges(Frame(), 0.002));
    // The band lies in one square, an odd count; the middle lies in both, an even count, and so is
    // outside.
    EXPECT_TRUE(grid.IsInside(Point(2, 2)));
    EXPECT_FALSE(grid.IsInside(Point(10, 10)));
    EXPECT_FALSE(grid.IsInside(Point(-1, 10)));
    EXPECT_FALSE(grid.IsInside(Point(21, 10)));
}

}  // namespace
}  // namespace glimra::drawhost::geometry
