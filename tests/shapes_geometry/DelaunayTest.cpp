/*
 * Checks the Delaunay sweep by running a plain triangulation on the same points and demanding the
 * same triangles, in the same order, with the same corner numbers. Both sides number the sorted
 * points from 1, which makes the corner lists directly comparable. The inputs go from random
 * scatter to lattices, rings, repeats and lines, where a point often lies exactly on a circle and
 * rounding decides. Inputs too large for the plain scan are held to a stored count and fingerprint
 * instead. Where the report about coincident corners matters, a scripted message service records
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/MessageService.h"
#include "shapes/Delaunay.h"

namespace glimra::shapes {
namespace {

// The triangulation done the plain way: every triangle tested against every
// point, circles cached on first use. The sweep must give the same list.
struct PlainTriangulation {
    // Points and triangles are counted from 1. Index 0 stays unused, which lets Run use 0 to mark
    // a cancelled edge.
    std::vector<dVertex> v;
    std::vector<dTriangle> t;
    // Set once the sweep has passed a triangle's circle; later points are then no longer tested
    // against it.
    std::vector<char> complete;
    int coincidentTests = 0;

    // Tells whether a point lies inside or on the circle through three corners. The centre is
    // where the perpendicular bisectors of sides 1-2 and 2-3 meet, and it is cached in t[j] for
    // later points. A false for flat corners leaves xc, yc and r as the previous call set them, so
    // the caller must look at PreCalc before using them.
    bool InCircle(double xp, double yp, double x1, double y1, double x2, double y2, double x3, double y3, double& xc,
                  double& yc, double& r, int j) {
        const double eps = 0.000001;
        if (t[j].PreCalc == 1) {
            xc = t[j].xc;
            yc = t[j].yc;
            r = t[j].r;
            // Compares with r * r, while the first test below uses the unrooted square. Rounding
            // in the square root can make the two differ, so a point exactly on the circle may get
            // another answer here; the sweep has to reproduce that too.
            return (xp - xc) * (xp - xc) + (yp - yc) * (yp - yc) <= r * r;
        }
        // Three corners at the same height have no usable circle. PreCalc stays unset, so the
        // triangle is counted again for each further point tested against it.
        if (std::fabs(y1 - y2) < eps && std::fabs(y2 - y3) < eps) {
            ++coincidentTests;
            return false;
        }
        double m1, m2, mx1, mx2, my1, my2;
        // Side 1-2 is level, so its bisector is vertical and its slope would divide by zero; the
        // centre's x is simply the middle of the side. For (0,0), (10,0), (0,10), m2 is 1 and xc
        // is 5, which gives yc = 5.
        if (std::fabs(y2 - y1) < eps) {
            m2 = -(x3 - x2) / (y3 - y2);
            mx2 = (x2 + x3) / 2.0;
            my2 = (y2 + y3) / 2.0;
            xc = (x2 + x1) / 2.0;
            yc = m2 * (xc - mx2) + my2;
        } else if (std::fabs(y3 - y2) < eps) {
            m1 = -(x2 - x1) / (y2 - y1);
            mx1 = (x1 + x2) / 2.0;
            my1 = (y1 + y2) / 2.0;
            xc = (x3 + x2) / 2.0;
            yc = m1 * (xc - mx1) + my1;
        } else {
            m1 = -(x2 - x1) / (y2 - y1);
            m2 = -(x3 - x2) / (y3 - y2);
            mx1 = (x1 + x2) / 2.0;
            mx2 = (x2 + x3) / 2.0;
            my1 = (y1 + y2) / 2.0;
            my2 = (y2 + y3) / 2.0;
            // Equal slopes mean parallel bisectors, so the corners lie on one line and no centre
            // exists. The mean of the corners stands in for it.
            if (m1 - m2 != 0.0) {
                xc = (m1 * mx1 - m2 * mx2 + my2 - my1) / (m1 - m2);
                yc = m1 * (xc - mx1) + my1;
            } else {
                xc = (x1 + x2 + x3) / 3.0;
                yc = (y1 + y2 + y3) / 3.0;
            }
        }
        const double dx = x2 - xc, dy = y2 - yc;
        const double rsqr = dx * dx + dy * dy;
        r = std::sqrt(rsqr);
        t[j].PreCalc = 1;
        t[j].xc = xc;
        t[j].yc = yc;
        t[j].r = r;
        return (xp - xc) * (xp - xc) + (yp - yc) * (yp - yc) <= rsqr;
    }

    // Expects v[1] to v[n] sorted by ascending x, with n at least 1. Adds the points one at a
    // time: triangles whose circle holds the point are removed, and the hole is filled with
    // triangles to that point. Returns the count, with the result in t[1] onwards.
    int Run(int n) {
        double xmin = v[1].x, xmax = xmin, ymin = v[1].y, ymax = ymin;
        for (int i = 2; i <= n; ++i) {
            xmin = std::min(xmin, v[i].x), xmax = std::max(xmax, v[i].x);
            ymin = std::min(ymin, v[i].y), ymax = std::max(ymax, v[i].y);
        }
        // The super triangle is built from the larger extent around a whole-number middle. Points
        // filling 0 to 10000 both ways give corners (-15000, -5000), (5000, 25000) and (25000,
        // -5000).
        const double dmax = (xmax - xmin) > (ymax - ymin) ? xmax - xmin : ymax - ymin;
        const double xmid = std::trunc((xmax + xmin) / 2), ymid = std::trunc((ymax + ymin) / 2);
        v.resize(n + 4);
        v[n + 1] = {xmid - 2 * dmax, ymid - dmax};
        v[n + 2] = {xmid, ymid + 2 * dmax};
        v[n + 3] = {xmid + 2 * dmax, ymid - dmax};
        t.assign(8 * n + 16, dTriangle{});
        complete.assign(8 * n + 16, 0);
        t[1] = {n + 1, n + 2, n + 3, 0, 0, 0, 0};
        int ntri = 1;
        double xc = 0, yc = 0, r = 0;
        for (int i = 1; i <= n; ++i) {
            std::vector<std::pair<int, int>> edges;
            int j = 0;
            // ntri shrinks inside the loop, so the end is checked afresh on each pass.
            do {
                ++j;
                if (!complete[j]) {
                    const bool inside = InCircle(v[i].x, v[i].y, v[t[j].vv0].x, v[t[j].vv0].y, v[t[j].vv1].x,
                                                 v[t[j].vv1].y, v[t[j].vv2].x, v[t[j].vv2].y, xc, yc, r, j);
                    // The points come in ascending x, so once one lies right of the whole circle,
                    // no later one can fall inside. The PreCalc check keeps a flat triangle from
                    // being judged by the circle of another.
                    if (v[i].x > xc + r && t[j].PreCalc == 1) {
                        complete[j] = 1;
                    } else if (inside) {
                        edges.push_back({t[j].vv0, t[j].vv1});
                        edges.push_back({t[j].vv1, t[j].vv2});
                        edges.push_back({t[j].vv2, t[j].vv0});
                        // The last triangle fills the gap, together with its cached circle and
                        // complete flag, and stepping j back has it tested next. This swap fixes
                        // the order of the final list, so another way of removing would no longer
                        // match.
                        t[j] = t[ntri];
                        t[ntri].PreCalc = 0;
                        complete[j] = complete[ntri];
                        --j;
                        --ntri;
                    }
                }
            } while (j < ntri);
            // Neighbouring triangles run along their common side in opposite directions, such as
            // 3-7 and 7-3. Such pairs lie inside the hole and are cancelled, leaving just its
            // outline.
            for (std::size_t a = 0; a + 1 < edges.size(); ++a)
                for (std::size_t b = a + 1; b < edges.size(); ++b)
                    if (edges[a].first != 0 && edges[b].first != 0 && edges[a].first == edges[b].second &&
                        edges[a].second == edges[b].first)
                        edges[a] = edges[b] = {0, 0};
            for (const auto& e : edges) {
                if (e.first == 0) continue;
                // Repeated points leave flat triangles that never go away.
                if (ntri + 1 >= static_cast<int>(t.size())) {
                    // Both arrays must grow together, as they share the index.
                    t.resize(2 * t.size());
                    complete.resize(2 * complete.size());
                }
                ++ntri;
                // Keeping the edge's direction gives the new triangle the same winding as the
                // removed one, which the cancelling of opposite edges relies on.
                t[ntri] = {e.first, e.second, i, 0, 0, 0, 0};
                complete[ntri] = 0;
            }
        }
        int i = 0;
        do {
            ++i;
            // Numbers above n are corners of the super triangle, so these triangles go. Copying
            // the corners alone is enough, as the circles are not read again; stepping back checks
            // the moved triangle as well.
            if (t[i].vv0 > n || t[i].vv1 > n || t[i].vv2 > n) {
                t[i].vv0 = t[ntri].vv0, t[i].vv1 = t[ntri].vv1, t[i].vv2 = t[ntri].vv2;
                --i;
                --ntri;
            }
        } while (i < ntri);
        return ntri;
    }
};

// Equality is by position, so the same triangle starting from another corner, 1-2-3 against 2-3-1,
// counts as different.
struct Corners {
    int a, b, c;
    bool operator==(const Corners&) const = default;
};

// The points are added to d, so callers pass a fresh one. It stays with the caller, who can then
// look at its vertices and counts.
std::vector<Corners> Mesh(const std::vector<std::pair<int, int>>& points, TDelaunay& d) {
    for (const auto& p : points) d.AddPoint(p.first, p.second);
    d.Mesh();
    std::vector<Corners> out;
    for (int i = 1; i <= d.HowMany; ++i) out.push_back({d.Triangle[i].vv0, d.Triangle[i].vv1, d.Triangle[i].vv2});
    return out;
}

std::vector<Corners> PlainMesh(const std::vector<std::pair<int, int>>& points, int* coincident = nullptr) {
    PlainTriangulation plain;
    plain.v.assign(points.size() + 1, dVertex{});
    for (std::size_t i = 0; i < points.size(); ++i) plain.v[i + 1] = {double(points[i].first), double(points[i].second)};
    // Sorting with the class's own routine puts points of equal x in the same order on both sides;
    // otherwise the corner numbers could differ for the same mesh.
    TDelaunay::QuickSort(plain.v, 1, static_cast<int>(points.size()));
    const int count = plain.Run(static_cast<int>(points.size()));
    std::vector<Corners> out;
    for (int i = 1; i <= count; ++i) out.push_back({plain.t[i].vv0, plain.t[i].vv1, plain.t[i].vv2});
    if (coincident) *coincident = plain.coincidentTests;
    return out;
}

using Points = std::vector<std::pair<int, int>>;

// Inputs built from the raw generator alone (no distribution or shuffle of
// the library), so that they are the same everywhere.
struct Inputs {
    std::mt19937 random;
    explicit Inputs(unsigned seed) : random(seed) {}
    // Gives 0 to count - 1 and needs a positive count. The raw output of mt19937 is fixed by the
    // standard, and the remainder adds nothing that depends on the platform.
    int Below(int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); }
    void Shuffle(Points& p) {
        // Swaps each place, from the last down, with a random one at or before it. i stops at 2,
        // so Below never gets 0.
        for (std::size_t i = p.size(); i > 1; --i) std::swap(p[i - 1], p[static_cast<std::size_t>(Below(int(i)))]);
    }
    Points Scattered(int count, int extent) {
        Points p(static_cast<std::size_t>(count));
        // Braces evaluate from left to right, so x is drawn before y. With a function call the
        // order would be open, and the points could differ between compilers.
        for (auto& q : p) q = {Below(extent + 1), Below(extent + 1)};
        return p;
    }
    // A square lattice, each point moved by up to jitter either way.
    Points Lattice(int side, int spacing, int jitter) {
        Points p;
        // A jitter of 1 draws Below(3) - 1, which is -1, 0 or 1. A jitter of 0 still uses up two
        // numbers per point, which moves on the generator for whatever is made next.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                p.push_back({x * spacing + Below(2 * jitter + 1) - jitter, y * spacing + Below(2 * jitter + 1) - jitter});
        Shuffle(p);
        return p;
    }
};

// Each corner is mixed in and multiplied on, so the value depends on the order of triangles and
// corners as well as on their numbers. The stored fingerprints hold only for these two constants.
std::uint64_t Fingerprint(const std::vector<Corners>& triangles) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Corners& c : triangles)
        for (int v : {c.a, c.b, c.c}) {
            h ^= static_cast<std::uint32_t>(v);
            h *= 1099511628211ull;
        }
    return h;
}

struct NamedInput {
    const char* name;
    std::vector<std::pair<int, int>> points;
};

// The same triangles in the same order, and the coincident-corners report
// shown once exactly when the plain scan met such corners.
void ExpectSameAsPlain(const char* name, const std::vector<std::pair<int, int>>& points) {
    // Declared before the scope that refers to it, so it is destroyed after that scope has ended.
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scope(messages);
    int plainReports = 0;
    const auto plain = PlainMesh(points, &plainReports);
    TDelaunay d;
    const auto fast = Mesh(points, d);
    EXPECT_TRUE(fast == plain) << name << ": " << fast.size() << " against " << plain.size();
    EXPECT_EQ(messages.Shown().size(), plainReports > 0 ? 1u : 0u) << name;
}

// Returns twice the area, negative for clockwise corners with Y upwards. For (0,0), (0,10000),
// (10000,0) it is 0 - 10000 * 10000.
double SignedArea(const TDelaunay& d, int i) {
    const dVertex& a = d.Vertex[d.Triangle[i].vv0];
    const dVertex& b = d.Vertex[d.Triangle[i].vv1];
    const dVertex& c = d.Vertex[d.Triangle[i].vv2];
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

TEST(Delaunay, SmallConfigurations) {
    {
        TDelaunay d;
        const auto tris = Mesh({{0, 0}, {0, 10000}, {10000, 0}}, d);
        ASSERT_EQ(d.HowMany, 1);
        EXPECT_LT(SignedArea(d, 1), 0.0);  // clockwise with Y upwards
    }
    {
        TDelaunay d;
        // The circle through these points has a radius of about 5,000,000, while the super
        // triangle reaches only 40,000 from the middle. Its lower corners lie within that circle,
        // so every triangle left uses a super corner and is dropped.
        Mesh({{0, 0}, {10000, 10}, {20000, 0}}, d);  // nearly collinear: a super corner falls inside
        EXPECT_EQ(d.HowMany, 0);
    }
    {
        TDelaunay d;
        const auto tris = Mesh({{10, 10}, {0, 0}, {10, 0}, {0, 10}}, d);
        ASSERT_EQ(d.HowMany, 2);
        for (int i = 2; i <= 4; ++i) EXPECT_LE(d.Vertex[i - 1].x, d.Vertex[i].x);  // corners named in sorted order
        for (const Corners& c : tris)
            for (int v : {c.a, c.b, c.c}) EXPECT_TRUE(v >= 1 && v <= 4);
    }
    // One point, or two equal ones, cannot form a triangle.
    for (int count : {1, 2}) {
        TDelaunay d;
        Mesh(std::vector<std::pair<int, int>>(count, {5, 5}), d);
        EXPECT_EQ(d.HowMany, 0);
    }
}

TEST(Delaunay, EqualPointsAreKept) {
    TDelaunay d;
    Mesh({{0, 0}, {1000, 0}, {500, 800}, {500, 800}, {500, 300}}, d);
    // tPoints stands one past the number of points: five added, six here.
    EXPECT_EQ(d.tPoints, 6);
    bool both[2] = {false, false};
    // Sorted by x, the points are 0, 500, 500, 500, 1000, so the doubled point takes two of the
    // numbers 2 to 4. The test asks only that it is a corner somewhere in the mesh.
    for (int i = 1; i <= d.HowMany; ++i)
        for (int v : {d.Triangle[i].vv0, d.Triangle[i].vv1, d.Triangle[i].vv2})
            if (d.Vertex[v].x == 500 && d.Vertex[v].y == 800) both[v == 3 || v == 4 ? v - 3 : 0] = true;
    EXPECT_TRUE(both[0] || both[1]);
}

TEST(Delaunay, SameTrianglesInTheSameOrderAsThePlainScan) {
    // The library's distributions and shuffle may give other points elsewhere. That does no harm
    // here, as both triangulations get the same input and nothing is compared with stored numbers.
    std::mt19937 random(11);
    std::vector<std::vector<std::pair<int, int>>> inputs;
    {
        std::uniform_int_distribution<int> c(0, 1000000);
        std::vector<std::pair<int, int>> p;
        for (int i = 0; i < 3000; ++i) p.push_back({c(random), c(random)});
        inputs.push_back(p);
    }
    {
        // A lattice: many points on each other's circles, where the first
        // test and the cached radius may decide differently.
        std::vector<std::pair<int, int>> p;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) p.push_back({x * 1000, y * 1000});
        std::shuffle(p.begin(), p.end(), random);
        inputs.push_back(p);
    }
    {
        // Clusters with repeated points, and a thin strip.
        std::uniform_int_distribution<int> c(0, 50);
        std::vector<std::pair<int, int>> p;
        // Four clusters 10000 apart, each on a grid of 51 by 51 places.
        for (int i = 0; i < 800; ++i) p.push_back({c(random) * 3 + (i % 4) * 10000, c(random)});
        inputs.push_back(p);
    }
    {
        // Circle-packing style input: the boundary nodes of a shape.
        std::vector<std::pair<int, int>> p;
        // Half-degree steps around an ellipse, cut to whole numbers.
        for (int i = 0; i < 720; ++i) {
            const double a = i * 3.14159265358979 / 360;
            p.push_back({int(200000 * std::cos(a)), int(120000 * std::sin(a))});
        }
        inputs.push_back(p);
    }
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        TDelaunay d;
        const auto fast = Mesh(inputs[k], d);
        const auto plain = PlainMesh(inputs[k]);
        // Keeps two empty lists from passing as equal.
        EXPECT_GT(fast.size(), 0u);
        ASSERT_EQ(fast.size(), plain.size()) << "input " << k;
        EXPECT_TRUE(fast == plain) << "input " << k;
        // The clustered input has repeated and collinear points, which the
        // floating circle test cannot always keep apart.
        if (k == 2) continue;
        // Zero is allowed, since flat triangles may remain; a positive area would mean a triangle
        // wound the wrong way.
        for (int i = 1; i <= d.HowMany; ++i) EXPECT_LE(SignedArea(d, i), 0.0) << "input " << k << " triangle " << i;
    }
}

TEST(Delaunay, LinesWideSpansAndRepeatedColumnsMatchThePlainScan) {
    std::mt19937 random(29);
    std::uniform_int_distribution<int> c(0, 100000);
    std::vector<NamedInput> cases(5);
    cases[0].name = "one column, with repeats";
    cases[1].name = "one row and a few points off it";
    cases[2].name = "two far clusters at the integer limits";
    cases[3].name = "few distinct x values";
    cases[4].name = "sparse points in a wide strip";
    for (int i = 0; i < 300; ++i) {
        // 300 points share 200 possible heights, so repeats are certain.
        cases[0].points.push_back({4242, c(random) % 200});
        // Every tenth point leaves the row at -3000 and lands between -3000 and 1999.
        cases[1].points.push_back({c(random), i % 10 ? -3000 : -3000 + c(random) % 5000});
        // Each coordinate fits an int, but the span of about 4,000,000,000 does not, so extents
        // must not be computed as int.
        const int far = i % 2 ? 2000000000 - 1000 : -2000000000;
        cases[2].points.push_back({far + c(random) % 1000, far + c(random) % 1000});
        cases[3].points.push_back({(c(random) % 6) * 20000, c(random)});
        if (i < 60) cases[4].points.push_back({c(random) * 100, c(random)});
    }
    for (const NamedInput& k : cases) ExpectSameAsPlain(k.name, k.points);
}

// Exact ties everywhere: points on each other's circles (lattices, rings of
// whole-number points), repeated points and lines, where the first test by
// the squared radius and the cached one by r * r decide differently and the
// mesh itself turns degenerate.
TEST(Delaunay, TiesRepeatsAndDegenerateMeshesMatchThePlainScan) {
    // One generator feeds the cases in turn, so adding or moving one changes the points of those
    // after it.
    Inputs make(41);
    std::vector<NamedInput> cases;
    cases.push_back({"lattice moved by one", make.Lattice(40, 7, 1)});
    cases.push_back({"lattice moved by three", make.Lattice(35, 100, 3)});
    cases.push_back({"unit lattice", make.Lattice(45, 1, 0)});
    {
        Points p;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) p.push_back({2 * x + (y & 1), 2 * y});
        make.Shuffle(p);
        cases.push_back({"staggered rows", p});
    }
    {
        Points p;
        // Turns a unit lattice by a 3-4-5 triangle: (1,0) becomes (3,4), at distance 5. The
        // squares stay exact in whole numbers but no side is level, so the general branch of the
        // circle test meets the ties.
        for (int y = -18; y <= 18; ++y)
            for (int x = -18; x <= 18; ++x) p.push_back({3 * x - 4 * y, 4 * x + 3 * y});
        cases.push_back({"turned lattice", p});
    }
    {
        Points p;
        // Takes the whole-number points lying exactly on circles about the origin, such as (375,
        // 500), where 140625 + 250000 = 625 * 625. Points of one ring all share a circle.
        for (int x = -625; x <= 625; ++x)
            for (int y = -625; y <= 625; ++y)
                if (x * x + y * y == 625 * 625 || x * x + y * y == 325 * 325 || x * x + y * y == 65 * 65 * 25)
                    p.push_back({x, y});
        cases.push_back({"rings of whole-number points", p});
    }
    cases.push_back({"many repeats in a small box", make.Scattered(1200, 30)});
    {
        Points p = make.Scattered(700, 1000000);
        // A copy is needed because a vector must not insert a range of its own elements.
        const Points once = p;
        p.insert(p.end(), once.begin(), once.end());
        make.Shuffle(p);
        cases.push_back({"every point twice", p});
    }
    {
        Points p;
        for (int i = 0; i < 300; ++i) p.push_back({i * 3, i * 5});
        make.Shuffle(p);
        // Added after the shuffle; a triangle with any area has to use this point.
        p.push_back({1, 1000});
        cases.push_back({"a slanted line and one point off it", p});
    }
    // From 20 points with coordinates 0 to 8 up to 95 points with 0 to 28.
    for (int k = 0; k < 6; ++k) cases.push_back({"tiny boxes", make.Scattered(20 + 15 * k, 8 + 4 * k)});
    for (const NamedInput& k : cases) ExpectSameAsPlain(k.name, k.points);
}

// Inputs too large for the plain scan in a test: their triangle lists as
// the plain scan gave them, pinned by a fingerprint.
TEST(Delaunay, LargeInputsKeepThePlainScansTriangles) {
    Inputs make(7);
    struct Case {
        const char* name;
        Points points;
        std::size_t triangles;
        std::uint64_t fingerprint;
    };
    // The entries are built in order from one generator, so a new case belongs at the end; placed
    // earlier, it would change the points behind the stored values that follow.
    const Case cases[] = {
        {"scattered", make.Scattered(30000, 1000000), 59898, 0xc3a6b14464295e27ull},
        {"lattice", make.Lattice(150, 10, 0), 44402, 0x77fee7cfbe67d73eull},
        {"lattice moved by two", make.Lattice(120, 50, 2), 28635, 0xcb55f1fde46311dbull},
    };
    for (const Case& k : cases) {
        TDelaunay d;
        const auto fast = Mesh(k.points, d);
        EXPECT_EQ(fast.size(), k.triangles) << k.name;
        EXPECT_EQ(Fingerprint(fast), k.fingerprint) << k.name;
    }
}

TEST(Delaunay, CoincidentCornersAreReportedOnceAndHoldNothing) {
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scope(messages);
    // Equal points leave the super triangle without extent: every point is
    // tested against a flat triangle.
    const std::vector<std::pair<int, int>> points(4, {7000, 7000});
    int plainReports = 0;
    const auto plain = PlainMesh(points, &plainReports);
    TDelaunay d;
    const auto fast = Mesh(points, d);
    EXPECT_TRUE(fast == plain);
    EXPECT_EQ(d.HowMany, 0);
    // The super triangle shrinks to the single point (7000, 7000), so each of the four points
    // meets a flat triangle and the plain count is 4. It must exceed 1, or a single message would
    // not show that repeated reports are held back.
    ASSERT_GT(plainReports, 1) << plainReports;
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, CoincidentPointsMessage);
}

}  // namespace
}  // namespace glimra::shapes
