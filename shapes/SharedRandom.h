#pragma once
// The one random generator of the shape model (random stone rotation and
// the like). Seeded from the clock once when the library loads; tests seed
// it to get repeatable results.
#include <cstdint>

namespace glimra::shapes {

// Seeds from the clock. Runs by itself at load; callable again.
void InitSharedRandom();
void SeedSharedRandom(std::uint32_t Seed);
// A value in 0 .. Range - 1; 0 when Range < 1.
int SharedRandomBelow(int Range);

}  // namespace glimra::shapes
