#include "shapes/StoneFilter.h"

namespace glimra::shapes {

TFilterStones StoneFilter;
std::uint8_t ResultMode = ResultCreate;

TFilterStones CopyStoneFilter(const TFilterStones& Source) {
    TFilterStones copy = Source;  // std::vector copies element by element
    return copy;
}

int FindNearestFilterStone(const TFilterStones& Filter, double D, int Color) {
    // Implemented with the host connection state; see HostConnection.
    (void)Filter; (void)D; (void)Color;
    return 0;
}

}  // namespace glimra::shapes
