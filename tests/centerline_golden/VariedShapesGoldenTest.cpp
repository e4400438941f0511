// The tracer's whole state after every stage, pinned bit for bit for shapes
// unlike the benchmark's, so that a faster stage that changes anything shows.
#include <gtest/gtest.h>

#include "VariedShapes.h"

namespace glimra::centerline::test {
namespace {

TEST(VariedShapesGolden, EveryStageLeavesItsPinnedState) {
    const VariedFamilies f = MakeVariedFamilies();
    EXPECT_EQ(FamilyDigest(f.hatches), 2137912465961837697ull) << "turned hatches";
    EXPECT_EQ(FamilyDigest(f.blobs), 14931556440196285072ull) << "blobs";
    EXPECT_EQ(FamilyDigest(f.strokes), 13542137013408082438ull) << "strokes";
}

}  // namespace
}  // namespace glimra::centerline::test
