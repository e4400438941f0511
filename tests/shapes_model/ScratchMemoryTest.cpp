#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <thread>
#include <vector>

#include "shapes/ScratchMemory.h"

using glimra::shapes::overlap::LargePageBytes;
using glimra::shapes::overlap::ScratchArray;
using glimra::shapes::overlap::ScratchBlock;
using glimra::shapes::overlap::ScratchPool;

namespace {

constexpr std::size_t Page = LargePageBytes;

// A block taken again for a smaller request is still as large as it was:
// given back at its own size, the pool's count stays that of the memory it
// holds, and the bound on it holds.
TEST(ScratchMemoryTest, PoolCountsEveryBlockAtItsOwnSizeUpToTheBound) {
    ScratchPool pool;
    const ScratchBlock big = pool.Take(8 * Page);
    pool.Give(big);
    EXPECT_EQ(pool.HeldBytes(), 8 * Page);
    const ScratchBlock again = pool.Take(4 * Page);  // wastes no more than half of it
    EXPECT_EQ(again.Data, big.Data);
    EXPECT_EQ(again.Bytes, 8 * Page);
    EXPECT_EQ(pool.HeldBytes(), 0u);
    const ScratchBlock fresh = pool.Take(2 * Page);  // the big one would waste too much
    EXPECT_NE(fresh.Data, big.Data);
    pool.Give(again);
    pool.Give(fresh);
    EXPECT_EQ(pool.HeldBytes(), 10 * Page);

    std::vector<ScratchBlock> many;
    for (std::size_t held = 0; held <= 2 * ScratchPool::KeptBytes; held += 16 * Page) many.push_back(pool.Take(16 * Page));
    for (const ScratchBlock& block : many) pool.Give(block);
    EXPECT_LE(pool.HeldBytes(), ScratchPool::KeptBytes);
    EXPECT_GT(pool.HeldBytes(), ScratchPool::KeptBytes - 16 * Page);
}

// Arrays give their blocks back to the pool of their thread at the size
// the pool handed out, not the size asked for.
TEST(ScratchMemoryTest, ArraysGiveBackTheBlockTheyWereGiven) {
    std::size_t held = 0;
    std::thread([&] {
        { ScratchArray<std::byte> big(8 * Page); }
        { ScratchArray<std::byte> smaller(4 * Page); }
        held = ScratchPool::OfThisThread()->HeldBytes();
    }).join();
    EXPECT_EQ(held, 8 * Page);
}

struct LongLived {
    ScratchArray<std::byte> Array{0};
};
thread_local LongLived longLived;

// An object of the thread destroyed after its pool, at the thread's exit,
// frees its array itself (the sanitizer build sees any use of the pool).
TEST(ScratchMemoryTest, ArrayOutlivingItsThreadsPoolIsFreed) {
    std::thread([] {
        longLived.Array = ScratchArray<std::byte>(4 * Page);  // the holder is made first, the pool after
        longLived.Array[0] = std::byte{1};
    }).join();
}

TEST(ScratchMemoryTest, SizesNoMemoryHoldsAreRefused) {
    EXPECT_THROW(ScratchArray<double>(SIZE_MAX / 4), std::bad_alloc);
    EXPECT_THROW(ScratchPool::BlockBytes(SIZE_MAX - 5), std::bad_alloc);
    ScratchArray<double> none(0);
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(none.begin(), none.end());
}

}  // namespace
