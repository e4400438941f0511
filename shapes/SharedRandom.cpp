#include "shapes/SharedRandom.h"

#include <chrono>
#include <random>

namespace glimra::shapes {

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator;
    return generator;
}

const bool SeededAtLoad = (InitSharedRandom(), true);

}  // namespace

void InitSharedRandom() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    SeedSharedRandom(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

void SeedSharedRandom(std::uint32_t Seed) { Generator().seed(Seed); }

int SharedRandomBelow(int Range) {
    (void)SeededAtLoad;
    if (Range < 1) return 0;
    // Scaling rather than a library distribution keeps the sequence the same
    // on every standard library.
    const std::uint64_t draw = Generator()();
    return static_cast<int>((draw * static_cast<std::uint64_t>(Range)) >> 32);
}

}  // namespace glimra::shapes
