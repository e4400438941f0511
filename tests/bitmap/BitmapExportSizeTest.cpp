/*
 * Checks how a selection's size in millimetres becomes a bitmap size in pixels, including zero,
 * negative, infinite and NaN sides.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fills/BitmapExport.h"

namespace glimra::test {
namespace {

TEST(SelectionBitmapSize, TenPixelsAMillimetreAndTheLongerSideAtMostAThousand) {
    struct Case {
        double w, h;
        int width, height;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // 250 x 50 mm would be 2500 x 500 pixels, so both sides shrink by 2.5. For 20 x 300 the
    // shorter side is 66.67, cut to 66, and no side falls below 1.
    for (const Case& c : {Case{250, 50, 1000, 200}, Case{50, 20, 500, 200}, Case{0.05, 10, 1, 100},
                          Case{100, 100, 1000, 1000}, Case{20, 300, 66, 1000}, Case{0, 0, 1, 1},
                          Case{-5, 3, 1, 30}, Case{std::nan(""), 2, 1, 20}, Case{inf, 1, 1000, 1},
                          Case{1e9, 1e9, 1000, 1000}, Case{106.2, 3, 1000, 28}, Case{1, 116.4, 8, 1000}}) {
        const fills::BitmapSize size = fills::SelectionBitmapSize(c.w, c.h);
        EXPECT_EQ(size.Width, c.width) << c.w << " x " << c.h;
        EXPECT_EQ(size.Height, c.height) << c.w << " x " << c.h;
    }
}

}  // namespace
}  // namespace glimra::test
