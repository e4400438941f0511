#pragma once
// Turning a picture into stones inside the shapes of a list: stones on rows
// at any angle (each sized by the brightness under it or coloured by the
// nearest chosen colour), or dots packed at random. Host-free: the shapes'
// Curve is read, their Fill receives the stones; the picture lies over the
// list's box. Lengths in millimetres, Y up, angles in degrees.
//
// Every run replaces each shape's Fill by a copy of its Curve, so a new run
// starts without stones, and appends to path 0 of it. Dots are stones with
// ID -1 that carry their own Color and diameter in Size.
#include <vector>

#include "fills/BitmapSampling.h"
#include "shapes/PlaneGeometry.h"
#include "shapes/StoneFilter.h"

namespace glimra::shapes {
class TGlimraShapesNew;
}

namespace glimra::fills {

enum : int { BitmapMethodSize = 0, BitmapMethodColor = 1 };

struct BitmapGridRequest {
    int Method = BitmapMethodSize;
    double DX = 0.0;  // free distance between stones in a row
    double DY = 0.0;  // free distance between rows
    double Angle = 0.0;  // of the rows, -90 .. 90
    bool Shifted = false;  // odd rows moved by half a pitch
    bool InvertSize = false;  // bright areas get the large stones
    int TransparentColor = NoTransparentColor;
    int Accuracy = 0;  // 0 .. 255
    bool Dots = false;  // dots of their own size and colour instead of catalog stones
};

// The distance between rows for stones of radius R: 2R + DY, or with
// shifted rows the height that keeps neighbours of adjacent rows apart.
double BitmapRowDistance(double R, double DX, double DY, bool Shifted);

// The lattice points covering Box (and a margin beyond it) on rows at
// Angle: Pitch apart along a row, RowDistance between rows, columns square
// to the rows through the origin, odd rows shifted by half a pitch when
// Shifted. Rows are flat up to 45 degrees either way, steep beyond. No
// points when Pitch or RowDistance is not positive.
std::vector<shapes::TNodeSimple> BitmapGridCentres(const shapes::TRectDbl& Box, double Pitch, double RowDistance,
                                                   double Angle, bool Shifted);

// Stones of Filter on the grid inside every shape, then (size method) each
// sized by the brightness under it from the smallest chosen stone for the
// brightest sample to the largest for the darkest; with Dots they become
// dots. An empty filter places nothing.
void BitmapGridFill(shapes::TGlimraShapesNew& Shapes, const BitmapPixels* Bitmap, const shapes::TFilterStones& Filter,
                    const BitmapGridRequest& Request);

// Dots of Filter's sizes packed at random inside every shape (CircDist
// between rims), each in the colour under it; samples matching the
// transparent colour get none.
void BitmapDotsFill(shapes::TGlimraShapesNew& Shapes, const BitmapPixels* Bitmap, const shapes::TFilterStones& Filter,
                    double CircDist, int TransparentColor, int Accuracy);

// Base with its stones replaced by Count white sizes evenly from the
// smaller to the larger of MinSize and MaxSize (the colour method: one
// size, MinSize); IDs are the entries' indexes. The other fields stay.
shapes::TFilterStones BuildDotsFilter(const shapes::TFilterStones& Base, int Method, int Count, double MinSize,
                                      double MaxSize);

}  // namespace glimra::fills
