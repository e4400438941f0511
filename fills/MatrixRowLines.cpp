/*
 * Computes parallel lines across a box by stepping the intercept of y = m x + c, or of x = m y + c
 * for steep rows. The perpendicular distance D is first turned into a step along the axis that
 * crosses the lines. Lines may start or end outside the box, as they are meant to be clipped
 * afterwards.
 */
#include "fills/MatrixRowLines.h"

#include <cmath>

namespace glimra::fills {

namespace {
constexpr double MinimumStep = 1e-6;
}  // namespace

std::vector<MatrixRowLine> MatrixRowLines(const shapes::TRectDbl& Box, double AngleDegrees, double D) {
    std::vector<MatrixRowLine> lines;
    if (!(D >= MinimumStep) || !(Box.Right > Box.Left) || !(Box.Top > Box.Bottom)) return lines;
    const double a = AngleDegrees * shapes::Pi / 180.0;
    const bool shallow = AngleDegrees >= -45.0 && AngleDegrees <= 45.0;
    // In the steep case the roles of X and Y swap: lines x = m y + c.
    const double m = shallow ? std::tan(a) : std::cos(a) / std::sin(a);
    // At 60 degrees and D = 3 the step along X is 3 / sin 60, about 3.46. Negative steep angles
    // have a negative sine, hence the absolute value.
    const double h = shallow ? D / std::cos(a) : std::fabs(D / std::sin(a));
    const double from = shallow ? Box.Left : Box.Bottom;      // along the line
    const double to = shallow ? Box.Right : Box.Top;
    const double across0 = shallow ? Box.Bottom : Box.Left;  // across the lines
    const double across1 = shallow ? Box.Top : Box.Right;
    const double hi = AngleDegrees >= 0.0 ? m * to : m * from;
    const double lo = AngleDegrees >= 0.0 ? m * from : m * to;
    // At angle 0 with D = 3 and a box from 10 to 20, c0 is 9 and the span 16, so the intercepts
    // run 9, 12, 15, 18, 21, 24. The two spare steps in the span make up for the truncated start.
    const double c0 = std::trunc((across0 - hi) / h) * h;
    const double span = (hi - lo) + (across1 - across0) + 2.0 * h;
    if (!(h >= MinimumStep) || span / h > MaxMatrixRowLines) return lines;
    double c = c0;
    // y only decides when to stop, while c is the intercept used; both advance by h and must stay
    // in step.
    for (double y = hi + c0; (hi + c0) + span > y; y += h, c += h) {
        if (shallow)
            lines.push_back({{from, m * from + c}, {to, m * to + c}});
        else
            lines.push_back({{m * from + c, from}, {m * to + c, to}});
    }
    return lines;
}

}  // namespace glimra::fills
