#pragma once
// What the production commands keep between runs: the stones taken from the
// selection by the last stencil or guide printout command, the stone types
// of the last guide printout, and the parameters the stencil dialog's
// "Create" stores for the stencil builder.
#include "editing/StencilStoneTypes.h"
#include "shapes/DocumentStones.h"

namespace glimra::editing {

inline constexpr const char* SelectStonesInDocumentText = "Select stones in document.";

struct TStencilParams {
    double Offset = 0.0;     // mm the stones grow (or shrink) by
    double EmptyArea = 0.0;  // mm kept free around the stones
    bool Separate = false;
    bool DoNotSeparate = true;
    bool Outlined = false;   // outlined shapes, not filled ones
    bool RegistrationMarks = false;
    double MarksSize = 0.0;
    int CustomRed = 255;
    int CustomGreen = 255;
    int CustomBlue = 255;
    bool UseStoneColor = true;
    bool UseCustomColor = false;
    friend bool operator==(const TStencilParams&, const TStencilParams&) = default;
};

extern shapes::TOneSelectedStoneArr StencilStones;
// One entry per stone type, ascending by StoneID; Price stays 0.
extern TCatalogItemArr StencilStoneTypes;
extern TStencilParams StencilParams;

// The stencil builder: reads StencilParams and StencilStones and, for now,
// makes nothing in the document.
void MakeStencil();

// Empties the two stone arrays (library unload; tests).
void ClearStencilState();

}  // namespace glimra::editing
