#pragma once
// What the Line page passes to the along-curve command; kept until the next
// command.
namespace glimra::editing {

struct TAlongCurveParams {
    int Method = 0;               // 0 on the curve, 1 around it (contour rows), 2 offset rows
    double Dx = 0.0;              // mm between stone edges in a row
    int ContourDirection = 0;     // 0 inside, 1 outside, 2 both
    int ContourSteps = 1;         // contour rows
    double Dy = 0.0;              // mm between contour rows
    double Gap = 0.0;             // mm between the curve and the first contour row
    int ContourCorner = 0;        // 0 sharp, 1 bevel, 2 round
    bool OrderInside = false;     // one stone per contour row, in the filter's order
    double AccelerationDX = 0.0;  // growth of the stone distance per row
    double AccelerationDY = 0.0;  // growth of the row distance per row
    int OffsetSteps = 1;          // offset rows
    double OffsetDy = 0.0;        // mm between offset rows
    bool OffsetReverse = false;   // offset rows on the other side
};

extern TAlongCurveParams AlongCurveParams;

}  // namespace glimra::editing
