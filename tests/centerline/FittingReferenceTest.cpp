// Fitting against a plain rendering of its rules: every pair of pieces fitted
// in every pass and the member list rebuilt at every merge, which the stage
// replaces with kept pair fits and per-piece point lists.
#include <gtest/gtest.h>

#include "TracerFixture.h"

namespace glimra::centerline::test {
namespace {

void PlainFitPolynomials(CenterLineTracer& t) {
    auto& polys = t.Polys;
    polys.clear();
    for (const PointPair& l : t.SkelLines) polys.push_back(Polynomial{l.first, l.last, {}, {}, 1, 0, 0});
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
                if (pa.p1 == pb.p1 || pa.p1 == pb.p2) s = pa.p1;
                else if (pa.p2 == pb.p1 || pa.p2 == pb.p2) s = pa.p2;
                else continue;
                if (!within(pa) || !within(pb)) continue;
                std::vector<int> A, B;
                for (const LineMember& m : t.LineMembers) {
                    if (m.line == a) A.push_back(m.point);
                    if (m.line == b) B.push_back(m.point);
                }
                if (A.empty() || B.empty()) continue;
                std::vector<int> run = A.front() == s ? std::vector<int>(A.rbegin(), A.rend()) : A;
                if (B.front() == s) run.insert(run.end(), B.begin() + 1, B.end());
                else run.insert(run.end(), B.rbegin() + 1, B.rend());
                Polynomial trial;
                trial.PolyOrder = 3;
                if (!CenterLineTracer::FitPolynomial(run, t.SkelPoints, trial)) continue;
                const bool competes = ba == -1 || (trial.err_all < best.err_all && trial.err_max < best.err_max);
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
        for (int p : bestRun) rebuilt.push_back({ba, p});
        for (const LineMember& m : t.LineMembers)
            if (m.line != ba) rebuilt.push_back(m);
        t.LineMembers = rebuilt;
    }
}

TEST(FitPolynomials, GivesThePiecesOfThePlainScanOverAllPairs) {
    for (auto& shape : JunctionRichGroups()) {
        CenterLineTracer fast = TracedThrough(shape, 15);
        ASSERT_GE(fast.SkelLines.size(), 5u);
        CenterLineTracer plain = fast;
        PlainFitPolynomials(plain);
        fast.FitPolynomials();
        ASSERT_EQ(fast.Polys.size(), plain.Polys.size());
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
