#pragma once
// Redrawing the selected stones in the other form: stone pictures or plain
// circles of their size, same place, same catalog stone, angle 0.
namespace glimra::editing {

// ToStones: as pictures (StoneFilter.DrawStones on), else as circles; the
// setting stays. One undo step; the new stones end up selected.
void ConvertStonesAndCircles(bool ToStones);

}  // namespace glimra::editing
