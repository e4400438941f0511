// Stage 11 and the line routines of the later stages.
#include <algorithm>
#include <cmath>

#include "centerline/BestPairTable.h"
#include "centerline/CenterLineTracer.h"
#include "centerline/LinesAtPoints.h"

namespace glimra::centerline {

namespace {
// The positions of every line's member entries in the flat list, ascending,
// as chains through one array, so that merging two lines moves no memory.
class MemberChains {
public:
    // Line k starts with the entries 2k and 2k + 1.
    explicit MemberChains(int lines) : head_(static_cast<size_t>(lines)), next_(2 * static_cast<size_t>(lines)) {
        for (int k = 0; k < lines; ++k) {
            head_[k] = 2 * k;
            next_[2 * k] = 2 * k + 1;
            next_[2 * k + 1] = -1;
        }
    }
    int Head(int line) const { return head_[line]; }
    int Next(int pos) const { return next_[pos]; }
    // Line b's entries join line a's in order; b is left empty.
    void Merge(int a, int b) {
        int x = head_[a], y = head_[b];
        int* link = &head_[a];
        while (x >= 0 && y >= 0) {
            int& take = x < y ? x : y;
            *link = take;
            link = &next_[take];
            take = next_[take];
        }
        *link = x >= 0 ? x : y;
        head_[b] = -1;
    }
    void MoveLine(int to, int from) {
        head_[to] = head_[from];
        head_[from] = -1;
    }
    void PopLine() { head_.pop_back(); }
    void Erase(int line, int pos) {
        int* link = &head_[line];
        while (*link >= 0 && *link != pos) link = &next_[*link];
        if (*link == pos) *link = next_[pos];
    }
    void Insert(int line, int pos) {
        int* link = &head_[line];
        while (*link >= 0 && *link < pos) link = &next_[*link];
        next_[pos] = *link;
        *link = pos;
    }

private:
    std::vector<int> head_, next_;
};

struct PairDeviation {
    bool takesPart;
    double mean, largest;
};
struct NoPayload {};
}  // namespace

void CenterLineTracer::BuildLines() {
    SkelLines = SkelEdges;
    LineMembers.clear();
    LineMembers.reserve(2 * SkelLines.size());
    // The deviations of a pair are summed in the order of the member list.
    MemberChains positions(static_cast<int>(SkelLines.size()));
    for (size_t k = 0; k < SkelLines.size(); ++k) {
        LineMembers.push_back({static_cast<int>(k), SkelLines[k].first});
        LineMembers.push_back({static_cast<int>(k), SkelLines[k].last});
    }

    // Kinds stay as they are through the stage: whether a point may be
    // passed through is looked up once.
    std::vector<char> passable(SkelPoints.size());
    for (size_t p = 0; p < SkelPoints.size(); ++p) passable[p] = PointKind(static_cast<int>(p)) != KindLinkedJunction;
    // Symmetric in i and j: the positions merge the same way, and the chord's
    // distances are the same whichever end it is measured from.
    auto deviationOf = [&](int i, int j) -> PairDeviation {
        const PointPair& li = SkelLines[i];
        const PointPair& lj = SkelLines[j];
        // A loop of two lines has no chord.
        if ((li.first == lj.first && li.last == lj.last) || (li.first == lj.last && li.last == lj.first))
            return {false, 0, 0};
        auto open = [&](int point) {
            return point >= 0 && point < static_cast<int>(passable.size()) ? passable[point] != 0
                                                                            : PointKind(point) != KindLinkedJunction;
        };
        int chordA, chordB;
        if (li.first == lj.first && open(li.first)) {
            chordA = li.last;
            chordB = lj.last;
        } else if (li.last == lj.first && open(li.last)) {
            chordA = li.first;
            chordB = lj.last;
        } else if (li.first == lj.last && open(li.first)) {
            chordA = li.last;
            chordB = lj.first;
        } else if (li.last == lj.last && open(li.last)) {
            chordA = li.first;
            chordB = lj.first;
        } else {
            return {false, 0, 0};
        }
        const Cell& a = SkelPoints[chordA];
        const Cell& b = SkelPoints[chordB];
        // DistanceToLine with the chord's length taken once.
        const double dr = b.row - a.row, dc = b.col - a.col;
        const double length = std::sqrt(dr * dr + dc * dc);
        auto distance = [&](const Cell& p) {
            if (length == 0) return CellDist(p, a);
            return std::abs(dc * (p.row - a.row) - dr * (p.col - a.col)) / length;
        };
        double sum = 0, largest = 0;
        int n = 0;
        int pi = positions.Head(i), pj = positions.Head(j);
        while (pi >= 0 || pj >= 0) {
            int pos;
            if (pj < 0 || (pi >= 0 && pi < pj)) {
                pos = pi;
                pi = positions.Next(pi);
            } else {
                pos = pj;
                pj = positions.Next(pj);
            }
            const double dev = distance(SkelPoints[LineMembers[pos].point]);
            sum += dev;
            largest = std::max(largest, dev);
            ++n;
        }
        return {true, n > 0 ? sum / n : 0, largest};
    };

    // Only lines that share an end take part. The pairs are kept in (i, j)
    // order with their deviations; a merge changes only the pairs of the lines
    // it touches, so only those are measured again.
    // Which lines end at a point; the order within a point does not matter.
    LinesAtPoints linesAt({}, SkelPoints.size());
    const size_t pointCount = SkelPoints.size();
    auto endsOf = [&](int line) { return DistinctEnds(SkelLines[line].first, SkelLines[line].last, pointCount); };
    auto addAt = [&](int line) {
        for (int end : endsOf(line)) linesAt.AddAt(end, line);
    };
    auto removeAt = [&](int line) {
        for (int end : endsOf(line)) linesAt.RemoveAt(end, line);
    };
    using Table = BestPairTable<NoPayload>;
    Table pairs(static_cast<int>(SkelLines.size()));
    auto assign = [&](int i, int j, const Table::Measures& m) { pairs.Assign(std::min(i, j), std::max(i, j), m, {}); };
    auto measure = [&](int i, int j) {
        const PairDeviation dev = deviationOf(std::min(i, j), std::max(i, j));
        assign(i, j, {dev.takesPart, dev.mean, dev.largest, dev.mean, dev.largest});
    };
    auto removePairsOf = [&](int line) {
        for (int end : endsOf(line))
            for (int other : linesAt.At(end))
                if (other != line) pairs.Erase(std::min(line, other), std::max(line, other));
    };
    auto addPairsOf = [&](int line) {
        for (int end : endsOf(line))
            for (int other : linesAt.At(end))
                if (other != line) measure(line, other);
    };
    for (int k = 0; k < static_cast<int>(SkelLines.size()); ++k) addAt(k);
    for (int k = 0; k < static_cast<int>(SkelLines.size()); ++k)
        for (int end : endsOf(k))
            for (int other : linesAt.At(end))
                if (other > k) measure(k, other);

    struct KeptPair {
        int other;
        Table::Measures measures;
    };
    std::vector<KeptPair> kept;
    for (int pass = 1;; ++pass) {
        if (LogProgress) LogProgress("lines iterations  " + std::to_string(pass));
        // Means are never negative, so a pick of mean zero stays the pick.
        int bestI = -1;
        const Table::Entry* best = nullptr;
        if (!pairs.FindBest(bestI, best)) break;
        const int bestJ = best->j;
        if (!(best->measures.pickA < LineMeanDevLimit && best->measures.pickB < LineMaxDevLimit)) break;

        const int i = bestI, j = bestJ;
        const int last = static_cast<int>(SkelLines.size()) - 1;
        // The last line moves to j unchanged: its pairs with lines other than
        // i and j keep their deviations.
        kept.clear();
        if (last != j)
            for (int end : endsOf(last))
                for (int other : linesAt.At(end)) {
                    if (other == last || other == i || other == j) continue;
                    if (const Table::Entry* e = pairs.Find(std::min(other, last), std::max(other, last)))
                        kept.push_back({other, e->measures});
                }
        // i leaves the end it shares with j; its pairs at the other end are
        // measured again below and overwrite their entries.
        {
            const PointPair& li = SkelLines[i];
            const PointPair& lj = SkelLines[j];
            const int leaving = (li.first == lj.first || li.first == lj.last) ? li.first : li.last;
            if (leaving >= 0 && leaving < static_cast<int>(pointCount))
                for (int other : linesAt.At(leaving))
                    if (other != i) pairs.Erase(std::min(i, other), std::max(i, other));
        }
        removePairsOf(j);
        if (last != j) removePairsOf(last);
        removeAt(i);
        removeAt(j);
        if (last != j) removeAt(last);

        for (int pos = positions.Head(j); pos >= 0; pos = positions.Next(pos)) LineMembers[pos].line = i;
        positions.Merge(i, j);
        PointPair& li = SkelLines[i];
        const PointPair lj = SkelLines[j];
        int shared;
        if (li.first == lj.first) {
            shared = lj.first;
            li.first = lj.last;
        } else if (li.last == lj.first) {
            shared = lj.first;
            li.last = lj.last;
        } else if (li.first == lj.last) {
            shared = lj.last;
            li.first = lj.first;
        } else {
            shared = lj.last;
            li.last = lj.first;
        }
        if (j != last) {
            SkelLines[j] = SkelLines[last];
            for (int pos = positions.Head(last); pos >= 0; pos = positions.Next(pos)) LineMembers[pos].line = j;
            positions.MoveLine(j, last);
        }
        SkelLines.pop_back();
        positions.PopLine();
        addAt(i);
        const bool moved = j < static_cast<int>(SkelLines.size());
        if (moved) addAt(j);

        int tailLine = -1;
        int removed = -1;
        for (int pos = positions.Head(i); pos >= 0; pos = positions.Next(pos))
            if (LineMembers[pos].point == shared) {
                removed = pos;
                break;
            }
        if (removed >= 0) {
            positions.Erase(i, removed);
            const int tail = static_cast<int>(LineMembers.size()) - 1;
            if (removed != tail) {
                tailLine = LineMembers[tail].line;
                LineMembers[removed] = LineMembers[tail];
                positions.Erase(tailLine, tail);
                positions.Insert(tailLine, removed);
            }
            LineMembers.pop_back();
        }
        // The moved line's member order changes when it held the tail entry.
        if (moved && tailLine != j)
            for (const KeptPair& k : kept) assign(j, k.other, k.measures);
        addPairsOf(i);
        if (moved && tailLine == j) addPairsOf(j);
        if (tailLine >= 0 && tailLine != i && tailLine != j) addPairsOf(tailLine);
    }
}

int CenterLineTracer::LineLengthSqr(int line) const {
    return CellDistSqr(SkelPoints[SkelLines[line].first], SkelPoints[SkelLines[line].last]);
}

int CenterLineTracer::CountLinePoints(int line) const {
    int n = 0;
    for (const LineMember& m : LineMembers)
        if (m.line == line) ++n;
    return n;
}

int CenterLineTracer::NextStraightVertex(int c, int d) const {
    if (OccursOnceInLines(d)) return d;
    int best = d;
    double bestAngle = 0;
    for (const PointPair& l : SkelLines) {
        int other;
        if (l.first == d)
            other = l.last;
        else if (l.last == d)
            other = l.first;
        else
            continue;
        if (other == c) continue;
        const double angle = VertexAngle(SkelPoints[c], SkelPoints[d], SkelPoints[other]);
        if (angle > bestAngle) {
            bestAngle = angle;
            best = other;
        }
    }
    return best;
}

namespace {
// The parameter of (x, y) along a-b on the dominant axis; false when a = b.
bool SpanParameter(double x, double y, const Cell& a, const Cell& b, double& t) {
    const int d1 = b.row - a.row, d2 = b.col - a.col;
    if (d1 == 0 && d2 == 0) return false;
    t = std::abs(d1) > std::abs(d2) ? (x - a.row) / d1 : (y - a.col) / d2;
    return true;
}
}  // namespace

bool CenterLineTracer::IsInsideSpan(double x, double y, const Cell& a, const Cell& b) {
    double t;
    return SpanParameter(x, y, a, b, t) && t > 0 && t < 1;
}

int CenterLineTracer::ClampToSegment(double& x, double& y, const Cell& a, const Cell& b) {
    double t = -1;
    if (SpanParameter(x, y, a, b, t) && t >= 0 && t <= 1) return 0;
    const Cell& target = t > 1 ? b : a;
    const double moved = (x - target.row) * (x - target.row) + (y - target.col) * (y - target.col);
    x = target.row;
    y = target.col;
    return static_cast<int>(std::trunc(std::min(moved, 2147483647.0)));
}

}  // namespace glimra::centerline
