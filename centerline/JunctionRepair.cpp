// Stage 12, first half: moving junctions to where their branches meet.
#include <algorithm>
#include <array>
#include <cmath>

#include "centerline/AngleTest.h"
#include "centerline/CenterLineTracer.h"
#include "centerline/LinesAtPoints.h"
#include "centerline/SegmentSteps.h"

namespace glimra::centerline {

namespace {

// A junction for which no position can be found stays where it is.
struct NoPosition {};

// The angles the repairs use have their cosines taken once; any other is
// made when asked for.
AngleTest AngleOf(int degrees) {
    static const AngleTest a150(150), a165(165), a170(170);
    switch (degrees) {
        case 150: return a150;
        case 165: return a165;
        case 170: return a170;
        default: return AngleTest(degrees);
    }
}

// Coordinates are doubles so that lines and feet can be worked out between cells. At turns a cell
// into a position exactly, and Truncated goes back by cutting toward zero, so 3.9 becomes 3 and
// -0.7 becomes 0.
struct Position {
    double row = 0;
    double col = 0;
};

Position At(const Cell& c) { return Position{static_cast<double>(c.row), static_cast<double>(c.col)}; }
Cell Truncated(const Position& p) {
    return Cell{static_cast<int>(std::trunc(p.row)), static_cast<int>(std::trunc(p.col))};
}
// Rejects NaN, infinities and magnitudes from 1e6 up, so that the cast to int in Truncated stays
// in range.
bool Representable(double v) { return std::isfinite(v) && std::abs(v) < 1e6; }

// a x column + b x row + e = 0 with (a, b) of unit length.
struct StraightLine {
    // With a unit normal, e is the distance of the line from the origin, up to sign, and products
    // of coefficients of two lines can be compared with fixed limits.
    double a, b, e;
};

StraightLine LineThrough(const Position& p, const Position& c) {
    const double length = std::hypot(p.row - c.row, p.col - c.col);
    // Two equal points give no direction, and dividing by the zero length would fill the
    // coefficients with NaN. For p at row 2, column 0 and c at row 2, column 4 the result is a =
    // 0, b = 1, e = -2, the line row = 2.
    if (length == 0) throw NoPosition{};
    return StraightLine{(p.row - c.row) / length, (c.col - p.col) / length,
                        (p.col * (c.row - p.row) + p.row * (p.col - c.col)) / length};
}

// The cross product of two unit normals is the sine of the angle between the lines, so 0.01 is
// about 0.6 degrees. The absolute value makes lines drawn in opposite directions count as parallel
// too.
bool Parallel(const StraightLine& l1, const StraightLine& l2) { return std::abs(l1.a * l2.b - l1.b * l2.a) < 0.01; }
// Meaningful only for lines already found parallel, where the two terms are the components of
// their offset. The lines row = 2 and row = 2.5 differ by 0.5 and coincide; row = 2 and row = 3
// differ by 1 and do not.
bool Coincide(const StraightLine& l1, const StraightLine& l2) {
    return std::abs(l1.e * l2.a - l2.e * l1.a) < 1 && std::abs(l1.e * l2.b - l2.e * l1.b) < 1;
}

Position Intersect(const StraightLine& l1, const StraightLine& l2) {
    const double det = l1.a * l2.b - l2.a * l1.b;
    // This limit only keeps the division sound. It is far below the one in Parallel, so nearly
    // parallel lines can still meet very far away, which the Representable test below catches. The
    // result is cut to a whole cell.
    if (std::abs(det) < 1e-9) throw NoPosition{};
    const double col = (-l1.e * l2.b + l2.e * l1.b) / det;
    const double row = (-l1.a * l2.e + l2.a * l1.e) / det;
    if (!Representable(row) || !Representable(col)) throw NoPosition{};
    return At(Truncated(Position{row, col}));
}

Position FootOn(const Position& p, const Position& a, const Position& b, bool truncate = true) {
    const double dr = b.row - a.row, dc = b.col - a.col;
    const double len2 = dr * dr + dc * dc;
    if (len2 == 0) throw NoPosition{};
    // t is 0 at a and 1 at b and is not limited to that range, so the foot may lie beyond either
    // end; a caller that needs it on the segment has to test for that.
    const double t = ((p.row - a.row) * dr + (p.col - a.col) * dc) / len2;
    const Position foot{a.row + t * dr, a.col + t * dc};
    return truncate ? At(Truncated(foot)) : foot;
}

// Twice the signed area of the triangle a, b, q: zero when q is on the line, with opposite signs
// on its two sides. Swapping a and b flips the sign, so results compare only for the same order of
// ends.
double Side(const Position& a, const Position& b, const Position& q) {
    return (b.col - a.col) * (q.row - a.row) - (b.row - a.row) * (q.col - a.col);
}

double DistSqr(const Position& a, const Position& b) {
    return (a.row - b.row) * (a.row - b.row) + (a.col - b.col) * (a.col - b.col);
}

Position Midpoint(const Position& a, const Position& b) { return Position{(a.row + b.row) / 2, (a.col + b.col) / 2}; }

// The direction of a branch is the line through points P and c, both indices into SkelPoints. c
// equal to P means that the branch has no usable direction, and LineThrough would throw for it.
// anchored says that P is a member point inside the line, found through an edge at the junction,
// and not the line's far end.
struct Branch {
    int P;
    int c;
    bool anchored;
};

}  // namespace

// The stage's view of the lines: the lines and edges that end at every point
// and the member points of every line (which the stage leaves alone), so that
// a scan over all lines or edges visits only those at a point, in order.
class JunctionLookup {
public:
    // Member points are copied here once, while points and lines are read from the tracer through
    // a reference, so the tracer must outlive this object and moved points are seen at once.
    explicit JunctionLookup(const CenterLineTracer& t)
        : lines(t.SkelLines, t.SkelPoints.size()), edges(t.SkelEdges, t.SkelPoints.size()), t_(t) {
        // Every line's member points in one array, in the order of the list.
        const int lineCount = static_cast<int>(t.SkelLines.size());
        // A counting sort: counts go one slot to the right, and the running sum turns them into
        // start offsets. Lines with 2, 0 and 3 members give 0, 2, 2, 5, so line k owns the slots
        // from memberStart_[k] up to memberStart_[k + 1].
        memberStart_.assign(static_cast<size_t>(lineCount) + 1, 0);
        for (const LineMember& m : t.LineMembers)
            if (m.line >= 0 && m.line < lineCount) ++memberStart_[m.line + 1];
        for (int k = 0; k < lineCount; ++k) memberStart_[k + 1] += memberStart_[k];
        memberPoints_.resize(static_cast<size_t>(memberStart_[lineCount]));
        // The write positions are a copy, because memberStart_ must keep the starts for later
        // lookups.
        std::vector<int> fill(memberStart_.begin(), memberStart_.end() - 1);
        for (const LineMember& m : t.LineMembers)
            if (m.line >= 0 && m.line < lineCount) memberPoints_[fill[m.line]++] = m.point;
    }

    // Both indexes have to follow SkelLines and SkelEdges: code that redirects an entry calls
    // Moved with its old and new ends, and code that appends one calls Add. Otherwise later
    // junctions would be scanned with outdated neighbours.
    LinesAtPoints lines, edges;

    // As CenterLineTracer::OccursOnceInLines.
    bool OccursOnce(int point) const {
        // Both ends are counted, so a line that returns to its own start makes two. A point on no
        // line at all also yields true.
        int count = 0;
        for (int k : lines.At(point)) {
            const PointPair& l = t_.SkelLines[k];
            count += (l.first == point) + (l.last == point);
            if (count > 1) return false;
        }
        return true;
    }
    // As CenterLineTracer::NextStraightVertex.
    int NextStraightVertex(int c, int d) const {
        // Returning d itself is the signal that the path from c stops at d; callers compare the
        // result with d to detect it. Otherwise the neighbour of d, other than c, with the widest
        // angle at d wins, and the first one listed wins a tie.
        if (OccursOnce(d)) return d;
        int best = d;
        double bestAngle = 0;
        for (int k : lines.At(d)) {
            const PointPair& l = t_.SkelLines[k];
            const int other = l.first == d ? l.last : l.first;
            if (other == c) continue;
            const double angle = CenterLineTracer::VertexAngle(t_.SkelPoints[c], t_.SkelPoints[d], t_.SkelPoints[other]);
            if (angle > bestAngle) {
                bestAngle = angle;
                best = other;
            }
        }
        return best;
    }
    // Lines made by the stage have no members.
    int CountLinePoints(int line) const {
        return line + 1 < static_cast<int>(memberStart_.size()) ? memberStart_[line + 1] - memberStart_[line] : 0;
    }
    bool IsMember(int line, int point) const {
        if (line + 1 >= static_cast<int>(memberStart_.size())) return false;
        const auto from = memberPoints_.begin() + memberStart_[line], to = memberPoints_.begin() + memberStart_[line + 1];
        return std::find(from, to, point) != to;
    }

private:
    const CenterLineTracer& t_;
    std::vector<int> memberStart_, memberPoints_;
};

void CenterLineTracer::MoveJunction(int point, const Cell& target) {
    if (!InGrid(target.row, target.col)) return;
    const Cell old = SkelPoints[point];
    // The kind is read before the old cell is cleared, and the old cell is cleared before the
    // target is set. A target equal to the old cell therefore keeps its kind. A target outside the
    // grid changes nothing.
    const int kind = KindAt(old);
    SetKind(old, KindNone);
    SkelPoints[point] = target;
    SetKind(target, kind);
}

int CenterLineTracer::RepairJunctions() {
    std::vector<int> ends(SkelPoints.size(), 0);
    for (const PointPair& l : SkelLines) {
        if (l.first >= 0 && l.first < static_cast<int>(ends.size())) ++ends[l.first];
        if (l.last >= 0 && l.last < static_cast<int>(ends.size())) ++ends[l.last];
    }
    // The junctions and their end counts are fixed before anything moves, so points added by a
    // split are not visited. Repairs run in index order, and later ones see the positions left by
    // earlier ones.
    std::vector<std::pair<int, int>> table;
    for (int i = 0; i < static_cast<int>(ends.size()); ++i)
        if (ends[i] > 2) table.emplace_back(i, ends[i]);
    int moved = 0;
    JunctionLookup look(*this);
    for (const auto& [p, n] : table) {
        // NoPosition gives up on one junction only. RepairThreeEndJunction writes nothing until
        // its position is final, so an exception from it leaves the point untouched. Moves made by
        // RepairManyEndJunction are not in the returned count.
        try {
            if (n == 3)
                moved += RepairThreeEndJunction(p, look);
            else
                RepairManyEndJunction(p, n, look);
        } catch (const NoPosition&) {
        }
    }
    return moved;
}

// Gives each of the three branches a direction, then picks a position from where the branch lines
// meet, or from the line of two branches that run straight through. Cases that give no usable
// answer return 0 before anything is written.
int CenterLineTracer::RepairThreeEndJunction(int p, JunctionLookup& look) {
    auto pos = [&](int point) { return At(SkelPoints[point]); };
    auto R = [&](int point) { return InscribedRadius(SkelPoints[point]); };
    auto dist = [&](int a, int b) { return CellDist(SkelPoints[a], SkelPoints[b]); };
    auto angle = [&](int a, int v, int b) { return VertexAngle(SkelPoints[a], SkelPoints[v], SkelPoints[b]); };
    auto angleAbove = [&](int a, int v, int b, int degrees) {
        return AngleOf(degrees).Above(SkelPoints[a], SkelPoints[v], SkelPoints[b]);
    };
    auto angleBelow = [&](int a, int v, int b, int degrees) {
        return AngleOf(degrees).Below(SkelPoints[a], SkelPoints[v], SkelPoints[b]);
    };
    auto NextStraightVertex = [&](int c, int d) { return look.NextStraightVertex(c, d); };
    auto OccursOnceInLines = [&](int point) { return look.OccursOnce(point); };

    std::vector<Branch> branches;
    for (int v : look.lines.At(p)) {
        const PointPair& line = SkelLines[v];
        const int o = line.first == p ? line.last : line.first;
        // The plain case takes the far end of the line as P and its straightest continuation as c.
        // If the line stops there, c equals P and the branch starts without a direction.
        Branch br{o, NextStraightVertex(p, o), false};
        // For a line with any other member count, the first edge from p that leads to one of its
        // members supplies an anchor, and the direction then runs from that anchor to the far end.
        if (look.CountLinePoints(v) != 2) {
            int anchor = -1;
            for (int k : look.edges.At(p)) {
                const PointPair& e = SkelEdges[k];
                const int other = e.first == p ? e.last : e.last == p ? e.first : -1;
                if (other >= 0 && look.IsMember(v, other)) {
                    anchor = other;
                    break;
                }
            }
            if (anchor >= 0) {
                br = Branch{anchor, o, true};
                const double r = R(br.P), d = dist(br.P, br.c);
                // An anchor this close to the far end gives a poor direction. With a radius of 9
                // the limit is 6: if the path goes on, P moves to the far end and c to the next
                // vertex. If it stops there, the anchor is kept down to 4.5, and below that the
                // branch loses its direction.
                if (d < 2 * r / 3) {
                    if (OccursOnceInLines(br.c)) {
                        if (d < r / 2) {
                            br.P = br.c;
                            br.anchored = false;
                        }
                    } else {
                        br.P = br.c;
                        br.c = NextStraightVertex(p, br.c);
                        br.anchored = false;
                    }
                }
            }
        }
        // Measured again, since P and c may just have changed. For a radius of 12, a stretch of 5
        // is extended to the next vertex or loses its direction; one of 7 loses it unless c is a
        // dead end or P is an anchor; one of 10 is also kept when the path bends at c.
        const double r = R(br.P), d = dist(br.P, br.c);
        if (br.c != br.P && d < r) {
            bool bent = false;
            if (d > 2 * r / 3) {
                const int e = NextStraightVertex(br.P, br.c);
                bent = e != br.c && angleBelow(br.P, br.c, e, 150);
            }
            if (!bent) {
                if (d < r / 2) {
                    const int next = NextStraightVertex(p, br.c);
                    // The direction is dropped when nothing follows c, when going on would bend by
                    // more than 30 degrees at P, or when the next stretch is itself short against
                    // the radius at c.
                    if (next == br.c || angleBelow(p, br.P, next, 150) || dist(br.c, next) < 2 * R(br.c))
                        br.c = br.P;
                    else
                        br.c = next;
                    br.anchored = false;
                } else if (!OccursOnceInLines(br.c) && !br.anchored) {
                    br.c = br.P;
                }
            }
        }
        branches.push_back(br);
    }
    if (branches.size() != 3) return 0;
    auto& b = branches;
    auto P = [&](int k) { return b[k].P; };
    auto hasDir = [&](int k) { return b[k].c != b[k].P; };
    auto L = [&](int k) { return LineThrough(pos(b[k].P), pos(b[k].c)); };

    // Seen from inside the triangle of the three P points the angles add up to 360. From outside,
    // the largest is the sum of the other two, so 40, 60 and 100 give only 200. The limit leaves 3
    // degrees for rounding to cells.
    if (angle(P(0), p, P(1)) + angle(P(0), p, P(2)) + angle(P(1), p, P(2)) <= 357) return 0;
    if (b[0].anchored && b[1].anchored && b[2].anchored) return 0;

    Position on{};
    bool havePosition = false;
    // s names a pair of branches that run on from one another: 3 is branches 0 and 1, 2 is 0 and
    // 2, 1 is 1 and 2. The code is thus one more than the index of the branch left over; 0 means
    // no such pair.
    int s = 0;
    // The new position is a cell from the start: the triangle check below
    // works on the stored, truncated position.
    auto set = [&](const Position& where) {
        on = At(Truncated(where));
        havePosition = true;
    };
    // Intersection, midpoint of the anchors when the lines coincide, or the
    // straight-pair code when they are parallel but apart.
    auto meetOrStraight = [&](int i, int j, int code) {
        const StraightLine li = L(i), lj = L(j);
        if (!Parallel(li, lj))
            set(Intersect(li, lj));
        else if (Coincide(li, lj))
            set(Midpoint(pos(P(i)), pos(P(j))));
        else
            s = code;
    };
    const int anchoredCount = b[0].anchored + b[1].anchored + b[2].anchored;
    const int withoutDir = !hasDir(0) + !hasDir(1) + !hasDir(2);
    // The anchored branches are swapped into places 0 and 1 so that one formula serves all three
    // arrangements. If their lines are parallel but apart, code 3 leads to the test below that
    // refuses anchored pairs, and the junction stays.
    if (anchoredCount == 2) {
        if (b[1].anchored && b[2].anchored)
            std::swap(b[0], b[2]);
        else if (b[0].anchored && b[2].anchored)
            std::swap(b[1], b[2]);
        const StraightLine l0 = L(0), l1 = L(1);
        if (!Parallel(l0, l1))
            set(Intersect(l0, l1));
        else if (Coincide(l0, l1))
            set(hasDir(2) ? Intersect(L(2), l0) : Midpoint(pos(P(0)), pos(P(1))));
        else
            s = 3;
    } else if (withoutDir > 0) {
        if (withoutDir == 3) return 0;
        // The one branch with a direction goes to place 2. The other two must form a nearly
        // straight run through both P points, judged by their continuations, and the junction goes
        // where the third line crosses that run.
        if (withoutDir == 2) {
            if (hasDir(0)) std::swap(b[0], b[2]);
            if (hasDir(1)) std::swap(b[1], b[2]);
            const int c1 = NextStraightVertex(p, P(1));
            const int c0 = NextStraightVertex(p, P(0));
            if (c1 == P(1) || c0 == P(0)) return 0;
            if (!(angleAbove(P(0), P(1), c1, 165) && angleAbove(c0, P(0), P(1), 165))) return 0;
            set(Intersect(LineThrough(pos(P(0)), pos(P(1))), L(2)));
        } else if (!hasDir(0)) {
            // Both angles must be wide for the path from one c through both P points to the other
            // c to count as straight. Otherwise the two known lines are intersected.
            if (angleAbove(P(2), P(1), b[1].c, 170) && angleAbove(b[2].c, P(2), P(1), 170))
                s = 1;
            else
                meetOrStraight(1, 2, 1);
        } else if (!hasDir(1)) {
            if (angleAbove(P(0), P(2), b[2].c, 150) && angleAbove(b[0].c, P(0), P(2), 150))
                s = 2;
            else
                meetOrStraight(0, 2, 2);
        } else {
            if (angleAbove(P(0), P(1), b[1].c, 150) && angleAbove(b[0].c, P(0), P(1), 150))
                s = 3;
            else
                meetOrStraight(0, 1, 3);
        }
    } else {
        const StraightLine l0 = L(0), l1 = L(1), l2 = L(2);
        int a = 0;
        bool apart = false;
        // a uses the same codes as s, and the first parallel pair found decides. Parallel lines
        // that are apart cannot meet, so they are handled as a straight pair; for coinciding lines
        // a is kept to steer the intersections below away from that pair.
        if (Parallel(l0, l1)) {
            a = 3;
            apart = !Coincide(l0, l1);
        } else if (Parallel(l0, l2)) {
            a = 2;
            apart = !Coincide(l0, l2);
        } else if (Parallel(l1, l2)) {
            a = 1;
            apart = !Coincide(l1, l2);
        }
        if (apart) s = a;
        if (s == 0) {
            // There is no else between these tests: if more than one pair passes, the last one
            // wins, so code 1 goes before 2 and 2 before 3.
            if (angleAbove(P(0), P(1), b[1].c, 170) && angleAbove(b[0].c, P(0), P(1), 170)) s = 3;
            if (angleAbove(P(0), P(2), b[2].c, 170) && angleAbove(b[0].c, P(0), P(2), 170)) s = 2;
            if (angleAbove(P(2), P(1), b[1].c, 170) && angleAbove(b[2].c, P(2), P(1), 170)) s = 1;
        }
        if (s == 0) {
            // Chooses between two meeting points on the line of branch k, after limiting both to
            // the stretch from its c to the line through the other two P points. A candidate whose
            // value exceeds d, the squared distance from c to p, is dropped: with d = 25 and
            // values 9 and 36, the first is taken. If both pass, their midpoint is used; if
            // neither does, P of branch k.
            auto clamp = [&](const Position& first, const Position& second, int k, int i, int j) {
                const Position t = Intersect(L(k), LineThrough(pos(P(i)), pos(P(j))));
                const Cell ck = SkelPoints[b[k].c];
                const Cell tc = Truncated(t);
                const int d = CellDistSqr(ck, SkelPoints[p]);
                double ar = first.row, ac = first.col, br2 = second.row, bc = second.col;
                const int ma = ClampToSegment(ar, ac, ck, tc);
                const int mb = ClampToSegment(br2, bc, ck, tc);
                const Position ca{ar, ac}, cb{br2, bc};
                if (d >= ma && d >= mb)
                    set(Midpoint(ca, cb));
                else if (d < ma)
                    set(d < mb ? pos(P(k)) : cb);
                else
                    set(ca);
            };
            // At most one branch is anchored here, and its line takes part in each intersection
            // used. When a pair is parallel, the two lines chosen are a different pair, since the
            // parallel one has no reliable crossing.
            if (b[0].anchored) {
                if (a == 1 || a == 3)
                    set(Intersect(l0, l2));
                else if (a == 2)
                    set(Intersect(l0, l1));
                else
                    clamp(Intersect(l0, l1), Intersect(l0, l2), 0, 1, 2);
            } else if (b[1].anchored) {
                if (a == 1)
                    set(Intersect(l0, l1));
                else if (a == 2 || a == 3)
                    set(Intersect(l1, l2));
                else
                    clamp(Intersect(l0, l1), Intersect(l1, l2), 1, 0, 2);
            } else if (b[2].anchored) {
                if (a == 1)
                    set(Intersect(l0, l2));
                else if (a == 2 || a == 3)
                    set(Intersect(l1, l2));
                else
                    clamp(Intersect(l0, l2), Intersect(l1, l2), 2, 0, 1);
            } else {
                if (a == 3)
                    set(Intersect(l0, l2));
                else if (a == 1 || a == 2)
                    set(Intersect(l0, l1));
                else {
                    // Three lines seldom meet in one point, so their crossings form a small
                    // triangle and its centre is used: (3,3), (3,6) and (6,3) give (4,4). A
                    // triangle whose perimeter is not smaller than that of the P points means the
                    // lines do not converge, and the junction stays.
                    const Position i01 = Intersect(l0, l1), i02 = Intersect(l0, l2), i12 = Intersect(l1, l2);
                    auto perimeter = [](const Position& x, const Position& y, const Position& z) {
                        return std::sqrt(DistSqr(x, y)) + std::sqrt(DistSqr(y, z)) + std::sqrt(DistSqr(z, x));
                    };
                    if (!(perimeter(pos(P(0)), pos(P(1)), pos(P(2))) > perimeter(i01, i02, i12))) return 0;
                    set(Position{std::trunc((i01.row + i02.row + i12.row) / 3),
                                 std::trunc((i01.col + i02.col + i12.col) / 3)});
                }
            }
        }
    }

    if (s != 0) {
        // Puts the straight pair in places 0 and 1 and the remaining branch in place 2, whichever
        // code was set.
        if (s == 2) std::swap(b[1], b[2]);
        if (s == 1) std::swap(b[0], b[2]);
        if (b[0].anchored || b[1].anchored || !hasDir(0) || !hasDir(1)) return 0;
        // Tested even though some codes come from a wider limit, because others were set only
        // since two lines were parallel and apart, which says nothing about a straight run.
        if (!(angleAbove(P(0), P(1), b[1].c, 150) && angleAbove(b[0].c, P(0), P(1), 150))) return 0;
        // Without a third direction the junction goes to the widest place between the pair. P of
        // branch 0 is the starting value and only a strictly larger radius replaces it, so ties
        // stay nearest to that end.
        if (!hasDir(2)) {
            const Cell a0 = SkelPoints[P(0)], a1 = SkelPoints[P(1)];
            const int m = ChebyshevSteps(a0, a1);
            set(pos(P(0)));
            double r = R(P(0));
            // The step count is at least 1 even when both ends share a cell; the loop then takes
            // no samples.
            SegmentSteps steps(a0, a1, std::max(m, 1));
            for (int j = 1; j < m; ++j) {
                steps.Next();
                const Cell sample = steps.At();
                const double rs = InscribedRadius(sample);
                if (rs > r) {
                    set(At(sample));
                    r = rs;
                }
            }
            // If the widest radius hardly differs from those at both ends, the widest place says
            // little. For r = 20 both end radii must be above 17; the third branch then gets the
            // direction from its P to the present junction, and the block below replaces the
            // position.
            if (std::abs(r - R(P(0))) < 0.15 * r && std::abs(r - R(P(1))) < 0.15 * r) b[2].c = p;
        }
        if (hasDir(2)) {
            const Position p0 = pos(P(0)), p1 = pos(P(1));
            Position x = Intersect(L(2), LineThrough(p0, p1));
            // The fraction along the pair is measured on the longer axis, whose difference cannot
            // be zero here because LineThrough has already thrown for equal points. With rows 10
            // and 30 and a crossing at row 35, t is 1.25 and the position becomes the end p1.
            const bool rows = std::abs(p1.row - p0.row) > std::abs(p1.col - p0.col);
            const double t = rows ? (x.row - p0.row) / (p1.row - p0.row) : (x.col - p0.col) / (p1.col - p0.col);
            if (t < 0) x = p0;
            if (t > 1) x = p1;
            set(x);
        }
    }
    if (!havePosition) return 0;

    on = At(PlaceInsideTriangle(Truncated(on), SkelPoints[P(0)], SkelPoints[P(1)], SkelPoints[P(2)]));
    const Cell target = Truncated(on);
    if (!InGrid(target.row, target.col)) return 0;
    // The first write to shared state in this method. The old cell is cleared before the new one
    // is set, so a junction that ends up in its old cell keeps a mark; that case also returns 1.
    SetKind(SkelPoints[p], KindNone);
    SkelPoints[p] = target;
    SetKind(target, KindPoint);
    return 1;
}

// Returns the cell itself if it is strictly inside the triangle, otherwise the nearest of the
// corners and the feet on the sides. For corners (0,0), (0,10), (10,0) and the cell (2,-3), the
// foot (2,0) at squared distance 9 beats the corner (0,0) at 13.
Cell CenterLineTracer::PlaceInsideTriangle(const Cell& at, const Cell& c0, const Cell& c1, const Cell& c2) {
    const Position on = At(at), p0 = At(c0), p1 = At(c1), p2 = At(c2);
    auto sameSide = [&](const Position& a, const Position& c, const Position& ref) {
        // A point on a side, or a triangle with its corners in one line, gives a product of 0 and
        // so goes on to the search below.
        return Side(a, c, on) * Side(a, c, ref) > 0;
    };
    if (sameSide(p1, p2, p0) && sameSide(p0, p2, p1) && sameSide(p0, p1, p2)) return at;
    // Starting from a corner guarantees a result even when no foot falls within its side.
    Cell best = c0;
    double bestDist = DistSqr(on, p0);
    auto consider = [&](const Cell& candidate) {
        const double d = DistSqr(on, At(candidate));
        if (d < bestDist) {
            bestDist = d;
            best = candidate;
        }
    };
    consider(c1);
    consider(c2);
    const std::array<std::pair<const Cell*, const Cell*>, 3> sides{{{&c0, &c1}, {&c0, &c2}, {&c1, &c2}}};
    for (const auto& [a, b] : sides) {
        // FootOn throws for equal ends, which would abandon the whole repair because of one
        // collapsed side.
        if (*a == *b) continue;
        // Feet are stored as cells, and the span test sees the stored foot.
        const Cell foot = Truncated(FootOn(on, At(*a), At(*b), false));
        if (IsInsideSpan(foot.row, foot.col, *a, *b)) consider(foot);
    }
    return best;
}

// Follows each branch up to three lines outward, then looks for two branches that form one
// straight stroke. Such a stroke is either split off at a new point, or the junction is moved onto
// it. The three passes look for the pair at increasing distance from p.
void CenterLineTracer::RepairManyEndJunction(int p, int n, JunctionLookup& look) {
    auto NextStraightVertex = [&](int c, int d) { return look.NextStraightVertex(c, d); };
    auto pos = [&](int point) { return At(SkelPoints[point]); };
    auto angleAbove = [&](int a, int v, int b, int degrees) {
        return AngleOf(degrees).Above(SkelPoints[a], SkelPoints[v], SkelPoints[b]);
    };
    auto lineBetween = [&](int x, int y) {
        for (int k : look.lines.At(x)) {
            const PointPair& l = SkelLines[k];
            if ((l.first == x && l.last == y) || (l.first == y && l.last == x)) return k;
        }
        return -1;
    };
    struct ManyBranch {
        // The chain of a branch runs from p over line to S, over E to T and over F to U. Missing
        // links stay at -1, and F is set only if E is.
        int line, S;
        int E = -1, T = -1;
        int F = -1, U = -1;
    };
    std::vector<ManyBranch> br;
    for (int k : look.lines.At(p)) {
        const PointPair& l = SkelLines[k];
        ManyBranch m{k, l.first == p ? l.last : l.first};
        const int next = NextStraightVertex(p, m.S);
        if (next != m.S) {
            m.E = lineBetween(m.S, next);
            if (m.E >= 0) {
                m.T = next;
                const int onward = NextStraightVertex(m.S, m.T);
                // The third link counts only if it is longer than the second, so a short piece
                // near the junction can be passed over in favour of the longer one behind it.
                const int limit = LineLengthSqr(m.E);
                for (int f : look.lines.At(m.T)) {
                    const PointPair& lf = SkelLines[f];
                    if (((lf.first == m.T && lf.last == onward) || (lf.first == onward && lf.last == m.T)) &&
                        onward != m.T && LineLengthSqr(f) > limit) {
                        m.F = f;
                        m.U = onward;
                        break;
                    }
                }
            }
        }
        br.push_back(m);
    }
    const int count = static_cast<int>(br.size());
    enum class SideResult { Positive, NonPositive, Mixed };
    // Classifies the ends of the other branches' lines against the line a-b. Since p is one end of
    // those lines, Positive also says that p itself is off the line on the positive side. A point
    // exactly on the line counts as NonPositive.
    auto sideRule = [&](int a, int b, int t, int u) {
        bool allAbove = true, allAtMost = true;
        for (int v = 0; v < count; ++v) {
            if (v == t || v == u) continue;
            const PointPair& l = SkelLines[br[v].line];
            for (int q : {l.first, l.last}) {
                const double value = Side(pos(a), pos(b), pos(q));
                if (value > 0)
                    allAtMost = false;
                else
                    allAbove = false;
            }
        }
        if (allAbove) return SideResult::Positive;
        if (allAtMost) return SideResult::NonPositive;
        return SideResult::Mixed;
    };
    // The sample between a and b with the largest inscribed radius; false when
    // the range between the two ends' half radii is empty.
    auto widestBetween = [&](int a, int b, Cell& widest) {
        const Cell ca = SkelPoints[a], cb = SkelPoints[b];
        const int l = ChebyshevSteps(ca, cb);
        if (l == 0) return false;
        // Samples within half a radius of either end are left out, as the width there belongs to
        // the end points. A length of 20 with radii 8 and 6 gives samples 4 to 17; radii 30 and 20
        // give 15 to 10, which is empty, and widest is not written.
        const int from = static_cast<int>(std::trunc(InscribedRadius(ca) / 2));
        const int to = static_cast<int>(std::trunc(l - InscribedRadius(cb) / 2));
        bool found = false;
        double best = 0;
        SegmentSteps steps(ca, cb, l);
        for (int s = 0; s < from && from <= to; ++s) steps.Next();
        for (int s = from; s <= to; ++s) {
            const Cell sample = steps.At();
            steps.Next();
            const double r = InscribedRadius(sample);
            if (!found || r > best) {
                found = true;
                best = r;
                widest = sample;
            }
        }
        return found;
    };
    // Moves point x onto the line a-b, along the perpendicular to from-w.
    auto moveOntoLine = [&](int x, int a, int b, const Position& from, const Cell& w) {
        try {
            const Position px = pos(x);
            const double dr = w.row - from.row, dc = w.col - from.col;
            // Turning (dr, dc) into (dc, -dr) gives a right angle: (3, 4) becomes (4, -3), and 12
            // - 12 = 0. If w equals from there is no direction; the exception is caught here so
            // that moves already made stand and the remaining pairs are still tried.
            const StraightLine across = LineThrough(px, Position{px.row + dc, px.col - dr});
            const Position target = Intersect(LineThrough(pos(a), pos(b)), across);
            MoveJunction(x, Truncated(target));
        } catch (const NoPosition&) {
        }
    };
    // Every test is free of side effects: the cheapest go first.
    auto straightPairWith = [&](SideResult side, int a, int a2, int b, int b2) {
        // Mixed means that the other two branches leave on different sides, so the pair crosses
        // the junction instead of passing beside it.
        return n == 4 && side == SideResult::Mixed && angleAbove(a2, a, b, 170) &&
               angleAbove(a, b, b2, 170) && IsSegmentInside(SkelPoints[a2], SkelPoints[b2]);
    };
    auto straightPair = [&](int a, int a2, int b, int b2, int t, int u) {
        // n is tested here as well because sideRule is an argument and would otherwise be computed
        // before the call could reject the junction.
        return n == 4 && straightPairWith(sideRule(a, b, t, u), a, a2, b, b2);
    };

    // Ends both loops after one split, because two of the collected branches then no longer end at
    // p.
    bool split = false;
    for (int t = 0; t < count && !split; ++t) {
        if (br[t].E < 0) continue;
        for (int u = t + 1; u < count && !split; ++u) {
            if (br[u].E < 0) continue;
            const int a = br[t].S, a2 = br[t].T, b = br[u].S, b2 = br[u].T;
            const SideResult side = sideRule(a, b, t, u);
            // With the other branches on one side, the pair is a stroke passing beside the
            // junction. It gets a point of its own at the foot of p on a-b, joined to p by a new
            // line.
            if (side == SideResult::Positive && angleAbove(a2, a, b, 150) && angleAbove(a, b, b2, 150) &&
                IsSegmentInside(SkelPoints[a2], SkelPoints[b2])) {
                Position foot;
                try {
                    foot = FootOn(pos(p), pos(a), pos(b));
                } catch (const NoPosition&) {
                    continue;
                }
                const Cell j = Truncated(foot);
                // A foot nearer than about 9.9 cells is not worth a second junction; an offset of
                // 7 rows and 7 columns gives exactly 98 and is accepted.
                if (CellDistSqr(j, SkelPoints[p]) < 98 || !InGrid(j.row, j.col)) continue;
                // The index is taken before the append. Points are only added at the end, so
                // existing indices stay valid.
                const int jp = static_cast<int>(SkelPoints.size());
                SkelPoints.push_back(j);
                SetKind(j, KindLinkedPoint);
                // The two lines of the stroke now end at the new point. A junction with five lines
                // is left with three of them plus the connecting one. The old ends are copied
                // first, since Moved needs both states, and the reference is gone before SkelLines
                // grows below.
                for (int line : {br[t].line, br[u].line}) {
                    PointPair& l = SkelLines[line];
                    const PointPair before = l;
                    if (l.first == p)
                        l.first = jp;
                    else if (l.last == p)
                        l.last = jp;
                    look.lines.Moved(line, before, l);
                }
                SkelLines.push_back({jp, p});
                look.lines.Add(static_cast<int>(SkelLines.size()) - 1, SkelLines.back());
                SkelEdges.push_back({jp, p});
                look.edges.Add(static_cast<int>(SkelEdges.size()) - 1, SkelEdges.back());
                const double ru = InscribedRadius(SkelPoints[b]), rt = InscribedRadius(SkelPoints[a]);
                // An edge belongs to the stroke if its other end lies within half the inscribed
                // radius of a or b; such edges go over to the new point with the lines.
                auto near = [&](int other) {
                    return CellDist(SkelPoints[other], SkelPoints[b]) < ru / 2 ||
                           CellDist(SkelPoints[other], SkelPoints[a]) < rt / 2;
                };
                // Only the edges at p can change; each on its own.
                const LinesAtPoints::List edgesAtP = look.edges.At(p);
                // A copy of the indices, because Moved updates the lists at p while the loop runs.
                const std::vector<int> atP(edgesAtP.begin(), edgesAtP.end());
                for (int k : atP) {
                    PointPair& e = SkelEdges[k];
                    const PointPair before = e;
                    if (e.first == p && near(e.last))
                        e.first = jp;
                    else if (e.last == p && near(e.first))
                        e.last = jp;
                    look.edges.Moved(k, before, e);
                }
                split = true;
            } else if (straightPairWith(side, a, a2, b, b2)) {
                Cell w;
                // Here the strokes cross, so p is kept as one point and only moved. If no sample
                // is left between the ends, it stays.
                if (widestBetween(a, b, w)) MoveJunction(p, w);
            }
        }
    }
    // Second pass: one branch is judged one line further out, from T to U, the other still from S
    // to T. The roles differ, so both orders of a pair are tried.
    for (int t = 0; t < count; ++t) {
        if (br[t].F < 0) continue;
        for (int u = 0; u < count; ++u) {
            if (u == t || br[u].E < 0) continue;
            const int a = br[t].T, a2 = br[t].U, b = br[u].S, b2 = br[u].T;
            if (!straightPair(a, a2, b, b2, t, u)) continue;
            Cell w;
            if (!widestBetween(a, b, w)) continue;
            MoveJunction(p, w);
            // S lies on the path between p and T. It has to follow onto the line a-b, or the
            // stroke would keep a kink beside the moved junction.
            moveOntoLine(br[t].S, a, b, pos(a), w);
        }
    }
    // Third pass: both branches are judged one line further out, so both S points are brought onto
    // the line. A pair is visited in both orders, and the second visit works on the points as the
    // first left them.
    for (int t = 0; t < count; ++t) {
        if (br[t].F < 0) continue;
        for (int u = 0; u < count; ++u) {
            if (u == t || br[u].F < 0) continue;
            const int a = br[t].T, a2 = br[t].U, b = br[u].T, b2 = br[u].U;
            if (!straightPair(a, a2, b, b2, t, u)) continue;
            Cell w;
            if (!widestBetween(a, b, w)) continue;
            MoveJunction(p, w);
            moveOntoLine(br[t].S, a, b, pos(a), w);
            moveOntoLine(br[u].S, a, b, pos(b), w);
        }
    }
}

}  // namespace glimra::centerline
