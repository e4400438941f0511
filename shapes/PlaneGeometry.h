#pragma once
// Plane-geometry routines shared by the shape model, the edits and the fills.
// Document millimetres, Y growing upwards, angles in radians.
#include <vector>

namespace glimra::shapes {

struct TNodeSimple {
    double X = 0.0;
    double Y = 0.0;
};

inline bool operator==(const TNodeSimple& A, const TNodeSimple& B) { return A.X == B.X && A.Y == B.Y; }

// Axis-parallel box; Top is the larger Y.
struct TRectDbl {
    double Left = 0.0;
    double Top = 0.0;
    double Right = 0.0;
    double Bottom = 0.0;
};

// The largest distance any routine reports.
inline constexpr double MaxDistance = 2147483647.0;

// The box every union starts from: Left = Bottom = 2147483647, Right = Top = -2147483647.
inline constexpr TRectDbl EmptyRectDbl{MaxDistance, -MaxDistance, -MaxDistance, MaxDistance};

// Grows Box so that it holds the point.
void IncludePointInRect(TRectDbl& Box, double X, double Y);
// Grows Into by Box, field by field, so that an empty Box adds nothing.
void UniteBoxes(TRectDbl& Into, const TRectDbl& Box);

using IntegerArr = std::vector<int>;

inline constexpr double Pi = 3.14159265358979323846;

double PointDistance(double X1, double Y1, double X2, double Y2, bool Squared = false);
// Distance of (PX, PY) from the segment (X1, Y1)-(X2, Y2), at most MaxDistance.
double PointSegmentDistance(double X1, double Y1, double X2, double Y2, double PX, double PY);
// Positive right of the direction from the first point to the second.
double SignedLineDistance(double X1, double Y1, double X2, double Y2, double PX, double PY);
// Direction from the first point to the second, in (-pi, pi]; -pi/2 for equal points.
double VectorAngle(double X1, double Y1, double X2, double Y2);
// Signed angle at C from the direction of A to the direction of B, in (-pi, pi].
double AngleBetweenVectors(double AX, double AY, double CX, double CY, double BX, double BY);
// Crossing of the unbounded lines 1-2 and 3-4; False (X, Y untouched) when
// |determinant| < 0.001.
bool LineIntersection(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4,
                      double& X, double& Y);
// Count colour indexes in 0 .. ColorCount - 1 in the sequence of Mode 0..4;
// empty when ColorCount < 1 or Count < 1.
IntegerArr BuildColorOrder(int Mode, int Count, int ColorCount);
bool IsPointInRect(double X, double Y, const TRectDbl& Rect, double Margin);

}  // namespace glimra::shapes
