#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "shapes/StoneOverlap.h"

using glimra::shapes::KeepNonOverlappingStones;
using glimra::shapes::StoneDisc;

namespace {

// The pairwise scan in placement order: an enabled disc disables every later
// disc nearer than the two radii plus the gap.
std::vector<bool> PairwiseReference(const std::vector<StoneDisc>& discs, double gap) {
    std::vector<bool> enabled(discs.size(), true);
    for (std::size_t i = 0; i < discs.size(); ++i) {
        if (!enabled[i]) continue;
        for (std::size_t j = i + 1; j < discs.size(); ++j) {
            const double dx = discs[i].X - discs[j].X;
            const double dy = discs[i].Y - discs[j].Y;
            if (std::sqrt(dx * dx + dy * dy) < (discs[i].Size + discs[j].Size) / 2.0 + gap) enabled[j] = false;
        }
    }
    return enabled;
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
            ASSERT_EQ(KeepNonOverlappingStones(discs, layout.gap), PairwiseReference(discs, layout.gap))
                << "layout of " << layout.count << " in " << layout.area << ", round " << round;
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
        {"nothing", {}, 0.0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(KeepNonOverlappingStones(c.discs, c.gap), c.kept) << c.what;
}

}  // namespace
