/*
 * Grows boxes, measures distances and angles, crosses lines and deals colour indexes out over a
 * row of places. Everything works on its arguments alone, so calls need no order and share
 * nothing. The segment distance rests on PointDistance, and the angle at a corner on VectorAngle,
 * whose range and treatment of equal points it inherits.
 */
#include "shapes/PlaneGeometry.h"

#include <algorithm>
#include <cmath>

namespace glimra::shapes {

void UniteBoxes(TRectDbl& Into, const TRectDbl& Box) {
    Into.Left = std::min(Into.Left, Box.Left);
    Into.Bottom = std::min(Into.Bottom, Box.Bottom);
    Into.Right = std::max(Into.Right, Box.Right);
    Into.Top = std::max(Into.Top, Box.Top);
}

// Both sides of an axis are tested for every point: the first point put into EmptyRectDbl has to
// replace Left and Right together. A zeroed TRectDbl would keep the origin inside instead.
void IncludePointInRect(TRectDbl& Box, double X, double Y) {
    Box.Left = std::min(Box.Left, X);
    Box.Right = std::max(Box.Right, X);
    Box.Bottom = std::min(Box.Bottom, Y);
    Box.Top = std::max(Box.Top, Y);
}

double PointDistance(double X1, double Y1, double X2, double Y2, bool Squared) {
    const double dx = X2 - X1;
    const double dy = Y2 - Y1;
    const double sq = dx * dx + dy * dy;
    return Squared ? sq : std::sqrt(sq);
}

double PointSegmentDistance(double X1, double Y1, double X2, double Y2, double PX, double PY) {
    double result;
    if (X1 == X2 && Y1 == Y2) {
        result = PointDistance(X1, Y1, PX, PY);
    } else {
        const double g = PointDistance(X1, Y1, PX, PY);
        const double r = PointDistance(X2, Y2, PX, PY);
        const double h = PointDistance(X1, Y1, X2, Y2);
        // If g² >= r² + h², the angle at the second end is right or obtuse, so that end is
        // nearest. For (0, 0)-(10, 0) and point (13, 4), g = 13.6 exceeds sqrt(25 + 100) = 11.2
        // and the result is r = 5.
        if (g >= std::sqrt(r * r + h * h)) {
            result = r;
        } else if (r >= std::sqrt(g * g + h * h)) {
            result = g;
        } else {
            const double a = Y1 - Y2;
            const double b = X2 - X1;
            const double c = X1 * Y2 - X2 * Y1;
            result = std::fabs(a * PX + b * PY + c) / h;
        }
    }
    return std::min(result, MaxDistance);
}

double SignedLineDistance(double X1, double Y1, double X2, double Y2, double PX, double PY) {
    const double dx = X2 - X1;
    const double dy = Y2 - Y1;
    const double len = std::sqrt(dx * dx + dy * dy);
    // Without a direction there is no side, so the plain distance comes back, never negative.
    if (len == 0.0) return PointDistance(X2, Y2, PX, PY);
    return ((PX - X2) * dy - (PY - Y2) * dx) / len;
}

double VectorAngle(double X1, double Y1, double X2, double Y2) {
    const double dx = X2 - X1;
    const double dy = Y2 - Y1;
    if (dx == 0.0) return dy > 0.0 ? Pi / 2 : -Pi / 2;
    if (dy == 0.0) return dx > 0.0 ? 0.0 : Pi;
    // atan covers only half a turn, so the signs of dx and dy pick the quadrant: (-1, 1) gives Pi
    // - Pi/4, (-1, -1) gives Pi/4 - Pi.
    const double slope = std::fabs(dy / dx);
    if (dy > 0.0) return dx > 0.0 ? std::atan(dy / dx) : Pi - std::atan(slope);
    return dx > 0.0 ? -std::atan(slope) : std::atan(slope) - Pi;
}

double AngleBetweenVectors(double AX, double AY, double CX, double CY, double BX, double BY) {
    if (BX == CX && BY == CY) return -Pi / 2;
    // The difference can leave (-pi, pi], so a point is set at that angle around C and measured
    // again: 3pi/2 comes back as -pi/2.
    const double d = VectorAngle(CX, CY, BX, BY) - VectorAngle(CX, CY, AX, AY);
    const double len = PointDistance(CX, CY, BX, BY);
    return VectorAngle(CX, CY, CX + len * std::cos(d), CY + len * std::sin(d));
}

bool LineIntersection(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4,
                      double& X, double& Y) {
    const double det = (Y4 - Y3) * (X2 - X1) - (X4 - X3) * (Y2 - Y1);
    // The negated test also turns away NaN. The determinant grows with both lengths, so
    // perpendicular pieces 0.01 long (0.0001) count as parallel too.
    if (!(std::fabs(det) >= 0.001)) return false;
    const double t = ((X4 - X3) * (Y1 - Y3) - (Y4 - Y3) * (X1 - X3)) / det;
    X = X1 + t * (X2 - X1);
    Y = Y1 + t * (Y2 - Y1);
    return true;
}

IntegerArr BuildColorOrder(int Mode, int Count, int ColorCount) {
    // Without a colour there is nothing to count the places against.
    if (ColorCount < 1 || Count < 1) return {};
    IntegerArr result(static_cast<std::size_t>(Count), 0);
    IntegerArr perColor(static_cast<std::size_t>(ColorCount), 0);

    // Mode 2/3 cycle: 0, 0, 1, 1, ..., ColorCount - 2, ColorCount - 2, ColorCount - 1.
    const int cycleLength = 2 * ColorCount - 1;
    // The last colour gets one turn per cycle, the others two: with 3 colours, 0, 0, 1, 1, 2.
    auto cycleColor = [&](int i) { return (i % cycleLength) / 2; };

    switch (Mode) {
        case 0:
            for (int i = 0; i < Count; ++i) ++perColor[i % ColorCount];
            break;
        case 1:
            for (int i = 0; i < Count; ++i) ++perColor[ColorCount - 1 - i % ColorCount];
            break;
        case 2:
            for (int i = 0; i < Count; ++i) ++perColor[cycleColor(i)];
            break;
        case 3:
            for (int i = 0; i < Count; ++i) ++perColor[ColorCount - 1 - cycleColor(i)];
            break;
        case 4:
            for (int i = 0; i < Count; ++i) result[i] = i % ColorCount;
            return result;
        default:
            // An unknown mode gives Count zeros, not an empty list.
            return result;
    }

    if (Mode == 0 || Mode == 1) {
        int place = 0;
        for (int k = 0; k < ColorCount; ++k) {
            const int color = Mode == 0 ? k : ColorCount - 1 - k;
            for (int c = 0; c < perColor[color]; ++c) result[place++] = color;
        }
        return result;
    }

    // Modes 2 and 3: front and back alternate, the alternation running on
    // across colours.
    int front = 0;
    // Colours fill from both ends towards the middle: 6 places and 3 colours are counted 3, 2, 1
    // and become 0, 0, 1, 2, 1, 0. The counts add up to Count, so front and back never cross.
    int back = Count - 1;
    bool atFront = true;
    for (int k = 0; k < ColorCount; ++k) {
        const int color = Mode == 2 ? k : ColorCount - 1 - k;
        for (int c = 0; c < perColor[color]; ++c) {
            if (atFront) result[front++] = color;
            else result[back--] = color;
            atFront = !atFront;
        }
    }
    return result;
}

bool IsPointInRect(double X, double Y, const TRectDbl& Rect, double Margin) {
    // Edges count as inside; a negative Margin shrinks the box.
    return Rect.Left - Margin <= X && X <= Rect.Right + Margin && Rect.Bottom - Margin <= Y && Y <= Rect.Top + Margin;
}

}  // namespace glimra::shapes
