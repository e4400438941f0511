#pragma once
// Selecting stones by kind, size, colour or area, and replacing them.
namespace glimra::editing {

// Op 0..3: all stones, same size, same colour, same stone.
void SelectStones(int Op);
// Op 4..6: replace stones, change their colour, change their size.
void ReplaceStones(int Op);
// Op 7..9: under an outline, under a shape, between stones.
void SelectStonesByArea(int Op);

}  // namespace glimra::editing
