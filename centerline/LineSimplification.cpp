// Stage 13: straight joins, corner spurs and re-linking of short chains.
#include <algorithm>
#include <cmath>

#include "centerline/CenterLineTracer.h"
#include "centerline/LinesAtPoints.h"

namespace glimra::centerline {

namespace {

// Where one line's member entries go. The number ton is in the numbering before compaction and
// starts as the line itself; ton_new is in the numbering after it, or a preset number past the
// lines when the line goes to none.
struct TransferInfo {
    int fromn = 0;
    int ton = 0;
    int ton_new = 0;
};

// Three lists in step with the lines, one element per line. After Compact only joined fits the new
// line count, so Start has to run before the other two are used again.
struct SimplifyState {
    std::vector<uint8_t> kept;
    std::vector<uint8_t> joined;
    std::vector<TransferInfo> trinfo;

    // With keepJoined the flags of the previous round stay, already renumbered by Compact; without
    // it they are cleared.
    void Start(size_t lines, bool keepJoined) {
        kept.assign(lines, 1);
        if (!keepJoined) joined.assign(lines, 0);
        trinfo.resize(lines);
        for (size_t k = 0; k < lines; ++k) trinfo[k] = {static_cast<int>(k), static_cast<int>(k), static_cast<int>(k)};
    }
};

// Renumbers the kept lines and lets every member entry follow the gifts of
// its line to the kept line it went into.
void Compact(std::vector<PointPair>& lines, std::vector<LineMember>& members, SimplifyState& st) {
    const int oldCount = static_cast<int>(lines.size());
    std::vector<int> newIndex(oldCount, -1);
    std::vector<PointPair> keptLines;
    std::vector<uint8_t> keptJoined;
    for (int k = 0; k < oldCount; ++k)
        if (st.kept[k]) {
            newIndex[k] = static_cast<int>(keptLines.size());
            keptLines.push_back(lines[k]);
            keptJoined.push_back(st.joined[k]);
        }
    // A line whose ton lies outside the old numbering is skipped here, so the ton_new it was given
    // by hand survives for resolve to return.
    for (int k = 0; k < oldCount; ++k) {
        const int to = st.trinfo[k].ton;
        if (to >= 0 && to < oldCount && st.kept[to]) st.trinfo[k].ton_new = newIndex[to];
    }
    // The value -2 means not resolved yet. The walks stamp seen with the line they started from,
    // so it needs no clearing between walks.
    std::vector<int> resolved(oldCount, -2);
    std::vector<int> seen(oldCount, -1);
    auto resolve = [&](int line) {
        if (line < 0 || line >= oldCount) return line;
        if (resolved[line] != -2) return resolved[line];
        int cur = line, result = oldCount;
        while (true) {
            if (st.kept[cur]) {
                result = newIndex[cur];
                break;
            }
            seen[cur] = line;
            const int next = st.trinfo[cur].ton;
            if (next < 0 || next >= oldCount) {
                // Such a line was dropped without an heir. The old count serves as its number,
                // which is never a valid index after compaction, so its entries remain in the list
                // but match no line.
                result = st.trinfo[cur].ton_new;
                break;
            }
            if (seen[next] == line) {
                result = oldCount;  // a ring of gifts names no line
                break;
            }
            cur = next;
        }
        resolved[line] = result;
        return result;
    };
    for (LineMember& m : members) m.line = resolve(m.line);
    lines = std::move(keptLines);
    st.joined = std::move(keptJoined);
}

}  // namespace

// Works in two rounds over the same state, each closed by Compact: first nearly straight
// neighbours are merged, then corner spurs are dropped and short chains between two long lines are
// replaced by a corner or a single link. Removed lines are merely flagged within a round, so
// indices stay stable while it runs. Points may move but keep their numbers.
void CenterLineTracer::SimplifyLines() {
    auto P = [&](int point) -> const Cell& { return SkelPoints[point]; };
    auto R = [&](int point) { return InscribedRadius(SkelPoints[point]); };
    auto len = [&](int a, int b) { return CellDist(SkelPoints[a], SkelPoints[b]); };
    // Being long against the smaller of the two end radii is enough.
    auto isLong = [&](int a, int b) {
        const double l = len(a, b);
        return l > LongLineRadiusFactor * R(a) || l > LongLineRadiusFactor * R(b);
    };
    SimplifyState st;
    st.Start(SkelLines.size(), false);

    // Straight joins. Lines at a point are counted with removed ones until
    // the compaction, so the counts are kept per point as ends move.
    {
        std::vector<int> linesAt(SkelPoints.size(), 0);
        auto account = [&](const PointPair& l, int delta) {
            if (l.first >= 0 && l.first < static_cast<int>(linesAt.size())) linesAt[l.first] += delta;
            if (l.last != l.first && l.last >= 0 && l.last < static_cast<int>(linesAt.size())) linesAt[l.last] += delta;
        };
        for (const PointPair& l : SkelLines) account(l, 1);
        auto twoAt = [&](int s) { return s >= 0 && s < static_cast<int>(linesAt.size()) && linesAt[s] == 2; };
        const int count = static_cast<int>(SkelLines.size());
        // Only lines sharing an end with k can join it: they are visited in
        // ascending order from the lines at k's ends, which move as it grows.
        LinesAtPoints at(SkelLines, SkelPoints.size());
        // The smallest line index above after at either end of k, or count when there is none. The
        // ends are read afresh at each call, so a join brings in the lines at the new end, though
        // just those with an index above the current j. The binary search relies on ascending
        // lists.
        auto nextAtEnds = [&](int k, int after) {
            int next = count;
            for (int end : {SkelLines[k].first, SkelLines[k].last}) {
                const LinesAtPoints::List list = at.At(end);
                auto it = std::upper_bound(list.begin(), list.end(), after);
                while (it != list.end() && *it == k) ++it;
                if (it != list.end()) next = std::min(next, *it);
            }
            return next;
        };
        for (int k = 0; k < count; ++k) {
            if (!st.kept[k]) continue;
            for (int j = nextAtEnds(k, -1); j < count; j = nextAtEnds(k, j)) {
                if (j == k || !st.kept[j]) continue;
                auto join = [&](int shared, int outerK, int outerJ, bool moveFirst, int newEnd) {
                    // One join can make a later test of the four match as well: 1-2 takes 2-3 and
                    // becomes 1-3, whose last point now equals that of the taken line. The kept
                    // flag stops j from being joined twice.
                    if (!st.kept[j] || !twoAt(shared)) return;
                    if (VertexAngle(P(outerK), P(shared), P(outerJ)) < StraightJoinAngle) return;
                    st.kept[j] = 0;
                    // Line k may itself be given away later, when another line takes it; Compact
                    // follows such gifts in a row.
                    st.trinfo[j].ton = k;
                    st.joined[k] = 1;
                    account(SkelLines[k], -1);
                    // The index has to be told the old ends along with the new ones, so they are
                    // copied before the end is overwritten.
                    const PointPair before = SkelLines[k];
                    (moveFirst ? SkelLines[k].first : SkelLines[k].last) = newEnd;
                    at.Moved(k, before, SkelLines[k]);
                    account(SkelLines[k], 1);
                };
                if (SkelLines[k].first == SkelLines[j].first)
                    join(SkelLines[k].first, SkelLines[k].last, SkelLines[j].last, true, SkelLines[j].last);
                if (SkelLines[k].last == SkelLines[j].first)
                    join(SkelLines[k].last, SkelLines[k].first, SkelLines[j].last, false, SkelLines[j].last);
                if (SkelLines[k].first == SkelLines[j].last)
                    join(SkelLines[k].first, SkelLines[k].last, SkelLines[j].first, true, SkelLines[j].first);
                if (SkelLines[k].last == SkelLines[j].last)
                    join(SkelLines[k].last, SkelLines[k].first, SkelLines[j].first, false, SkelLines[j].first);
            }
        }
    }
    Compact(SkelLines, LineMembers, st);
    st.Start(SkelLines.size(), true);

    // The scans over all lines for the ones at a point visit these instead.
    LinesAtPoints at(SkelLines, SkelPoints.size());
    // Stops at three, which stands for three or more, and hands out at most the first two lines.
    auto linesAtPoint = [&](int point, std::vector<int>* found) {
        int n = 0;
        for (int k : at.At(point)) {
            if (found && found->size() < 2) found->push_back(k);
            if (++n > 2) break;
        }
        return n;
    };
    // Lines removed in this round are still counted, because the index is not told of removals.
    auto countAt = [&](int point, bool unjoinedOnly) {
        int n = 0;
        for (int k : at.At(point))
            if (!unjoinedOnly || st.joined[k] == 0) ++n;
        return n;
    };
    auto inBox = [&](const Cell& c) { return InCellBox(c.row, c.col); };
    // The last cell, walking from x toward target in odd steps, while the
    // inscribed radius keeps growing or stays below 1.
    auto ridgeCell = [&](const Cell& x, const Cell& target, int l) {
        const int d = ChebyshevSteps(x, target);
        Cell remembered{0, 0};
        double previous = 0;
        // The first step always passes, so the zero cell comes back just when l is 1 or less.
        // Cells outside the box count as radius 0 and are walked over. Radii 0, 0.5, 2, 3, 2.5 end
        // the walk at the fifth sample and return the fourth, at t = 7.
        for (int t = 1; t < l; t += 2) {
            const Cell cell = SegmentSample(x, target, t, d);
            const double r = inBox(cell) ? InscribedRadius(cell) : 0;
            if (!(r > previous || r < 1)) break;
            remembered = cell;
            previous = r;
        }
        return remembered;
    };
    auto movePoint = [&](int point, const Cell& to) {
        if (InGrid(to.row, to.col)) SkelPoints[point] = to;
    };

    for (int p = 0; p < static_cast<int>(SkelPoints.size()); ++p) {
        std::vector<int> first2;
        const int atP = linesAtPoint(p, &first2);
        if (atP == 1) {
            const int line = first2[0];
            const int o = SkelLines[line].first == p ? SkelLines[line].last : SkelLines[line].first;
            int others = 0;
            for (int k : at.At(o)) {
                const PointPair& l = SkelLines[k];
                if ((l.first == o && l.last != p) || (l.last == o && l.first != p)) ++others;
            }
            if (others == 1) {
                const double r1 = R(p), r2 = R(o), d = len(p, o);
                const double m = MinRadiusAlong(P(p), P(o));
                // Circles touching both sides of a right-angled corner have their centres at the
                // square root of 2 times their radius from it, so a spur into such a corner is
                // about that factor times the radius difference long. For radii 2 and 10 this is
                // 11.3, and lengths between about 7.8 and 14.8 qualify. The radius must also be
                // smallest at the free end p.
                if (m == r1 && r1 < r2 && std::abs(d - std::sqrt(2.0) * (r2 - r1)) < 3.5) {
                    st.kept[line] = 0;
                    st.trinfo[line].ton = static_cast<int>(SkelLines.size());
                    st.trinfo[line].ton_new = static_cast<int>(SkelLines.size());
                }
            }
            continue;
        }
        if (atP != 2) continue;
        for (int L : first2) {
            const int f = SkelLines[L].first == p ? SkelLines[L].last : SkelLines[L].first;
            if (!isLong(p, f)) continue;
            // The walk is tried in both directions along L: out through f, then out through p.
            for (int passNo = 0; passNo < 2; ++passNo) {
                int s = passNo == 0 ? p : f;
                int e = passNo == 0 ? f : p;
                int prev = s, cur = e, next = -1, near = -1, chosen = -1;
                std::vector<int> chain;
                bool reached = false, deadEnd = false;
                // Walks on from L, taking at each point the line with the widest angle above 70,
                // until a long line is reached. Afterwards the path reads s, e, the short lines,
                // near, next, where the last chain entry M runs from near to next. The step limit
                // ends walks that go round in a ring.
                for (int steps = 0; steps < ChainStepLimit && !reached && !deadEnd; ++steps) {
                    double best = 70;
                    int found = 0;
                    // Line g leaves cur (its end here) toward far.
                    auto consider = [&](int g, int here, int far) {
                        double a = VertexAngle(P(prev), P(cur), P(far));
                        // An angle of 4 becomes 184 and so outranks even a straight continuation.
                        if (a < 10) a += 180;
                        if (a > best && st.kept[g] == 1) {
                            best = a;
                            next = far;
                            near = here;
                            chosen = g;
                            ++found;
                        }
                    };
                    for (int g : at.At(cur)) {
                        const PointPair& lg = SkelLines[g];
                        if (lg.first == lg.last) continue;
                        if (lg.first == cur && lg.last != prev) consider(g, lg.first, lg.last);
                        if (lg.first != prev && lg.last == cur) consider(g, lg.last, lg.first);
                    }
                    if (found == 0) {
                        deadEnd = true;
                        break;
                    }
                    prev = cur;
                    cur = next;
                    chain.push_back(chosen);
                    if (isLong(next, near)) reached = true;
                }
                // A chain of one is M itself, meeting L directly, which leaves no short line to
                // replace.
                if (!reached || chain.size() < 2) continue;
                const int n = static_cast<int>(chain.size());
                const int M = chain.back();
                // Lines that grew by a straight join are left out of this test but are in ce and
                // cn, so a point can pass here and still have ce above 2.
                if (!(countAt(e, true) < 3 && countAt(near, true) < 3)) continue;
                const int ce = countAt(e, false), cn = countAt(near, false);

                // X: where the straight lines of L and M meet.
                const double r1 = P(s).row, c1 = P(s).col, r2 = P(e).row, c2 = P(e).col;
                const double r3 = P(next).row, c3 = P(next).col, r4 = P(near).row, c4 = P(near).col;
                const double det = (r1 - r2) * (c3 - c4) - (c1 - c2) * (r3 - r4);
                // Parallel lines have no crossing. Otherwise u is the position of X along s to e:
                // for s (0,0), e (0,10), next (30,20) and near (10,20), det is 200, u is 2 and X
                // is (0,20).
                if (std::abs(det) < 1e-9) continue;
                const double u = ((r1 - r3) * (c3 - c4) - (c1 - c3) * (r3 - r4)) / det;
                const double xr = r1 + u * (r2 - r1), xc = c1 + u * (c2 - c1);
                // Checked before the conversion to int, which is undefined for values that do not
                // fit.
                if (!std::isfinite(xr) || !std::isfinite(xc) || std::abs(xr) > 1e6 || std::abs(xc) > 1e6) continue;
                const Cell X{static_cast<int>(std::trunc(xr)), static_cast<int>(std::trunc(xc))};
                const double limit = std::sqrt(24.5);
                // X is usable if it lies in the box and its radius is within about 4.95 of that at
                // e or at near. The box test comes first and guards the radius lookups.
                const bool rejected = !inBox(X) ||
                                      (std::abs(InscribedRadius(X) - R(e)) >= limit &&
                                       std::abs(InscribedRadius(X) - R(near)) >= limit);
                const double turn = VertexAngle(P(s), X, P(next));
                if (!rejected) {
                    const double rx = InscribedRadius(X);
                    if (turn < ChainTurnAngle && std::abs(MinRadiusAlong(X, P(s)) - rx) < 7 &&
                        std::abs(MinRadiusAlong(X, P(next)) - rx) < 7) {
                        for (int q = 0; q <= n - 2; ++q) {
                            st.kept[chain[q]] = 0;
                            // The halving is done in floating point: with n = 3 both short lines
                            // go to L, as 1.5 exceeds 0 and 1. With n = 4 the first two go to L
                            // and the third to M.
                            st.trinfo[chain[q]].ton = static_cast<double>(n) / 2 > q ? L : M;
                        }
                        // A further line ends at e, and moving e would drag it along. The first
                        // short line is therefore kept as a link and its far end goes to X
                        // instead; the next branch does the same at near.
                        if (ce > 2) {
                            const int line0 = chain[0];
                            st.kept[line0] = 1;
                            st.trinfo[line0].ton = line0;
                            e = SkelLines[line0].first == e ? SkelLines[line0].last : SkelLines[line0].first;
                        } else if (cn > 2) {
                            const int lineN = chain[n - 2];
                            st.kept[lineN] = 1;
                            st.trinfo[lineN].ton = lineN;
                            near = SkelLines[lineN].first == near ? SkelLines[lineN].last : SkelLines[lineN].first;
                        }
                        movePoint(e, X);
                        movePoint(near, X);
                    }
                } else if (turn < ChainTurnAngle) {
                    // The step count covers the stretch from X back to about e. With s (0,0), e
                    // (0,10) and X (0,20) it is 20 - 10 = 10, so t runs from 1 to 9 and stays
                    // short of e.
                    const Cell A = ridgeCell(X, P(s), ChebyshevSteps(X, P(s)) - ChebyshevSteps(P(s), P(e)));
                    const Cell B = ridgeCell(X, P(next), ChebyshevSteps(X, P(next)) - ChebyshevSteps(P(next), P(near)));
                    if (!inBox(A) || !inBox(B)) continue;
                    if (!(std::abs(MinRadiusAlong(A, P(s)) - R(e)) < 3.5 &&
                          std::abs(MinRadiusAlong(B, P(next)) - R(near)) < 3.5))
                        continue;
                    // The first short line is re-linked to run from e to near and inherits the
                    // entries of those between; L and M stay. With n = 2 there is nothing between
                    // and the loop does not run.
                    for (int q = 1; q <= n - 2; ++q) {
                        st.kept[chain[q]] = 0;
                        st.trinfo[chain[q]].ton = chain[0];
                    }
                    Cell a = A, b = B;
                    // Rows or columns less than 7 apart are made equal, taking the value from the
                    // end with the larger radius: rows 40 and 44 with radii 5 at e and 8 at near
                    // both become 44. The radii are read before the points move.
                    const bool useB = R(e) <= R(near);
                    if (std::abs(a.row - b.row) < 7) a.row = b.row = useB ? B.row : A.row;
                    if (std::abs(a.col - b.col) < 7) a.col = b.col = useB ? B.col : A.col;
                    at.Moved(chain[0], SkelLines[chain[0]], PointPair{e, near});
                    SkelLines[chain[0]] = PointPair{e, near};
                    movePoint(e, a);
                    movePoint(near, b);
                }
            }
        }
    }
    Compact(SkelLines, LineMembers, st);
}

}  // namespace glimra::centerline
