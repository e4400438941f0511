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

// One triangle ever made while triangulating. The sweep below keeps the
// triangles in numbered slots exactly as the plain scan over all triangles
// would, but finds the ones whose circle holds a point through a grid instead of testing
// every triangle for every point; a triangle is retired when a point finds
// its circle wholly to the left.
struct SweepTriangle {
    int v0, v1, v2;
    Circle circle;
    int createdAt;  // the point whose insertion made it; 0 the super triangle
    int slot;
    bool alive = true;
    bool complete = false;
};

class Sweep {
public:
    Sweep(const TDVertex& vertices, int n) : v_(vertices), n_(n) {}

    bool coincidentSeen = false;

    void SetUpGrid(double xmin, double xmax, double ymin, double ymax) {
        gx0_ = xmin;
        gy0_ = ymin;
        const double w = xmax - xmin;
        const double h = ymax - ymin;
        const double wantedCells = std::max(1.0, n_ / 4.0);
        double cell = std::sqrt(w * h / wantedCells);
        if (!(cell > 0.0)) cell = std::max(w, h) / wantedCells;
        if (!(cell > 0.0) || !std::isfinite(cell)) cell = 1.0;
        cols_ = static_cast<int>(std::clamp(std::ceil(w / cell), 1.0, 4096.0));
        rows_ = static_cast<int>(std::clamp(std::ceil(h / cell), 1.0, 4096.0));
        cellX_ = w > 0.0 ? w / cols_ : 1.0;
        cellY_ = h > 0.0 ? h / rows_ : 1.0;
        cells_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), {});
    }

    void Add(int a, int b, int c, int createdAt) {
        const int id = static_cast<int>(tris_.size());
        SweepTriangle t{a, b, c, Circumcircle(v_[a].x, v_[a].y, v_[b].x, v_[b].y, v_[c].x, v_[c].y), createdAt,
                        static_cast<int>(slots_.size())};
        slots_.push_back(id);
        tris_.push_back(t);
        const Circle& circle = tris_.back().circle;
        if (circle.degenerate) {
            ++degenerateAlive_;
            return;
        }
        Register(id);
    }

    void Insert(int i) {
        const double px = v_[i].x;
        const double py = v_[i].y;
        if (degenerateAlive_ > 0) coincidentSeen = true;

        holding_.clear();
        auto test = [&](int id) {
            SweepTriangle& t = tris_[static_cast<std::size_t>(id)];
            if (!t.alive || t.complete) return false;
            // The plain scan tests every live triangle at every point, so a
            // triangle's first test falls on the point after its creation;
            // only that one compares with the squared radius itself.
            dTriangle cache;
            cache.PreCalc = t.createdAt == i - 1 ? 0 : 1;
            cache.xc = t.circle.xc;
            cache.yc = t.circle.yc;
            cache.r = t.circle.r;
            double xc = 0.0, yc = 0.0, r = 0.0;
            bool coincident = false;
            bool inside;
            if (cache.PreCalc == 1) {
                // The corners are not read for a cached circle.
                inside = TDelaunay::InCircle(px, py, 0, 0, 0, 0, 0, 0, xc, yc, r, cache, coincident);
            } else {
                // What InCircle would compute: the circle made with the triangle.
                xc = t.circle.xc;
                yc = t.circle.yc;
                r = t.circle.r;
                inside = (px - xc) * (px - xc) + (py - yc) * (py - yc) <= t.circle.rsqr;
            }
            // A circle wholly left of the point is done. The points come in
            // ascending x, so flagging it only when a point reaches its cell
            // retires it exactly when a test against it would.
            if (px > xc + r) {
                t.complete = true;
                return false;
            }
            if (inside) holding_.push_back(id);
            return true;
        };
        Scan(cells_[CellOf(px, py)], test);
        Scan(big_, test);

        // Remove them in the order of the slot-by-slot scan, where each
        // removed slot takes the last triangle.
        std::sort(holding_.begin(), holding_.end(), [&](int a, int b) {
            return tris_[static_cast<std::size_t>(a)].slot < tris_[static_cast<std::size_t>(b)].slot;
        });
        for (int id : holding_) marked_.Mark(id);
        edges_.clear();
        int last = static_cast<int>(slots_.size()) - 1;
        for (int id : holding_) {
            int j = tris_[static_cast<std::size_t>(id)].slot;
            if (!tris_[static_cast<std::size_t>(id)].alive || j > last) continue;
            while (j <= last && marked_.Has(slots_[static_cast<std::size_t>(j)])) {
                SweepTriangle& gone = tris_[static_cast<std::size_t>(slots_[static_cast<std::size_t>(j)])];
                gone.alive = false;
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
        marked_.Clear();

        // Edges shared by two removed triangles are inside the hole.
        // Vertex numbers start at 1, so a key of 0 marks a dropped edge.
        const std::size_t count = edges_.size();
        for (std::size_t j = 0; j + 1 < count; ++j) {
            if (edges_[j] == 0) continue;
            const std::uint64_t reversed = Reversed(edges_[j]);
            for (std::size_t k = j + 1; k < count; ++k) {
                if (edges_[k] == reversed) {
                    edges_[j] = 0;
                    edges_[k] = 0;
                    break;
                }
            }
        }
        for (const std::uint64_t edge : edges_)
            if (edge != 0) Add(static_cast<int>(edge >> 32), static_cast<int>(edge & 0xffffffffu), i, i);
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

    void ReserveFor(int points) {
        tris_.reserve(static_cast<std::size_t>(points) * 6 + 8);
        slots_.reserve(static_cast<std::size_t>(points) * 2 + 8);
        slots_.push_back(-1);  // slot 0 is never used
    }

private:
    std::size_t CellOf(double x, double y) const {
        return static_cast<std::size_t>(RowOf(y)) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(ColOf(x));
    }
    int ColOf(double x) const { return Clamp((x - gx0_) / cellX_, cols_); }
    int RowOf(double y) const { return Clamp((y - gy0_) / cellY_, rows_); }
    static int Clamp(double f, int count) {
        const double c = std::floor(f);
        if (!(c >= 0.0)) return 0;
        if (c >= count - 1) return count - 1;
        return static_cast<int>(c);
    }

    void Register(int id) {
        const Circle& c = tris_[static_cast<std::size_t>(id)].circle;
        const double margin = 1e-9 * (c.r + std::fabs(c.xc) + std::fabs(c.yc)) + 1e-9;
        const double reach = c.r + margin;
        if (!std::isfinite(reach) || !std::isfinite(c.xc) || !std::isfinite(c.yc)) {
            big_.push_back(id);
            return;
        }
        const int c0 = ColOf(c.xc - reach), c1 = ColOf(c.xc + reach);
        const int r0 = RowOf(c.yc - reach), r1 = RowOf(c.yc + reach);
        if (static_cast<long long>(c1 - c0 + 1) * (r1 - r0 + 1) > MaxCellsPerCircle) {
            big_.push_back(id);
            return;
        }
        for (int r = r0; r <= r1; ++r)
            for (int col = c0; col <= c1; ++col)
                cells_[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col)]
                    .push_back(id);
    }

    // Tests every live entry and drops the dead and retired ones.
    template <typename Test>
    static void Scan(std::vector<int>& list, Test& test) {
        std::size_t keep = 0;
        for (std::size_t k = 0; k < list.size(); ++k)
            if (test(list[k])) list[keep++] = list[k];
        list.resize(keep);
    }

    const TDVertex& v_;
    int n_;
    std::vector<SweepTriangle> tris_;
    std::vector<int> slots_;
    std::vector<std::vector<int>> cells_;
    std::vector<int> big_;
    std::vector<int> holding_;
    static std::uint64_t EdgeKey(int from, int to) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32) | static_cast<std::uint32_t>(to);
    }
    static std::uint64_t Reversed(std::uint64_t key) { return (key << 32) | (key >> 32); }

    std::vector<std::uint64_t> edges_;
    // Triangles to remove at the current point.
    struct MarkSet {
        std::vector<char> flags;
        std::vector<int> set;
        void Mark(int id) {
            if (static_cast<std::size_t>(id) >= flags.size()) flags.resize(static_cast<std::size_t>(id) * 2 + 16, 0);
            flags[static_cast<std::size_t>(id)] = 1;
            set.push_back(id);
        }
        bool Has(int id) const { return static_cast<std::size_t>(id) < flags.size() && flags[static_cast<std::size_t>(id)] != 0; }
        void Clear() {
            for (int id : set) flags[static_cast<std::size_t>(id)] = 0;
            set.clear();
        }
    } marked_;
    int degenerateAlive_ = 0;
    double gx0_ = 0.0, gy0_ = 0.0, cellX_ = 1.0, cellY_ = 1.0;
    int cols_ = 1, rows_ = 1;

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
    sweep.Add(n + 1, n + 2, n + 3, 0);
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
