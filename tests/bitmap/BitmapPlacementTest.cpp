/*
 * Checks how stones and dots are laid into shapes according to a picture beneath them. Most tests
 * paint three vertical bands over a 30 x 10 mm rectangle, run a fill on the shape list, then read
 * the stones back and group them by band. The fills write their result into the list, so a second
 * run on the same list also shows what happens to earlier stones. Tests that depend on random
 * numbers seed the shared generator first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "bitmap/BitmapFixtures.h"
#include "fills/BitmapPlacement.h"
#include "shapes/SharedRandom.h"

namespace glimra::test {
namespace {

using fills::BitmapGridRequest;

// 30 x 10 mm at 10 pixels a millimetre: three bands of 10 mm, left to right.
fills::BitmapPixels Bands(std::uint32_t left, std::uint32_t middle, std::uint32_t right) {
    // Columns 0 to 99 are the left band, 100 to 199 the middle and 200 to 299 the right. The row
    // plays no part, so the direction of y cannot affect a result.
    return Picture(300, 100, [=](int column, int) { return column < 100 ? left : column < 200 ? middle : right; });
}

// The IDs differ from the indexes 0 to 2, so a fill that stored an index in place of an ID would
// fail the checks.
const shapes::TFilterStones ThreeSizes = Chosen({{11, 1.0}, {12, 2.0}, {13, 3.0}});

// The band (0, 1, 2) of each stone's centre, with its ID.
std::map<int, std::set<int>> IDsByBand(const std::vector<shapes::TOneStone>& stones) {
    // The cast cuts off the fraction: X = 9.9 falls in band 0 and X = 10.0 in band 1.
    std::map<int, std::set<int>> ids;
    for (const shapes::TOneStone& stone : stones) ids[static_cast<int>(stone.X / 10.0)].insert(stone.ID);
    return ids;
}

TEST(BitmapGridFill, SizeMethodMapsBrightToSmallAndDarkToLarge) {
    shapes::TGlimraShapesNew list = ListOf({Rectangle(0, 0, 30, 10)});
    const fills::BitmapPixels picture = Bands(White, Grey, Black);
    BitmapGridRequest request;
    request.DX = 0.5;
    request.DY = 0.5;
    fills::BitmapGridFill(list, &picture, ThreeSizes, request);
    const auto stones = FillStones(list);
    // The count rules out a nearly empty fill. Below, at() throws for a band without stones, so a
    // missing band fails too.
    ASSERT_GT(stones.size(), 12u);
    const auto ids = IDsByBand(stones);
    EXPECT_EQ(ids.at(0), std::set<int>{11});
    EXPECT_EQ(ids.at(1), std::set<int>{12});
    EXPECT_EQ(ids.at(2), std::set<int>{13});
    for (const shapes::TOneStone& stone : stones) {
        EXPECT_EQ(stone.Color, -1);  // catalog stones keep the catalog's colour and size
        EXPECT_EQ(stone.Size, -1.0);
        EXPECT_TRUE(stone.X > 0 && stone.X < 30 && stone.Y > 0 && stone.Y < 10);
    }
    // Inverted: bright areas take the large stones.
    request.InvertSize = true;
    // The same list is filled again. Had the first run's stones stayed, band 0 would hold both 11
    // and 13. The middle band is not checked, as inversion leaves the middle size where it is.
    fills::BitmapGridFill(list, &picture, ThreeSizes, request);
    const auto inverted = IDsByBand(FillStones(list));
    EXPECT_EQ(inverted.at(0), std::set<int>{13});
    EXPECT_EQ(inverted.at(2), std::set<int>{11});
}

TEST(BitmapGridFill, ASampleExactlyHalfwayBetweenTwoSizesRoundsToTheEvenIndex) {
    shapes::TGlimraShapesNew list = ListOf({Rectangle(0, 0, 30, 10)});
    // The scale runs between the brightest and darkest samples, here 200 and 100, not from 255 to
    // 0. With two sizes, 150 gives (200 - 150) / (200 - 100) x 1 = 0.5.
    const fills::BitmapPixels picture = Bands(Packed(200, 200, 200), Packed(150, 150, 150), Packed(100, 100, 100));
    BitmapGridRequest request;
    request.DX = 1.5;  // centres stay clear of the band borders
    fills::BitmapGridFill(list, &picture, Chosen({{31, 1.0}, {32, 2.0}}), request);
    const auto ids = IDsByBand(FillStones(list));
    EXPECT_EQ(ids.at(0), std::set<int>{31});
    EXPECT_EQ(ids.at(1), std::set<int>{31});  // index 0.5 goes to 0
    EXPECT_EQ(ids.at(2), std::set<int>{32});
}

TEST(BitmapGridFill, OneBrightnessEverywhereGivesTheSmallestOrWithInversionTheLargest) {
    const fills::BitmapPixels grey = Plain(30, 10, Grey);
    // No picture must act like a uniform one. The cast gives both list elements the same pointer
    // type, without which the braced list would not compile.
    for (const fills::BitmapPixels* picture : {static_cast<const fills::BitmapPixels*>(nullptr), &grey})
        for (bool invert : {false, true}) {
            shapes::TGlimraShapesNew list = ListOf({Rectangle(0, 0, 30, 10)});
            BitmapGridRequest request;
            request.InvertSize = invert;
            fills::BitmapGridFill(list, picture, ThreeSizes, request);
            const auto stones = FillStones(list);
            ASSERT_FALSE(stones.empty());
            // With no spread in brightness there is nothing to scale by, so the choice falls to
            // one end of the sizes: index 0, or the last when inverted.
            for (const shapes::TOneStone& stone : stones) ASSERT_EQ(stone.ID, invert ? 13 : 11);
        }
}

TEST(BitmapGridFill, ColourMethodTakesTheNearestChosenColour) {
    shapes::TGlimraShapesNew list = ListOf({Rectangle(0, 0, 30, 10)});
    // The middle colour is off red by 55, 30 and 40 and off blue by 200, 30 and 215. No channel is
    // nearer to blue, so red wins whatever the channel weights.
    const fills::BitmapPixels picture = Bands(Red, Packed(200, 30, 40), Blue);
    const shapes::TFilterStones colours = Chosen({{21, 2.0, static_cast<int>(Red)}, {22, 3.0, static_cast<int>(Blue)}});
    BitmapGridRequest request;
    request.Method = fills::BitmapMethodColor;
    fills::BitmapGridFill(list, &picture, colours, request);
    const auto ids = IDsByBand(FillStones(list));
    EXPECT_EQ(ids.at(0), std::set<int>{21});
    EXPECT_EQ(ids.at(1), std::set<int>{21});
    EXPECT_EQ(ids.at(2), std::set<int>{22});
    // As dots they carry the sampled colour and their stone's diameter.
    request.Dots = true;
    fills::BitmapGridFill(list, &picture, colours, request);
    for (const shapes::TOneStone& stone : FillStones(list)) {
        EXPECT_EQ(stone.ID, -1);
        const int band = static_cast<int>(stone.X / 10.0);
        // A sample averages a quarter of the diameter to each side, at most 0.75 mm for the 3 mm
        // stone, so near a band border it can mix two colours. Dots within 1.5 mm of a border are
        // skipped, and so is the whole middle band.
        if (band == 1 || std::fabs(stone.X - 10) < 1.5 || std::fabs(stone.X - 20) < 1.5) continue;
        EXPECT_EQ(stone.Color, static_cast<int>(band == 0 ? Red : Blue));
        EXPECT_EQ(stone.Size, band == 0 ? 2.0 : 3.0);
    }
}

TEST(BitmapGridFill, TransparentSamplesGetNoStone) {
    const fills::BitmapPixels picture = Bands(White, Black, Black);
    for (int method : {fills::BitmapMethodSize, fills::BitmapMethodColor}) {
        shapes::TGlimraShapesNew list = ListOf({Rectangle(0, 0, 30, 10)});
        BitmapGridRequest request;
        request.Method = method;
        request.TransparentColor = static_cast<int>(White);
        // An accuracy of 0 would switch transparency off. With 10, a sample counts as white when
        // each channel is less than 10 away from it.
        request.Accuracy = 10;
        fills::BitmapGridFill(list, &picture, Chosen({{1, 1.0}, {2, 2.0}}), request);
        const auto stones = FillStones(list);
        ASSERT_FALSE(stones.empty());
        // The limit is 9 and not 10 because a centre just left of the border can average in some
        // black, which makes its sample opaque.
        for (const shapes::TOneStone& stone : stones) EXPECT_GT(stone.X, 9.0) << method;
    }
}

TEST(BitmapGridFill, StonesStayInsideTheShapesAndEachRunStartsAfresh) {
    // A ring (circle with a hole) and a triangle, side by side.
    shapes::TGlimraShapesNew list;
    list.AddShape(ShapeOf({centerline::test::Circle(10, 10, 9), centerline::test::Circle(10, 10, 4)}));
    list.AddShape(ShapeOf({{{22, 1}, {38, 1}, {30, 18}}}));
    // This list is built by hand, so its boxes need the update that ListOf otherwise does.
    ReadBoxes(list);
    const fills::BitmapPixels picture = Plain(40, 20, Grey);
    BitmapGridRequest request;
    request.Angle = 30;
    request.Shifted = true;
    fills::BitmapGridFill(list, &picture, Chosen({{1, 1.5}}), request);
    const auto first = FillStones(list);
    ASSERT_GT(list.GetShape(0).Fill().StoneCount(), 10);
    ASSERT_GT(list.GetShape(1).Fill().StoneCount(), 10);
    for (const shapes::TOneStone& stone : first) {
        const double fromCentre = std::hypot(stone.X - 10, stone.Y - 10);
        const bool inRing = fromCentre < 9 && fromCentre > 4;
        const bool inTriangle = stone.X > 20 && stone.Y > 1 && stone.Y < 18;
        EXPECT_TRUE(inRing || inTriangle) << stone.X << ", " << stone.Y;
        // Chosen sets Rotate to 2, which keeps each stone at angle 0 even though the grid itself
        // is turned by 30 degrees.
        EXPECT_EQ(stone.Angle, 0.0);
    }
    fills::BitmapGridFill(list, &picture, Chosen({{1, 1.5}}), request);
    // Equal counts show that the second run replaced the stones; adding to them would double the
    // number.
    EXPECT_EQ(FillStones(list).size(), first.size());
    // No chosen stone: the old stones go, no new ones come.
    fills::BitmapGridFill(list, &picture, shapes::TFilterStones{}, request);
    EXPECT_EQ(list.StoneCount(), 0);
}

TEST(BitmapGridFill, StoneAngleFollowsTheRotationSetting) {
    struct Case {
        std::uint8_t rotate;
        double expected;  // negative: random in 0 .. 360
    };
    // With the grid at 20 degrees, setting 0 follows the rows, 1 adds 90 to give 110, 2 stays at 0
    // and 3 draws at random.
    for (const Case& c : {Case{0, 20.0}, Case{1, 110.0}, Case{2, 0.0}, Case{3, -1}}) {
        shapes::SeedSharedRandom(5);
        shapes::TGlimraShapesNew list = ListOf({Rectangle(0, 0, 10, 10)});
        shapes::TFilterStones filter = Chosen({{1, 2.0}});
        filter.Rotate = c.rotate;
        BitmapGridRequest request;
        request.Angle = 20;
        fills::BitmapGridFill(list, nullptr, filter, request);
        const std::vector<shapes::TOneStone> stones = FillStones(list);
        std::set<double> angles;
        for (const shapes::TOneStone& stone : stones) angles.insert(stone.Angle);
        // One draw of 0 .. 3599 per stone, in placing order, whatever the setting.
        const int next = shapes::SharedRandomBelow(1 << 30);
        // The same seed replays the sequence the fill used. Making one draw per stone here must
        // leave the generator exactly where the fill left it.
        shapes::SeedSharedRandom(5);
        for (const shapes::TOneStone& stone : stones) {
            const int draw = shapes::SharedRandomBelow(3600);
            if (c.rotate == 3) ASSERT_EQ(stone.Angle, draw / 10.0);
        }
        // An extra or missing draw in the fill would shift the sequence, and this value would no
        // longer match next.
        EXPECT_EQ(shapes::SharedRandomBelow(1 << 30), next) << int(c.rotate);
        if (c.expected >= 0) {
            EXPECT_EQ(angles, std::set<double>{c.expected}) << int(c.rotate);
        } else {
            EXPECT_GT(angles.size(), 3u);
            EXPECT_GE(*angles.begin(), 0.0);
            // The largest draw is 3599, which gives 359.9 degrees.
            EXPECT_LT(*angles.rbegin(), 360.0);
        }
    }
}

TEST(BitmapDots, FilterOfEvenSizesOrOneSizeForColours) {
    shapes::TFilterStones base = Chosen({{5, 4.0, 7}});
    base.Rotate = 3;
    struct Case {
        int method, count;
        double minSize, maxSize;
        std::vector<double> diameters;
    };
    // Sizes come out ascending even when the bounds are swapped: 3 dots from 2.0 and 1.0 step by
    // (2.0 - 1.0) / 2 = 0.5. A single dot takes the minimum. Method 1 ignores the count of 5 and
    // the maximum and yields one size.
    for (const Case& c : {Case{0, 3, 2.0, 1.0, {1.0, 1.5, 2.0}}, Case{0, 2, 1.0, 1.0, {1.0, 1.0}},
                          Case{0, 1, 1.0, 3.0, {1.0}}, Case{1, 5, 2.5, 1.0, {2.5}}, Case{0, 0, 1.0, 2.0, {}}}) {
        const shapes::TFilterStones dots = fills::BuildDotsFilter(base, c.method, c.count, c.minSize, c.maxSize);
        ASSERT_EQ(dots.Count, static_cast<int>(c.diameters.size()));
        ASSERT_EQ(dots.Stone.size(), c.diameters.size());
        for (std::size_t i = 0; i < c.diameters.size(); ++i) {
            EXPECT_EQ(dots.Stone[i].ID, static_cast<int>(i));
            EXPECT_DOUBLE_EQ(dots.Stone[i].D, c.diameters[i]);
            EXPECT_DOUBLE_EQ(dots.Stone[i].R, c.diameters[i] / 2);
            EXPECT_EQ(dots.Stone[i].Color, 0xFFFFFF);
        }
        EXPECT_DOUBLE_EQ(dots.MaxStoneRadius, c.diameters.empty() ? 0.0 : c.diameters.back() / 2);
        // The rotation is carried over from the base filter, while its stone, diameter 4.0 and
        // colour 7, leaves no trace in the result.
        EXPECT_EQ(dots.Rotate, 3);
    }
    // The grid as dots, size method: white dots growing from bright to dark.
    shapes::TGlimraShapesNew list = ListOf({Rectangle(0, 0, 30, 10)});
    const fills::BitmapPixels picture = Bands(White, Grey, Black);
    BitmapGridRequest request;
    request.Dots = true;
    fills::BitmapGridFill(list, &picture, fills::BuildDotsFilter(base, 0, 3, 1.0, 2.0), request);
    std::map<int, std::set<double>> sizes;
    for (const shapes::TOneStone& stone : FillStones(list)) {
        EXPECT_EQ(stone.ID, -1);
        EXPECT_EQ(stone.Color, 0xFFFFFF);
        sizes[static_cast<int>(stone.X / 10.0)].insert(stone.Size);
    }
    EXPECT_EQ(sizes.at(0), std::set<double>{1.0});
    EXPECT_EQ(sizes.at(1), std::set<double>{1.5});
    EXPECT_EQ(sizes.at(2), std::set<double>{2.0});
}

TEST(BitmapDots, PackedDotsInTheSampledColoursApartAndInside) {
    shapes::SeedSharedRandom(42);
    shapes::TGlimraShapesNew list = ListOf({Rectangle(0, 0, 30, 10)});
    const fills::BitmapPixels picture = Bands(White, Red, Blue);
    const shapes::TFilterStones dots = fills::BuildDotsFilter(shapes::TFilterStones{}, 0, 2, 1.0, 2.0);
    const double gap = 0.3;
    // White is the transparent colour with accuracy 10, so the left band should stay bare.
    fills::BitmapDotsFill(list, &picture, dots, gap, static_cast<int>(White), 10);
    const auto stones = FillStones(list);
    ASSERT_GT(stones.size(), 20u);
    std::set<double> sizes;
    for (std::size_t i = 0; i < stones.size(); ++i) {
        const shapes::TOneStone& a = stones[i];
        EXPECT_EQ(a.ID, -1);
        sizes.insert(a.Size);
        // The whole dot has to lie inside the rectangle, not just its centre; 1e-6 absorbs
        // rounding.
        EXPECT_GE(a.X - a.Size / 2, -1e-6);
        EXPECT_LE(a.X + a.Size / 2, 30 + 1e-6);
        EXPECT_GE(a.Y - a.Size / 2, -1e-6);
        EXPECT_LE(a.Y + a.Size / 2, 10 + 1e-6);
        EXPECT_GT(a.X, 9.0);  // the white band is transparent
        if (std::fabs(a.X - 20) > 1.5 && std::fabs(a.X - 10) > 1.5) {
            EXPECT_EQ(a.Color, static_cast<int>(a.X < 20 ? Red : Blue));
        }
        // Starting at i + 1 compares each pair once.
        for (std::size_t j = i + 1; j < stones.size(); ++j) {
            const shapes::TOneStone& b = stones[j];
            // Centre distance less both radii is the free space between two dots. Sizes 1.0 and
            // 2.0 therefore need centres at least 1.5 + 0.3 = 1.8 mm apart.
            EXPECT_GE(std::hypot(a.X - b.X, a.Y - b.Y) - (a.Size + b.Size) / 2, gap - 1e-6);
        }
    }
    // Both sizes must turn up, so a packing that used just one of them fails.
    EXPECT_EQ(sizes, (std::set<double>{1.0, 2.0}));
    // No sizes: nothing.
    fills::BitmapDotsFill(list, &picture, shapes::TFilterStones{}, gap, -1, 0);
    EXPECT_EQ(list.StoneCount(), 0);
}

}  // namespace
}  // namespace glimra::test
