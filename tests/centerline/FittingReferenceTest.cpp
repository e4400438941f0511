// Fitting against a plain rendering of its rules: every pair of pieces fitted
// in every pass and the member list rebuilt at every merge, which the stage
// replaces with kept pair fits and per-piece point lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TracerFixture.h"

namespace glimra::centerline::test {
namespace {

// The least-squares fit spelled out with a full design matrix and list of samples.
bool PlainFitPolynomial(const std::vector<int>& pts, const std::vector<Cell>& cells, Polynomial& poly) {
    const int n = static_cast<int>(pts.size());
    // A run of two points is its own straight line whatever order was asked for. Returning here
    // also comes before the zero-length test below, so two points on one cell still count as
    // fitted.
    if (n == 2) {
        poly = Polynomial{pts[0], pts[1], {}, {}, 1, 0, 0};
        return true;
    }
    // A curve of order k needs k + 1 points, so three points asked for a cubic get a quadratic.
    // The caller sees the lowered order in poly.
    poly.PolyOrder = std::min(poly.PolyOrder, n - 1);
    const int order = poly.PolyOrder;
    std::vector<int> samples;
    // Curves get n extra copies of each end point, so four points become 12 samples. The copies
    // add no length: they sit at t = 0 and t = 1 and pull the fit towards the end cells.
    if (order > 1) samples.assign(n, pts.front());
    samples.insert(samples.end(), pts.begin(), pts.end());
    if (order > 1) samples.insert(samples.end(), n, pts.back());
    const int m = static_cast<int>(samples.size());
    std::vector<double> along(m, 0);
    for (int i = 1; i < m; ++i) along[i] = along[i - 1] + CenterLineTracer::CellDist(cells[samples[i - 1]], cells[samples[i]]);
    const double total = along[m - 1];
    // A run lying all on one cell has no length to divide by. Written as a negation, the test
    // would also refuse a NaN.
    if (!(total > 0)) return false;
    auto weights = [&](double t) {
        const double u = 1 - t;
        return order == 2 ? std::vector<double>{u * u, 2 * t * u, t * t}
                          : std::vector<double>{u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t};
    };
    if (order > 1) {
        const int k = order + 1;
        std::vector<std::vector<double>> design(m, std::vector<double>(k, 0));
        design[0][0] = design[m - 1][k - 1] = 1;
        for (int i = 1; i < m - 1; ++i) design[i] = weights(along[i] / total);
        // The normal equations: a becomes design transposed times design, inv starts as the
        // identity, and the elimination below turns a into the identity and inv into its inverse.
        std::vector<std::vector<double>> a(k, std::vector<double>(k, 0)), inv(k, std::vector<double>(k, 0));
        for (int r = 0; r < k; ++r) {
            inv[r][r] = 1;
            for (int c = 0; c < k; ++c)
                for (int j = 0; j < m; ++j) a[r][c] += design[j][r] * design[j][c];
        }
        for (int i = 0; i < k; ++i) {
            // The row with the largest entry in this column becomes the pivot row, and both
            // matrices swap rows together so that they keep describing the same system.
            int pivot = i;
            for (int r = i + 1; r < k; ++r)
                if (std::abs(a[r][i]) > std::abs(a[pivot][i])) pivot = r;
            std::swap(a[i], a[pivot]);
            std::swap(inv[i], inv[pivot]);
            // Copied first, because the division below overwrites a[i][i] itself. The factor f is
            // copied for the same reason.
            const double p = a[i][i];
            // No inverse exists when the samples say nothing about a control point. Points A, A, B
            // give only t = 0 and t = 1, where the middle quadratic weight 2tu is 0.
            if (p == 0) return false;
            for (int c = 0; c < k; ++c) a[i][c] /= p, inv[i][c] /= p;
            for (int r = 0; r < k; ++r) {
                if (r == i || a[r][i] == 0) continue;
                const double f = a[r][i];
                for (int c = 0; c < k; ++c) a[r][c] -= f * a[i][c], inv[r][c] -= f * inv[i][c];
            }
        }
        BezierPoint cp[2];
        // Only the inner control points are taken from the solution, one for a quadratic and two
        // for a cubic. The curve's ends are the end cells themselves, not the fitted outer points.
        // Note that x holds the column and y the row.
        for (int q = 1; q <= k - 2; ++q) {
            double row = 0, col = 0;
            for (int j = 0; j < m; ++j) {
                double b = 0;
                for (int c = 0; c < k; ++c) b += inv[q][c] * design[j][c];
                row += b * cells[samples[j]].row;
                col += b * cells[samples[j]].col;
            }
            cp[q - 1] = BezierPoint{col, row};
        }
        poly.cp1 = cp[0];
        if (order == 3) poly.cp2 = cp[1];
    }
    poly.p1 = pts.front();
    poly.p2 = pts.back();
    const Cell& s0 = cells[pts.front()];
    const Cell& s1 = cells[pts.back()];
    double sum = 0, largest = 0, walked = 0;
    // The two ends are skipped, since the curve passes through them with no deviation. The length
    // walked over pts can be divided by total because the repeated end samples added nothing to
    // it.
    for (int i = 1; i < n - 1; ++i) {
        walked += CenterLineTracer::CellDist(cells[pts[i - 1]], cells[pts[i]]);
        const double t = walked / total, u = 1 - t;
        double x = u * s0.col + t * s1.col, y = u * s0.row + t * s1.row;
        if (order == 2) {
            x = u * u * s0.col + 2 * t * u * poly.cp1.x + t * t * s1.col;
            y = u * u * s0.row + 2 * t * u * poly.cp1.y + t * t * s1.row;
        } else if (order == 3) {
            x = u * u * u * s0.col + 3 * t * u * u * poly.cp1.x + 3 * t * t * u * poly.cp2.x + t * t * t * s1.col;
            y = u * u * u * s0.row + 3 * t * u * u * poly.cp1.y + 3 * t * t * u * poly.cp2.y + t * t * t * s1.row;
        }
        const Cell& p = cells[pts[i]];
        const double dev = (p.col - x) * (p.col - x) + (p.row - y) * (p.row - y);
        sum += dev;
        largest = std::max(largest, dev);
    }
    // The mean of the squared deviations counts the two ends as well: four points whose inner
    // deviations are 1 and 3 give err_all = 1 and err_max = 3.
    poly.err_all = sum / n;
    poly.err_max = largest;
    return std::isfinite(poly.err_all) && std::isfinite(poly.err_max);
}

// Starts with one straight piece per skeleton line and merges the best pair in each pass until no
// acceptable pair is left. A piece's index in Polys is the line number its entries in LineMembers
// carry, so every change of index must be made in both.
void PlainFitPolynomials(CenterLineTracer& t) {
    auto& polys = t.Polys;
    polys.clear();
    for (const PointPair& l : t.SkelLines) polys.push_back(Polynomial{l.first, l.last, {}, {}, 1, 0, 0});
    // Both errors are squared distances, so no point may lie 3 cells or more from its curve.
    auto within = [](const Polynomial& p) { return p.err_max < 9.0 && p.err_all < 3.0; };
    for (;;) {
        int ba = -1, bb = -1;
        Polynomial best;
        std::vector<int> bestRun;
        const int n = static_cast<int>(polys.size());
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b) {
                const Polynomial pa = polys[a], pb = polys[b];
                int s;
                // For two pieces that touch at both ends, p1 of the first piece decides where they
                // are joined.
                if (pa.p1 == pb.p1 || pa.p1 == pb.p2) s = pa.p1;
                else if (pa.p2 == pb.p1 || pa.p2 == pb.p2) s = pa.p2;
                else continue;
                if (!within(pa) || !within(pb)) continue;
                std::vector<int> A, B;
                // Members of a piece are read in list order, which has to be their order along the
                // line: the joining below looks only at the front point to tell which way a piece
                // runs.
                for (const LineMember& m : t.LineMembers) {
                    if (m.line == a) A.push_back(m.point);
                    if (m.line == b) B.push_back(m.point);
                }
                if (A.empty() || B.empty()) continue;
                // The first piece is turned to end at s and the second to start there, with s kept
                // once. Joining 4, 7, 9 and 5, 2, 9 at 9 gives 4, 7, 9, 2, 5.
                std::vector<int> run = A.front() == s ? std::vector<int>(A.rbegin(), A.rend()) : A;
                if (B.front() == s) run.insert(run.end(), B.begin() + 1, B.end());
                else run.insert(run.end(), B.rbegin() + 1, B.rend());
                Polynomial trial;
                trial.PolyOrder = 3;
                if (!CenterLineTracer::FitPolynomial(run, t.SkelPoints, trial)) continue;
                // Decided on the cubic fit, before a straight one may replace it. A later pair
                // must be lower in both errors, so the order of the scan matters: 2.5 and 5 does
                // not displace 2.0 and 10.
                const bool competes = ba == -1 || (trial.err_all < best.err_all && trial.err_max < best.err_max);
                // Two straight pieces meeting at a linked junction may only join into one straight
                // line that stays within the limits. Otherwise the pair is passed over and the
                // best so far stays.
                if (t.SkelKinds[s] == KindLinkedJunction && pa.PolyOrder == 1 && pb.PolyOrder == 1) {
                    Polynomial straight;
                    straight.PolyOrder = 1;
                    if (!CenterLineTracer::FitPolynomial(run, t.SkelPoints, straight) || !within(straight)) continue;
                    trial = straight;
                }
                if (competes) ba = a, bb = b, best = trial, bestRun = run;
            }
        if (ba == -1 || !within(best)) return;
        polys[ba] = best;
        // Members of bb move to ba before the last piece takes over the number bb, or the two
        // would be mixed. Merging 1 and 3 of five pieces turns piece 4 into piece 3.
        for (LineMember& m : t.LineMembers)
            if (m.line == bb) m.line = ba;
        const int last = n - 1;
        if (bb != last) {
            polys[bb] = polys[last];
            for (LineMember& m : t.LineMembers)
                if (m.line == last) m.line = bb;
        }
        polys.pop_back();
        std::vector<LineMember> rebuilt;
        // The joined run is written out afresh at the front, in path order and with the shared
        // point once. The other members keep their order.
        for (int p : bestRun) rebuilt.push_back({ba, p});
        for (const LineMember& m : t.LineMembers)
            if (m.line != ba) rebuilt.push_back(m);
        t.LineMembers = rebuilt;
    }
}

TEST(FitPolynomial, GivesTheFitOfThePlainLeastSquares) {
    // Wavy runs, some with repeated cells and some all on one cell.
    std::vector<Cell> cells;
    for (int i = 0; i < 60; ++i)
        cells.push_back(Cell{20 + static_cast<int>(std::lround(8 * std::sin(i * 0.37))), 3 * i / 2});
    cells.push_back(cells[10]);
    unsigned state = 7;
    // A fixed seed gives the same runs each time. The shift drops the low bits, which vary least
    // in such a generator.
    auto next = [&](int n) { return static_cast<int>(((state = state * 1103515245u + 12345u) >> 8) % n); };
    int fitted = 0;
    for (int trial = 0; trial < 200; ++trial) {
        // Runs have 2 to 31 points, and from is at most 60 - n, so they end at index 59 or before.
        // Index 60 is kept for the copy of cell 10.
        const int n = 2 + next(30), from = next(60 - n + 1);
        std::vector<int> run;
        for (int i = 0; i < n; ++i) run.push_back(from + i);
        if (trial % 7 == 0) run.assign(n, 60 - n + next(n));  // all on one cell
        if (trial % 5 == 0) run.insert(run.begin() + n / 2, 60);  // a repeated cell
        for (int order = 1; order <= 3; ++order) {
            SCOPED_TRACE(trial * 10 + order);
            Polynomial fast, plain;
            fast.PolyOrder = plain.PolyOrder = order;
            const bool fastOk = CenterLineTracer::FitPolynomial(run, cells, fast);
            const bool plainOk = PlainFitPolynomial(run, cells, plain);
            ASSERT_EQ(fastOk, plainOk);
            if (!fastOk) continue;
            ++fitted;
            EXPECT_EQ(fast.PolyOrder, plain.PolyOrder);
            EXPECT_EQ(fast.p1, plain.p1);
            EXPECT_EQ(fast.p2, plain.p2);
            // Compared exactly, not within a tolerance, so reordering a sum in the plain fit may
            // fail the test through rounding alone.
            EXPECT_EQ(fast.err_all, plain.err_all);
            EXPECT_EQ(fast.err_max, plain.err_max);
            // The order after fitting decides, as a short run may have been lowered and its unused
            // control points are not written.
            if (fast.PolyOrder >= 2) {
                EXPECT_EQ(fast.cp1.x, plain.cp1.x);
                EXPECT_EQ(fast.cp1.y, plain.cp1.y);
            }
            if (fast.PolyOrder == 3) {
                EXPECT_EQ(fast.cp2.x, plain.cp2.x);
                EXPECT_EQ(fast.cp2.y, plain.cp2.y);
            }
        }
    }
    // Of the 600 fits tried, more than 400 must succeed, so that agreeing on failure cannot carry
    // the test.
    EXPECT_GT(fitted, 400);
}

TEST(FitPolynomials, GivesThePiecesOfThePlainScanOverAllPairs) {
    for (auto& shape : JunctionRichGroups()) {
        CenterLineTracer fast = TracedThrough(shape, 15);
        ASSERT_GE(fast.SkelLines.size(), 5u);
        // Copied before either fitting runs, since the plain one rewrites Polys and LineMembers in
        // place.
        CenterLineTracer plain = fast;
        PlainFitPolynomials(plain);
        fast.FitPolynomials();
        ASSERT_EQ(fast.Polys.size(), plain.Polys.size());
        // Pieces are compared index by index, so the moves of the last piece into a freed place
        // have to agree too.
        for (size_t k = 0; k < plain.Polys.size(); ++k) {
            EXPECT_EQ(fast.Polys[k].p1, plain.Polys[k].p1) << k;
            EXPECT_EQ(fast.Polys[k].p2, plain.Polys[k].p2) << k;
            EXPECT_EQ(fast.Polys[k].PolyOrder, plain.Polys[k].PolyOrder) << k;
            EXPECT_EQ(fast.Polys[k].err_all, plain.Polys[k].err_all) << k;
        }
        ExpectSameLineMembers(fast, plain);
    }
}

}  // namespace
}  // namespace glimra::centerline::test
