#pragma once
// The fills along paths derived from each selected shape: nested inner
// contours (island fill) and the shape's center line.
namespace glimra::fills {

// Up to 1000 inner contours, the first r + Gap inside the edge, each next
// 2r + DY further in, corners by ContourCorners; the filter's stones along
// each with DX between them.
void IslandFill();

// The center line of each shape (shrunk by Gap when Gap is not 0), lined
// with the filter's stones, or with WithFill walked with the largest stone
// that fits at each step. A shape that fails keeps what it got.
void CenterLineFill();

}  // namespace glimra::fills
