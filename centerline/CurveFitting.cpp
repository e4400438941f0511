// Stages 15 to 17: resampling the lines, fitting cubic pieces and chaining
// them into paths.
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "centerline/BestPairTable.h"
#include "centerline/CenterLineTracer.h"
#include "centerline/LinesAtPoints.h"
#include "centerline/SmallSquareRoots.h"

namespace glimra::centerline {

void CenterLineTracer::ResampleLines() {
    const int lineCount = static_cast<int>(SkelLines.size());
    std::vector<int> memberCount(lineCount, 0);
    std::vector<bool> isMember(SkelPoints.size(), false);
    for (const LineMember& m : LineMembers)
        if (m.line >= 0 && m.line < lineCount) {
            ++memberCount[m.line];
            if (m.point >= 0 && m.point < static_cast<int>(isMember.size())) isMember[m.point] = true;
        }

    std::vector<Cell> points;
    std::vector<uint8_t> kinds;
    std::vector<LineMember> members;
    std::vector<PointPair> lines;
    // The first point made on every cell: a grid for the cells of the
    // raster, a map for any outside it.
    std::vector<int> pointOnGrid(static_cast<size_t>(GridWidth) * static_cast<size_t>(GridHeight), -1);
    std::unordered_map<int64_t, int> pointOffGrid;
    auto cellKey = [](const Cell& c) { return (static_cast<int64_t>(c.row) << 32) ^ static_cast<uint32_t>(c.col); };
    auto findPoint = [&](const Cell& c) {
        if (InGrid(c.row, c.col)) return pointOnGrid[Index(c.row, c.col)];
        auto it = pointOffGrid.find(cellKey(c));
        return it != pointOffGrid.end() ? it->second : -1;
    };
    auto notePoint = [&](const Cell& c, int index) {
        if (InGrid(c.row, c.col)) {
            int& at = pointOnGrid[Index(c.row, c.col)];
            if (at < 0) at = index;
        } else {
            pointOffGrid.emplace(cellKey(c), index);
        }
    };
    auto endPoint = [&](const Cell& c) {
        const int known = findPoint(c);
        if (known >= 0) return known;
        const int index = static_cast<int>(points.size());
        points.push_back(c);
        kinds.push_back(static_cast<uint8_t>(KindAt(c)));
        notePoint(c, index);
        return index;
    };
    for (int l = 0; l < lineCount; ++l) {
        const PointPair& line = SkelLines[l];
        if (line.first == line.last) continue;
        const Cell a = SkelPoints[line.first], b = SkelPoints[line.last];
        if (a == b) continue;
        const double d = CellDist(a, b);
        const int interior = memberCount[l] < 3 ? 1 : static_cast<int>(std::trunc(std::trunc(d) / 7));
        const int newLine = static_cast<int>(lines.size());
        const int first = endPoint(a);
        members.push_back({newLine, first});
        const double step = d / (interior + 1);
        for (int t = 1; t <= interior; ++t) {
            const Cell c{static_cast<int>(std::trunc(a.row + static_cast<double>((b.row - a.row) * t) * step / d)),
                         static_cast<int>(std::trunc(a.col + static_cast<double>(t * (b.col - a.col)) * step / d))};
            const int index = static_cast<int>(points.size());
            members.push_back({newLine, index});
            points.push_back(c);
            kinds.push_back(KindLinkedPoint);
            // A later line end on this cell uses it: the first point made on a
            // cell is the one found.
            notePoint(c, index);
        }
        const int last = endPoint(b);
        members.push_back({newLine, last});
        lines.push_back({first, last});
    }
    LonePoints.clear();
    for (size_t i = 0; i < SkelPoints.size(); ++i)
        if (!isMember[i]) LonePoints.push_back(SkelPoints[i]);
    SkelPoints = std::move(points);
    SkelKinds = std::move(kinds);
    LineMembers = std::move(members);
    SkelLines = std::move(lines);
}

namespace {

// At most the four Bernstein weights of a cubic; fixed size keeps the many
// trial fits of stage 16 free of allocations.
using Weights = std::array<double, 4>;
using Matrix = std::array<Weights, 4>;

// K known at compile time lets the small loops unroll; the arithmetic is the same.
template <size_t K>
bool InvertGaussJordan(Matrix& m, Matrix& inv) {
    constexpr size_t k = K;
    for (size_t i = 0; i < k; ++i)
        for (size_t c = 0; c < k; ++c) inv[i][c] = i == c ? 1 : 0;
    for (size_t i = 0; i < k; ++i) {
        size_t pivotRow = i;
        for (size_t r = i + 1; r < k; ++r)
            if (std::abs(m[r][i]) > std::abs(m[pivotRow][i])) pivotRow = r;
        std::swap(m[i], m[pivotRow]);
        std::swap(inv[i], inv[pivotRow]);
        const double pivot = m[i][i];
        if (pivot == 0) return false;
        // Columns up to i of m are read by no later step, nor by the inverse:
        // only the columns after it are brought along.
        for (size_t c = i + 1; c < k; ++c) m[i][c] /= pivot;
        for (size_t c = 0; c < k; ++c) inv[i][c] /= pivot;
        for (size_t r = 0; r < k; ++r) {
            if (r == i || m[r][i] == 0) continue;
            const double f = m[r][i];
            for (size_t c = i + 1; c < k; ++c) m[r][c] -= f * m[i][c];
            for (size_t c = 0; c < k; ++c) inv[r][c] -= f * inv[i][c];
        }
    }
    return true;
}

Weights Bernstein(int order, double t) {
    const double s = 1 - t;
    if (order == 2) return {s * s, 2 * t * s, t * t, 0};
    return {s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t};
}

// The inner control points of the curve of K weights through the run.
// Sample rows: repeats + 1 rows of (1, 0, ...), the inner run points,
// repeats + 1 rows of (..., 0, 1). Ones added to zero stay exact.
template <int K>
bool FitControls(const std::vector<int>& pts, const std::vector<Cell>& cells, const std::vector<double>& ts,
                 std::vector<Weights>& weights, BezierPoint* controls) {
    constexpr int k = K, order = K - 1, controlCount = K - 2;
    const int n = static_cast<int>(pts.size());
    const int unitRows = n + 1;
    weights.resize(static_cast<size_t>(n));
    for (int i = 1; i < n - 1; ++i) weights[i] = Bernstein(order, ts[i]);
    Matrix normal{}, inverse{};
    normal[0][0] = unitRows;
    for (int i = 1; i < n - 1; ++i) {
        const Weights& w = weights[i];
        for (int r = 0; r < k; ++r)
            for (int c = r; c < k; ++c) normal[r][c] += w[r] * w[c];
    }
    for (int j = 0; j < unitRows; ++j) normal[k - 1][k - 1] += 1;
    for (int r = 0; r < k; ++r)
        for (int c = 0; c < r; ++c) normal[r][c] = normal[c][r];
    if (!InvertGaussJordan<K>(normal, inverse)) return false;
    // The inner controls' sums side by side, each in the order of the rows;
    // the unit rows' weights summed as every other row's.
    double frontWeight[2] = {0, 0}, backWeight[2] = {0, 0};
    for (int q = 0; q < controlCount; ++q)
        for (int c = 0; c < k; ++c) {
            frontWeight[q] += inverse[q + 1][c] * (c == 0 ? 1.0 : 0.0);
            backWeight[q] += inverse[q + 1][c] * (c == k - 1 ? 1.0 : 0.0);
        }
    double rowSum[2] = {0, 0}, colSum[2] = {0, 0};
    auto addRows = [&](const double* b, const Cell& p, int times) {
        const double pr = p.row, pc = p.col;
        for (int j = 0; j < times; ++j)
            for (int q = 0; q < controlCount; ++q) {
                rowSum[q] += b[q] * pr;
                colSum[q] += b[q] * pc;
            }
    };
    addRows(frontWeight, cells[pts.front()], unitRows);
    for (int i = 1; i < n - 1; ++i) {
        double b[2] = {0, 0};
        for (int q = 0; q < controlCount; ++q)
            for (int c = 0; c < k; ++c) b[q] += inverse[q + 1][c] * weights[i][c];
        addRows(b, cells[pts[i]], 1);
    }
    addRows(backWeight, cells[pts.back()], unitRows);
    for (int q = 0; q < controlCount; ++q) controls[q] = BezierPoint{colSum[q], rowSum[q]};
    return true;
}

// The least squares of the curve's samples: the run itself, or for a curve
// the run with its first point repeated n times in front and its last n
// times behind. The repeated samples sit at t = 0 and t = 1, where the
// weights are exactly one unit vector, so their rows add only exact zeros
// to every sum but one; the sums keep their order and skip those zeros.
// The scratch receives the distances walked along the run and their
// fractions of the whole; alongKnown says that they are there for this run
// already. The weights of a curve's fit serve its deviations as well: they
// are the same products of t and 1 - t.
struct FitScratch {
    std::vector<double> along, ts;
    std::vector<Weights> weights;
};

bool FitRun(const std::vector<int>& pts, const std::vector<Cell>& cells, Polynomial& poly, FitScratch& scratch,
            bool alongKnown = false) {
    std::vector<double>& along = scratch.along;
    std::vector<double>& ts = scratch.ts;
    std::vector<Weights>& weights = scratch.weights;
    const int n = static_cast<int>(pts.size());
    if (n < 2) return false;
    if (n == 2) {
        poly.p1 = pts[0];
        poly.p2 = pts[1];
        poly.PolyOrder = 1;
        poly.err_all = 0;
        poly.err_max = 0;
        return true;
    }
    poly.PolyOrder = std::min(poly.PolyOrder, n - 1);
    const int order = poly.PolyOrder;
    if (!alongKnown) {
        along.resize(static_cast<size_t>(n));
        along[0] = 0;
        // CellDist spelled out, so that the loop needs no call per step.
        for (int i = 1; i < n; ++i)
            along[i] = along[i - 1] + SmallSquareRoots::Of(CenterLineTracer::CellDistSqr(cells[pts[i - 1]], cells[pts[i]]));
    }
    const double total = along[n - 1];
    if (!(total > 0)) return false;  // every point on one cell: nothing to fit
    if (!alongKnown) {
        ts.resize(static_cast<size_t>(n));
        for (int i = 1; i < n - 1; ++i) ts[i] = along[i] / total;
    }

    const Cell& first = cells[pts.front()];
    const Cell& last = cells[pts.back()];
    if (order >= 2) {
        BezierPoint controls[2];
        const bool solved = order == 2 ? FitControls<3>(pts, cells, ts, weights, controls)
                                       : FitControls<4>(pts, cells, ts, weights, controls);
        if (!solved) return false;
        poly.cp1 = controls[0];
        if (order == 3) poly.cp2 = controls[1];
    }
    poly.p2 = pts.back();
    poly.p1 = pts.front();

    double sum = 0, largest = 0;
    for (int i = 1; i < n - 1; ++i) {
        double col, row;
        if (order == 1) {
            const double t = ts[i], s = 1 - t;
            col = s * first.col + t * last.col;
            row = s * first.row + t * last.row;
        } else if (order == 2) {
            const Weights& w = weights[i];
            col = w[0] * first.col + w[1] * poly.cp1.x + w[2] * last.col;
            row = w[0] * first.row + w[1] * poly.cp1.y + w[2] * last.row;
        } else {
            const Weights& w = weights[i];
            col = w[0] * first.col + w[1] * poly.cp1.x + w[2] * poly.cp2.x + w[3] * last.col;
            row = w[0] * first.row + w[1] * poly.cp1.y + w[2] * poly.cp2.y + w[3] * last.row;
        }
        const Cell& p = cells[pts[i]];
        const double dev = (p.col - col) * (p.col - col) + (p.row - row) * (p.row - row);
        sum += dev;
        largest = std::max(largest, dev);
    }
    poly.err_all = sum / n;
    poly.err_max = largest;
    // A nearly singular system can still leave no usable curve.
    return std::isfinite(poly.err_all) && std::isfinite(poly.err_max) && std::isfinite(poly.cp1.x) &&
           std::isfinite(poly.cp1.y) && std::isfinite(poly.cp2.x) && std::isfinite(poly.cp2.y);
}

bool WithinFitLimits(const Polynomial& p) {
    return p.err_max < CenterLineTracer::PolyErrMaxLimit && p.err_all < CenterLineTracer::PolyErrAllLimit;
}

// The fits of two neighbouring pieces merged into one, as a pair of the
// merge table holds them.
struct PairFit {
    bool ok = false;
    Polynomial fit;
    std::vector<int> run;
    // Two straight pieces meeting at a junction only merge straight; the
    // pieces do not change while their pair is listed, so this is fitted once.
    bool straightOnly = false;
    bool straightOk = false;
    Polynomial straight;
};

struct PiecePair {
    const Polynomial& a;
    const Polynomial& b;
    const std::vector<int>& pointsOfA;
    const std::vector<int>& pointsOfB;
    int shared;  // the point where they meet
    bool meetAtJunction;
};

// Fits the run of both pieces' points through their shared point into
// Entry, reusing its run's room.
void FitPiecePair(const PiecePair& pair, const std::vector<Cell>& cells, FitScratch& scratch, PairFit& entry) {
    entry.ok = entry.straightOnly = entry.straightOk = false;
    entry.fit = entry.straight = Polynomial{};
    entry.run.clear();
    if (!WithinFitLimits(pair.a) || !WithinFitLimits(pair.b)) return;
    const auto& A = pair.pointsOfA;
    const auto& B = pair.pointsOfB;
    if (A.empty() || B.empty()) return;
    std::vector<int>& run = entry.run;
    // Room for both at once: the run of a new slot would otherwise grow twice.
    run.reserve(A.size() + B.size() - 1);
    if (A.front() == pair.shared)
        run.assign(A.rbegin(), A.rend());
    else
        run.assign(A.begin(), A.end());
    if (B.front() == pair.shared)
        run.insert(run.end(), B.begin() + 1, B.end());
    else
        run.insert(run.end(), B.rbegin() + 1, B.rend());
    // A pair that may only merge straight and cannot takes no part
    // whatever its curve, so that is fitted only when the line holds.
    bool alongKnown = false;
    if (pair.meetAtJunction && pair.a.PolyOrder == 1 && pair.b.PolyOrder == 1) {
        entry.straightOnly = true;
        entry.straight.PolyOrder = 1;
        entry.straightOk = FitRun(run, cells, entry.straight, scratch) && WithinFitLimits(entry.straight);
        if (!entry.straightOk) return;
        alongKnown = true;
    }
    Polynomial trial;
    trial.PolyOrder = 3;
    // A fit that fails (singular, or all on one cell) is no candidate.
    if (!FitRun(run, cells, trial, scratch, alongKnown)) return;
    entry.ok = true;
    entry.fit = trial;
}

// The member list laid out once the merging is done: the most recently
// merged pieces first, then the others in their first order.
std::vector<LineMember> MembersInMergeOrder(const std::vector<std::vector<int>>& pointsOf,
                                            const std::vector<int64_t>& mergedAt, const std::vector<int>& firstOrder) {
    std::vector<int> order(pointsOf.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
    std::sort(order.begin(), order.end(), [&](int x, int y) {
        if (mergedAt[x] != mergedAt[y]) return mergedAt[x] > mergedAt[y];
        return firstOrder[x] < firstOrder[y];
    });
    std::vector<LineMember> members;
    for (int k : order)
        for (int point : pointsOf[k]) members.push_back({k, point});
    return members;
}

}  // namespace

bool CenterLineTracer::FitPolynomial(const std::vector<int>& pts, const std::vector<Cell>& cells, Polynomial& poly) {
    FitScratch scratch;
    return FitRun(pts, cells, poly, scratch);
}

void CenterLineTracer::FitPolynomials() {
    Polys.clear();
    for (const PointPair& l : SkelLines) Polys.push_back(Polynomial{l.first, l.last, {}, {}, 1, 0, 0});
    auto kindOfPoint = [&](int point) {
        return point >= 0 && point < static_cast<int>(SkelKinds.size()) ? SkelKinds[point] : 0;
    };

    // The member entries of every piece stay together in the list: a merge
    // puts the merged piece's run in front of all others, which keep their
    // order. So each piece keeps its points, and the list is laid out once at
    // the end: the most recently merged pieces first, then the others in
    // their first order.
    const int initial = static_cast<int>(Polys.size());
    std::vector<std::vector<int>> pointsOf(initial);
    {
        // Each list is made at its size, not grown by doubling.
        std::vector<int> memberCount(static_cast<size_t>(initial), 0);
        for (const LineMember& m : LineMembers)
            if (m.line >= 0 && m.line < initial) ++memberCount[m.line];
        for (int k = 0; k < initial; ++k) pointsOf[k].reserve(static_cast<size_t>(memberCount[k]));
    }
    for (const LineMember& m : LineMembers)
        if (m.line >= 0 && m.line < initial) pointsOf[m.line].push_back(m.point);
    std::vector<int64_t> mergedAt(initial, -1);
    std::vector<int> firstOrder(initial);
    for (int k = 0; k < initial; ++k) firstOrder[k] = k;

    // The fits live in a pool and the table holds their slots, so that the
    // table moves small entries and freed runs keep their room.
    std::vector<PairFit> fits;
    std::vector<int> freeSlots;
    auto takeSlot = [&]() {
        if (freeSlots.empty()) {
            fits.emplace_back();
            return static_cast<int>(fits.size()) - 1;
        }
        const int slot = freeSlots.back();
        freeSlots.pop_back();
        return slot;
    };
    FitScratch scratch;
    auto fitPair = [&](int a, int b, PairFit& entry) {
        const Polynomial& pa = Polys[a];
        const Polynomial& pb = Polys[b];
        const int shared = (pa.p1 == pb.p1 || pa.p1 == pb.p2) ? pa.p1 : pa.p2;
        FitPiecePair({pa, pb, pointsOf[a], pointsOf[b], shared, kindOfPoint(shared) == KindLinkedJunction}, SkelPoints,
                     scratch, entry);
    };

    // Which pieces end at a point; the order within a point does not matter.
    LinesAtPoints piecesAt({}, SkelPoints.size());
    const size_t pointCount = SkelPoints.size();
    auto endsOf = [&](int k) { return DistinctEnds(Polys[k].p1, Polys[k].p2, pointCount); };
    auto addAt = [&](int k) {
        for (int e : endsOf(k)) piecesAt.AddAt(e, k);
    };
    auto removeAt = [&](int k) {
        for (int e : endsOf(k)) piecesAt.RemoveAt(e, k);
    };
    using Table = BestPairTable<int>;
    Table pairs(initial);
    auto removePairsOf = [&](int k) {
        for (int e : endsOf(k))
            for (int other : piecesAt.At(e)) {
                if (other == k) continue;
                const int a = std::min(k, other), b = std::max(k, other);
                if (const Table::Entry* entry = pairs.Find(a, b)) {
                    if (entry->payload >= 0) freeSlots.push_back(entry->payload);
                    pairs.Erase(a, b);
                }
            }
    };
    auto addPairsOf = [&](int k) {
        for (int e : endsOf(k))
            for (int other : piecesAt.At(e)) {
                if (other == k) continue;
                const int a = std::min(k, other), b = std::max(k, other);
                if (pairs.Find(a, b)) continue;
                const int slot = takeSlot();
                PairFit& fit = fits[slot];
                fitPair(a, b, fit);
                const Polynomial& pick = fit.straightOnly ? fit.straight : fit.fit;
                const bool takesPart = fit.ok && !(fit.straightOnly && !fit.straightOk);
                pairs.Assign(a, b, {takesPart, fit.fit.err_all, fit.fit.err_max, pick.err_all, pick.err_max}, slot);
            }
    };
    for (int k = 0; k < initial; ++k) addAt(k);
    for (int k = 0; k < initial; ++k) addPairsOf(k);

    struct KeptPair {
        int other;
        Table::Measures measures;
        int slot;
    };
    std::vector<KeptPair> kept;
    for (int64_t merges = 0;; ++merges) {
        // A pair competes by its cubic fit and, once picked, is measured by
        // the fit it would merge with.
        int bestA = -1;
        const Table::Entry* best = nullptr;
        if (!pairs.FindBest(bestA, best)) break;
        const int bestB = best->j;
        PairFit& bestPair = fits[best->payload];
        const Polynomial bestFit = bestPair.straightOnly ? bestPair.straight : bestPair.fit;
        if (!WithinFitLimits(bestFit)) break;

        const int a = bestA, b = bestB;
        const int last = static_cast<int>(Polys.size()) - 1;
        // The picked pair's slot is freed below; its run is taken, not copied.
        std::vector<int> run = std::move(bestPair.run);
        // The last piece takes b's place unchanged: a pair of it with a piece
        // before b keeps its order and so its fit; only the others are fitted again.
        kept.clear();
        if (last != b)
            for (int e : endsOf(last))
                for (int other : piecesAt.At(e)) {
                    if (other >= b || other == a) continue;
                    Table::Entry* entry = pairs.Find(other, last);
                    if (!entry || entry->payload < 0) continue;
                    kept.push_back({other, entry->measures, entry->payload});
                    entry->payload = -1;
                }
        removePairsOf(a);
        removePairsOf(b);
        if (last != b) removePairsOf(last);
        removeAt(a);
        removeAt(b);
        if (last != b) removeAt(last);
        Polys[a] = bestFit;
        // The slot's run keeps a used vector's room for its next fit.
        pointsOf[a].swap(run);
        bestPair.run.swap(run);
        mergedAt[a] = merges;
        if (b != last) {
            Polys[b] = Polys[last];
            pointsOf[b] = std::move(pointsOf[last]);
            mergedAt[b] = mergedAt[last];
            firstOrder[b] = firstOrder[last];
        }
        Polys.pop_back();
        pointsOf.pop_back();
        mergedAt.pop_back();
        firstOrder.pop_back();
        addAt(a);
        if (b < static_cast<int>(Polys.size())) addAt(b);
        for (const KeptPair& k : kept) {
            if (!pairs.Find(k.other, b))
                pairs.Assign(k.other, b, k.measures, k.slot);
            else
                freeSlots.push_back(k.slot);
        }
        addPairsOf(a);
        if (b < static_cast<int>(Polys.size())) addPairsOf(b);
        if (LogProgress) LogProgress("Number of polynomials left " + std::to_string(Polys.size()));
    }

    LineMembers = MembersInMergeOrder(pointsOf, mergedAt, firstOrder);
}

void CenterLineTracer::PolynomialsToCurve() {
    struct Piece {
        TracedSegment forward;
        Cell startCell, endCell;
        bool enable = true;
    };
    std::vector<Piece> pieces;
    for (const Polynomial& poly : Polys) {
        const Cell& a = SkelPoints[poly.p1];
        const Cell& b = SkelPoints[poly.p2];
        const TraceNode start = MakeGridNode(a.col, a.row), end = MakeGridNode(b.col, b.row);
        TraceNode c1 = start, c2 = end;
        if (poly.PolyOrder == 2) {
            // The cubic that draws the quadratic exactly.
            const TraceNode q = MakeGridNode(std::trunc(poly.cp1.x), std::trunc(poly.cp1.y));
            c1 = MakeGridNode(start.X + 2.0 / 3.0 * (q.X - start.X), start.Y + 2.0 / 3.0 * (q.Y - start.Y));
            c2 = MakeGridNode(end.X + 2.0 / 3.0 * (q.X - end.X), end.Y + 2.0 / 3.0 * (q.Y - end.Y));
        } else if (poly.PolyOrder == 3) {
            c1 = MakeGridNode(std::trunc(poly.cp1.x), std::trunc(poly.cp1.y));
            c2 = MakeGridNode(std::trunc(poly.cp2.x), std::trunc(poly.cp2.y));
        }
        pieces.push_back(Piece{TracedSegment{start, c1, c2, end}, a, b, true});
    }
    // End nodes are cells, equal exactly when their cells are: the pieces at
    // every cell in ascending order stand in for scans over all pieces.
    auto cellKey = [](const Cell& c) { return (static_cast<int64_t>(c.row) << 32) | static_cast<uint32_t>(c.col); };
    std::vector<std::pair<int64_t, int>> atCell;
    for (int k = 0; k < static_cast<int>(pieces.size()); ++k) {
        atCell.emplace_back(cellKey(pieces[k].startCell), k);
        atCell.emplace_back(cellKey(pieces[k].endCell), k);
    }
    std::sort(atCell.begin(), atCell.end());
    auto piecesAt = [&](const Cell& c) {
        const int64_t key = cellKey(c);
        auto from = std::lower_bound(atCell.begin(), atCell.end(), std::make_pair(key, -1));
        auto to = from;
        while (to != atCell.end() && to->first == key) ++to;
        return std::make_pair(from, to);
    };
    auto reversed = [](const TracedSegment& s) {
        return TracedSegment{s.EndNode, s.EndControlNode, s.StartControlNode, s.StartNode};
    };
    // The first enabled piece at the tail's cell continues the path.
    auto extend = [&](TracedPath& path, Cell tail) {
        for (bool grew = true; grew;) {
            grew = false;
            const auto [from, to] = piecesAt(tail);
            for (auto it = from; it != to; ++it) {
                Piece& piece = pieces[it->second];
                if (!piece.enable) continue;
                if (piece.startCell == tail) {
                    path.push_back(piece.forward);
                    tail = piece.endCell;
                } else {
                    path.push_back(reversed(piece.forward));
                    tail = piece.startCell;
                }
                piece.enable = false;
                grew = true;
                break;
            }
        }
        TraceOutput.push_back(path);
    };
    auto joinedAt = [&](int self, const Cell& cell) {
        const auto [from, to] = piecesAt(cell);
        for (auto it = from; it != to; ++it)
            if (it->second != self && pieces[it->second].enable) return true;
        return false;
    };
    for (int k = 0; k < static_cast<int>(pieces.size()); ++k) {
        if (!pieces[k].enable) continue;
        const bool startJoined = joinedAt(k, pieces[k].startCell);
        const bool endJoined = joinedAt(k, pieces[k].endCell);
        if (startJoined && endJoined) continue;
        pieces[k].enable = false;
        TracedPath path{startJoined ? reversed(pieces[k].forward) : pieces[k].forward};
        extend(path, startJoined ? pieces[k].startCell : pieces[k].endCell);
    }
    for (Piece& piece : pieces) {
        if (!piece.enable) continue;
        piece.enable = false;
        TracedPath path{piece.forward};
        extend(path, piece.endCell);
    }
}

}  // namespace glimra::centerline
