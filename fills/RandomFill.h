#pragma once
// The random fill: stones at random points thinned to keep their distance
// (random pick), or the circle packing turned into stones (uniform fill).
namespace glimra::fills {

// RandomMethod 0: RandomStonesCount random points in each shape shrunk by
// r + Gap, thinned so that no two stones come closer than their radii plus
// DX. Otherwise: each shape (shrunk by Gap when it is not 0) packed with
// the filter's distinct sizes, DX between rims, each circle a random filter
// stone of its size.
void RandomFill();

}  // namespace glimra::fills
