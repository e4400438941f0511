#include "drawhost/geometry/Offset.h"

#include "drawhost/geometry/ClipperBridge.h"
#include "drawhost/geometry/Flatten.h"

#include <2geom/transforms.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace glimra::drawhost::geometry {

using ClipperLib::IntPoint;

ClipperLib::Paths ToClipperArea(const Paths& area, double tolerance, double maxTurn) {
    ClipperLib::Paths polygons;
    for (const SubPath& sub : area) {
        if (sub.Empty()) continue;
        ClipperLib::Path polygon;
        for (const Point& p : Flatten(sub, tolerance, maxTurn)) {
            IntPoint ip = ToClipper(p);
            if (polygon.empty() || !(polygon.back() == ip)) polygon.push_back(ip);
        }
        if (polygon.size() > 1 && polygon.back() == polygon.front()) polygon.pop_back();
        if (polygon.size() >= 3) polygons.push_back(std::move(polygon));
    }
    return polygons;
}

Paths FromClipperPolygons(const ClipperLib::Paths& polygons) {
    Paths out;
    for (const ClipperLib::Path& polygon : polygons) {
        if (polygon.size() < 3) continue;
        std::vector<Point> points;
        points.reserve(polygon.size() + 1);
        for (const IntPoint& p : polygon) points.push_back(FromClipper(p));
        points.push_back(points.front());
        out.push_back(MakePolyline(points, true));
    }
    return out;
}

namespace {

// A flattened polygon in document millimetres; `corner` marks the vertices
// where the curve itself has a corner (not the flattening's own vertices).
struct FlatPolygon {
    std::vector<Point> points;
    std::vector<bool> corner;
};

constexpr double CornerAngle = 0.5 * M_PI / 180;  // below this a joint counts as smooth

double TurnAt(Point before, Point at, Point after) {
    const Point a = at - before, b = after - at;
    if (Geom::L2(a) == 0 || Geom::L2(b) == 0) return 0;
    return std::atan2(Geom::cross(a, b), Geom::dot(a, b));
}

Point StartTangent(const Segment& s) {
    if (s.kind == SegmentKind::Cubic) {
        if (Geom::distance(s.control1, s.start) > 1e-12) return s.control1 - s.start;
        if (Geom::distance(s.control2, s.start) > 1e-12) return s.control2 - s.start;
    }
    return s.end - s.start;
}

Point EndTangent(const Segment& s) {
    if (s.kind == SegmentKind::Cubic) {
        if (Geom::distance(s.end, s.control2) > 1e-12) return s.end - s.control2;
        if (Geom::distance(s.end, s.control1) > 1e-12) return s.end - s.control1;
    }
    return s.end - s.start;
}

// Whether the curve turns sharply where segment `before` meets `after`.
bool IsCorner(const Segment& before, const Segment& after) {
    const Point a = EndTangent(before), b = StartTangent(after);
    if (Geom::L2(a) == 0 || Geom::L2(b) == 0) return true;
    return std::abs(std::atan2(Geom::cross(a, b), Geom::dot(a, b))) > CornerAngle;
}

FlatPolygon FlattenForOffset(const SubPath& sub, double tolerance, double maxTurn) {
    FlatPolygon poly;
    const std::vector<FlatPoint> flat = FlattenWithParameters(sub, tolerance, maxTurn);
    const int m = static_cast<int>(sub.segments.size());
    // An open sub-path is filled as if closed by a straight line.
    const bool joinsBack = Geom::distance(sub.StartPoint(), sub.EndPoint()) < 1e-9;
    for (size_t i = 0; i < flat.size(); ++i) {
        const Point p = flat[i].point;
        if (!poly.points.empty() && Geom::distance(poly.points.back(), p) < 1e-9) continue;
        bool corner = false;
        if (i == 0) {
            corner = !joinsBack || IsCorner(sub.segments[m - 1], sub.segments[0]);
        } else if (flat[i].t == 1.0) {
            const int seg = flat[i].segment;
            corner = seg + 1 < m ? IsCorner(sub.segments[seg], sub.segments[seg + 1]) : true;
        }
        poly.points.push_back(p);
        poly.corner.push_back(corner);
    }
    if (poly.points.size() > 1 && Geom::distance(poly.points.back(), poly.points.front()) < 1e-9) {
        poly.points.pop_back();
        poly.corner.pop_back();
    }
    return poly;
}

double PolygonArea(const std::vector<Point>& pts) {
    double sum = 0;
    for (size_t i = 0; i < pts.size(); ++i) sum += Geom::cross(pts[i], pts[(i + 1) % pts.size()]);
    return sum / 2;
}

bool PolygonContains(const std::vector<Point>& pts, Point p) {
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Point a = pts[j], b = pts[i];
        if ((a[Geom::Y] > p[Geom::Y]) != (b[Geom::Y] > p[Geom::Y])) {
            const double x = a[Geom::X] + (p[Geom::Y] - a[Geom::Y]) * (b[Geom::X] - a[Geom::X]) / (b[Geom::Y] - a[Geom::Y]);
            if (x > p[Geom::X]) inside = !inside;
        }
    }
    return inside;
}

// Outer polygons counter-clockwise, holes (inside an odd number of others)
// clockwise, so that the fill always lies to the left of an edge.
// Polygons touch where a sub-path crossed itself, so one vertex may lie on
// another's outline: containment is decided by a vote of a few vertices
// spread round the polygon.
bool PolygonInside(const std::vector<Point>& inner, const std::vector<Point>& outer) {
    const size_t samples = std::min<size_t>(inner.size(), 7);
    size_t inside = 0;
    for (size_t k = 0; k < samples; ++k)
        if (PolygonContains(outer, inner[k * inner.size() / samples])) ++inside;
    return 2 * inside > samples;
}

void OrientByNesting(std::vector<FlatPolygon>& polygons) {
    for (size_t i = 0; i < polygons.size(); ++i) {
        int depth = 0;
        for (size_t j = 0; j < polygons.size(); ++j)
            if (j != i && PolygonInside(polygons[i].points, polygons[j].points)) ++depth;
        const bool wantCounterClockwise = depth % 2 == 0;
        if ((PolygonArea(polygons[i].points) > 0) != wantCounterClockwise) {
            std::reverse(polygons[i].points.begin(), polygons[i].points.end());
            std::reverse(polygons[i].corner.begin(), polygons[i].corner.end());
        }
    }
}

// A sub-path that crosses itself (a figure-eight, whose signed areas cancel)
// split into the simple polygons of its even-odd area, so that each lobe
// gets a contour of its own. Vertices kept from the sub-path keep their
// corner marks; the crossings are corners.
std::vector<FlatPolygon> MakeSimple(FlatPolygon poly) {
    std::vector<FlatPolygon> simple;
    if (poly.points.size() < 3) return simple;
    ClipperLib::Path path;
    std::map<std::pair<ClipperLib::cInt, ClipperLib::cInt>, bool> cornerAt;
    for (size_t i = 0; i < poly.points.size(); ++i) {
        const IntPoint ip = ToClipper(poly.points[i]);
        if (!path.empty() && path.back() == ip) continue;
        path.push_back(ip);
        cornerAt.emplace(std::pair(ip.X, ip.Y), poly.corner[i]);
    }
    ClipperLib::Paths pieces;
    ClipperLib::SimplifyPolygon(path, pieces, ClipperLib::pftEvenOdd);
    const bool unchanged = pieces.size() == 1 && pieces[0].size() == path.size();
    if (unchanged) {
        if (std::abs(PolygonArea(poly.points)) > 1e-12) simple.push_back(std::move(poly));
        return simple;
    }
    for (const ClipperLib::Path& piece : pieces) {
        FlatPolygon flat;
        for (const IntPoint& ip : piece) {
            const auto known = cornerAt.find(std::pair(ip.X, ip.Y));
            flat.points.push_back(FromClipper(ip));
            flat.corner.push_back(known == cornerAt.end() || known->second);
        }
        if (flat.points.size() >= 3 && std::abs(PolygonArea(flat.points)) > 1e-12) simple.push_back(std::move(flat));
    }
    return simple;
}

// The raw offset: every edge moved by delta along its outward normal, with
// joins by the corner style; overlaps and inverted loops are removed by the
// union that follows, as Clipper does for its own offsets.
ClipperLib::Path RawOffset(const FlatPolygon& poly, double delta, const OffsetOptions& options) {
    const std::vector<Point>& pts = poly.points;
    const size_t n = pts.size();
    auto normal = [&](size_t a, size_t b) {
        const Point d = pts[b] - pts[a];
        const double len = Geom::L2(d);
        return len > 0 ? Point(d[Geom::Y] / len, -d[Geom::X] / len) : Point(0, 0);
    };
    const double radius = std::abs(delta);
    const double arcStep = 2 * std::acos(std::clamp(1 - options.tolerance / 2 / radius, -1.0, 1.0));
    ClipperLib::Path out;
    auto add = [&](Point p) {
        const IntPoint ip = ToClipper(p);
        if (out.empty() || !(out.back() == ip)) out.push_back(ip);
    };
    auto arc = [&](Point centre, Point n1, double sweep) {
        const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / std::max(arcStep, 1e-4))));
        for (int k = 1; k < steps; ++k) add(centre + (n1 * Geom::Rotate(sweep * k / steps)) * delta);
    };
    for (size_t i = 0; i < n; ++i) {
        const size_t prev = (i + n - 1) % n, next = (i + 1) % n;
        const Point n1 = normal(prev, i), n2 = normal(i, next);
        const double turn = TurnAt(pts[prev], pts[i], pts[next]);
        add(pts[i] + n1 * delta);
        if (turn * delta <= 0) {
            // The offset edges overlap here; the loop through the vertex is cut away later.
            add(pts[i]);
        } else {
            // Where a mitre or bevel would differ from the round join by less
            // than the tolerance, the round join is taken: offsets of offsets
            // of smooth curves then stay smooth instead of gathering mitres.
            const bool sharp = poly.corner[i] && radius * turn * turn / 8 > options.tolerance / 4;
            const CornerStyle style = sharp ? options.corners : CornerStyle::Round;
            if (style == CornerStyle::Round) {
                arc(pts[i], n1, turn);
            } else if (style == CornerStyle::Mitre) {
                const double half = std::abs(turn) / 2;
                const double reach = 1 / std::cos(half);
                Point bisector = n1 + n2;
                bisector = bisector / Geom::L2(bisector);
                if (reach <= std::max(1.0, options.mitreLimit)) {
                    add(pts[i] + bisector * (delta * reach));
                } else {
                    // Beyond the limit the tip is squared off at the distance:
                    // the offset edges run on to the line across the bisector.
                    const Point outward = bisector * (delta > 0 ? 1.0 : -1.0);
                    const Point e1 = Geom::unit_vector(pts[i] - pts[prev]), e2 = Geom::unit_vector(pts[next] - pts[i]);
                    const Point q1 = pts[i] + n1 * delta, q2 = pts[i] + n2 * delta;
                    const double rise = radius - Geom::dot(q1 - pts[i], outward);
                    const double d1 = Geom::dot(e1, outward), d2 = -Geom::dot(e2, outward);
                    if (d1 > 1e-12 && d2 > 1e-12) {
                        add(q1 + e1 * (rise / d1));
                        add(q2 - e2 * ((radius - Geom::dot(q2 - pts[i], outward)) / d2));
                    }
                }
            }
            // A bevel joins the two offset edge ends directly.
        }
        add(pts[i] + n2 * delta);
    }
    return out;
}

ClipperLib::Paths UnionOfRawOffset(const ClipperLib::Paths& raw, double delta) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(raw, ClipperLib::ptSubject, true);
    ClipperLib::Paths solution;
    if (delta > 0) {
        clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftPositive, ClipperLib::pftPositive);
        return solution;
    }
    const ClipperLib::IntRect r = clipper.GetBounds();
    ClipperLib::Path outer = {IntPoint(r.left - 10, r.bottom + 10), IntPoint(r.right + 10, r.bottom + 10),
                              IntPoint(r.right + 10, r.top - 10), IntPoint(r.left - 10, r.top - 10)};
    if (ClipperLib::Orientation(outer)) ClipperLib::ReversePath(outer);
    clipper.AddPath(outer, ClipperLib::ptSubject, true);
    clipper.ReverseSolution(true);
    clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNegative, ClipperLib::pftNegative);
    // The first polygon is the frame around everything.
    if (!solution.empty()) solution.erase(solution.begin());
    return solution;
}

}  // namespace

OffsetOptions OffsetOptionsFromHostCorners(int cornerType, int cornerLimit) {
    OffsetOptions options;
    switch (cornerType) {
        case 0: options.corners = CornerStyle::Bevel; break;
        case 1: options.corners = CornerStyle::Round; break;
        default: options.corners = CornerStyle::Mitre; break;
    }
    if (cornerLimit > 1) options.mitreLimit = cornerLimit;
    return options;
}

namespace {

bool IsOpen(const SubPath& sub) {
    return !sub.closed && Geom::distance(sub.StartPoint(), sub.EndPoint()) >= 1e-9;
}

// The outside contour of open sub-paths: everything within `distance` of
// the lines themselves, so that a contour goes round a line on both sides
// and round its ends.
ClipperLib::Paths OpenPathContour(const Paths& open, double distance, double tolerance, const OffsetOptions& options) {
    ClipperLib::JoinType join = ClipperLib::jtMiter;
    if (options.corners == CornerStyle::Round) join = ClipperLib::jtRound;
    if (options.corners == CornerStyle::Bevel) join = ClipperLib::jtSquare;
    ClipperLib::ClipperOffset offset(std::max(1.0, options.mitreLimit), tolerance * ClipperScale);
    for (const SubPath& sub : open) {
        ClipperLib::Path line;
        for (const Point& p : Flatten(sub, tolerance)) {
            const IntPoint ip = ToClipper(p);
            if (line.empty() || !(line.back() == ip)) line.push_back(ip);
        }
        if (!line.empty()) offset.AddPath(line, join, ClipperLib::etOpenRound);
    }
    ClipperLib::Paths solution;
    offset.Execute(solution, distance * ClipperScale);
    return solution;
}

}  // namespace

Paths OffsetArea(const Paths& area, double distance, bool outside, const OffsetOptions& options) {
    const double tolerance = options.tolerance / 2;
    std::vector<FlatPolygon> polygons;
    Paths open;
    for (const SubPath& sub : area) {
        if (sub.Empty()) continue;
        // Outside, an open sub-path is contoured as a line; inside, it is
        // filled as if closed by a straight line.
        if (outside && distance > 0 && IsOpen(sub)) {
            open.push_back(sub);
            continue;
        }
        for (FlatPolygon& poly : MakeSimple(FlattenForOffset(sub, tolerance, 0))) polygons.push_back(std::move(poly));
    }
    if (polygons.empty() && open.empty()) return {};
    if (!(distance > 0)) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(ToClipperArea(area, tolerance), ClipperLib::ptSubject, true);
        ClipperLib::Paths same;
        clipper.Execute(ClipperLib::ctUnion, same, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        return FromClipperPolygons(same);
    }
    OrientByNesting(polygons);
    const double delta = outside ? distance : -distance;
    ClipperLib::Paths result;
    if (!polygons.empty()) {
        ClipperLib::Paths raw;
        for (const FlatPolygon& poly : polygons) raw.push_back(RawOffset(poly, delta, options));
        result = UnionOfRawOffset(raw, delta);
    }
    if (!open.empty()) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(result, ClipperLib::ptSubject, true);
        clipper.AddPaths(OpenPathContour(open, distance, tolerance, options), ClipperLib::ptClip, true);
        result.clear();
        clipper.Execute(ClipperLib::ctUnion, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    }
    // Drop slivers left by rounding where the contour has in fact vanished.
    const double minArea = std::pow(options.tolerance * ClipperScale, 2);
    std::erase_if(result, [&](const ClipperLib::Path& p) { return std::abs(ClipperLib::Area(p)) < minArea; });
    ClipperLib::CleanPolygons(result, 0.0002 * ClipperScale);
    return FromClipperPolygons(result);
}

double SignedArea(const SubPath& path) { return PolygonArea(Flatten(path, FineTolerance)); }

}  // namespace glimra::drawhost::geometry
