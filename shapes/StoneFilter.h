#pragma once
// The stones and drawing options chosen in the main window, and what the
// result step does with a result. Shared by every placement, fill and edit.
#include <cstdint>
#include <vector>

namespace glimra::shapes {

struct TFilterOneStone {
    int ID = 0;        // catalog stone ID
    double D = 0.0;    // diameter in millimetres
    double R = 0.0;    // D / 2
    int Color = 0;     // red + green * 256 + blue * 65536
};

struct TFilterStones {
    int Count = 0;
    std::vector<TFilterOneStone> Stone;  // length Count, ascending D (shuffled when Order is 4)
    bool DrawStones = false;
    std::uint8_t Order = 0;      // 0..4; 4 is random
    bool DetectSharpNodes = false;
    std::uint8_t Rotate = 0;     // 0 along, 1 across, 2 not rotated, 3 random
    bool FixIntersections = false;
    double MaxStoneRadius = 0.0;
};

// What the result step does: 0 create in the document, 1 add to the preview,
// 2 merge into the preview by host shape, 3 nothing was created.
enum : std::uint8_t { ResultCreate = 0, ResultAddPreview = 1, ResultUpdatePreview = 2, ResultNothing = 3 };

extern TFilterStones StoneFilter;
extern std::uint8_t ResultMode;

// A deep copy: later changes of the source's array do not reach it.
TFilterStones CopyStoneFilter(const TFilterStones& Source);

// Index in Filter.Stone of the chosen stone that best matches diameter D and
// packed colour Color; 0 for an empty filter.
int FindNearestFilterStone(const TFilterStones& Filter, double D, int Color);

}  // namespace glimra::shapes
