// The guide sequences the fills and the selection reader run against the
// host: rings, rows and blends, read back as the readers read them.
#include "HostFixture.h"

#include <cmath>

namespace glimra::drawhost {
namespace {

using namespace hostapi;

class HostFillGuides : public testing::HostFixture {
protected:
    IVGColorPtr red = app->NewRGBColour(255, 0, 0);
    IVGColorPtr white = app->NewRGBColour(255, 255, 255);

    // A frame: the square (0,0)-(40,40) with the hole (15,15)-(25,25).
    IVGShapePtr Frame() {
        IVGShapeRangePtr both = app->NewShapeRange();
        both->Append(Square(0, 0, 40));
        both->Append(Square(15, 15, 10));
        return both->MergeToOne();
    }
    static double RadiusAbout(const SubPathData& sub, Point centre) {
        double sum = 0;
        for (const NodeData& n : sub.nodes) sum += std::hypot(n.at.x - centre.x, n.at.y - centre.y);
        return sum / sub.nodes.size();
    }
};

TEST_F(HostFillGuides, RingsAroundAPointAreClippedToTheShape) {
    IVGShapePtr frame = Frame();
    IVGShapePtr dot = layer->NewCircleShape(20, 20, 0.01, 0.0, 0.0, 360.0, 0);
    HostEffectPtr rings = dot->NewContour(1, 2.0, 15, 0, red, white, white, 0, 0, 2, 4, 0.0);
    ASSERT_TRUE(rings->ContourObjectGet());
    IVGShapeRangePtr split = rings->SplitToShapes();
    ASSERT_EQ(split->CountGet(), 15);
    IVGShapePtr guide = split->SubRangeGet(1, split->CountGet())->MergeToOne();
    const CurveData& merged = CurveOf(guide);
    ASSERT_EQ(merged.subPaths.size(), 15u);
    for (int k = 1; k <= 15; ++k) EXPECT_NEAR(RadiusAbout(merged.subPaths[k - 1], {20, 20}), 0.01 + 2 * k, 0.01);

    const CurveData& inside = CurveOf(frame->ClipShapeMake(guide, HostTrue, HostTrue));
    // Of the radii 2..30: 2 and 4 lie in the hole; 6 leaves four arcs at the
    // hole's corners (7.07); 8..18 stay whole; 20 grazes the sides; 22..28 are
    // cut into four arcs at the outer corners; 30 (past 28.3) is gone.
    int closedRings = 0, arcs = 0;
    for (const SubPathData& sub : inside.subPaths) {
        if (std::abs(RadiusAbout(sub, {20, 20}) - 20) < 0.1) continue;
        if (sub.closed) {
            ++closedRings;
            const double r = RadiusAbout(sub, {20, 20});
            EXPECT_GT(r, 7.07);
            EXPECT_LT(r, 20.0);
        } else {
            ++arcs;
        }
    }
    EXPECT_EQ(closedRings, 6);  // 8, 10, ..., 18
    EXPECT_EQ(arcs, 4 + 4 * 4);
}

TEST_F(HostFillGuides, RowLinesAreClippedByTheShrunkShapeInOrder) {
    IVGShapePtr frame = Frame();
    // Row lines across the frame, as the auto-matched matrix draws them.
    IVGCurvePtr rows = app->NewCurveObject(doc);
    for (double y = 2; y < 40; y += 4) rows->NewSubPathAt(-10, y)->LineTo(50, y, 0);
    IVGShapePtr rowShape = layer->NewCurveShape(rows);
    // The selection reader shrinks the shape by the stone radius plus gap first.
    HostEffectPtr shrink = frame->NewContour(0, 1.5, 1, 0, red, white, white, 0, 0, 2, 4, 0.0);
    ASSERT_TRUE(shrink->ContourObjectGet());
    IVGShapePtr shrunk = shrink->SplitToShapes()->MemberShapesGet()->ItemAt(HostVariant(1));
    const CurveData& pieces = CurveOf(shrunk->ClipShapeMake(rowShape, HostTrue, HostTrue));
    std::vector<std::pair<double, std::pair<double, double>>> got;  // y, [x0, x1]
    for (const SubPathData& sub : pieces.subPaths) {
        ASSERT_FALSE(sub.closed);
        got.push_back({sub.nodes.front().at.y, {sub.nodes.front().at.x, sub.nodes.back().at.x}});
    }
    // Of the rows at y = 2 .. 38, those at 14 to 26 pass the grown hole (13.5..26.5).
    std::vector<std::pair<double, std::pair<double, double>>> want;
    for (double y = 2; y < 40; y += 4) {
        if (y < 1.5 || y > 38.5) continue;
        if (y > 13.5 && y < 26.5) {
            want.push_back({y, {1.5, 13.5}});
            want.push_back({y, {26.5, 38.5}});
        } else {
            want.push_back({y, {1.5, 38.5}});
        }
    }
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-9);
        EXPECT_NEAR(got[i].second.first, want[i].second.first, 1e-4);
        EXPECT_NEAR(got[i].second.second, want[i].second.second, 1e-4);
    }
}

TEST_F(HostFillGuides, BlendFromTheChordFillsTowardsTheCurve) {
    // An open arch: a half circle of radius 10 from (0,0) over to (20,0).
    IVGShapePtr arch = layer->NewCircleShape(10, 0, 10, 0, 0, 180, 1);
    arch->TurnIntoCurve();
    const CurveData& archCurve = CurveOf(arch);
    ASSERT_EQ(archCurve.subPaths.size(), 1u);
    ASSERT_FALSE(archCurve.subPaths[0].closed);
    const Point head = archCurve.subPaths[0].nodes.front().at, tail = archCurve.subPaths[0].nodes.back().at;
    struct Case { double from, to; };
    for (const Case c : {Case{0.0, 1.0}, Case{0.49999, 0.50001}}) {
        SCOPED_TRACE(c.from);
        IVGShapePtr line = layer->NewLineShape(head.x + (tail.x - head.x) * c.from, head.y + (tail.y - head.y) * c.from,
                                               head.x + (tail.x - head.x) * c.to, head.y + (tail.y - head.y) * c.to);
        HostEffectPtr blend = line->NewBlendTo(arch, 4, 0, 0, 10.0, 0.0, 0, nullptr, 0, 0, 0, 0);
        ASSERT_TRUE(blend->BlendObjectGet());
        IVGShapeRangePtr steps = blend->SplitToShapes();
        ASSERT_EQ(steps->CountGet(), 4);
        for (int k = 1; k <= 4; ++k) {
            const double w = k / 5.0;
            IVGShapePtr step = steps->ItemAt(HostVariant(k));
            EXPECT_NEAR(step->BoundsTopGet(), 10 * w, 0.01);
            const SubPathData& sub = CurveOf(step).subPaths.at(0);
            EXPECT_FALSE(sub.closed);
            // The start moves from the line's start to the arch's.
            const double lineStartX = head.x + (tail.x - head.x) * c.from;
            EXPECT_NEAR(sub.nodes.front().at.x, lineStartX * (1 - w) + head.x * w, 1e-6);
        }
        steps->EraseAll();
        line->Erase();
    }
}

}  // namespace
}  // namespace glimra::drawhost
