/*
 * Checks how stones are set along a path under the options of the global stone filter, and how
 * existing stones are spread evenly. A fixture swaps in a small catalog and a fresh filter for
 * each test and puts the previous ones back afterwards. Tests choose stones with UseStones, set
 * further options on StoneFilter, place stones on a path and compare the resulting offsets.
 * Placing adds to the stones already there, so repeated runs work on fresh copies of a path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "PathTestSupport.h"
#include "catalog/GlimraLib.h"
#include "support/TestCatalog.h"
#include "shapes/OnePath.h"
#include "shapes/SharedRandom.h"
#include "shapes/StoneFilter.h"

namespace glimra::shapes {
namespace {

using test::Polyline;
using test::Square;

constexpr int Small = 101;   // diameter 2
constexpr int Large = 102;   // diameter 4
constexpr int Tiny = 103;    // diameter 0

class Placement : public ::testing::Test {
protected:
    void SetUp() override {
        savedLib_ = catalog::GlimraLib;
        // The catalog pointer and the filter are global, so both are saved before anything is
        // replaced.
        savedFilter_ = CopyStoneFilter(StoneFilter);
        lib_ = glimra::test::MakeTestCatalog({{Small, 2.0, 0}, {Large, 4.0, 0}, {Tiny, 0.0, 0}});
        catalog::GlimraLib = lib_.get();
        UseStones({{Small, 2.0}});
    }
    void TearDown() override {
        // The global pointer must be put back here, before the fixture is destroyed and lib_ frees
        // the test catalog it points to.
        catalog::GlimraLib = savedLib_;
        StoneFilter = savedFilter_;
    }

    static void UseStones(const std::vector<std::pair<int, double>>& stones) {
        // The whole filter is reset, not just its stones, so options such as Order or Rotate have
        // to be set after this call.
        StoneFilter = TFilterStones{};
        for (const auto& [id, d] : stones) StoneFilter.Stone.push_back({id, d, d / 2, 0});
        // Count is kept apart from the list and has to match its size.
        StoneFilter.Count = static_cast<int>(StoneFilter.Stone.size());
    }

    static std::vector<double> Offsets(const TOnePathNew& path) {
        std::vector<double> out;
        for (const TOneStone& s : path.Stones()) out.push_back(s.Offset);
        return out;
    }

    static void ExpectOffsets(const TOnePathNew& path, const std::vector<double>& expected) {
        // Comparing the counts first keeps the loop from indexing past the stones. A failure here
        // leaves this helper, but the calling test goes on.
        ASSERT_EQ(path.StoneCount(), static_cast<int>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(path.Stones()[i].Offset, expected[i], 1e-9) << i;
    }

private:
    std::unique_ptr<catalog::TGlimraLib> lib_;
    catalog::TGlimraLib* savedLib_ = nullptr;
    TFilterStones savedFilter_;
};

TEST_F(Placement, OpenPathSpreadsTheLastStoneOntoTheEnd) {
    TOnePathNew path = Polyline({{0, 0}, {10, 0}}, false);
    path.PlaceStonesOnPath(1.0, 0, 0);
    // A diameter of 2 and a gap of 1 plan stones at 0, 3, 6 and 9. The remaining 1 is shared over
    // the three gaps, which makes each 10 / 3 and brings the last stone to 10.
    ExpectOffsets(path, {0, 10.0 / 3, 20.0 / 3, 10});
    for (const TOneStone& s : path.Stones()) {
        EXPECT_EQ(s.ID, Small);
        EXPECT_NEAR(s.X, s.Offset, 1e-9);
        EXPECT_EQ(s.Y, 0.0);
        EXPECT_EQ(s.Color, 0);
        EXPECT_EQ(s.Size, 0.0);
        EXPECT_FALSE(s.Enabled);
    }
}

TEST_F(Placement, ClosedPathKeepsTheNominalGapAcrossTheStart) {
    TOnePathNew path = Square(0, 0, 10);
    path.PlaceStonesOnPath(1.0, 0, 0);
    // Steps of 3 fit stones from 0 to 39 on the perimeter of 40, but the last would crowd the
    // first across the start and is dropped. The 13 left end at 36; reserving 3 before the start
    // leaves 1 to share over 12 gaps.
    ASSERT_EQ(path.StoneCount(), 13);
    const double last = path.Stones().back().Offset;
    EXPECT_NEAR(40.0 - last, 3.0, 1e-9);  // DX + D, as between any two planned stones
    for (int j = 0; j < 13; ++j) EXPECT_NEAR(path.Stones()[j].Offset, 3.0 * j + j / 12.0, 1e-9);

    // The perimeter of 2 is shorter than one step of 3, so there is no room for even one stone and
    // its gap.
    TOnePathNew tiny = Square(0, 0, 0.5);
    tiny.PlaceStonesOnPath(1.0, 0, 0);
    EXPECT_EQ(tiny.StoneCount(), 0);
}

TEST_F(Placement, SharpNodesSplitOnlyPastTheFirstSpacing) {
    StoneFilter.DetectSharpNodes = true;
    TOnePathNew square = Square(0, 0, 10);
    square.PlaceStonesOnPath(1.0, 0, 0);
    ASSERT_EQ(square.StoneCount(), 12);  // four ranges of three
    for (int corner = 0; corner < 4; ++corner) EXPECT_NEAR(square.Stones()[3 * corner].Offset, 10.0 * corner, 1e-9);

    // With a spacing of 20 the first junction lies nearer than 0.9 x 20 to
    // the start and does not split; the later ones do.
    TOnePathNew wide = Square(0, 0, 10);
    wide.PlaceStonesOnPath(20.0, 0, 0);
    ExpectOffsets(wide, {0, 20, 30});

    StoneFilter.DetectSharpNodes = false;
    TOnePathNew whole = Square(0, 0, 10);
    // Without splitting, the step of 20 + 2 plans stones at 0 and 22, and the second is dropped
    // because the path is closed.
    whole.PlaceStonesOnPath(20.0, 0, 0);
    ExpectOffsets(whole, {0});
}

TEST_F(Placement, SlackIsSharedPerRangeByItsOwnRule) {
    // D 2, DX 1: each side of 10 plans stones at 0, 3, 6, 9 (slack 1).
    StoneFilter.DetectSharpNodes = true;
    const double third = 10.0 / 3;
    // In a range that drops its stone at 9, the three left move by 0, 1/3 and 2/3. Where the four
    // stay, they move by 0, 1/4, 1/2 and 3/4, so the last ends at 9.75 within its range, not on
    // the path's end.
    struct Case { const char* name; TOnePathNew path; std::vector<double> offsets; } cases[] = {
        // Every range drops its last stone and shares the slack over the rest.
        {"closed square", Square(0, 0, 10),
         {0, third, 2 * third, 10, 10 + third, 10 + 2 * third, 20, 20 + third, 20 + 2 * third, 30, 30 + third,
          30 + 2 * third}},
        // The last range of an open path keeps its stones: slack 1 over 4.
        {"open corner", Polyline({{0, 0}, {10, 0}, {10, 10}}, false), {0, third, 2 * third, 10, 13.25, 16.5, 19.75}},
        // A middle range drops like the first one.
        {"open zigzag", Polyline({{0, 0}, {10, 0}, {10, 10}, {20, 10}}, false),
         {0, third, 2 * third, 10, 10 + third, 10 + 2 * third, 20, 23.25, 26.5, 29.75}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.path.PlaceStonesOnPath(1.0, 0, 0);
        ExpectOffsets(c.path, c.offsets);
    }
}

TEST_F(Placement, RetractedHandleDoesNotMakeAStraightJoinSharp) {
    StoneFilter.DetectSharpNodes = true;
    TOnePathNew path;
    TOneSegmentNew first, second;
    // The end handle coincides with the node and gives no direction there, so the direction has to
    // come from a control point further back. Both segments lie on the X axis, so the join is
    // straight.
    first.SetAsCubic({0, 0}, {3, 0}, {10, 0}, {10, 0});  // end handle on its node
    second.SetAsCubic({10, 0}, {10, 0}, {17, 0}, {20, 0});  // start handle on its node
    path.AddSegment(first);
    path.AddSegment(second);
    path.PlaceStonesOnPath(1.0, 0, 0);
    // The count alone does not prove that the join was left whole: a split at 10 would give 3 + 4
    // stones, also 7. The last offset decides, since the split path would end at 19.75 instead of
    // 20.
    ASSERT_EQ(path.StoneCount(), 7);
    EXPECT_NEAR(path.Stones().back().Offset, path.Length(), 1e-9);  // one range reaching the end
}

TEST_F(Placement, RotationByTheFilterOption) {
    TOnePathNew line = Polyline({{0, 0}, {10 * std::cos(Pi / 6), 10 * std::sin(Pi / 6)}}, false);
    // The line rises at 30 degrees. Option 0 follows it, 1 adds a quarter turn, 2 gives no
    // rotation, and the value 9, which stands for no option here, also gives 0.
    struct Case { std::uint8_t rotate; double angle; } cases[] = {{0, 30.0}, {1, 120.0}, {2, 0.0}, {9, 0.0}};
    for (const Case& c : cases) {
        StoneFilter.Rotate = c.rotate;
        TOnePathNew path = line;
        path.PlaceStonesOnPath(1.0, 0, 0);
        ASSERT_GT(path.StoneCount(), 1);
        for (const TOneStone& s : path.Stones()) EXPECT_NEAR(s.Angle, c.angle, 1e-9) << int(c.rotate);
    }

    StoneFilter.Rotate = 3;
    auto randomAngles = [&] {
        // The generator is shared, so it is seeded anew before each run; otherwise the second run
        // would continue the first one's sequence and the comparison would fail.
        SeedSharedRandom(1234);
        TOnePathNew path = line;
        path.PlaceStonesOnPath(0.0, 0, 0);
        std::vector<double> angles;
        for (const TOneStone& s : path.Stones()) angles.push_back(s.Angle);
        return angles;
    };
    const std::vector<double> angles = randomAngles();
    EXPECT_EQ(angles, randomAngles());
    bool varied = false;
    for (double a : angles) {
        EXPECT_GE(a, 0.0);
        EXPECT_LE(a, 359.9);
        // Random angles are whole tenths of a degree, from 0 to 359.9.
        EXPECT_NEAR(a * 10, std::round(a * 10), 1e-9);
        varied = varied || a != angles.front();
    }
    EXPECT_TRUE(varied);
}

TEST_F(Placement, OrdersOfTwoSizes) {
    UseStones({{Small, 2.0}, {Large, 4.0}});
    TOnePathNew line = Polyline({{0, 0}, {30, 0}}, false);

    StoneFilter.Order = 0;
    TOnePathNew ascending = line;
    ascending.PlaceStonesOnPath(1.0, 0, 0);
    std::vector<int> ids;
    for (const TOneStone& s : ascending.Stones()) ids.push_back(s.ID);
    EXPECT_EQ(ids, (std::vector<int>{Small, Small, Small, Small, Large, Large, Large, Large}));

    // Rising to the middle and falling again: each small stone twice, the large once.
    StoneFilter.Order = 2;
    TOnePathNew wave = line;
    wave.PlaceStonesOnPath(1.0, 0, 0);
    ids.clear();
    for (const TOneStone& s : wave.Stones()) ids.push_back(s.ID);
    EXPECT_EQ(ids, (std::vector<int>{Small, Small, Small, Large, Large, Large, Small, Small, Small}));
    // Neighbours lie half of each diameter plus the gap apart: 3 between small stones, 4 between
    // small and large, 5 between large ones. The sum 3 + 3 + 4 + 5 + 5 + 4 + 3 + 3 is exactly 30,
    // so no slack is left to move them.
    ExpectOffsets(wave, {0, 3, 6, 10, 15, 20, 24, 27, 30});

    StoneFilter.Order = 1;
    TOnePathNew descending = line;
    descending.PlaceStonesOnPath(1.0, 0, 0);
    ASSERT_GT(descending.StoneCount(), 2);
    EXPECT_EQ(descending.Stones().front().ID, Large);
    EXPECT_EQ(descending.Stones().back().ID, Small);
}

TEST_F(Placement, FixIntersectionsPushesStonesApartAcrossAHairpin) {
    // The tip falls between two stones, which end up side by side.
    TOnePathNew hairpin = Polyline({{0, 0}, {11.25, 0}, {0, 0.6}}, false);
    auto closestNeighbours = [&](bool fix) {
        StoneFilter.FixIntersections = fix;
        TOnePathNew path = hairpin;
        path.PlaceStonesOnPath(0.5, 0, 0);
        double closest = 1e9;
        for (int i = 1; i < path.StoneCount(); ++i) {
            const TOneStone& a = path.Stones()[i - 1];
            const TOneStone& b = path.Stones()[i];
            closest = std::min(closest, std::hypot(a.X - b.X, a.Y - b.Y));
        }
        return closest;
    };
    EXPECT_LT(closestNeighbours(false), 1.0);
    // The distance wanted is 2 + 0.5 = 2.5; the test accepts 99 percent of it less 0.01, which is
    // 2.465.
    EXPECT_GE(closestNeighbours(true), 0.99 * 2.5 - 0.01);
}

TEST_F(Placement, FilterStonesThatCannotBePlaced) {
    TOnePathNew line = Polyline({{0, 0}, {10, 0}}, false);
    struct Case { std::vector<std::pair<int, double>> stones; double dx; int expectedCount; double size; } cases[] = {
        {{}, 1.0, 0, 0.0},                // nothing chosen
        {{{999, 2.0}}, 1.0, 4, 2.0},      // gone from the catalog: its own diameter
        {{{999, 0.0}}, 1.0, 0, 0.0},      // gone and of no size: skipped
        {{{Tiny, 0.0}}, 0.0, 101, 0.0},   // no size, no spacing: steps of 0.1
    };
    for (const Case& c : cases) {
        UseStones(c.stones);
        TOnePathNew path = line;
        path.PlaceStonesOnPath(c.dx, 0, 0);
        EXPECT_EQ(path.StoneCount(), c.expectedCount) << c.stones.size();
        // Size carries the filter's own diameter for a stone the catalog lacks, and stays 0 for
        // one it has.
        for (const TOneStone& s : path.Stones()) EXPECT_EQ(s.Size, c.size);
        if (c.expectedCount > 0) {
            EXPECT_NEAR(path.Stones().back().Offset, 10.0, 1e-9);
        }
    }
}

TEST_F(Placement, SegmentRangeAndExistingStones) {
    TOnePathNew path = Polyline({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, false);
    path.AddStoneByParameters(7, 0, 0, 0, 0, 0, 0);
    // Segments are numbered from 1, so 2, 2 means offsets 10 to 20, while 0, 0 elsewhere means the
    // whole path. The four new stones follow the one already there.
    path.PlaceStonesOnPath(1.0, 2, 2);
    ASSERT_EQ(path.StoneCount(), 5);
    EXPECT_EQ(path.Stones()[0].ID, 7);
    for (int i = 1; i < 5; ++i) {
        EXPECT_GE(path.Stones()[i].Offset, 10.0 - 1e-9);
        EXPECT_LE(path.Stones()[i].Offset, 20.0 + 1e-9);
    }
}

TEST_F(Placement, DistributeEqualisesTheGaps) {
    TOnePathNew open = Polyline({{0, 0}, {12, 0}}, false);
    // The offsets are entered out of order, yet the result must rise with the index. Both ends of
    // an open path are used, so three stones lie 12 / 2 = 6 apart.
    for (double offset : {5.0, 1.0, 2.0}) open.AddStoneByParameters(Small, 0, 0, offset, 0, 0, 0);
    open.DistributeStonesAlongPath(0, 0);
    ExpectOffsets(open, {0, 6, 12});
    EXPECT_NEAR(open.Stones()[1].X, 6.0, 1e-12);

    TOnePathNew closed = Square(0, 0, 10);
    // On a closed path the end is the start again, so four stones share four gaps of 40 / 4 = 10
    // and none is put at 40.
    for (double offset : {0.0, 3.0, 5.0, 7.0}) closed.AddStoneByParameters(Small, 0, 0, offset, 0, 0, 0);
    closed.DistributeStonesAlongPath(0, 0);
    ExpectOffsets(closed, {0, 10, 20, 30});

    // Only the stones within segment 2 (offsets 10 .. 20) move.
    TOnePathNew ranged = Polyline({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, false);
    for (double offset : {2.0, 11.0, 12.0, 13.0, 25.0}) ranged.AddStoneByParameters(Small, 0, 0, offset, 0, 0, 0);
    ranged.DistributeStonesAlongPath(2, 2);
    ExpectOffsets(ranged, {2, 10, 15, 20, 25});
}

}  // namespace
}  // namespace glimra::shapes
