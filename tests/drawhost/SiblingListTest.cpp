// The stacking list must agree with a plain list under any run of edits,
// across the block boundaries it keeps inside.
#include <gtest/gtest.h>

#include <random>

#include "drawhost/Shape.h"
#include "drawhost/SiblingList.h"

namespace glimra::drawhost::test {
namespace {

ShapePtr NewShape() { return std::make_shared<Shape>(std::weak_ptr<Document>{}, ShapeState{}); }

void ExpectSame(const SiblingList& list, const ShapeList& expected) {
    ASSERT_EQ(list.size(), expected.size());
    ASSERT_EQ(list.View(), expected);
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(list.IndexOf(*expected[i]), i);
}

TEST(SiblingList, AgreesWithAPlainListUnderMixedEdits) {
    struct Pattern {
        const char* name;
        int inserts;
        int removeEvery;  // remove a shape after every n inserts; 0 never
    } patterns[] = {{"appends and copies", 3000, 0}, {"churn", 3000, 2}, {"mostly removals", 1500, 1}};
    std::mt19937 random(7);
    for (const Pattern& pattern : patterns) {
        SCOPED_TRACE(pattern.name);
        SiblingList list;
        ShapeList expected;
        for (int i = 0; i < pattern.inserts; ++i) {
            ShapePtr shape = NewShape();
            // Directly above a random shape, as a copy lands, or at either end.
            std::size_t index = expected.empty() ? 0 : random() % (expected.size() + 1);
            if (i % 5 == 0) index = expected.size();
            list.Insert(index, shape);
            expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(index), shape);
            if (pattern.removeEvery && i % pattern.removeEvery == 0 && !expected.empty()) {
                std::size_t at = random() % expected.size();
                ASSERT_EQ(list.Remove(*expected[at]), at);
                expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
            }
            if (i % 500 == 0) ExpectSame(list, expected);
        }
        ExpectSame(list, expected);
        // Emptied from both ends, read as it goes, then filled again.
        for (bool top = true; !expected.empty(); top = !top) {
            const std::size_t at = top ? expected.size() - 1 : 0;
            ASSERT_EQ(list.Remove(*expected[at]), at);
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
            ASSERT_EQ(list.View(), expected);
        }
        EXPECT_TRUE(list.empty());
        ShapePtr again = NewShape();
        list.Insert(5, again);
        EXPECT_EQ(list.IndexOf(*again), 0u);
    }
}

TEST(SiblingList, AShapeElsewhereIsNotFound) {
    SiblingList one, other;
    ShapePtr shape = NewShape();
    one.push_back(shape);
    EXPECT_EQ(other.IndexOf(*shape), SiblingList::npos);
    EXPECT_EQ(other.Remove(*shape), SiblingList::npos);
    EXPECT_EQ(one.Remove(*shape), 0u);
    EXPECT_EQ(one.IndexOf(*shape), SiblingList::npos);
    // A shape outliving its list keeps no trace of it.
    auto gone = std::make_unique<SiblingList>();
    gone->push_back(shape);
    gone.reset();
    EXPECT_EQ(one.IndexOf(*shape), SiblingList::npos);
}

}  // namespace
}  // namespace glimra::drawhost::test
