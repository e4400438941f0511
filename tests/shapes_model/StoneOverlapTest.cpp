#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "shapes/StoneOverlap.h"
#include "shapes/StoneOverlapGrid.h"

#include "PairwiseOverlap.h"

using glimra::shapes::KeepNonOverlappingStones;
using glimra::shapes::StoneDisc;
using glimra::test::EveryOverlapMethod;
using glimra::test::PairwiseReference;
using glimra::shapes::overlap::KeepNonOverlappingStonesBy;
using glimra::shapes::overlap::Method;

namespace {

void ExpectPairwiseResultByEveryMethod(const std::vector<StoneDisc>& discs, double gap, const std::string& what) {
    const std::vector<bool> expected = PairwiseReference(discs, gap);
    for (Method method : EveryOverlapMethod)
        ASSERT_EQ(KeepNonOverlappingStonesBy(method, discs, gap), expected)
            << what << ", method " << static_cast<int>(method);
}

TEST(StoneOverlapTest, MatchesThePairwiseScanOnRandomLayouts) {
    std::mt19937 random(20261227);
    struct Layout {
        int count;
        double area;      // side of the square the centres fall in
        double minSize, maxSize;
        double gap;
    };
    const Layout layouts[] = {
        {300, 20.0, 1.0, 3.0, 0.0},       // dense, mixed sizes
        {300, 60.0, 2.0, 2.0, -0.05},     // equal sizes, overlap allowed
        {200, 10.0, 0.5, 6.0, 0.4},       // large spread of sizes
        {200, 1000.0, 1.0, 2.0, 0.0},     // sparse: few removals
        {150, 5.0, -1.0, 0.2, 0.1},       // sizes read from the document (-1) and tiny ones
        {100, 4.0, 1.0, 1.0, -2.0},       // a gap that forbids every removal
        {300, 1e7, 1e-6, 2e-6, 0.0},      // tiny stones spread wide: more cells than a number holds
    };
    for (const Layout& layout : layouts) {
        for (int round = 0; round < 20; ++round) {
            std::uniform_real_distribution<double> position(-layout.area / 2, layout.area / 2);
            std::uniform_real_distribution<double> size(layout.minSize, layout.maxSize);
            std::vector<StoneDisc> discs;
            for (int i = 0; i < layout.count; ++i) {
                StoneDisc disc{position(random), position(random), size(random)};
                // Exact repeats and points at the exact threshold are the hard cases.
                if (i % 17 == 5 && !discs.empty()) disc = discs[i / 2];
                if (i % 23 == 7 && !discs.empty()) disc = {discs.back().X + (discs.back().Size + disc.Size) / 2 + layout.gap,
                                                           discs.back().Y, disc.Size};
                discs.push_back(disc);
            }
            ExpectPairwiseResultByEveryMethod(discs, layout.gap, "layout of " + std::to_string(layout.count) + " in " +
                                                                     std::to_string(layout.area) + ", round " +
                                                                     std::to_string(round));
        }
    }
}

TEST(StoneOverlapTest, LaterStonesLoseAndRemovedStonesDisableNothing) {
    struct Case {
        const char* what;
        std::vector<StoneDisc> discs;
        double gap;
        std::vector<bool> kept;
    };
    const Case cases[] = {
        {"middle of three removed, third stays", {{0, 0, 2}, {1.9, 0, 2}, {3.8, 0, 2}}, 0.0, {true, false, true}},
        {"overlap within the gap allowed", {{0, 0, 2}, {1.96, 0, 2}}, -0.05, {true, true}},
        {"overlap beyond the gap removed", {{0, 0, 2}, {1.94, 0, 2}}, -0.05, {true, false}},
        {"touching stones both stay", {{0, 0, 2}, {2.0, 0, 2}}, 0.0, {true, true}},
        {"non-finite centres never meet", {{NAN, 0, 2}, {NAN, 0, 2}, {INFINITY, 0, 2}}, 0.0, {true, true, true}},
        {"an endless stone covers every later one", {{0, 0, INFINITY}, {5e9, 0, 1}, {-7, 3, 1}}, 0.0, {true, false, false}},
        {"a stone of unknown size meets nothing", {{0, 0, NAN}, {0.5, 0, 2}, {1, 0, 2}}, 0.0, {true, true, false}},
        {"nothing", {}, 0.0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(KeepNonOverlappingStones(c.discs, c.gap), c.kept) << c.what;
    for (const Case& c : cases)
        for (Method method : EveryOverlapMethod)
            EXPECT_EQ(KeepNonOverlappingStonesBy(method, c.discs, c.gap), c.kept) << c.what << ", method " << static_cast<int>(method);
}

// Sets whose pairs lie at the very threshold, or whose cells are crowded
// enough that every pair of neighbours cannot all be tested.
TEST(StoneOverlapTest, MatchesThePairwiseScanAtThresholdsAndInCrowds) {
    std::mt19937 random(4711);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    // Pairs apart from each other, the second stone of each a few units in
    // the last place nearer or farther than the sum of the radii and the gap.
    for (double gap : {0.0, -0.05, 0.3}) {
        std::vector<StoneDisc> discs;
        for (int i = 0; i < 3000; ++i) {
            const StoneDisc anchor{(i % 60) * 20.0 + unit(random), (i / 60) * 20.0 + unit(random), 0.5 + 3 * unit(random)};
            const double size = 0.5 + 3 * unit(random);
            const double reach = (anchor.Size + size) / 2 + gap;
            const double angle = 6.283185307179586 * unit(random);
            const double scale = 1.0 + static_cast<double>(i % 7 - 3) * 0x1p-52;
            discs.push_back(anchor);
            discs.push_back({anchor.X + reach * scale * std::cos(angle), anchor.Y + reach * scale * std::sin(angle), size});
        }
        ExpectPairwiseResultByEveryMethod(discs, gap, "threshold, gap " + std::to_string(gap));
    }

    struct Crowd {
        const char* what;
        int count;
        double side;
        double hugeSize;  // every 97th stone, making the cells large
        double minSize, maxSize;
    } const crowds[] = {
        {"equal centres", 2000, 0.0, 1.0, 1.0, 1.0},
        {"huge and tiny stones", 3000, 400.0, 60.0, 0.2, 1.2},
        {"tiny stones packed", 3000, 20.0, 0.05, 0.01, 0.05},
    };
    for (const Crowd& crowd : crowds) {
        std::vector<StoneDisc> discs;
        for (int i = 0; i < crowd.count; ++i) {
            const double size = i % 97 == 0 ? crowd.hugeSize : crowd.minSize + (crowd.maxSize - crowd.minSize) * unit(random);
            discs.push_back({crowd.side * unit(random), crowd.side * unit(random), size});
        }
        ExpectPairwiseResultByEveryMethod(discs, 0.0, crowd.what);
    }
}

// Stones so crowded that most neighbours tested overlap: more pairs than
// the memory the sort leaves behind holds, as a fill with a tight spacing
// gives them; and more than the pairs are worth finding, where the way in
// placement order takes over with nothing settled yet.
TEST(StoneOverlapTest, MatchesThePairwiseScanWhenMostNeighboursOverlap) {
    struct Crowd {
        const char* what;
        std::size_t count;
        double side;
    } const crowds[] = {{"pairs beyond the spare memory", 12000, 52.0}, {"pairs beyond the bound", 40000, 78.4}};
    for (const Crowd& crowd : crowds) {
        std::mt19937 random(99);
        std::uniform_real_distribution<double> position(0.0, crowd.side);
        std::vector<StoneDisc> discs(crowd.count);
        for (StoneDisc& disc : discs) disc = {position(random), position(random), 1.0};
        ExpectPairwiseResultByEveryMethod(discs, 0.0, crowd.what);
    }
}

}  // namespace

// Layouts at the edges of what doubles hold, each run through every method
// against the plain scan: the cells must never split an overlapping pair
// however the offsets and quotients round, and each pair must be decided
// exactly as the plain scan decides it.
TEST(StoneOverlapTest, MatchesThePairwiseScanAtTheLimitsOfDoubles) {
    struct Layout {
        const char* what;
        double base;     // where the crowd lies
        double far;      // a lone stone there sets the origin of the cells
        double unit;     // spacing of the centres, in steps of the crowd's last place
        double minSize, maxSize;  // in units
        double gap;      // in units
    } const layouts[] = {
        // Offsets from the far stone round by about a centre's spacing.
        {"tiny stones far from the origin", 1e15, -1e15, 0.125, 0.9, 1.6, 0.0},
        {"tiny stones far out, negative gap", 3e11, -5e11, 0x1p-14, 1.0, 2.5, -0.3},
        // The sizes' sum overflows to an endless reach; offsets overflow too.
        {"sizes near the largest double", 0.0, -1.7e308, 0.4e308, 1.5, 2.5, 0.0},
        {"centres near the largest double", 1.7e308, -1.7e308, 1e306, 0.5, 3.0, 0.0},
        // Reaches below the range where squares are safe, and subnormal ones.
        {"subnormal coordinates", 1e-310, -1e-310, 1e-312, 0.5, 3.0, 0.0},
        {"tiny coordinates", 1e-200, 0.0, 1e-203, 0.5, 3.0, -0.2},
    };
    std::mt19937 random(31337);
    std::uniform_int_distribution<int> step(-40, 40);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const Layout& layout : layouts) {
        for (int round = 0; round < 10; ++round) {
            std::vector<StoneDisc> discs;
            for (int i = 0; i < 400; ++i) {
                const double size = layout.unit * (layout.minSize + (layout.maxSize - layout.minSize) * unit(random));
                if (i == 200) discs.push_back({layout.far, layout.far, layout.unit});
                discs.push_back({layout.base + layout.unit * step(random), layout.base + layout.unit * step(random) / 8,
                                 size});
            }
            ExpectPairwiseResultByEveryMethod(discs, layout.gap * layout.unit,
                                              std::string(layout.what) + ", round " + std::to_string(round));
        }
    }
}
