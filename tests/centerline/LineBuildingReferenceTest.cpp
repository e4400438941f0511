// Line building against a plain rendering of its rules: every pair of lines
// measured in every pass, which the stage replaces with kept pair deviations.
#include <gtest/gtest.h>

#include <cmath>

#include "TracerFixture.h"

namespace glimra::centerline::test {
namespace {

// Merges lines greedily on the tracer it is given. Each edge starts as a line with its two ends as
// members, and each round joins one pair of lines that meet at a point other than a linked
// junction and lie close to the chord between their far ends. Members of an absorbed line pass to
// the line that absorbs it, so later rounds still measure them. The test runs this and BuildLines
// on copies of one traced state, then compares line order, line direction and members.
void PlainBuildLines(CenterLineTracer& t) {
    auto& lines = t.SkelLines;
    auto& members = t.LineMembers;
    lines = t.SkelEdges;
    members.clear();
    for (size_t k = 0; k < lines.size(); ++k) {
        members.push_back({static_cast<int>(k), lines[k].first});
        members.push_back({static_cast<int>(k), lines[k].last});
    }
    auto dev = [&](const Cell& p, const Cell& a, const Cell& b) {
        const double dr = b.row - a.row, dc = b.col - a.col;
        return std::abs(dc * (p.row - a.row) - dr * (p.col - a.col)) / std::sqrt(dr * dr + dc * dc);
    };
    for (;;) {
        int bi = -1, bj = -1;
        double bm = 0, bx = 0;
        bool stop = false;
        for (int i = 0; i < static_cast<int>(lines.size()) && !stop; ++i)
            for (int j = i + 1; j < static_cast<int>(lines.size()) && !stop; ++j) {
                const PointPair li = lines[i], lj = lines[j];
                // With both ends in common the two far ends would be one point, and dev would
                // divide by a chord of zero length.
                if ((li.first == lj.first && li.last == lj.last) || (li.first == lj.last && li.last == lj.first)) continue;
                auto open = [&](int p) { return t.PointKind(p) != KindLinkedJunction; };
                int a, b;
                if (li.first == lj.first && open(li.first)) a = li.last, b = lj.last;
                else if (li.last == lj.first && open(li.last)) a = li.first, b = lj.last;
                else if (li.first == lj.last && open(li.first)) a = li.last, b = lj.first;
                else if (li.last == lj.last && open(li.last)) a = li.first, b = lj.first;
                else continue;
                double sum = 0, mx = 0;
                int n = 0;
                // The shared point is a member of both lines and counts twice. For far ends (0,0)
                // and (0,10) meeting at (1,5) the deviations are 0, 1, 1 and 0: mean 0.5, largest
                // 1, within both limits below.
                for (const LineMember& m : members)
                    if (m.line == i || m.line == j) {
                        const double d = dev(t.SkelPoints[m.point], t.SkelPoints[a], t.SkelPoints[b]);
                        sum += d;
                        mx = std::max(mx, d);
                        ++n;
                    }
                const double mean = sum / n;
                // A later pair must be strictly lower in both measures, so the choice depends on
                // the scan order. Nothing can beat a mean of 0, so stopping there changes no
                // result.
                if (bi == -1 || (mean < bm && mx < bx)) {
                    bi = i, bj = j, bm = mean, bx = mx;
                    if (mean == 0) stop = true;
                }
            }
        if (bi == -1 || !(bm < 0.65 && bx < 2.0)) return;
        // Has to come before the last line takes over index bj, or the members of those two lines
        // would be mixed.
        for (LineMember& m : members)
            if (m.line == bj) m.line = bi;
        PointPair& li = lines[bi];
        const PointPair lj = lines[bj];
        int shared;
        if (li.first == lj.first) shared = lj.first, li.first = lj.last;
        else if (li.last == lj.first) shared = lj.first, li.last = lj.last;
        else if (li.first == lj.last) shared = lj.last, li.first = lj.first;
        else shared = lj.last, li.last = lj.first;
        const int last = static_cast<int>(lines.size()) - 1;
        if (bj != last) {
            lines[bj] = lines[last];
            for (LineMember& m : members)
                if (m.line == last) m.line = bj;
        }
        lines.pop_back();
        // The joined line now holds the shared point twice. One entry goes, so a merge lowers the
        // member count by one.
        for (size_t k = 0; k < members.size(); ++k)
            if (members[k].line == bi && members[k].point == shared) {
                members[k] = members.back();
                members.pop_back();
                break;
            }
    }
}

TEST(BuildLines, GivesTheLinesOfThePlainScanOverAllPairs) {
    auto shapes = JunctionRichGroups();
    for (auto& shape : shapes) {
        CenterLineTracer fast = TracedThrough(shape, 10);
        ASSERT_GT(fast.SkelEdges.size(), 10u);
        CenterLineTracer plain = fast;
        PlainBuildLines(plain);
        fast.BuildLines();
        ASSERT_EQ(fast.SkelLines.size(), plain.SkelLines.size());
        for (size_t k = 0; k < plain.SkelLines.size(); ++k) {
            EXPECT_EQ(fast.SkelLines[k].first, plain.SkelLines[k].first) << k;
            EXPECT_EQ(fast.SkelLines[k].last, plain.SkelLines[k].last) << k;
        }
        ExpectSameLineMembers(fast, plain);
    }
}

}  // namespace
}  // namespace glimra::centerline::test
