/*
 * Checks paths built from line and cubic segments: closure, copying and stones, queries for
 * position, direction, inside and nearest point, parallel copies, and reading a path from a host
 * object. Expected results are either worked out by hand on small polylines or computed by a plain
 * walk over the straight pieces of the approximation, which the path's own answers must then equal
 * exactly. The approximation has to exist before its pieces can be collected, so the helpers and
 * tests first ask for Length or work on a path that GetParallelPath has handled. Random input
 * comes from generators with fixed seeds, so a failing case can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "PathTestSupport.h"
#include "hostapi/IVGSegment.h"
#include "hostapi/IVGSegments.h"
#include "hostapi/IVGSubPath.h"
#include "shapes/OnePath.h"

namespace glimra::shapes {
namespace {

using test::Polyline;
using test::PolylineOf;
using test::Square;
using test::FakeNode;

// A wavy closed outline of many Bezier pieces, for comparing the indexed
// queries with a plain walk.
TOnePathNew Flower(int petals) {
    TOnePathNew path;
    std::vector<TNodeSimple> nodes;
    for (int i = 0; i <= petals; ++i) {
        // The angle wraps with i % petals but the radius follows i itself, so the outline meets
        // its start exactly when petals is even. With 40, node 40 has angle 0 and radius 20 just
        // like node 0; an odd count would end on radius 11 and leave the outline open.
        const double a = 2 * Pi * (i % petals) / petals;
        const double r = (i % 2 == 0) ? 20.0 : 11.0;
        nodes.push_back({r * std::cos(a), r * std::sin(a)});
    }
    for (int i = 0; i < petals; ++i) {
        TOneSegmentNew s;
        const TNodeSimple a = nodes[i], b = nodes[i + 1];
        // Both handles are pushed sideways by 0.4 of the chord along (dy, -dx), to the right of
        // travel. The nodes run anticlockwise, so the pieces bulge outwards. A chord from (0, 0)
        // to (10, 0) would get the handles (0, -4) and (10, -4).
        s.SetAsCubic(a, {a.X + (b.Y - a.Y) * 0.4, a.Y - (b.X - a.X) * 0.4}, {b.X + (b.Y - a.Y) * 0.4, b.Y - (b.X - a.X) * 0.4},
                     b);
        path.AddSegment(s);
    }
    path.SetFClosed(true);
    return path;
}

// One straight stretch between neighbouring approximation nodes, kept in the direction of travel
// so that its angle can be compared with the path's tangent.
struct Piece {
    TNodeSimple a, b;
};

// Flattens the path into pieces in path order. No piece is made between the last node of one
// segment and the first of the next, because these are the same place.
std::vector<Piece> PiecesOf(TOnePathNew& path) {
    // Asking for the length makes the path build its approximation, whose nodes are read below.
    path.Length();
    std::vector<Piece> pieces;
    // Reading through a const reference keeps to const access, so collecting the pieces does not
    // count as a caller's change to the segments.
    const TOnePathNew& p = path;
    for (int s = 0; s < p.SegmentCount(); ++s) {
        const auto& nodes = p.GetSegment(s).ApproxNodes();
        for (std::size_t i = 1; i < nodes.size(); ++i) pieces.push_back({nodes[i - 1], nodes[i]});
    }
    return pieces;
}

// The even-odd count over every piece, as the walk does it.
bool WalkInside(const std::vector<Piece>& pieces, double X, double Y) {
    bool inside = false;
    for (const Piece& p : pieces) {
        const double a = p.a.X, c = p.b.X;
        double b = p.a.Y, d = p.b.Y;
        // A piece whose upper end is level with the point has that end raised, so the piece
        // counts; one whose lower end is level is lifted clear by the next line and does not. A
        // node between a piece below and a piece above is therefore counted once. For Y = 10, a
        // piece from height 0 to 10 becomes 0 to 10.0001 and counts, while one from 10 to 20
        // becomes 10.0001 to 20 and does not.
        if (Y == std::max(b, d)) (b >= d ? b : d) += 0.0001;
        // This must follow the raising of the upper end: on a horizontal piece at the height Y the
        // first line lifts one end and this one the other, so the piece drops out entirely.
        if (Y == std::min(b, d)) (b < d ? b : d) += 0.0001;
        // The strict comparison also guarantees that b and d differ, so the division below cannot
        // be by zero.
        if (std::min(b, d) < Y && Y < std::max(b, d)) {
            // Crossings to the left of the point are counted. A piece wholly to the left needs no
            // arithmetic; otherwise the crossing's X at height Y is worked out, and a point
            // exactly on it does not count as past it.
            if (X > std::max(a, c)) inside = !inside;
            else if (std::min(a, c) <= X && X <= std::max(a, c) && X > ((c - a) * Y + (a * d - c * b)) / (d - b))
                inside = !inside;
        }
    }
    return inside;
}

TEST(PathBasics, ClosedIsGeometricAndInsideNeedsTheHostFlag) {
    TOnePathNew open = Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, false);
    // The outline returns to its first node, which is enough for Closed, but the point (8, 2)
    // within the triangle is reported inside only once FClosed is set. The converse holds too: the
    // flag does not make a single line closed.
    EXPECT_TRUE(open.Closed());
    EXPECT_FALSE(open.IsPointInsidePath(8, 2));
    open.SetFClosed(true);
    EXPECT_TRUE(open.IsPointInsidePath(8, 2));
    EXPECT_FALSE(Polyline({{0, 0}, {10, 0}}, true).Closed());
    EXPECT_FALSE(TOnePathNew().Closed());
}

TEST(PathBasics, StonesAddRemoveAndResize) {
    TOnePathNew path;
    for (int i = 0; i < 3; ++i) path.AddStoneByParameters(10 + i, i, 0, i, 0, 5, 2);
    // Indexes just below and just past the valid range 0 to 2 must be ignored without removing a
    // stone.
    path.RemoveStone(-1);
    path.RemoveStone(3);
    ASSERT_EQ(path.StoneCount(), 3);
    path.RemoveStone(1);
    ASSERT_EQ(path.StoneCount(), 2);
    EXPECT_EQ(path.GetStone(0).ID, 10);
    EXPECT_EQ(path.GetStone(1).ID, 12);
    EXPECT_FALSE(path.GetStone(1).Enabled);
    // Growing from two stones to four appends blank ones, with ID 0 and size 0.
    path.SetStoneCount(4);
    EXPECT_EQ(path.GetStone(3).ID, 0);
    EXPECT_EQ(path.GetStone(3).Size, 0.0);
}

TEST(PathBasics, CopyIsDeep) {
    TOnePathNew path = Square(0, 0, 10);
    path.AddStoneByParameters(1, 0, 0, 0, 0, 0, 0);
    // The approximation is built before copying, so that the copy has nodes of its own to change
    // and sharing them with the source would show.
    path.Length();
    auto copy = path.GetCopy();
    copy->GetSegment(0).SetApproxNode(0, {-3, -3});
    copy->Stones()[0].X = 42;
    EXPECT_EQ(std::as_const(path).GetSegment(0).GetApproxNode(0), (TNodeSimple{0, 0}));
    EXPECT_EQ(path.GetStone(0).X, 0);
    // Node 0 of the copy now lies about 13.3 from its successor instead of 10, yet the length
    // stays 40: moving one approximation node this way does not alter what Length returns.
    EXPECT_DOUBLE_EQ(copy->Length(), 40.0);
}

TEST(PathBasics, DummyPathRunsRoundTheBox) {
    TOnePathNew path;
    // The box is given as left, top, right, bottom. The path starts at the lower left corner and
    // goes up, across the top, down and back, so its length is 4 x 3 = 12, stored without a call
    // to Length.
    path.CreateDummyPathFromBox({1, 5, 4, 2});
    ASSERT_EQ(path.SegmentCount(), 4);
    EXPECT_EQ(path.GetSegment(0).StartNode(), (TNodeSimple{1, 2}));
    EXPECT_EQ(path.GetSegment(0).EndNode(), (TNodeSimple{1, 5}));
    EXPECT_EQ(path.GetSegment(1).EndNode(), (TNodeSimple{4, 5}));
    EXPECT_EQ(path.GetSegment(2).EndNode(), (TNodeSimple{4, 2}));
    EXPECT_TRUE(path.Closed());
    EXPECT_TRUE(path.FClosed());
    EXPECT_DOUBLE_EQ(path.StoredLength(), 12.0);
}

TEST(PathQueries, PointAndTangentAlongThePath) {
    TOnePathNew path = Polyline({{0, 0}, {10, 0}, {10, 5}}, false);
    struct Case { double offset, x, y, tangent; } cases[] = {
        {0, 0, 0, 0},    {4, 4, 0, 0},    {10, 10, 0, 0},  // the first piece holds its end
        {12, 10, 2, 90}, {15, 10, 5, 90},
        {15.5, 10, 5, 0}, {-1, 10, 5, 0},  // outside: the end point, no direction
    };
    for (const Case& c : cases) {
        // Starting from -1 makes an output that was not written visible, since no case expects
        // that value.
        double x = -1, y = -1;
        const TNodeSimple p = path.GetPointPositionAt_New(x, y, c.offset);
        EXPECT_NEAR(x, c.x, 1e-12) << c.offset;
        EXPECT_NEAR(y, c.y, 1e-12) << c.offset;
        EXPECT_EQ(p, (TNodeSimple{x, y}));
        EXPECT_NEAR(path.GetTangentAt_New(c.offset), c.tangent, 1e-9) << c.offset;
    }
    // Repeated nodes give pieces of no direction; the path's direction there
    // comes from the piece that follows.
    TOnePathNew repeated = Polyline({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 5}, {10, 5}}, false);
    // At 10 and 15 a real piece ends and a repeated node follows. The piece that ends there
    // answers first, so the directions are 0 and 90, not those of the empty piece.
    struct Direction { double offset, tangent; } directions[] = {{0, 0}, {5, 0}, {10, 0}, {12, 90}, {15, 90}};
    for (const Direction& d : directions) EXPECT_NEAR(repeated.GetTangentAt_New(d.offset), d.tangent, 1e-9) << d.offset;

    TOnePathNew empty;
    // With no segments there is no end point to fall back on, so x and y must keep the values the
    // caller put in.
    double x = 7, y = 8;
    empty.GetPointPositionAt_New(x, y, 1);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(empty.GetTangentAt_New(1), 0.0);
}

// A spiky star of line pieces: long steep pieces crossing many rows.
TOnePathNew Star(int pieces) {
    std::vector<TNodeSimple> p;
    for (int i = 0; i <= pieces; ++i) {
        const double a = 2 * Pi * (i % pieces) / pieces;
        // The odd nodes lie between radius 1 and 11 and the even ones at 20, so the spikes differ
        // in depth. As in Flower, the number of pieces must be even for the last node to fall on
        // the first.
        const double r = (i % 2 == 0) ? 20.0 : 6.0 + 5.0 * std::sin(i * 0.37);
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return PolylineOf(p, true);
}

TEST(PathQueries, IndexedQueriesMatchTheWalkOverEveryPiece) {
    TOnePathNew star = Star(2000);
    const std::vector<Piece> starPieces = PiecesOf(star);
    TOnePathNew path = Flower(40);
    const std::vector<Piece> pieces = PiecesOf(path);
    std::mt19937 random(7);
    // The range reaches a little past the radius of 20, so that points outside the outlines are
    // tried as well.
    std::uniform_real_distribution<double> coordinate(-22, 22);
    for (int k = 0; k < 4000; ++k) {
        const double x = coordinate(random), y = coordinate(random);
        ASSERT_EQ(path.IsPointInsidePath(x, y), WalkInside(pieces, x, y)) << x << "," << y;
        ASSERT_EQ(star.IsPointInsidePath(x, y), WalkInside(starPieces, x, y)) << x << "," << y;
    }
    // Level with the nodes and on the pieces themselves.
    for (const Piece& p : starPieces) {
        const TNodeSimple mid{(p.a.X + p.b.X) / 2, (p.a.Y + p.b.Y) / 2};
        // Since crossings strictly to the left count, a shift of 1e-9 puts the point just past the
        // node, where a slightly different comparison in the indexed query would give another
        // answer.
        ASSERT_EQ(star.IsPointInsidePath(p.a.X + 1e-9, p.a.Y), WalkInside(starPieces, p.a.X + 1e-9, p.a.Y));
        ASSERT_EQ(star.IsPointInsidePath(mid.X, mid.Y), WalkInside(starPieces, mid.X, mid.Y));
    }
    // Heights that split the box evenly, where rows of an index would meet.
    const TRectDbl box = star.BoundBox();
    // The row counts halve from 2000 down to 1. Large counts are sampled in about a hundred steps
    // (2000 / 97 gives a step of 20), small ones at each boundary.
    for (int rows = 2000; rows >= 1; rows /= 2)
        for (int k = 0; k <= rows; k += std::max(1, rows / 97)) {
            const double y = box.Bottom + (box.Top - box.Bottom) * k / rows;
            // The same height as y, but reached by multiplying a rounded row height, so the two
            // can differ in the last bits and fall on opposite sides of a row boundary.
            const double y2 = box.Bottom + k * ((box.Top - box.Bottom) / rows);
            for (double x : {coordinate(random), coordinate(random), 0.0}) {
                ASSERT_EQ(star.IsPointInsidePath(x, y), WalkInside(starPieces, x, y)) << x << "," << y;
                ASSERT_EQ(star.IsPointInsidePath(x, y2), WalkInside(starPieces, x, y2)) << x << "," << y2;
            }
        }
    // Points level with every node, where the raising rule decides.
    for (const Piece& p : pieces)
        for (double dx : {-0.5, 0.0, 0.5})
            ASSERT_EQ(path.IsPointInsidePath(p.a.X + dx, p.a.Y), WalkInside(pieces, p.a.X + dx, p.a.Y));

    // Positions and directions: the walk segment by segment, a segment
    // holding the offsets from its start to its start plus its length, at
    // spread offsets and exactly on every piece end.
    const TOnePathNew& walked = path;
    auto walk = [&](double offset, double& wx, double& wy, double& tangent) {
        double segmentStart = 0;
        // These are the answers for an offset that no piece holds: the end of the path and no
        // direction. They stand unless the loop below returns early.
        wx = pieces.back().b.X, wy = pieces.back().b.Y, tangent = 0;
        for (int s = 0; s < walked.SegmentCount(); ++s) {
            const TOneSegmentNew& segment = walked.GetSegment(s);
            const auto& nodes = segment.ApproxNodes();
            // Both ends are inclusive, so a junction belongs to two segments, and the earlier one
            // answers because the walk returns at the first match.
            if (segmentStart <= offset && offset <= segmentStart + segment.ApproxLength()) {
                double within = 0;
                for (std::size_t i = 1; i < nodes.size(); ++i) {
                    const TNodeSimple& a = nodes[i - 1];
                    const TNodeSimple& b = nodes[i];
                    const double l = std::sqrt((b.X - a.X) * (b.X - a.X) + (b.Y - a.Y) * (b.Y - a.Y));
                    // The sum is grouped as segmentStart + (within + l) on purpose: the results
                    // are compared with ASSERT_EQ, and another grouping could round differently
                    // and hand an offset at a piece end to the neighbouring piece.
                    if (segmentStart + within <= offset && offset <= segmentStart + (within + l)) {
                        // A piece of no length can still hold an offset equal to its start; t = 0
                        // then avoids dividing by zero.
                        const double t = l > 0 ? (offset - (segmentStart + within)) / l : 0;
                        wx = a.X + t * (b.X - a.X);
                        wy = a.Y + t * (b.Y - a.Y);
                        tangent = VectorAngle(a.X, a.Y, b.X, b.Y) * 180.0 / Pi;
                        return;
                    }
                    within += l;
                }
            }
            segmentStart += segment.ApproxLength();
        }
    };
    std::vector<double> offsets;
    const double length = path.Length();
    // The evenly spread offsets run from two steps before the start to two steps beyond the end,
    // which covers the fallback on both sides.
    for (int k = -2; k <= 502; ++k) offsets.push_back(length * k / 500.0);
    {
        double segmentStart = 0;
        for (int s = 0; s < walked.SegmentCount(); ++s) {
            const auto& nodes = walked.GetSegment(s).ApproxNodes();
            double within = 0;
            for (std::size_t i = 1; i < nodes.size(); ++i) {
                within += std::sqrt((nodes[i].X - nodes[i - 1].X) * (nodes[i].X - nodes[i - 1].X) +
                                    (nodes[i].Y - nodes[i - 1].Y) * (nodes[i].Y - nodes[i - 1].Y));
                offsets.push_back(segmentStart + within);
                // The next larger double after a piece end no longer belongs to that piece, so
                // each boundary is tested from both sides.
                offsets.push_back(std::nextafter(segmentStart + within, 1e300));
            }
            // The start advances by the segment's own length, not by the sum in within, to match
            // the way walk forms its segment starts.
            segmentStart += walked.GetSegment(s).ApproxLength();
        }
    }
    for (double offset : offsets) {
        double wx, wy, wt, x, y;
        walk(offset, wx, wy, wt);
        path.GetPointPositionAt_New(x, y, offset);
        ASSERT_EQ(x, wx) << offset;
        ASSERT_EQ(y, wy) << offset;
        ASSERT_EQ(path.GetTangentAt_New(offset), wt) << offset;
    }
}

TEST(PathQueries, EveryOffsetUpToTheLengthFindsItsPiece) {
    // The length is the sum of the segments' lengths; an offset equal to it
    // must still fall on the last piece, whatever the rounding of the sums.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(-50, 50);
    for (int k = 0; k < 300; ++k) {
        TOnePathNew path;
        TNodeSimple at{coordinate(random), coordinate(random)};
        for (int s = 0; s < 7; ++s) {
            const TNodeSimple next{coordinate(random), coordinate(random)};
            TOneSegmentNew segment;
            segment.SetAsCubic(at, {coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)},
                               next);
            path.AddSegment(segment);
            at = next;
        }
        const std::vector<Piece> pieces = PiecesOf(path);
        const Piece& last = pieces.back();
        const double expected = VectorAngle(last.a.X, last.a.Y, last.b.X, last.b.Y) * 180.0 / Pi;
        // An offset that slipped past the last piece through rounding would get direction 0, the
        // answer for offsets outside the path, so comparing with the last piece's angle exposes
        // it.
        ASSERT_EQ(path.GetTangentAt_New(path.Length()), expected) << k;
        const TOnePathNew& p = path;
        double start = 0;
        for (int s = 0; s < p.SegmentCount(); ++s) {
            const auto& nodes = p.GetSegment(s).ApproxNodes();
            const TNodeSimple& first = nodes[0];
            const double direction = VectorAngle(first.X, first.Y, nodes[1].X, nodes[1].Y) * 180.0 / Pi;
            // A segment's start belongs to the piece ending there, except at the path's start.
            if (s == 0) {
                ASSERT_EQ(path.GetTangentAt_New(start), direction);
            }
            // Position, unlike direction, is continuous at a junction, so whichever neighbouring
            // piece answers, the point must agree with the segment's first node up to rounding.
            double x, y;
            path.GetPointPositionAt_New(x, y, start);
            ASSERT_NEAR(x, first.X, 1e-9);
            ASSERT_NEAR(y, first.Y, 1e-9);
            start += p.GetSegment(s).ApproxLength();
        }
    }
}

TEST(PathQueries, InsideAtVertexHeightsAndOnTheBoxEdge) {
    // A diamond with a horizontal top edge at the height of two vertices.
    TOnePathNew path = Polyline({{0, 0}, {10, 5}, {6, 10}, {-6, 10}, {-10, 5}, {0, 0}}, true);
    // The rule of WalkInside explains the vertex heights. At (0, 5) the pieces below the two side
    // vertices count and those above do not, so one crossing lies to the left and the point is
    // inside; at (11, 5) there are two, and it is outside.
    struct Case { double x, y; bool inside; } cases[] = {
        {0, 5, true},   {9, 5, true},   {11, 5, false},
        {0, 10, true}, {7, 10, false},  // on the top edge it counts as the material below; beyond it not
        {0, 9.99, true}, {-10, 5, false}, {0, 0, false}, {0, 0.5, true},
        {20, 5, false},
    };
    // Enough passes that the later ones are answered from the row index.
    for (int pass = 0; pass < 3; ++pass)
        for (const Case& c : cases) EXPECT_EQ(path.IsPointInsidePath(c.x, c.y), c.inside) << c.x << "," << c.y;
    // The same answers after the node index is rebuilt by a caller moving nodes.
    path.GetSegment(0);
    for (const Case& c : cases) EXPECT_EQ(path.IsPointInsidePath(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(PathQueries, DistanceAndNearestPoint) {
    TOnePathNew path = Polyline({{0, 0}, {10, 0}, {10, 10}}, false);
    // The offset is measured along the whole path: the foot (10, 5) lies 5 up the second piece,
    // after the 10 of the first, hence 15. Points beyond either end are held to the end node, as
    // (-3, -4) is at distance 5.
    struct Case { double px, py, distance, xp, yp, offset; } cases[] = {
        {5, -3, 3, 5, 0, 5},       // foot inside the first piece
        {-3, -4, 5, 0, 0, 0},      // before the start
        {13, 5, 3, 10, 5, 15},     // foot on the second piece
        {12, 12, std::sqrt(8.0), 10, 10, 20},
        {11, -1, std::sqrt(2.0), 10, 0, 10},  // the corner: the first piece's far end wins the tie
    };
    for (const Case& c : cases) {
        double xp = -1, yp = -1, offset = -1;
        EXPECT_NEAR(path.GetNearestPoint(c.px, c.py, xp, yp, offset), c.distance, 1e-12);
        EXPECT_NEAR(xp, c.xp, 1e-12);
        EXPECT_NEAR(yp, c.yp, 1e-12);
        EXPECT_NEAR(offset, c.offset, 1e-12);
        EXPECT_NEAR(path.DistanceToPoint(c.px, c.py), c.distance, 1e-12);
    }
    TOnePathNew empty;
    // An empty path leaves the foot's coordinates alone but does set the offset to 0, and reports
    // MaxDistance as its distance.
    double xp = 7, yp = 7, offset = 7;
    EXPECT_EQ(empty.GetNearestPoint(1, 1, xp, yp, offset), MaxDistance);
    EXPECT_EQ(xp, 7);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(empty.DistanceToPoint(1, 1), MaxDistance);
}

std::vector<TNodeSimple> ApproxPoints(TOnePathNew& path) {
    // Unlike PiecesOf, this does not ask for Length, so the caller must pass a path with at least
    // one segment and an approximation already made.
    std::vector<TNodeSimple> points;
    const TOnePathNew& p = path;
    for (int s = 0; s < p.SegmentCount(); ++s) {
        const auto& nodes = p.GetSegment(s).ApproxNodes();
        // The last node of a segment is the first of the next, so it is left out here and the
        // final one is added after the loop. Four lines of a square thus give five points.
        points.insert(points.end(), nodes.begin(), nodes.end() - 1);
    }
    points.push_back(p.GetSegment(p.SegmentCount() - 1).ApproxNodes().back());
    return points;
}

TEST(ParallelPath, StraightLineMovesByExactlyTheOffset) {
    TOnePathNew path = Polyline({{0, 0}, {3, 3}, {6, 6}, {9, 9}}, false);
    for (bool right : {true, false}) {
        auto parallel = path.GetParallelPath(2.0, right);
        for (const TNodeSimple& p : ApproxPoints(*parallel)) {
            // Distance 2 from the line y = x, on the side chosen.
            const double side = (p.Y - p.X) / std::sqrt(2.0);
            // With right set, (0, 0) moves to about (-1.414, 1.414), so side is 2.828 / 1.414 = 2;
            // otherwise it moves the opposite way and side is -2.
            EXPECT_NEAR(std::fabs(side), 2.0, 1e-12);
            EXPECT_EQ(side > 0, right);  // +90 degrees from the direction of travel
        }
        EXPECT_NEAR(parallel->Length(), path.Length(), 1e-9);
        // The segments themselves stay those of the source.
        EXPECT_EQ(std::as_const(*parallel).GetSegment(0).StartNode(), (TNodeSimple{0, 0}));
    }
}

TEST(ParallelPath, ClosedSquareGetsMitredCorners) {
    TOnePathNew square = Square(0, 0, 10);
    // Travel is anticlockwise, so passing false, a turn of -90 degrees, moves the sides outwards.
    // At (0, 0) the bottom side moves down by 1 and the left side left by 1, and they meet at (-1,
    // -1).
    auto outer = square.GetParallelPath(1.0, false);
    const std::vector<TNodeSimple> points = ApproxPoints(*outer);
    const TNodeSimple expected[] = {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}};
    ASSERT_EQ(points.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(points[i].X, expected[i].X, 1e-9) << i;
        EXPECT_NEAR(points[i].Y, expected[i].Y, 1e-9) << i;
    }
    EXPECT_EQ(points.front(), points.back());
    // Length and the box are taken from the moved approximation: four sides of 10 + 2 make 48.
    EXPECT_NEAR(outer->Length(), 48.0, 1e-9);
    EXPECT_NEAR(outer->BoundBox().Left, -1.0, 1e-9);
    EXPECT_NEAR(outer->BoundBox().Top, 11.0, 1e-9);
}

TEST(ParallelPath, RepeatedNodesAndNearReversalsStayNearThePath) {
    // A repeated node, and a hairpin that would mitre far away.
    TOnePathNew path = Polyline({{0, 0}, {5, 0}, {5, 0}, {10, 0}, {0, 0.2}}, false);
    auto parallel = path.GetParallelPath(1.0, true);
    const std::vector<TNodeSimple> source = ApproxPoints(path);
    const std::vector<TNodeSimple> moved = ApproxPoints(*parallel);
    ASSERT_EQ(source.size(), moved.size());
    // The two lines at (10, 0) enclose about 1.15 degrees, so an unlimited mitre at offset 1 would
    // land about 100 away. The test allows a node to move by at most four times the offset.
    for (std::size_t i = 0; i < source.size(); ++i)
        EXPECT_LE(std::hypot(moved[i].X - source[i].X, moved[i].Y - source[i].Y), 4.0 + 1e-9) << i;
    // Both copies of the repeated node move straight up, as the line they sit on.
    EXPECT_NEAR(moved[1].X, 5.0, 1e-12);
    EXPECT_NEAR(moved[1].Y, 1.0, 1e-12);
    // The piece between the two copies has no direction of its own, and both must still get
    // exactly the same shift or a tiny false piece would appear.
    EXPECT_EQ(moved[1], moved[2]);
}

// A straight host segment whose handles sit on its end nodes. The members that do not describe the
// geometry do nothing or return null.
class FakeLine : public hostapi::IVGSegment {
public:
    FakeLine(TNodeSimple a, TNodeSimple b) : a_(a), b_(b) {}
    int KindGet() override { return 0; }
    void KindSet(int) override {}
    hostapi::IVGNodePtr HeadNodeGet() override { return std::make_shared<FakeNode>(a_.X, a_.Y); }
    hostapi::IVGNodePtr TailNodeGet() override { return std::make_shared<FakeNode>(b_.X, b_.Y); }
    double Handle1XGet() override { return a_.X; }
    double Handle1YGet() override { return a_.Y; }
    double Handle2XGet() override { return b_.X; }
    double Handle2YGet() override { return b_.Y; }
    hostapi::IVGSegmentPtr NeighbourGet(int) override { return nullptr; }
    void TangentDirectionSet(double) override {}
    hostapi::IVGNodePtr SplitAtParam(double, int) override { return nullptr; }
    hostapi::HostCrossPointListPtr CrossingsWith(const hostapi::IVGSegmentPtr&, int) override { return nullptr; }

private:
    TNodeSimple a_, b_;
};

class FakeSegments : public hostapi::IVGSegments {
public:
    std::vector<hostapi::IVGSegmentPtr> items;
    int CountGet() override { return static_cast<int>(items.size()); }
    // Items are numbered from 1, so ItemAt(1) returns items[0]; 0 or a number past the count makes
    // at throw instead of reading outside the list.
    hostapi::IVGSegmentPtr ItemAt(int index) override { return items.at(static_cast<std::size_t>(index - 1)); }
};

class FakeSubPath : public hostapi::IVGSubPath {
public:
    std::shared_ptr<FakeSegments> segments = std::make_shared<FakeSegments>();
    hostapi::HostBool IsClosedGet() override { return hostapi::HostFalse; }
    void IsClosedSet(hostapi::HostBool) override {}
    // Deliberately unlike the real length of the segments, so a test can tell whether a length
    // came from the host or from the approximation.
    double LengthGet() override { return 123.0; }
    hostapi::IVGSegmentsPtr SegmentListGet() override { return segments; }
    hostapi::HostNodeListPtr NodeListGet() override { return nullptr; }
    hostapi::IVGNodePtr HeadNodeGet() override { return nullptr; }
    hostapi::IVGNodePtr TailNodeGet() override { return nullptr; }
    double BoxXGet() override { return 0; }
    double BoxYGet() override { return 0; }
    double BoxWidthGet() override { return 0; }
    double BoxHeightGet() override { return 0; }
    hostapi::IVGSegmentPtr LineTo(double, double, int) override { return nullptr; }
    hostapi::IVGSegmentPtr BezierTo(double, double, double, double, double, double, int) override { return nullptr; }
    hostapi::HostCrossPointListPtr CrossingsWith(const hostapi::IVGSubPathPtr&, int) override { return nullptr; }
};

TEST(PathFromHost, ReadsEverySegmentAndReplacesWhatWasThere) {
    FakeSubPath host;
    host.segments->items = {std::make_shared<FakeLine>(TNodeSimple{0, 0}, TNodeSimple{4, 0}),
                            std::make_shared<FakeLine>(TNodeSimple{4, 0}, TNodeSimple{4, 3}),
                            std::make_shared<FakeLine>(TNodeSimple{4, 3}, TNodeSimple{0, 0})};
    // The path begins with four segments, a set host flag and type 1, so anything left over from
    // before would show in the checks below.
    TOnePathNew path = Square(10, 10, 1);
    path.SetType_(1);
    path.CreatePathFromSbp(host);
    EXPECT_EQ(path.SegmentCount(), 3);
    EXPECT_FALSE(path.FClosed());
    EXPECT_TRUE(path.Closed());  // geometric closure despite the host's flag
    EXPECT_EQ(path.Type_(), 0);
    EXPECT_EQ(path.StoredLength(), 123.0);
    // Reading from the host leaves the approximation to be made later; the following call to
    // Length makes it and gives 4 + 3 + 5 = 12.
    EXPECT_FALSE(path.ApproximatedWasMade());
    EXPECT_DOUBLE_EQ(path.Length(), 12.0);  // the approximation's length replaces the host's
}

}  // namespace
}  // namespace glimra::shapes
