#include "shapes/Delaunay.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/MessageService.h"
#include "shapes/ExactPredicates.h"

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
// would, but finds the ones whose circle holds a point by walking the mesh
// or through an index instead of testing every triangle for every point.
struct SweepTriangle {
    int v[3];  // corners; edge e runs from v[e] to v[(e + 1) % 3]
    int slot;
    int serial;
    int lastColumn;  // the rightmost grid column the circle reaches
    Circle circle;
    double reach;  // the radius widened by the rounding allowance
    // The neighbour across each edge as record * 4 + its edge, -1 on the
    // super triangle's sides; kept while the sweep walks the mesh.
    int next[3];
    // The exact power of a point whose squared distance to the computed
    // centre is s lies above s - rsqr - powerScale * (s + rsqr) - powerShift.
    double powerScale;
    double powerShift;
    // Bound on the exact power of a point that the circle test lets in.
    double slack;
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
        buckets_.assign(static_cast<std::size_t>(rows_), {});
        bands_.assign(static_cast<std::size_t>(rows_ / RowsPerBand + 1), {});
        column_ = ColOf(v_[1].x);
        sweepX_ = v_[1].x;
        // Any floor keeps the walk exact; this one leaves only slivers and
        // circles far larger than the points' box to the explicit list.
        powerFloor_ = 1e-9 * (w + h + 1.0) * (w + h + 1.0);
        hintRows_ = static_cast<int>(std::clamp(std::sqrt(static_cast<double>(n_)), 1.0, 65536.0));
        hintCellY_ = h > 0.0 ? h / hintRows_ : 1.0;
        hints_.assign(static_cast<std::size_t>(hintRows_), CircleEntry{-1, -1});
    }

    // The super triangle, the first triangle of the mesh the walk keeps.
    void Start(int a, int b, int c) {
        const int id = Add(a, b, c);
        SweepTriangle& t = tris_[static_cast<std::size_t>(id)];
        t.next[0] = t.next[1] = t.next[2] = -1;
        lastNew_ = id;
        // The walk needs a proper clockwise triangle.
        if (t.circle.degenerate || Orient(a, b, c) != -1) walking_ = false;
    }

    void ReserveFor(int points) {
        tris_.reserve(static_cast<std::size_t>(points) * 2 + 64);
        state_.reserve(static_cast<std::size_t>(points) * 10 + 64);
        slots_.reserve(static_cast<std::size_t>(points) * 2 + 64);
        slots_.push_back(-1);  // slot 0 is never used
    }

    int Add(int a, int b, int c) {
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
        t.v[0] = a;
        t.v[1] = b;
        t.v[2] = c;
        t.slot = static_cast<int>(slots_.size());
        t.serial = serial;
        t.lastColumn = 0;
        t.circle = circle;
        t.reach = 0.0;
        t.powerScale = HUGE_VAL;
        t.powerShift = HUGE_VAL;
        t.slack = HUGE_VAL;
        slots_.push_back(id);
        if (circle.degenerate) {
            ++degenerateAlive_;
            return id;
        }
        if (walking_) {
            Bound(t);
            if (!(t.slack <= powerFloor_)) bigs_.push_back(EntryOf(id));
        } else if (indexed_) {
            Index(id);
        }
        return id;
    }

    // Puts a new circle into the index.
    void Index(int id) {
        SweepTriangle& t = tris_[static_cast<std::size_t>(id)];
        const Circle& circle = t.circle;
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
        if (t.lastColumn > column_) pending_.push_back({t.serial, id});
    }

    void Insert(int i) {
        const double px = v_[i].x;
        const double py = v_[i].y;
        if (degenerateAlive_ > 0) coincidentSeen = true;
        if (walking_) {
            if (Walk(i)) return;
            walking_ = false;
        }
        if (!indexed_) BuildIndex(px);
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

        SortHolding();
        Refill(i);
    }

    // Removes the holding triangles and fills the hole from the point, as
    // the plain scan does, from the list of the removed triangles' edges.
    void Refill(int i) {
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
                edges_.push_back(EdgeKey(gone.v[0], gone.v[1]));
                edges_.push_back(EdgeKey(gone.v[1], gone.v[2]));
                edges_.push_back(EdgeKey(gone.v[2], gone.v[0]));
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

    // The plain scan removes them in slot order, each removed slot taking
    // the last triangle.
    void SortHolding() {
        std::sort(holding_.begin(), holding_.end(), [&](int a, int b) {
            return tris_[static_cast<std::size_t>(a)].slot < tris_[static_cast<std::size_t>(b)].slot;
        });
    }

    // The triangles in slot order, numbered from 1.
    void Output(TDTriangle& out) const {
        out.assign(slots_.size(), dTriangle{});
        for (std::size_t s = 1; s < slots_.size(); ++s) {
            const SweepTriangle& t = tris_[static_cast<std::size_t>(slots_[s])];
            dTriangle& d = out[s];
            d.vv0 = t.v[0];
            d.vv1 = t.v[1];
            d.vv2 = t.v[2];
            d.PreCalc = t.circle.degenerate ? 0 : 1;
            d.xc = t.circle.xc;
            d.yc = t.circle.yc;
            d.r = t.circle.r;
        }
    }

private:
    // While the mesh is a proper Delaunay triangulation in exact terms
    // (every triangle clockwise, no corner strictly inside the circle of a
    // neighbour), the triangles whose circle holds a new point are found
    // by walking to the triangle holding the point and spreading over the
    // neighbours. The circle test itself stays the inexact one, so the
    // spreading goes on through every triangle whose exact power for the
    // point may lie at or below a floor. Going away from the point across
    // Delaunay edges the exact power never falls, so a triangle beyond
    // those reached has exact power above the floor; a triangle whose test
    // could let in a point of such power (a sliver or a huge circle) is on
    // an explicit list tested at every point. The new triangles are then
    // checked exactly; when a check fails or cannot be decided, the sweep
    // hands the rest of the points to the index, with the same result.
    int Orient(int a, int b, int c) const {
        return OrientSign(v_[a].x, v_[a].y, v_[b].x, v_[b].y, v_[c].x, v_[c].y);
    }
    int OrientAt(int a, int b, double px, double py) const {
        return OrientSign(v_[a].x, v_[a].y, v_[b].x, v_[b].y, px, py);
    }
    // Whether corner d lies strictly inside the circle of the clockwise
    // corners a, b, c; Undecided when the exact sign is out of reach.
    int StrictlyInside(int a, int b, int c, double dx, double dy) const {
        const int sign = InCircleSign(v_[a].x, v_[a].y, v_[b].x, v_[b].y, v_[c].x, v_[c].y, dx, dy);
        return sign == Undecided ? Undecided : (sign < 0 ? 1 : 0);
    }

    // The computed centre c' and the exact one c differ by d; for each
    // corner V, |V - c'|^2 - |B - c'|^2 = 2 (B - V) . d with B the corner
    // the radius is measured to, which bounds |d| by the residuals. The
    // exact power of p then differs from |p - c'|^2 - |B - c'|^2 by at most
    // 2 |p - B| |d|, and |p - B| <= |p - c'| + r <= (s + r^2) / 2r + r.
    void Bound(SweepTriangle& t) const {
        const Circle& c = t.circle;
        if (!std::isfinite(c.xc) || !std::isfinite(c.yc) || !std::isfinite(c.rsqr)) return;
        const dVertex& a = v_[t.v[0]];
        const dVertex& b = v_[t.v[1]];
        const dVertex& e = v_[t.v[2]];
        auto squared = [&](const dVertex& q) { return (q.x - c.xc) * (q.x - c.xc) + (q.y - c.yc) * (q.y - c.yc); };
        const double ra = squared(a);
        const double re = squared(e);
        const double q = c.rsqr;
        const double residualA = std::fabs(ra - q) + 8.0 * DBL_EPSILON * (ra + q);
        const double residualE = std::fabs(re - q) + 8.0 * DBL_EPSILON * (re + q);
        const double ux = b.x - a.x, uy = b.y - a.y;
        const double wx = b.x - e.x, wy = b.y - e.y;
        const double det = ux * wy - uy * wx;
        const double detLow = std::fabs(det) - 4.0 * DBL_EPSILON * (std::fabs(ux * wy) + std::fabs(uy * wx));
        if (!(detLow > 0.0)) return;
        const double error =
            (residualA * (std::fabs(wx) + std::fabs(wy)) + residualE * (std::fabs(ux) + std::fabs(uy))) / (2.0 * detLow);
        const double centreError = error * (1.0 + 1e-6);
        if (!(c.r > 0.0) || !std::isfinite(centreError)) return;
        t.powerScale = 8.0 * DBL_EPSILON + 1.02 * centreError / c.r;
        t.powerShift = 2.04 * centreError * c.r;
        t.slack = (8.0 * DBL_EPSILON * q + 4.02 * c.r * centreError) * 1.01;
    }

    int HintRowOf(double y) const { return Clamp((y - gy0_) / hintCellY_, hintRows_); }

    bool Alive(CircleEntry e) const {
        return e.record >= 0 && tris_[static_cast<std::size_t>(e.record)].serial == e.serial &&
               state_[static_cast<std::size_t>(e.serial)] != Removed &&
               tris_[static_cast<std::size_t>(e.record)].next[0] != Detached;
    }

    // The triangle holding the point, -1 when the walk cannot tell.
    int Locate(double px, double py) const {
        const int row = HintRowOf(py);
        int t = lastNew_;
        for (int d = 0; d < 4; ++d) {
            if (row - d >= 0 && Alive(hints_[static_cast<std::size_t>(row - d)])) {
                t = hints_[static_cast<std::size_t>(row - d)].record;
                break;
            }
            if (row + d < hintRows_ && Alive(hints_[static_cast<std::size_t>(row + d)])) {
                t = hints_[static_cast<std::size_t>(row + d)].record;
                break;
            }
        }
        const std::size_t limit = slots_.size() + 8;
        for (std::size_t steps = 0; steps < limit; ++steps) {
            const SweepTriangle& here = tris_[static_cast<std::size_t>(t)];
            int across = -1;
            for (int e = 0; e < 3; ++e) {
                const int side = OrientAt(here.v[e], here.v[(e + 1) % 3], px, py);
                if (side == Undecided) return -1;
                if (side > 0) {
                    across = e;
                    break;
                }
            }
            if (across < 0) return t;
            if (here.next[across] < 0) return -1;
            t = here.next[across] >> 2;
        }
        return -1;
    }

    // Tests one triangle as the plain scan would and tells whether the
    // spreading must go on past it.
    bool Reach(int id, double px, double py) {
        seen_[static_cast<std::size_t>(id)] = stamp_;
        const SweepTriangle& t = tris_[static_cast<std::size_t>(id)];
        std::uint8_t& state = state_[static_cast<std::size_t>(t.serial)];
        const Circle& c = t.circle;
        const double dx = px - c.xc;
        const double dy = py - c.yc;
        const double s = dx * dx + dy * dy;
        if (state == Live) {
            if (px > c.xc + c.r) {
                state = Complete;
            } else if (s <= (t.serial >= freshFrom_ ? c.rsqr : c.r * c.r)) {
                state = Holding;
                holding_.push_back(id);
            }
        }
        const double low = s - c.rsqr - t.powerScale * (s + c.rsqr) - t.powerShift;
        if (low > powerFloor_) return false;
        far_[static_cast<std::size_t>(id)] = stamp_ - 1;
        return true;
    }

    struct RimEdge {
        int from, to;
        int outside;  // record * 4 + edge of the triangle beyond, or -1
        int owner;    // which removed triangle, in removal order
    };
    // What a removed triangle leaves behind when a point falls on a corner.
    struct GoneTriangle {
        int record;
        int corner;  // the corner on the point
        int next[3];
        int copy = -1;  // the new triangle over the edge facing the corner
    };

    bool Walk(int i) {
        const double px = v_[i].x;
        const double py = v_[i].y;
        const int start = Locate(px, py);
        if (start < 0) return false;
        bool onCorner = false;
        for (const int corner : tris_[static_cast<std::size_t>(start)].v)
            onCorner = onCorner || (v_[corner].x == px && v_[corner].y == py);
        if (seen_.size() < tris_.size()) {
            seen_.resize(tris_.size(), 0);
            far_.resize(tris_.size(), 0);
        }
        stamp_ += 2;
        holding_.clear();
        spread_.clear();
        // far_ holds stamp_ for the triangles reached and found far.
        auto reach = [&](int id) {
            if (Reach(id, px, py)) spread_.push_back(id);
            else far_[static_cast<std::size_t>(id)] = stamp_;
        };
        reach(start);
        for (std::size_t k = 0; k < spread_.size(); ++k) {
            const SweepTriangle& t = tris_[static_cast<std::size_t>(spread_[k])];
            for (const int link : t.next)
                if (link >= 0 && seen_[static_cast<std::size_t>(link >> 2)] != stamp_) reach(link >> 2);
        }
        std::size_t keep = 0;
        for (const CircleEntry e : bigs_) {
            const std::uint8_t state = state_[static_cast<std::size_t>(e.serial)];
            if (state == Removed || state == Complete) continue;
            if (seen_[static_cast<std::size_t>(e.record)] != stamp_) Reach(e.record, px, py);
            if (state_[static_cast<std::size_t>(e.serial)] != Complete) bigs_[keep++] = e;
        }
        bigs_.resize(keep);

        SortHolding();
        // Where vertices share a spot, a removed triangle may meet a
        // neighbour along an edge named by other vertices, or be a flat one
        // kept out of the mesh: the edge list then pairs edges otherwise
        // than the mesh does, so the plain filling does this point and the
        // index the rest.
        if (!doubled_.empty() && !MatchesMesh()) {
            walking_ = false;
            Refill(i);
            return true;
        }
        // A point equal to a corner: when every removed triangle has a
        // corner on it, the new triangles over the facing edges repeat the
        // removed ones and those over the other edges are flat.
        if (onCorner)
            for (const int id : holding_) onCorner = onCorner && CornerAt(tris_[static_cast<std::size_t>(id)], px, py) >= 0;
        gone_.clear();
        // The hole's rim in the order the edge list of the plain scan keeps
        // it: in a proper mesh an edge's reverse belongs to its neighbour
        // alone, so the edges that pair off are those between two removed
        // triangles.
        rim_.clear();
        int last = static_cast<int>(slots_.size()) - 1;
        for (int id : holding_) {
            if (StateOf(id) != Holding) continue;
            int j = tris_[static_cast<std::size_t>(id)].slot;
            while (j <= last && StateOf(slots_[static_cast<std::size_t>(j)]) == Holding) {
                const int goneId = slots_[static_cast<std::size_t>(j)];
                const SweepTriangle& gone = tris_[static_cast<std::size_t>(goneId)];
                state_[static_cast<std::size_t>(gone.serial)] = Removed;
                free_.push_back(goneId);
                const int owner = static_cast<int>(gone_.size());
                if (onCorner)
                    gone_.push_back({goneId, CornerAt(gone, px, py), {gone.next[0], gone.next[1], gone.next[2]}});
                for (int e = 0; e < 3; ++e) {
                    const int link = gone.next[e];
                    if (link >= 0) {
                        const std::uint8_t beyond = StateOf(link >> 2);
                        if (beyond == Holding || beyond == Removed) continue;
                    }
                    rim_.push_back({gone.v[e], gone.v[(e + 1) % 3], link, owner});
                }
                const int moved = slots_[static_cast<std::size_t>(last)];
                slots_[static_cast<std::size_t>(j)] = moved;
                tris_[static_cast<std::size_t>(moved)].slot = j;
                slots_.pop_back();
                --last;
            }
        }
        freshFrom_ = static_cast<int>(state_.size());
        const int count = static_cast<int>(rim_.size());
        made_.resize(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            const RimEdge& r = rim_[static_cast<std::size_t>(k)];
            const int id = Add(r.from, r.to, i);
            made_[static_cast<std::size_t>(k)] = id;
            SweepTriangle& t = tris_[static_cast<std::size_t>(id)];
            t.next[0] = r.outside;
            t.next[1] = t.next[2] = -1;
            if (r.outside >= 0) tris_[static_cast<std::size_t>(r.outside >> 2)].next[r.outside & 3] = id * 4;
        }
        // An empty hole leaves the mesh as it was.
        if (count == 0) return true;
        if (!(onCorner ? KnitOverCorner(i) : Knit(i))) {
            walking_ = false;
            return true;
        }
        for (int k = 0; k < count; ++k) {
            const int id = made_[static_cast<std::size_t>(k)];
            if (tris_[static_cast<std::size_t>(id)].next[0] == Detached) continue;
            hints_[static_cast<std::size_t>(HintRowOf(v_[rim_[static_cast<std::size_t>(k)].from].y))] = EntryOf(id);
            lastNew_ = id;
        }
        return true;
    }

    static constexpr int Detached = -2;  // marks a flat triangle kept out of the mesh

    bool MatchesMesh() const {
        for (const int id : holding_) {
            const SweepTriangle& t = tris_[static_cast<std::size_t>(id)];
            if (t.next[0] == Detached) return false;
            for (int e = 0; e < 3; ++e) {
                const int link = t.next[e];
                if (link < 0 || StateOf(link >> 2) != Holding) continue;
                const SweepTriangle& other = tris_[static_cast<std::size_t>(link >> 2)];
                const int f = link & 3;
                if (other.v[f] != t.v[(e + 1) % 3] || other.v[(f + 1) % 3] != t.v[e]) return false;
            }
        }
        return true;
    }

    int CornerAt(const SweepTriangle& t, double px, double py) const {
        for (int c = 0; c < 3; ++c)
            if (v_[t.v[c]].x == px && v_[t.v[c]].y == py) return c;
        return -1;
    }

    // The point equals a corner of every removed triangle: the mesh keeps
    // its shape, the new triangles over the facing edges take the removed
    // ones' places and the flat ones stay out of it (they are on the
    // explicit list, or never hold). The corner and the point are then two
    // vertices on one spot, which a later rim must not pass twice.
    bool KnitOverCorner(int i) {
        if (doubled_.size() < v_.size()) doubled_.resize(v_.size(), 0);
        doubled_[static_cast<std::size_t>(i)] = 1;
        const int count = static_cast<int>(rim_.size());
        for (int k = 0; k < count; ++k) {
            const RimEdge& r = rim_[static_cast<std::size_t>(k)];
            GoneTriangle& g = gone_[static_cast<std::size_t>(r.owner)];
            const int id = made_[static_cast<std::size_t>(k)];
            bool flat = false;
            for (const int end : {r.from, r.to}) {
                if (v_[end].x != v_[i].x || v_[end].y != v_[i].y) continue;
                doubled_[static_cast<std::size_t>(end)] = 1;
                flat = true;
            }
            if (flat) {
                tris_[static_cast<std::size_t>(id)].next[0] = Detached;
                continue;
            }
            if (g.copy >= 0) return false;
            g.copy = id;
        }
        for (const GoneTriangle& g : gone_) {
            if (g.copy < 0) return false;
            // The copy runs (v[j+1], v[j+2], point): its edge 1 lies on the
            // removed triangle's edge j+2, its edge 2 on edge j.
            const int j = g.corner;
            const int pairs[2][2] = {{1, (j + 2) % 3}, {2, j}};
            for (const auto& pair : pairs) {
                const int own = pair[0];
                const int link = g.next[pair[1]];
                SweepTriangle& copy = tris_[static_cast<std::size_t>(g.copy)];
                if (link < 0) {
                    copy.next[own] = -1;
                    continue;
                }
                int twin = -1;
                for (const GoneTriangle& h : gone_)
                    if (h.record == (link >> 2)) twin = h.copy;
                if (twin >= 0) {
                    copy.next[own] = twin * 4 + (own == 1 ? 2 : 1);
                } else {
                    copy.next[own] = link;
                    tris_[static_cast<std::size_t>(link >> 2)].next[link & 3] = g.copy * 4 + own;
                }
            }
        }
        return true;
    }

    // Links the new triangles to each other around the point and checks
    // exactly that the mesh stays a proper Delaunay triangulation.
    bool Knit(int i) {
        const int count = static_cast<int>(rim_.size());
        if (count < 3) return false;
        if (rimStart_.size() < v_.size()) {
            rimStart_.resize(v_.size(), 0);
            rimStamp_.resize(v_.size(), 0);
        }
        ++rimRound_;
        for (int k = 0; k < count; ++k) {
            const int from = rim_[static_cast<std::size_t>(k)].from;
            if (rimStamp_[static_cast<std::size_t>(from)] == rimRound_) return false;  // the rim touches itself
            rimStamp_[static_cast<std::size_t>(from)] = rimRound_;
            rimStart_[static_cast<std::size_t>(from)] = k;
        }
        const double px = v_[i].x;
        const double py = v_[i].y;
        if (!doubled_.empty()) {
            // Two vertices on one spot must not both be on the rim.
            doubledOnRim_.clear();
            for (const RimEdge& r : rim_)
                if (doubled_[static_cast<std::size_t>(r.from)]) doubledOnRim_.push_back(r.from);
            for (std::size_t a = 0; a < doubledOnRim_.size(); ++a)
                for (std::size_t b = a + 1; b < doubledOnRim_.size(); ++b)
                    if (v_[doubledOnRim_[a]].x == v_[doubledOnRim_[b]].x && v_[doubledOnRim_[a]].y == v_[doubledOnRim_[b]].y)
                        return false;
        }
        // The rim must be one closed loop around the point.
        int k = 0;
        for (int step = 0; step < count; ++step) {
            const RimEdge& r = rim_[static_cast<std::size_t>(k)];
            if (rimStamp_[static_cast<std::size_t>(r.to)] != rimRound_) return false;
            const int q = rimStart_[static_cast<std::size_t>(r.to)];
            if (q == 0 && step + 1 < count) return false;
            const int id = made_[static_cast<std::size_t>(k)];
            const int nextId = made_[static_cast<std::size_t>(q)];
            tris_[static_cast<std::size_t>(id)].next[1] = nextId * 4 + 2;
            tris_[static_cast<std::size_t>(nextId)].next[2] = id * 4 + 1;
            k = q;
        }
        if (k != 0) return false;
        for (int j = 0; j < count; ++j) {
            const RimEdge& r = rim_[static_cast<std::size_t>(j)];
            if (OrientAt(r.from, r.to, px, py) != -1) return false;
            // The rim edge: the point outside the circle of the triangle beyond.
            if (r.outside >= 0 && far_[static_cast<std::size_t>(r.outside >> 2)] != stamp_) {
                const SweepTriangle& beyond = tris_[static_cast<std::size_t>(r.outside >> 2)];
                if (StrictlyInside(beyond.v[0], beyond.v[1], beyond.v[2], px, py) != 0) return false;
            }
            // The spoke to the next rim corner: that triangle's far corner
            // outside this one's circle.
            const RimEdge& after = rim_[static_cast<std::size_t>(rimStart_[static_cast<std::size_t>(r.to)])];
            if (StrictlyInside(r.from, r.to, i, v_[after.to].x, v_[after.to].y) != 0) return false;
        }
        return true;
    }

    // Hands the sweep over to the index: every live circle goes in as it
    // would have when made.
    void BuildIndex(double px) {
        indexed_ = true;
        column_ = ColOf(px);
        sweepX_ = px;
        for (std::size_t s = 1; s < slots_.size(); ++s) {
            const int id = slots_[s];
            const SweepTriangle& t = tris_[static_cast<std::size_t>(id)];
            if (state_[static_cast<std::size_t>(t.serial)] != Live || t.circle.degenerate) continue;
            Index(id);
        }
    }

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

    int ColOf(double x) const { return Clamp((x - gx0_) / cellX_, cols_); }
    int RowOf(double y) const { return Clamp((y - gy0_) / cellY_, rows_); }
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
    bool walking_ = true;
    bool indexed_ = false;
    double powerFloor_ = 0.0;  // exact powers above it are never let in but by listed triangles
    std::vector<CircleEntry> bigs_;  // triangles whose test lets in powers above the floor
    std::vector<CircleEntry> hints_;  // per row of points, a recent triangle to walk from
    int hintRows_ = 1;
    double hintCellY_ = 1.0;
    int lastNew_ = 0;
    std::vector<unsigned> seen_;  // per record: reached during the current point
    std::vector<unsigned> far_;   // per record: reached and found far
    unsigned stamp_ = 1;
    std::vector<int> spread_;
    std::vector<RimEdge> rim_;
    std::vector<GoneTriangle> gone_;
    std::vector<char> doubled_;  // per vertex: shares its spot with another vertex of the mesh
    std::vector<int> doubledOnRim_;
    std::vector<int> made_;
    std::vector<int> rimStart_;  // per vertex: the rim edge leaving it
    std::vector<unsigned> rimStamp_;
    unsigned rimRound_ = 0;
    int freshFrom_ = 0;  // the first serial not yet tested
    double gx0_ = 0.0, gy0_ = 0.0, cellX_ = 1.0, cellY_ = 1.0, scale_ = 0.0;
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
    sweep.Start(n + 1, n + 2, n + 3);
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
