#include <gtest/gtest.h>

#include "bitmap/BitmapFixtures.h"
#include "fills/BitmapSampling.h"

namespace glimra::test {
namespace {

using fills::BitmapSampler;

// 20 x 10 pixels over 20 x 10 mm: red top left, green top right, blue
// bottom left, black bottom right.
fills::BitmapPixels Quadrants() {
    return Picture(20, 10, [](int column, int row) {
        const bool top = row < 5, left = column < 10;
        return top ? (left ? Red : Green) : (left ? Blue : Black);
    });
}

const shapes::TRectDbl QuadrantBox{0.0, 10.0, 20.0, 0.0};

TEST(BitmapSampling, PixelUnderThePointWithYUpAndRowsDown) {
    const fills::BitmapPixels picture = Quadrants();
    const BitmapSampler sampler{&picture, QuadrantBox};
    struct Case {
        double x, y;
        std::uint32_t expected;
    };
    for (const Case& c : {Case{2.5, 7.5, Red}, Case{17.5, 7.5, Green}, Case{2.5, 2.5, Blue}, Case{17.5, 2.5, Black},
                          // The box's edges and points off it read the nearest edge pixel.
                          Case{0.0, 10.0, Red}, Case{20.0, 0.0, Black}, Case{-50.0, 60.0, Red}, Case{90.0, -40.0, Black},
                          Case{0.05, 0.05, Blue}, Case{19.95, 9.95, Green}})
        EXPECT_EQ(sampler.AverageBitmapColor(c.x, c.y, 0.0, false), static_cast<int>(c.expected))
            << c.x << ", " << c.y;
    // The bottom edge row: a point 0.05 mm above the bottom reads the last row, not one beyond it.
    const fills::BitmapPixels stripes = Picture(1, 10, [](int, int row) { return row == 9 ? Green : Red; });
    const BitmapSampler striped{&stripes, {0.0, 10.0, 1.0, 0.0}};
    EXPECT_EQ(striped.AverageBitmapColor(0.5, 0.05, 0.0, false), static_cast<int>(Green));
    EXPECT_EQ(striped.AverageBitmapColor(0.5, 1.05, 0.0, false), static_cast<int>(Red));
    // A selection narrower than a millimetre: its 5 pixels still span its whole width.
    const fills::BitmapPixels narrow = Picture(5, 1, [](int column, int) { return column < 3 ? Red : Green; });
    const BitmapSampler thin{&narrow, {0.0, 1.0, 0.5, 0.0}};
    EXPECT_EQ(thin.AverageBitmapColor(0.05, 0.5, 0.0, false), static_cast<int>(Red));
    EXPECT_EQ(thin.AverageBitmapColor(0.45, 0.5, 0.0, false), static_cast<int>(Green));
}

TEST(BitmapSampling, WindowAveragesAQuarterOfTheDiameterEachSide) {
    const fills::BitmapPixels picture = Quadrants();
    const BitmapSampler sampler{&picture, QuadrantBox};
    // Diameter 8 mm = 8 pixels: 2 pixels each side, a 5 x 5 window around
    // pixel (10, 4), the one above the point: columns 8..12 (2 of them
    // left), rows 2..6 (3 of them in the top half).
    const int mean = sampler.AverageBitmapColor(10.0, 5.0, 8.0, false);
    std::uint8_t r, g, b;
    fills::SplitRGB(mean, r, g, b);
    EXPECT_EQ(r, 255 * 6 / 25);
    EXPECT_EQ(g, 255 * 9 / 25);
    EXPECT_EQ(b, 255 * 4 / 25);
    // A window past the picture's corner is cut at it.
    EXPECT_EQ(sampler.AverageBitmapColor(0.0, 10.0, 8.0, false), static_cast<int>(Red));
}

TEST(BitmapSampling, BrightnessOfWhiteGreyAndBlack) {
    struct Case {
        std::uint32_t colour;
        int brightness;
    };
    for (const Case& c : {Case{Packed(255, 255, 255), 255}, Case{Packed(128, 128, 128), 128}, Case{Black, 0},
                          Case{Red, 143}, Case{Green, 84}, Case{Blue, 28}}) {
        const fills::BitmapPixels picture = Plain(4, 4, c.colour);
        const BitmapSampler sampler{&picture, {0, 4, 4, 0}};
        EXPECT_EQ(sampler.AverageBitmapColor(2, 2, 1.0, true), c.brightness) << std::hex << c.colour;
    }
}

TEST(BitmapSampling, NoPictureAndTinyPicturesSampleSafely) {
    const BitmapSampler none{nullptr, {0, 10, 10, 0}};
    EXPECT_EQ(none.AverageBitmapColor(5, 5, 2, false), 0xFFFFFF);
    EXPECT_EQ(none.AverageBitmapColor(5, 5, 2, true), 255);
    const fills::BitmapPixels empty;
    EXPECT_EQ((BitmapSampler{&empty, {0, 10, 10, 0}}).AverageBitmapColor(5, 5, 2, true), 255);
    // One pixel over a box, and a box of no width: every point reads that pixel.
    const fills::BitmapPixels one = Plain(1, 1, Green);
    for (const shapes::TRectDbl& box : {shapes::TRectDbl{0, 10, 10, 0}, shapes::TRectDbl{5, 5, 5, 5}})
        for (double x : {-3.0, 5.0, 40.0})
            EXPECT_EQ((BitmapSampler{&one, box}).AverageBitmapColor(x, x, 50.0, false), static_cast<int>(Green));
}

TEST(BitmapSampling, TransparencyTestAtItsBounds) {
    const int white = 0xFFFFFF;
    struct Case {
        int colour, transparent, accuracy;
        bool opaque;
    };
    for (const Case& c : {
             Case{white, -1, 255, true},                             // no transparent colour
             Case{white, white, 0, true},                            // accuracy 0: nothing is transparent
             Case{white, white, 1, false},                           // the same colour
             Case{static_cast<int>(Packed(250, 255, 255)), white, 5, true},   // a difference equal to the accuracy
             Case{static_cast<int>(Packed(251, 255, 255)), white, 5, false},  // one less
             Case{static_cast<int>(Packed(1, 1, 1)), white, 255, false},      // all three within 254
             Case{static_cast<int>(Packed(0, 1, 1)), white, 255, true},       // one channel 255 apart
         })
        EXPECT_EQ(fills::IsOpaqueSample(c.colour, c.transparent, c.accuracy), c.opaque)
            << std::hex << c.colour << " accuracy " << std::dec << c.accuracy;
}

TEST(BitmapSampling, NearestColourWeightsGreenAndPrefersTheLaterOfEqualOnes) {
    const shapes::TFilterStones filter = Chosen({{1, 2.0, static_cast<int>(Red)},
                                                 {2, 2.0, static_cast<int>(Packed(0, 0, 0))},
                                                 {3, 3.0, static_cast<int>(Packed(255, 255, 255))},
                                                 {4, 3.0, static_cast<int>(Red)}});
    EXPECT_EQ(fills::NearestStoneColor(filter, static_cast<int>(Packed(200, 10, 10))), 3);  // tie 0 / 3: the later
    EXPECT_EQ(fills::NearestStoneColor(filter, static_cast<int>(Packed(30, 30, 30))), 1);
    EXPECT_EQ(fills::NearestStoneColor(filter, static_cast<int>(Packed(250, 250, 240))), 2);
    // Green counts nearly twice as much as red: black is nearer to a colour off in red than to one as far off in green.
    const shapes::TFilterStones greys =
        Chosen({{1, 1.0, static_cast<int>(Packed(0, 100, 0))}, {2, 1.0, static_cast<int>(Packed(100, 0, 0))}});
    EXPECT_EQ(fills::NearestStoneColor(greys, static_cast<int>(Packed(0, 0, 0))), 1);
    EXPECT_EQ(fills::NearestStoneColor(shapes::TFilterStones{}, 0x123456), 0);
}

}  // namespace
}  // namespace glimra::test
