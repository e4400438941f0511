#include "shapes/Delaunay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/MessageService.h"

namespace glimra::shapes {

namespace {

constexpr double CoincidentEpsilon = 0.000001;
// A circle whose box spans more grid cells than this is kept in one list
// that every point looks through.
constexpr long long MaxCellsPerCircle = 64;

struct Circle {
    double xc = 0.0;
    double yc = 0.0;
    double r = 0.0;
    double rsqr = 0.0;
    bool degenerate = false;  // corners on one horizontal line
};

Circle Circumcircle(double x1, double y1, double x2, double y2, double x3, double y3) {
    Circle c;
    if (std::fabs(y1 - y2) < CoincidentEpsilon && std::fabs(y2 - y3) < CoincidentEpsilon) {
        c.degenerate = true;
        return c;
    }
    double xc, yc;
    if (std::fabs(y2 - y1) < CoincidentEpsilon) {
        const double m2 = -(x3 - x2) / (y3 - y2);
        const double mx2 = (x2 + x3) / 2.0;
        const double my2 = (y2 + y3) / 2.0;
        xc = (x2 + x1) / 2.0;
        yc = m2 * (xc - mx2) + my2;
    } else if (std::fabs(y3 - y2) < CoincidentEpsilon) {
        const double m1 = -(x2 - x1) / (y2 - y1);
        const double mx1 = (x1 + x2) / 2.0;
        const double my1 = (y1 + y2) / 2.0;
        xc = (x3 + x2) / 2.0;
        yc = m1 * (xc - mx1) + my1;
    } else {
        const double m1 = -(x2 - x1) / (y2 - y1);
        const double m2 = -(x3 - x2) / (y3 - y2);
        const double mx1 = (x1 + x2) / 2.0;
        const double mx2 = (x2 + x3) / 2.0;
        const double my1 = (y1 + y2) / 2.0;
        const double my2 = (y2 + y3) / 2.0;
        if (m1 - m2 != 0.0) {
            xc = (m1 * mx1 - m2 * mx2 + my2 - my1) / (m1 - m2);
            yc = m1 * (xc - mx1) + my1;
        } else {
            xc = (x1 + x2 + x3) / 3.0;
            yc = (y1 + y2 + y3) / 3.0;
        }
    }
    const double dx = x2 - xc;
    const double dy = y2 - yc;
    c.xc = xc;
    c.yc = yc;
    c.rsqr = dx * dx + dy * dy;
    c.r = std::sqrt(c.rsqr);
    return c;
}

// What the index keeps of one triangle: its numbers only. A circle sits in
// many buckets while few of its entries are ever read, and the live
// triangles' records stay in cache, so small entries cost less than copies.
struct CircleEntry {
    int serial;  // which triangle, never reused
    int record;  // where it is kept while it lives
};

enum TriangleState : std::uint8_t { Live, Holding, Removed, Complete };

// One triangle of the triangulation under way. The sweep below keeps the
// triangles in numbered slots exactly as the plain scan over all triangles
// would, but finds the ones whose circle holds a point through an index
// instead of testing every triangle for every point.
struct SweepTriangle {
    int v0, v1, v2;
    int slot;
    Circle circle;
    double reach;    // the radius widened by the rounding allowance
    int lastColumn;  // the rightmost grid column the circle reaches
    int serial;
};

struct PendingCircle {
    int serial;
    int record;
};

// The index: the points arrive in ascending x, so only the grid column
// of the current point can ever be asked again. It alone holds buckets,
// one per row; a circle enters a column's buckets when the sweep reaches
// that column, for the rows its chord over the rest of the column covers.
// The huge circles of the triangles on the super triangle thus cost a few
// rows of one column instead of a test at every point.
class Sweep {
public:
    Sweep(const TDVertex& vertices, int n) : v_(vertices), n_(n) {}

    bool coincidentSeen = false;

    void SetUpGrid(double xmin, double xmax, double ymin, double ymax) {
        gx0_ = xmin;
        gy0_ = ymin;
        const double w = xmax - xmin;
        const double h = ymax - ymin;
        scale_ = std::fabs(xmin) + std::fabs(ymin) + w + h;
        const double wantedCells = std::max(1.0, n_ / PointsPerCell);
        double cell = std::sqrt(w * h / wantedCells);
        if (!(cell > 0.0)) cell = std::max(w, h) / wantedCells;
        if (!(cell > 0.0) || !std::isfinite(cell)) cell = 1.0;
        cols_ = static_cast<int>(std::clamp(std::ceil(w / (cell * ColumnAspect)), 1.0, 65536.0));
        rows_ = static_cast<int>(std::clamp(std::ceil(h / cell), 1.0, 65536.0));
        cellX_ = w > 0.0 ? w / cols_ : 1.0;
        cellY_ = h > 0.0 ? h / rows_ : 1.0;
        perCellX_ = 1.0 / cellX_;
        perCellY_ = 1.0 / cellY_;
        buckets_.assign(static_cast<std::size_t>(rows_), {});
        bands_.assign(static_cast<std::size_t>(rows_ / RowsPerBand + 1), {});
        column_ = ColOf(v_[1].x);
        sweepX_ = v_[1].x;
    }

    void ReserveFor(int points) {
        tris_.reserve(static_cast<std::size_t>(points) * 2 + 64);
        state_.reserve(static_cast<std::size_t>(points) * 10 + 64);
        slots_.reserve(static_cast<std::size_t>(points) * 2 + 64);
        slots_.push_back(-1);  // slot 0 is never used
    }

    void Add(int a, int b, int c) {
        const int serial = static_cast<int>(state_.size());
        state_.push_back(Live);
        // Most triangles live for a few points only: their records are
        // reused so that the live ones stay close together in memory.
        int id;
        if (free_.empty()) {
            id = static_cast<int>(tris_.size());
            tris_.emplace_back();
        } else {
            id = free_.back();
            free_.pop_back();
        }
        SweepTriangle& t = tris_[static_cast<std::size_t>(id)];
        const Circle circle = Circumcircle(v_[a].x, v_[a].y, v_[b].x, v_[b].y, v_[c].x, v_[c].y);
        t = {a, b, c, static_cast<int>(slots_.size()), circle, 0.0, 0, serial};
        slots_.push_back(id);
        if (circle.degenerate) {
            ++degenerateAlive_;
            return;
        }
        // Far above the rounding of any test against the circle or of the
        // grid position of a point.
        const double margin = 1e-9 * (circle.r + std::fabs(circle.xc) + std::fabs(circle.yc) + scale_) + 1e-9;
        t.reach = circle.r + margin;
        if (!std::isfinite(t.reach) || !std::isfinite(circle.xc) || !std::isfinite(circle.yc)) {
            everywhere_.push_back(EntryOf(id));
            return;
        }
        t.lastColumn = ColOf(circle.xc + t.reach);
        Register(id);
        if (t.lastColumn > column_) pending_.push_back({serial, id});
    }

    void Insert(int i) {
        const double px = v_[i].x;
        const double py = v_[i].y;
        if (degenerateAlive_ > 0) coincidentSeen = true;
        const int column = ColOf(px);
        sweepX_ = px;
        if (column != column_) EnterColumn(column);

        // The plain scan tests every live triangle at every point, so a
        // triangle's first test falls on the point after its creation.
        const int fresh = freshFrom_;
        holding_.clear();
        auto test = [&](const CircleEntry& e) {
            std::uint8_t& state = state_[static_cast<std::size_t>(e.serial)];
            // A removed triangle's record may hold another one by now.
            if (state != Live) return false;
            const Circle& c = tris_[static_cast<std::size_t>(e.record)].circle;
            // A circle wholly left of the point is done; the points come in
            // ascending x, so it could never hold a later one either.
            if (px > c.xc + c.r) {
                state = Complete;
                return false;
            }
            const double dx = px - c.xc;
            const double dy = py - c.yc;
            // Cached circles are compared by r * r, only the first test by
            // the squared radius itself.
            const double limit = e.serial >= fresh ? c.rsqr : c.r * c.r;
            if (dx * dx + dy * dy <= limit) {
                state = Holding;
                holding_.push_back(e.record);
                return false;
            }
            return true;
        };
        const int row = RowOf(py);
        Scan(buckets_[static_cast<std::size_t>(row)], test);
        Scan(bands_[static_cast<std::size_t>(row / RowsPerBand)], test);
        Scan(everywhere_, test);

        // Remove them in the order of the slot-by-slot scan, where each
        // removed slot takes the last triangle.
        std::sort(holding_.begin(), holding_.end(), [&](int a, int b) {
            return tris_[static_cast<std::size_t>(a)].slot < tris_[static_cast<std::size_t>(b)].slot;
        });
        edges_.clear();
        int last = static_cast<int>(slots_.size()) - 1;
        for (int id : holding_) {
            if (StateOf(id) != Holding) continue;
            int j = tris_[static_cast<std::size_t>(id)].slot;
            while (j <= last && StateOf(slots_[static_cast<std::size_t>(j)]) == Holding) {
                const int goneId = slots_[static_cast<std::size_t>(j)];
                const SweepTriangle& gone = tris_[static_cast<std::size_t>(goneId)];
                state_[static_cast<std::size_t>(gone.serial)] = Removed;
                free_.push_back(goneId);
                edges_.push_back(EdgeKey(gone.v0, gone.v1));
                edges_.push_back(EdgeKey(gone.v1, gone.v2));
                edges_.push_back(EdgeKey(gone.v2, gone.v0));
                const int moved = slots_[static_cast<std::size_t>(last)];
                slots_[static_cast<std::size_t>(j)] = moved;
                tris_[static_cast<std::size_t>(moved)].slot = j;
                slots_.pop_back();
                --last;
            }
        }

        // Edges shared by two removed triangles are inside the hole.
        // Vertex numbers start at 1, so a key of 0 marks a dropped edge.
        // A rim edge's reverse is nowhere in the list: one bit per key in a
        // small mask spares most of those edges the scan.
        const std::size_t count = edges_.size();
        std::uint64_t present = 0;
        for (const std::uint64_t edge : edges_) present |= std::uint64_t{1} << KeyBit(edge);
        for (std::size_t j = 0; j + 1 < count; ++j) {
            if (edges_[j] == 0) continue;
            const std::uint64_t reversed = Reversed(edges_[j]);
            if ((present >> KeyBit(reversed) & 1) == 0) continue;
            for (std::size_t k = j + 1; k < count; ++k) {
                if (edges_[k] == reversed) {
                    edges_[j] = 0;
                    edges_[k] = 0;
                    break;
                }
            }
        }
        freshFrom_ = static_cast<int>(state_.size());
        for (const std::uint64_t edge : edges_)
            if (edge != 0) Add(static_cast<int>(edge >> 32), static_cast<int>(edge & 0xffffffffu), i);
    }

    // The triangles in slot order, numbered from 1.
    void Output(TDTriangle& out) const {
        out.assign(slots_.size(), dTriangle{});
        for (std::size_t s = 1; s < slots_.size(); ++s) {
            const SweepTriangle& t = tris_[static_cast<std::size_t>(slots_[s])];
            dTriangle& d = out[s];
            d.vv0 = t.v0;
            d.vv1 = t.v1;
            d.vv2 = t.v2;
            d.PreCalc = t.circle.degenerate ? 0 : 1;
            d.xc = t.circle.xc;
            d.yc = t.circle.yc;
            d.r = t.circle.r;
        }
    }

private:
    // About eight points to a cell, the columns a quarter as wide as the
    // rows are high (narrow columns keep the chords of the big circles
    // short); found by measuring.
    static constexpr double PointsPerCell = 8.0;
    static constexpr double ColumnAspect = 0.25;
    static constexpr int RowsPerBand = 8;

    CircleEntry EntryOf(int id) const {
        const SweepTriangle& t = tris_[static_cast<std::size_t>(id)];
        return {t.serial, id};
    }
    std::uint8_t StateOf(int id) const {
        return state_[static_cast<std::size_t>(tris_[static_cast<std::size_t>(id)].serial)];
    }

    // Multiplying by the reciprocal may put a point on the other side of a
    // cell border than dividing would; the circles' margins are far wider
    // than that, and both lookups only need to grow with x or y.
    int ColOf(double x) const { return Clamp((x - gx0_) * perCellX_, cols_); }
    int RowOf(double y) const { return Clamp((y - gy0_) * perCellY_, rows_); }
    // Truncating what is known to be non-negative floors it.
    static int Clamp(double f, int count) {
        if (!(f >= 0.0)) return 0;
        if (f >= count - 1) return count - 1;
        return static_cast<int>(f);
    }

    void EnterColumn(int column) {
        column_ = column;
        for (auto& bucket : buckets_) bucket.clear();
        for (auto& band : bands_) band.clear();
        std::size_t keep = 0;
        for (const PendingCircle p : pending_) {
            if (state_[static_cast<std::size_t>(p.serial)] != Live) continue;
            const SweepTriangle& t = tris_[static_cast<std::size_t>(p.record)];
            if (t.lastColumn < column_) continue;
            Register(p.record);
            if (t.lastColumn > column_) pending_[keep++] = p;
        }
        pending_.resize(keep);
    }

    // Puts the circle into the buckets of the rows it may cover between the
    // sweep and the right side of the current column.
    void Register(int id) {
        const SweepTriangle& t = tris_[static_cast<std::size_t>(id)];
        const Circle& c = t.circle;
        const double slack = t.reach - c.r;
        const double right = column_ == cols_ - 1 ? HUGE_VAL : gx0_ + (column_ + 1) * cellX_;
        const double gap = std::max({0.0, sweepX_ - c.xc, c.xc - right}) - slack;
        const double across = std::max(gap, 0.0);
        if (across >= t.reach) return;
        const double halfChord = std::sqrt((t.reach - across) * (t.reach + across)) + slack;
        int r0 = 0;
        int r1 = rows_ - 1;
        if (std::isfinite(halfChord)) {
            r0 = RowOf(c.yc - halfChord);
            r1 = RowOf(c.yc + halfChord);
        }
        const CircleEntry entry = EntryOf(id);
        // A tall circle goes into the bands of rows it covers instead: far
        // fewer entries, and it covers most of each band anyway.
        if (r1 - r0 >= RowsPerBand / 2) {
            for (int band = r0 / RowsPerBand; band <= r1 / RowsPerBand; ++band)
                bands_[static_cast<std::size_t>(band)].push_back(entry);
            return;
        }
        for (int row = r0; row <= r1; ++row) buckets_[static_cast<std::size_t>(row)].push_back(entry);
    }

    // Tests every entry and keeps those that stay live.
    template <typename Test>
    static void Scan(std::vector<CircleEntry>& list, Test& test) {
        std::size_t keep = 0;
        for (std::size_t k = 0; k < list.size(); ++k)
            if (test(list[k])) list[keep++] = list[k];
        list.resize(keep);
    }

    static std::uint64_t EdgeKey(int from, int to) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32) | static_cast<std::uint32_t>(to);
    }
    static std::uint64_t Reversed(std::uint64_t key) { return (key << 32) | (key >> 32); }
    static unsigned KeyBit(std::uint64_t key) { return static_cast<unsigned>((key * 0x9E3779B97F4A7C15ull) >> 58); }

    const TDVertex& v_;
    int n_;
    std::vector<SweepTriangle> tris_;
    std::vector<std::uint8_t> state_;
    std::vector<int> slots_;
    std::vector<int> free_;  // records of removed triangles
    std::vector<std::vector<CircleEntry>> buckets_;  // one per row of the current column
    std::vector<std::vector<CircleEntry>> bands_;    // one per band of rows, for the tall circles
    std::vector<PendingCircle> pending_;             // circles reaching past the current column
    std::vector<CircleEntry> everywhere_;            // circles too large to place
    std::vector<int> holding_;
    std::vector<std::uint64_t> edges_;
    int degenerateAlive_ = 0;
    int freshFrom_ = 0;  // the first serial not yet tested
    double gx0_ = 0.0, gy0_ = 0.0, cellX_ = 1.0, cellY_ = 1.0, scale_ = 0.0;
    double perCellX_ = 1.0, perCellY_ = 1.0;
    double sweepX_ = 0.0;
    int cols_ = 1, rows_ = 1, column_ = 0;
};

}  // namespace

TDelaunay::TDelaunay() : Vertex(1), Triangle(1) {}

bool TDelaunay::InCircle(double xp, double yp, double x1, double y1, double x2, double y2, double x3, double y3,
                         double& xc, double& yc, double& r, dTriangle& Cache, bool& Coincident) {
    if (Cache.PreCalc == 1) {
        xc = Cache.xc;
        yc = Cache.yc;
        r = Cache.r;
        return (xp - xc) * (xp - xc) + (yp - yc) * (yp - yc) <= r * r;
    }
    const Circle circle = Circumcircle(x1, y1, x2, y2, x3, y3);
    if (circle.degenerate) {
        Coincident = true;
        return false;
    }
    xc = circle.xc;
    yc = circle.yc;
    r = circle.r;
    Cache.PreCalc = 1;
    Cache.xc = xc;
    Cache.yc = yc;
    Cache.r = r;
    return (xp - xc) * (xp - xc) + (yp - yc) * (yp - yc) <= circle.rsqr;
}

void TDelaunay::AddPoint(int x, int y) {
    if (Vertex.size() < static_cast<std::size_t>(tPoints) + 1) Vertex.resize(static_cast<std::size_t>(tPoints) + 1);
    Vertex[static_cast<std::size_t>(tPoints)] = {static_cast<double>(x), static_cast<double>(y)};
    ++tPoints;
}

void TDelaunay::QuickSort(TDVertex& A, int Low, int High) {
    while (Low < High) {
        int lo = Low;
        int hi = High;
        const double mid = A[static_cast<std::size_t>((lo + hi) / 2)].x;
        do {
            while (A[static_cast<std::size_t>(lo)].x < mid) ++lo;
            while (A[static_cast<std::size_t>(hi)].x > mid) --hi;
            if (lo <= hi) {
                std::swap(A[static_cast<std::size_t>(lo)], A[static_cast<std::size_t>(hi)]);
                ++lo;
                --hi;
            }
        } while (lo <= hi);
        // The two parts are disjoint, so sorting the smaller one first by
        // recursion and the larger one in this loop gives the same order
        // with a shallow stack.
        if (hi - Low < High - lo) {
            if (Low < hi) QuickSort(A, Low, hi);
            Low = lo;
        } else {
            if (lo < High) QuickSort(A, lo, High);
            High = hi;
        }
    }
}

void TDelaunay::Mesh() {
    QuickSort(Vertex, 1, tPoints - 1);
    if (tPoints > 3) HowMany = Triangulate(tPoints - 1);
}

int TDelaunay::Triangulate(int n) {
    Vertex.resize(static_cast<std::size_t>(n) + 4);
    double xmin = Vertex[1].x, xmax = xmin, ymin = Vertex[1].y, ymax = ymin;
    for (int i = 2; i <= n; ++i) {
        xmin = std::min(xmin, Vertex[static_cast<std::size_t>(i)].x);
        xmax = std::max(xmax, Vertex[static_cast<std::size_t>(i)].x);
        ymin = std::min(ymin, Vertex[static_cast<std::size_t>(i)].y);
        ymax = std::max(ymax, Vertex[static_cast<std::size_t>(i)].y);
    }
    const double dx = xmax - xmin;
    const double dy = ymax - ymin;
    const double dmax = dx > dy ? dx : dy;
    const double xmid = std::trunc((xmax + xmin) / 2.0);
    const double ymid = std::trunc((ymax + ymin) / 2.0);
    Vertex[static_cast<std::size_t>(n) + 1] = {xmid - 2.0 * dmax, ymid - dmax};
    Vertex[static_cast<std::size_t>(n) + 2] = {xmid, ymid + 2.0 * dmax};
    Vertex[static_cast<std::size_t>(n) + 3] = {xmid + 2.0 * dmax, ymid - dmax};

    Sweep sweep(Vertex, n);
    sweep.ReserveFor(n);
    sweep.SetUpGrid(xmin, xmax, ymin, ymax);
    sweep.Add(n + 1, n + 2, n + 3);
    for (int i = 1; i <= n; ++i) sweep.Insert(i);

    TDTriangle result;
    sweep.Output(result);
    int ntri = static_cast<int>(result.size()) - 1;

    // Drop the triangles that touch the super triangle.
    int i = 0;
    if (ntri > 0) {
        do {
            ++i;
            const dTriangle& t = result[static_cast<std::size_t>(i)];
            if (t.vv0 > n || t.vv1 > n || t.vv2 > n) {
                const dTriangle& lastOne = result[static_cast<std::size_t>(ntri)];
                dTriangle& slot = result[static_cast<std::size_t>(i)];
                slot.vv0 = lastOne.vv0;
                slot.vv1 = lastOne.vv1;
                slot.vv2 = lastOne.vv2;
                --i;
                --ntri;
            }
        } while (i < ntri);
    }
    result.resize(static_cast<std::size_t>(ntri) + 1);
    Triangle = std::move(result);

    // Reported once, after the work, rather than for every test.
    if (sweep.coincidentSeen) platform::PlainMessage(CoincidentPointsMessage);
    return ntri;
}

}  // namespace glimra::shapes
