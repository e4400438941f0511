/*
 * Checks the smaller fill steps with hand-computed numbers: stones set along a line, guide rings
 * and rays, random stones and their thinning, and the sizes for a uniform fill. Small builders
 * turn plain numbers into filters and paths, the step under test runs on them, and the stones left
 * in the path are compared. Thinning is also compared with a direct comparison of all pairs on
 * random stones from a fixed seed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PolygonShapes.h"
#include "fills/CenterLineWalk.h"
#include "fills/RandomStones.h"
#include "fills/ShapeGuides.h"
#include "shapes/SharedRandom.h"

using namespace glimra;
using namespace glimra::fills;

namespace {

// Takes radii and stores the diameter beside them. The order given is kept, so a test can list a
// small stone before a large one.
shapes::TFilterStones Filter(std::initializer_list<std::pair<int, double>> stones) {
    shapes::TFilterStones filter;
    for (const auto& [id, r] : stones) filter.Stone.push_back({id, 2 * r, r, 0});
    filter.Count = static_cast<int>(filter.Stone.size());
    filter.Rotate = 2;
    return filter;
}

struct Placed {
    int id;
    double offset;
};

// Runs the walk on an open line within one closed outline and reads back the ID and the offset,
// here the distance of a stone's centre along the line.
std::vector<Placed> Walk(const test::Polygon& line, const test::Polygon& area, const shapes::TFilterStones& filter,
                         double dx) {
    shapes::TOnePathNew path = test::OpenPath(line);
    shapes::TOneCurveNew shape = test::CurveOf({area});
    WalkCenterLineWithFill(path, shape, filter, dx);
    std::vector<Placed> placed;
    for (const shapes::TOneStone& s : path.Stones()) placed.push_back({s.ID, s.Offset});
    return placed;
}

void ExpectPlaced(const std::vector<Placed>& got, const std::vector<Placed>& expected) {
    // Stops the helper on unequal lengths, since the loop below indexes both lists.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].id, expected[i].id) << i;
        EXPECT_NEAR(got[i].offset, expected[i].offset, 1e-9) << i;
    }
}

TEST(CenterLineWalk, LargestStoneThatFitsAtEachStep) {
    // The small stone is listed first, so picking the first fit would show. Large centres are 2 *
    // 2 + 0.5 = 4.5 apart; after 24.5 the next would be 29 and end at 31, beyond 30. The small one
    // goes to 24.5 + 2 + 0.5 + 1 = 28.
    const shapes::TFilterStones filter = Filter({{9, 1.0}, {7, 2.0}});
    // 10 mm wide: the large stone fits, also with its centre exactly R from
    // the left edge; at the right end only the small one does.
    ExpectPlaced(Walk({{0, 0}, {30, 0}}, test::Rectangle(0, -5, 30, 5), filter, 0.5),
                 {{7, 2}, {7, 6.5}, {7, 11}, {7, 15.5}, {7, 20}, {7, 24.5}, {9, 28}});
    // 3 mm wide: only the small stone, each 2R + DX on.
    ExpectPlaced(Walk({{0, 0}, {8, 0}}, test::Rectangle(0, -1.5, 8, 1.5), filter, 0.5), {{9, 1}, {9, 3.5}, {9, 6}});
    // No spacing still moves on by 0.1 mm.
    ExpectPlaced(Walk({{0, 0}, {5, 0}}, test::Rectangle(0, -1.5, 5, 1.5), filter, 0.0), {{9, 1}, {9, 3.1}});
    // Negative spacing behaves like none: the centres are 2 + 0.1 apart, so a walk cannot stall or
    // go backwards.
    ExpectPlaced(Walk({{0, 0}, {5, 0}}, test::Rectangle(0, -1.5, 5, 1.5), filter, -3.0), {{9, 1}, {9, 3.1}});
    // A line shorter than the smallest radius, and one exactly 2R long.
    ExpectPlaced(Walk({{0, 0}, {0.8, 0}}, test::Rectangle(-5, -5, 5, 5), filter, 0.5), {});
    // The centre at 1 touches both ends of the line exactly, which still counts as fitting.
    ExpectPlaced(Walk({{0, 0}, {2, 0}}, test::Rectangle(-5, -5, 5, 5), filter, 0.5), {{9, 1}});
    // Stones of no size end too.
    ExpectPlaced(Walk({{0, 0}, {0.25, 0}}, test::Rectangle(-5, -5, 5, 5), Filter({{3, 0.0}}), 0.0),
                 {{3, 0}, {3, 0.1}, {3, 0.2}});
}

TEST(ShapeGuides, RingsSpiralStarAndBlendLine) {
    // The box is given as left, top, right, bottom, with top above bottom. The ring distance is
    // the stone's diameter plus the spacing, 2 * 1 + 0 = 2.
    const GuideRings rings = ShapeGuideRings({0, 10, 20, 0}, 1.0, 0.0);
    EXPECT_EQ(rings.Distance, 2.0);
    EXPECT_EQ(rings.Count, 15);
    EXPECT_EQ(rings.LargerSide, 20.0);
    EXPECT_EQ(ShapeGuideRings({0, 10, 20, 0}, 0.0, 0.0).Count, 0);
    // 2 * 0.5 - 2 is negative; like a zero distance it must give no rings. A huge box is capped
    // instead, so the count stays bounded.
    EXPECT_EQ(ShapeGuideRings({0, 10, 20, 0}, 0.5, -2.0).Count, 0);
    EXPECT_EQ(ShapeGuideRings({0, 1e9, 1e9, 0}, 0.5, 0.0).Count, MaxGuideRings);

    // A square around the centre reaching 30 each way, which equals 15 rings at a distance of 2.
    const shapes::TRectDbl box = SpiralGuideBox({5, 7}, rings);
    EXPECT_EQ(box.Left, 5 - 30.0);
    EXPECT_EQ(box.Top, 7 + 30.0);
    EXPECT_EQ(box.Right, 5 + 30.0);
    EXPECT_EQ(box.Bottom, 7 - 30.0);

    std::vector<GuideLine> rays = StarGuideRays({5, 5}, 10, 1);
    ASSERT_EQ(rays.size(), 1u);
    // A ray starts 10 * sqrt(2), about 14.14, from the centre, as far as the corner of a square
    // with half side 10, and runs inwards.
    EXPECT_NEAR(rays[0].From.X, 5 + 10 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(rays[0].From.Y, 5, 1e-12);
    EXPECT_EQ(rays[0].To.X, 5);
    EXPECT_EQ(rays[0].To.Y, 5);
    // The ray count is cut down to a whole number: 4.9 gives 4 rays a quarter turn apart, so the
    // second points straight up, and 0.5 gives none.
    rays = StarGuideRays({0, 0}, 10, 4.9);
    ASSERT_EQ(rays.size(), 4u);
    EXPECT_NEAR(rays[1].From.X, 0, 1e-9);
    EXPECT_NEAR(rays[1].From.Y, 10 * std::sqrt(2.0), 1e-9);
    EXPECT_TRUE(StarGuideRays({0, 0}, 10, 0.5).empty());
    EXPECT_EQ(StarGuideRays({0, 0}, 10, 1e9).size(), static_cast<std::size_t>(MaxStarRays));

    const GuideLine chord = BlendTargetLine({0, 0}, {100, 50}, 1);
    EXPECT_EQ(chord.From.X, 0);
    EXPECT_EQ(chord.To.Y, 50);
    // At 0 the line shrinks towards the middle (50,25) but keeps a tiny length and the chord's
    // direction, so it never becomes a single point.
    const GuideLine middle = BlendTargetLine({0, 0}, {100, 50}, 0);
    EXPECT_NEAR(middle.From.X, 49.999, 1e-9);
    EXPECT_NEAR(middle.To.X, 50.001, 1e-9);
    EXPECT_NEAR(middle.To.Y, 25.0005, 1e-9);
}

// A stone goes as soon as any later stone is too near, even if that later stone goes as well. With
// radius 1 and spacing 0.1, stones at 0, 2 and 4 lose the first to the second and the second to
// the third, so only the last stays.
std::vector<int> KeptByReference(const shapes::TOneStoneArr& stones, double dx) {
    std::vector<int> kept;
    for (std::size_t j = 0; j < stones.size(); ++j) {
        bool keep = true;
        for (std::size_t k = j + 1; k < stones.size() && keep; ++k)
            keep = std::hypot(stones[j].X - stones[k].X, stones[j].Y - stones[k].Y) >=
                   stones[j].Offset + stones[k].Offset + dx;
        if (keep) kept.push_back(stones[j].ID);
    }
    return kept;
}

TEST(RandomStones, ThinningKeepsTheLaterOfTwoAndEqualsTheFullComparison) {
    struct Case {
        std::vector<shapes::TOneStone> stones;  // ID, X, Y, Offset (the radius)
        double dx;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {{{1, 0, 0, 1}, {2, 2.5, 0, 1}}, 0.5, {1, 2}},           // exactly R + R + DX apart
        {{{1, 0, 0, 1}, {2, 2.4, 0, 1}}, 0.5, {2}},              // the later one stays
        {{{1, 0, 0, 1}, {2, 2, 0, 1}, {3, 4, 0, 1}}, 0.1, {3}},  // a chain: only the last
        {{{1, 0, 0, 1}}, 5, {1}},
    };
    for (const Case& c : cases) {
        shapes::TOnePathNew path;
        for (const shapes::TOneStone& s : c.stones) path.AddStoneByParameters(s.ID, s.X, s.Y, s.Offset, 0, -1, -1);
        ThinRandomStones(path, c.dx);
        std::vector<int> kept;
        for (const shapes::TOneStone& s : path.Stones()) kept.push_back(s.ID);
        EXPECT_EQ(kept, c.kept);
    }
    shapes::SeedSharedRandom(99);
    // A negative spacing lets stones overlap by that much, so it thins less than 0 does.
    for (double dx : {-0.5, 0.0, 0.7}) {
        shapes::TOnePathNew path;
        for (int i = 0; i < 400; ++i)
            path.AddStoneByParameters(i, shapes::SharedRandomBelow(40000) / 1000.0,
                                      shapes::SharedRandomBelow(40000) / 1000.0,
                                      0.5 + shapes::SharedRandomBelow(3) * 0.5, 0, -1, -1);
        // Worked out before the call, because thinning removes stones from this same path.
        const std::vector<int> expected = KeptByReference(path.Stones(), dx);
        ThinRandomStones(path, dx);
        std::vector<int> kept;
        for (const shapes::TOneStone& s : path.Stones()) kept.push_back(s.ID);
        EXPECT_EQ(kept, expected) << dx;
        EXPECT_EQ(path.StoneCount(), static_cast<int>(expected.size()));
    }
}

TEST(RandomStones, PickedStonesLieInsideOnTheRaster) {
    shapes::SeedSharedRandom(4);
    shapes::TOneCurveNew area = test::CurveOf({test::Rectangle(0.25, 0.5, 20.25, 10.5), test::Rectangle(5, 3, 10, 8)});
    const shapes::TFilterStones filter = Filter({{9, 0.5}, {7, 1.0}});
    shapes::TOnePathNew target;
    PickRandomStones(area, target, filter, 500);
    // The hole takes 25 of the 200 square units, so fewer than 500 stones may come back; the bound
    // only asks for more than half.
    EXPECT_GT(target.StoneCount(), 250);
    for (const shapes::TOneStone& s : target.Stones()) {
        EXPECT_TRUE(area.IsPointInsideCurve(s.X, s.Y));
        // Tests the hole directly, so the check does not rest on IsPointInsideCurve alone.
        EXPECT_FALSE(s.X > 5 && s.X < 10 && s.Y > 3 && s.Y < 8);
        EXPECT_NEAR(std::remainder((s.X - 0.25) * 1000, 1.0), 0, 1e-6);
        EXPECT_EQ(s.Offset, s.ID == 9 ? 0.5 : 1.0);
    }
    shapes::TOnePathNew one;
    PickRandomStones(area, one, filter, 1);
    EXPECT_LE(one.StoneCount(), 1);
}

TEST(RandomStones, UniformSizesOnePerDistinctRadius) {
    // Stones 4 and 5 share radius 1.0 and become one size. StonesOfSize lists positions in the
    // filter, {0, 1} and {2}, not stone IDs, and a circle's ID is the index into it.
    const UniformSizes sizes = UniformFillSizes(Filter({{4, 1.0}, {5, 1.0}, {6, 1.5}}), 0.3);
    ASSERT_EQ(sizes.Input.Count, 2);
    EXPECT_EQ(sizes.Input.Circle[0].ID, 0);
    EXPECT_EQ(sizes.Input.Circle[0].R, 1.0);
    EXPECT_EQ(sizes.Input.Circle[1].ID, 1);
    EXPECT_EQ(sizes.Input.Circle[1].R, 1.5);
    EXPECT_EQ(sizes.Input.CircDist, 0.3);
    EXPECT_EQ(sizes.StonesOfSize, (std::vector<std::vector<int>>{{0, 1}, {2}}));
    EXPECT_EQ(UniformFillSizes(shapes::TFilterStones{}, 0).Input.Count, 0);
}

}  // namespace
