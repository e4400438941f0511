#pragma once
// Exact orientation and in-circle signs for points on the whole-number grid
// (coordinates held exactly in doubles). A floating filter decides almost
// every case; the rest is computed in 128-bit integers where the products
// fit, and reported as undecided where they do not.
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace glimra::shapes {

// The sign of a determinant: -1, 0, 1, or Undecided.
inline constexpr int Undecided = 2;

// Sign of (b - a) x (c - a): positive when a, b, c turn counter-clockwise
// with Y upwards.
inline int OrientSign(double ax, double ay, double bx, double by, double cx, double cy) {
    const double left = (bx - ax) * (cy - ay);
    const double right = (by - ay) * (cx - ax);
    const double det = left - right;
    // Differences of whole numbers below 2^53 are exact; only the products
    // and their difference round.
    const double bound = 4.0 * DBL_EPSILON * (std::fabs(left) + std::fabs(right));
    if (det > bound) return 1;
    if (det < -bound) return -1;
    constexpr double Limit = 9007199254740992.0;  // 2^53
    const double spans[4] = {bx - ax, cy - ay, by - ay, cx - ax};
    for (const double s : spans)
        if (!(std::fabs(s) < Limit)) return Undecided;
    const __int128 exact = static_cast<__int128>(static_cast<std::int64_t>(spans[0])) * static_cast<std::int64_t>(spans[1]) -
                           static_cast<__int128>(static_cast<std::int64_t>(spans[2])) * static_cast<std::int64_t>(spans[3]);
    return exact > 0 ? 1 : (exact < 0 ? -1 : 0);
}

// Sign of the in-circle determinant of d against a, b, c: positive when d
// lies inside the circle through a, b, c taken counter-clockwise (inside a
// clockwise one gives negative), zero on it.
inline int InCircleSign(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    const double adx = ax - dx, ady = ay - dy;
    const double bdx = bx - dx, bdy = by - dy;
    const double cdx = cx - dx, cdy = cy - dy;
    const double alift = adx * adx + ady * ady;
    const double blift = bdx * bdx + bdy * bdy;
    const double clift = cdx * cdx + cdy * cdy;
    const double bc = bdx * cdy - cdx * bdy;
    const double ca = cdx * ady - adx * cdy;
    const double ab = adx * bdy - bdx * ady;
    const double det = alift * bc + blift * ca + clift * ab;
    const double permanent = (std::fabs(bdx * cdy) + std::fabs(cdx * bdy)) * alift +
                             (std::fabs(cdx * ady) + std::fabs(adx * cdy)) * blift +
                             (std::fabs(adx * bdy) + std::fabs(bdx * ady)) * clift;
    const double bound = 16.0 * DBL_EPSILON * permanent;
    if (det > bound) return 1;
    if (det < -bound) return -1;
    // With spans below 2^30 each lift and cross product stays below 2^61,
    // each term below 2^122 and the sum below 2^124.
    constexpr double Limit = 1073741824.0;  // 2^30
    const double spans[6] = {adx, ady, bdx, bdy, cdx, cdy};
    for (const double s : spans)
        if (!(std::fabs(s) < Limit)) return Undecided;
    using I = __int128;
    const I iax = static_cast<std::int64_t>(adx), iay = static_cast<std::int64_t>(ady);
    const I ibx = static_cast<std::int64_t>(bdx), iby = static_cast<std::int64_t>(bdy);
    const I icx = static_cast<std::int64_t>(cdx), icy = static_cast<std::int64_t>(cdy);
    const I exact = (iax * iax + iay * iay) * (ibx * icy - icx * iby) + (ibx * ibx + iby * iby) * (icx * iay - iax * icy) +
                    (icx * icx + icy * icy) * (iax * iby - ibx * iay);
    return exact > 0 ? 1 : (exact < 0 ? -1 : 0);
}

}  // namespace glimra::shapes
