/*
 * Guards the overlap removal against any change in its results by comparing them with recorded
 * counts and hashes. The first test runs every overlap method directly on generated discs, the
 * second goes through a curve and hashes the remaining stones' fields. Both rely on the benchmark
 * generators giving the same layout for the same arguments, so a change to those generators, to
 * the hash or to the order in which data is fed to it invalidates the recorded values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/shapes_model/OverlapLayouts.h"
#include "shapes/OneCurve.h"
#include "shapes/OnePath.h"
#include "shapes/StoneOverlap.h"
#include "shapes/StoneOverlapGrid.h"

#include "PairwiseOverlap.h"

using glimra::shapes::StoneDisc;
using glimra::test::EveryOverlapMethod;
using glimra::test::PairwiseReference;
using glimra::shapes::TOneCurveNew;
using glimra::shapes::TOneStone;
using glimra::shapes::bench::ScatteredDiscs;
using glimra::shapes::bench::ScatteredStones;
using glimra::shapes::overlap::KeepNonOverlappingStonesBy;
using glimra::shapes::overlap::Method;

namespace {

// FNV-1a over bytes, to pin large results in a line each.
struct Fingerprint {
    // Starts at the FNV offset basis and carries over between calls, so adding data in pieces
    // gives the same hash as adding it at once.
    std::uint64_t Value = 14695981039346656037ull;
    void Add(const void* data, std::size_t bytes) {
        for (std::size_t k = 0; k < bytes; ++k) {
            // The XOR has to come before the multiplication; the other order is a different FNV
            // variant and would change every pin. The product wraps modulo 2^64, which is well
            // defined for unsigned types.
            Value ^= static_cast<const unsigned char*>(data)[k];
            Value *= 1099511628211ull;
        }
    }
};

// std::vector<bool> offers no plain byte array to hash, so each flag is widened to one byte of 0
// or 1.
std::uint64_t FingerprintOf(const std::vector<bool>& keep) {
    Fingerprint print;
    for (bool kept : keep) {
        const unsigned char byte = kept;
        print.Add(&byte, 1);
    }
    return print.Value;
}

// The benchmark's layouts, with the stones kept as recorded before any
// change for speed: every way of finding the overlaps must keep exactly these.
TEST(StoneOverlapPinnedTest, KeepsTheRecordedStonesOfTheBenchmarkLayouts) {
    // The count shows how far a result is off, the fingerprint whether the same stones were kept.
    // A wider gap keeps fewer: of 10000 discs in random order, 4105 remain at -0.05, 2961 at 0.5
    // and 8665 at -1.5.
    struct Pin {
        std::size_t count;
        bool inRows;
        double gap;
        std::size_t kept;
        std::uint64_t fingerprint;
    } const pins[] = {
        {10000, false, -0.05, 4105, 0xa7494beec12cdbcc},  {10000, false, 0.0, 3978, 0x10a443866482026f},
        {10000, false, 0.5, 2961, 0x53551b6f50c2571a},    {10000, false, -1.5, 8665, 0x18aead2f883ccb18},
        {10000, true, -0.05, 4309, 0x1f3de1c3467fd164},   {10000, true, 0.0, 4186, 0x5c8c5004821adf55},
        {10000, true, 0.5, 3242, 0x726e5f08c233df2b},     {10000, true, -1.5, 8721, 0x22a38ba85aa88598},
        {100000, false, -0.05, 40839, 0xd27dfbc94193dd6a}, {100000, false, 0.0, 39656, 0x23fdf8d565e6f97d},
        {100000, false, 0.5, 29631, 0xf8f1f229763d6bac},  {100000, false, -1.5, 87066, 0x4ea0367c935c737d},
        {100000, true, -0.05, 43325, 0xf79a1befa7dff2b0},  {100000, true, 0.0, 42182, 0xef5bf03cb6b9b473},
        {100000, true, 0.5, 32386, 0xd0953610b2ec42d5},   {100000, true, -1.5, 87407, 0x6af91922a2630e22},
    };
    for (const Pin& pin : pins) {
        const std::vector<StoneDisc> discs = ScatteredDiscs(pin.count, pin.inRows);
        const std::string what = std::to_string(pin.count) + (pin.inRows ? " in rows" : " in random order") +
                                 ", gap " + std::to_string(pin.gap);
        for (Method method : EveryOverlapMethod) {
            const std::vector<bool> keep = KeepNonOverlappingStonesBy(method, discs, pin.gap);
            // std::count returns a signed difference, hence the cast of the unsigned pin.
            EXPECT_EQ(std::count(keep.begin(), keep.end(), true), static_cast<std::ptrdiff_t>(pin.kept))
                << what << ", method " << static_cast<int>(method);
            EXPECT_EQ(FingerprintOf(keep), pin.fingerprint) << what << ", method " << static_cast<int>(method);
        }
    }
    // The pins themselves are the plain scan's result.
    for (bool inRows : {false, true}) {
        const std::vector<StoneDisc> discs = ScatteredDiscs(10000, inRows);
        // These two literals repeat the table's 10000-disc entries for gap -0.05, so they have to
        // change together with it.
        EXPECT_EQ(FingerprintOf(PairwiseReference(discs, -0.05)), inRows ? 0x1f3de1c3467fd164u : 0xa7494beec12cdbccu);
    }
}

// The same through the curve: which stones of which paths remain, and their
// fields, byte for byte.
TEST(StoneOverlapPinnedTest, CurveKeepsTheRecordedStones) {
    // Here count is the argument given to ScatteredStones and kept is the total over all paths of
    // the curve.
    struct Pin {
        int count;
        int kept;
        std::uint64_t fingerprint;
    } const pins[] = {{10000, 4032, 0xf8efc0fda0b99657}, {100000, 40898, 0xeca016036523c5e2}};
    for (const Pin& pin : pins) {
        TOneCurveNew curve = ScatteredStones(pin.count);
        curve.RemoveStonesOverlapping(-0.05);
        Fingerprint print;
        for (int p = 0; p < curve.PathCount(); ++p) {
            for (const TOneStone& stone : curve.GetPath(p).Stones()) {
                // Fields are hashed one by one because hashing a whole stone would take in any
                // padding bytes, whose values are not fixed. The order, type and width of these
                // fields are therefore part of the pin.
                print.Add(&stone.X, sizeof stone.X);
                print.Add(&stone.Y, sizeof stone.Y);
                print.Add(&stone.Size, sizeof stone.Size);
                print.Add(&stone.ID, sizeof stone.ID);
                print.Add(&stone.Enabled, sizeof stone.Enabled);
            }
            // The mark closes each path, so a stone that moves from the end of one path to the
            // start of the next changes the hash. The length of 1 leaves out the literal's
            // terminating zero.
            print.Add("|", 1);
        }
        EXPECT_EQ(curve.StoneCount(), pin.kept) << pin.count;
        EXPECT_EQ(print.Value, pin.fingerprint) << pin.count;
    }
}

}  // namespace
