#pragma once
// A vertex angle compared with a fixed angle, mostly without the arccosine.
#include <cmath>
#include <numbers>

#include "centerline/CenterLineTracer.h"

namespace glimra::centerline {

// VertexAngle against a fixed angle. The arccosine is needed only where the
// cosine, computed as VertexAngle computes it, lies too near the fixed
// angle's cosine to tell: elsewhere the cosine decides, the arccosine
// falling as it rises.
class AngleTest {
public:
    explicit AngleTest(double degrees) : degrees_(degrees), cosine_(std::cos(degrees * std::numbers::pi / 180)) {}
    // VertexAngle(a, v, b) > degrees.
    bool Above(const Cell& a, const Cell& v, const Cell& b) const {
        if (a == v || b == v) return 0 > degrees_;
        const double c = Cosine(a, v, b);
        if (c > 0.999) return 0 > degrees_;
        if (c < -0.999) return 180 > degrees_;
        if (c < cosine_ - Undecided) return true;
        if (c > cosine_ + Undecided) return false;
        return CenterLineTracer::VertexAngle(a, v, b) > degrees_;
    }
    // VertexAngle(a, v, b) < degrees.
    bool Below(const Cell& a, const Cell& v, const Cell& b) const {
        if (a == v || b == v) return 0 < degrees_;
        const double c = Cosine(a, v, b);
        if (c > 0.999) return 0 < degrees_;
        if (c < -0.999) return 180 < degrees_;
        if (c > cosine_ + Undecided) return true;
        if (c < cosine_ - Undecided) return false;
        return CenterLineTracer::VertexAngle(a, v, b) < degrees_;
    }

private:
    static constexpr double Undecided = 1e-9;  // far above the rounding of the arccosine and its scaling
    static double Cosine(const Cell& a, const Cell& v, const Cell& b) {
        const double ur = a.row - v.row, uc = a.col - v.col;
        const double wr = b.row - v.row, wc = b.col - v.col;
        return (ur * wr + uc * wc) / (std::sqrt(ur * ur + uc * uc) * std::sqrt(wr * wr + wc * wc));
    }
    double degrees_, cosine_;
};

}  // namespace glimra::centerline
