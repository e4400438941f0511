/*
 * Checks the search for the filter stone nearest to a diameter and colour, and the copying of a
 * filter. Packed puts red in the lowest byte of a colour. Filter sets Count from the array it is
 * given, so a test that wants the two to disagree changes Count afterwards. Expected results are
 * zero-based positions in the array, not the number that comes first in each stone.
 */
#include <gtest/gtest.h>

#include "shapes/StoneFilter.h"

namespace glimra::shapes {
namespace {

int Packed(int red, int green, int blue) { return red + green * 256 + blue * 65536; }

TFilterStones Filter(std::initializer_list<TFilterOneStone> stones) {
    TFilterStones filter;
    filter.Stone = stones;
    filter.Count = static_cast<int>(filter.Stone.size());
    return filter;
}

TEST(FindNearestFilterStone, PicksByDiameterThenByColour) {
    const int red = Packed(255, 0, 0), pink = Packed(255, 100, 100), blue = Packed(0, 0, 255);
    TFilterStones filter = Filter({{1, 2.0, 1.0, red}, {2, 3.0, 1.5, blue}, {3, 3.0, 1.5, pink}, {4, 4.0, 2.0, red}});
    struct Case {
        double d;
        int colour;
        int expected;
    } cases[] = {
        {2.1, blue, 0},                 // nearest diameter wins over colour
        {3.0, Packed(250, 90, 90), 2},  // equal diameters: the nearer colour
        {3.0, Packed(0, 0, 250), 1},
        {3.4, red, 2},                  // pink is nearer to red than blue is
        {100.0, blue, 3},
        {-5.0, blue, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FindNearestFilterStone(filter, c.d, c.colour), c.expected) << c.d;
}

TEST(FindNearestFilterStone, EqualColourDistanceKeepsTheEarlierStone) {
    const int grey = Packed(100, 100, 100);
    TFilterStones filter = Filter({{1, 3.0, 1.5, Packed(110, 100, 100)}, {2, 3.0, 1.5, Packed(90, 100, 100)}});
    // Both stones differ from grey by 10 in red alone, so neither is nearer and the lower index is
    // kept.
    EXPECT_EQ(FindNearestFilterStone(filter, 3.0, grey), 0);
    // Within 0.001 counts as the same diameter.
    filter.Stone[1].D = 3.0005;
    // The diameters now differ by 0.0005, so colour decides: stone 1 matches grey exactly and
    // wins, although stone 0 has the exact diameter.
    filter.Stone[1].Color = grey;
    EXPECT_EQ(FindNearestFilterStone(filter, 3.0, grey), 1);
}

TEST(FindNearestFilterStone, AnEmptyOrShortFilterIsSafe) {
    EXPECT_EQ(FindNearestFilterStone(TFilterStones{}, 3.0, 0), 0);
    TFilterStones lying = Filter({{1, 2.0, 1.0, 0}});
    lying.Count = 5;  // more than the array holds
    EXPECT_EQ(FindNearestFilterStone(lying, 9.0, 0), 0);
}

TEST(CopyStoneFilter, TheCopyIsUnaffectedByLaterChanges) {
    TFilterStones source = Filter({{7, 2.0, 1.0, 5}});
    source.Rotate = 3;
    source.MaxStoneRadius = 1.0;
    TFilterStones copy = CopyStoneFilter(source);
    // One change alters an existing element and the next grows the array, so storage shared with
    // the copy would show in D or in the size.
    source.Stone[0].D = 9.0;
    source.Stone.push_back({8, 4.0, 2.0, 6});
    source.Count = 2;
    ASSERT_EQ(copy.Count, 1);
    ASSERT_EQ(copy.Stone.size(), 1u);
    EXPECT_EQ(copy.Stone[0].D, 2.0);
    EXPECT_EQ(copy.Rotate, 3);
    EXPECT_EQ(copy.MaxStoneRadius, 1.0);
}

}  // namespace
}  // namespace glimra::shapes
