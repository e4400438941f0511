#include "controls/VortaPreviewGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace glimra::controls {

namespace {

// The empty box: any point widens it.
constexpr double EmptyLow = 2147483647.0;
constexpr double EmptyHigh = -2147483647.0;

// The starting limits are inverted, so box means nothing until exists is true.
struct BoxBuilder {
    TVortaPreviewDRect box{EmptyLow, EmptyHigh, EmptyLow, EmptyHigh};
    bool exists = false;

    void Add(double x, double y) {
        box.Left = std::min(box.Left, x);
        box.Right = std::max(box.Right, x);
        box.Bottom = std::min(box.Bottom, y);
        box.Top = std::max(box.Top, y);
        exists = true;
    }
};

bool IsBezier(const TVortaPrevireSegment& segment) { return segment.type_ != 0; }

struct Point {
    double x;
    double y;
};

Point BezierAt(const TVortaPrevireSegment& s, double t) {
    const double u = 1.0 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * s.StartNodeX + b * s.StartControlPointX + c * s.EndControlPointX + d * s.EndNodeX,
            a * s.StartNodeY + b * s.StartControlPointY + c * s.EndControlPointY + d * s.EndNodeY};
}

// A straight segment is its two end nodes; a Bezier its start node, the
// middles of the eight pieces of three halvings (t = 1/16, 3/16 .. 15/16)
// and its end node.
int FlattenForHitTest(const TVortaPrevireSegment& s, std::array<Point, 10>& points) {
    points[0] = {s.StartNodeX, s.StartNodeY};
    if (!IsBezier(s)) {
        points[1] = {s.EndNodeX, s.EndNodeY};
        // The count tells which entries are valid: NearestShape reuses the array, so the others
        // may hold points of an earlier curve.
        return 2;
    }
    for (int i = 0; i < 8; ++i) points[1 + i] = BezierAt(s, (2 * i + 1) / 16.0);
    points[9] = {s.EndNodeX, s.EndNodeY};
    return 10;
}

bool InWidenedBox(Point p, std::initializer_list<Point> corners, double widen) {
    // The first corner seeds the box, so corners must not be empty.
    double left = corners.begin()->x, right = left, bottom = corners.begin()->y, top = bottom;
    for (const Point& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        bottom = std::min(bottom, c.y);
        top = std::max(top, c.y);
    }
    return p.x >= left - widen && p.x <= right + widen && p.y >= bottom - widen && p.y <= top + widen;
}

// Distance from P to the straight line through A and B (to A when they coincide).
double LineDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0.0) return std::hypot(p.x - a.x, p.y - a.y);
    // The cross product over the length is the height above the line: A (0, 0), B (3, 4) and P (5,
    // 0) give |3 * 0 - 4 * 5| / 5 = 4.
    return std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x)) / length;
}

}  // namespace

double ClampPreviewZoom(double zoom) {
    if (std::isnan(zoom)) return MinPreviewZoom;
    return std::clamp(zoom, MinPreviewZoom, MaxPreviewZoom);
}

int SafePixel(double value) {
    if (std::isnan(value)) return 0;
    // Limited before the cast, which is undefined for a double outside the int range; trunc cuts
    // towards zero, so -3.7 becomes -3.
    return static_cast<int>(std::trunc(std::clamp(value, -PixelCoordinateLimit, PixelCoordinateLimit)));
}

std::optional<TVortaPreviewDRect> ContentBounds(const TVortaPreviewShapes& Shapes) {
    BoxBuilder bounds;
    for (int i = 0; i < ShapeCountOf(Shapes); ++i) {
        const TVortaPreviewShape& shape = Shapes.Shape[i];
        for (int p = 0; p < PathCountOf(shape); ++p) {
            const TVortaPreviewPath& path = shape.Path[p];
            if (path.type_ == PreviewBezierPath) {
                for (int s = 0; s < SegmentCountOf(path); ++s) {
                    const TVortaPrevireSegment& segment = path.Segment[s];
                    bounds.Add(segment.StartNodeX, segment.StartNodeY);
                    bounds.Add(segment.EndNodeX, segment.EndNodeY);
                    // A Bezier curve stays within the hull of its four points, so the box holds
                    // the curve but can be larger than it.
                    if (IsBezier(segment)) {
                        bounds.Add(segment.StartControlPointX, segment.StartControlPointY);
                        bounds.Add(segment.EndControlPointX, segment.EndControlPointY);
                    }
                }
            } else if (path.type_ == PreviewCircle) {
                // CircleD is the reach on either side of the centre: centre 10 and CircleD 3 span
                // 7 to 13.
                bounds.Add(path.CircleX - path.CircleD, path.CircleY - path.CircleD);
                bounds.Add(path.CircleX + path.CircleD, path.CircleY + path.CircleD);
            }
        }
    }
    if (!bounds.exists) return std::nullopt;
    return bounds.box;
}

double FitZoom(const TVortaPreviewDRect& Bounds, int W, int H) {
    // Sides of at least 1 keep a lone point, or a level or upright line, from dividing by zero.
    const double w = std::max(1.0, Bounds.Right - Bounds.Left);
    const double h = std::max(1.0, Bounds.Top - Bounds.Bottom);
    const double margins = 2.0 * PreviewMargin;
    // The smaller ratio lets both sides fit: 100 x 100 content in a free area 300 wide and 200
    // high gives min(2, 3) = 2.
    return ClampPreviewZoom(std::min((H - margins) / h, (W - margins) / w));
}

PreviewTransform::PreviewTransform(const PreviewView& View) : view_(View), zoom_(ClampPreviewZoom(View.Zoom)) {
    const double margins = 2.0 * PreviewMargin;
    // The offsets centre the scaled content between the margins: a width of 100 at zoom 2 in 300
    // free pixels gives ox_ = 50. oy_ has the opposite sign because ToPixel subtracts it from a
    // height measured up from the lower edge.
    ox_ = -std::trunc(((view_.Bounds.Right - view_.Bounds.Left) * zoom_ - (view_.W - margins)) / 2);
    oy_ = std::trunc(((view_.Bounds.Top - view_.Bounds.Bottom) * zoom_ - (view_.H - margins)) / 2);
}

PreviewPixel PreviewTransform::ToPixel(double X, double Y) const {
    const double x = std::trunc((view_.Pan.x + X - view_.Bounds.Left) * zoom_) + ox_ + PreviewMargin;
    const double y = view_.H - std::trunc((view_.Pan.y + Y - view_.Bounds.Bottom) * zoom_ - oy_ + PreviewMargin);
    return {SafePixel(x), SafePixel(y)};
}

TVortaPreviewBezierNode PreviewTransform::ToDocument(double x, double y) const {
    // Solves ToPixel's equations for X and Y without its truncation and limits, so going to a
    // pixel and back can shift a point by a fraction of a pixel in document units.
    return {(x - ox_ - PreviewMargin) / zoom_ - view_.Pan.x + view_.Bounds.Left,
            (view_.H + oy_ - y - PreviewMargin) / zoom_ - view_.Pan.y + view_.Bounds.Bottom};
}

PreviewZoom ZoomAbout(const PreviewView& View, bool ZoomOut, double MouseX, double MouseY) {
    const double before = ClampPreviewZoom(View.Zoom);
    // At a zoom limit both values are equal, shift becomes 0 and Pan stays as it was.
    const double after = ClampPreviewZoom(ZoomOut ? before / PreviewZoomStep : before * PreviewZoomStep);
    // The picture's centre stays on the content's centre shifted by Pan, so
    // the mouse's distance from it in document units must not change.
    const double shift = 1.0 / before - 1.0 / after;
    PreviewZoom result{after, View.Pan};
    // From zoom 1 to 2 with the mouse 100 pixels right of the centre, shift is 0.5 and Pan.x drops
    // by 50. Pan.y takes the other sign because pixel y grows downwards.
    result.Pan.x -= (MouseX - View.W / 2.0) * shift;
    result.Pan.y += (MouseY - View.H / 2.0) * shift;
    return result;
}

std::vector<PreviewPixel> PathPixels(const PreviewTransform& Transform, const TVortaPreviewPath& Path) {
    const int count = SegmentCountOf(Path);
    std::vector<PreviewPixel> points;
    if (count == 0) return points;
    points.reserve(1 + 3 * static_cast<std::size_t>(count));
    // Only the first start node is an anchor of its own; each later segment is taken to begin
    // where the previous one ended, which makes 1 + 3 * count points.
    points.push_back(Transform.ToPixel(Path.Segment[0].StartNodeX, Path.Segment[0].StartNodeY));
    for (int i = 0; i < count; ++i) {
        const TVortaPrevireSegment& s = Path.Segment[i];
        if (IsBezier(s)) {
            points.push_back(Transform.ToPixel(s.StartControlPointX, s.StartControlPointY));
            points.push_back(Transform.ToPixel(s.EndControlPointX, s.EndControlPointY));
        } else {
            // The end nodes double as control points, so a straight segment also fills three
            // places in the list.
            points.push_back(Transform.ToPixel(s.StartNodeX, s.StartNodeY));
            points.push_back(Transform.ToPixel(s.EndNodeX, s.EndNodeY));
        }
        points.push_back(Transform.ToPixel(s.EndNodeX, s.EndNodeY));
    }
    return points;
}

std::vector<PointChunk> BezierChunks(int PointCount) {
    std::vector<PointChunk> chunks;
    if (PointCount <= 0) return chunks;
    if (PointCount <= MaxBezierChunkPoints) return {{0, PointCount}};
    // Neighbouring chunks share one point, so the curve continues across the cut: a limit of 7
    // would split 13 points into {0, 7} and {6, 7}. The limit must be one more than a multiple of
    // three for cuts to fall on end nodes.
    for (int first = 0; first < PointCount - 1; first += MaxBezierChunkPoints - 1)
        chunks.push_back({first, std::min(MaxBezierChunkPoints, PointCount - first)});
    return chunks;
}

int NearestShape(const TVortaPreviewShapes& Shapes, TVortaPreviewBezierNode Point_, double Tolerance) {
    const Point mouse{Point_.x, Point_.y};
    double best = 2147483647.0;
    int result = -1;
    std::array<Point, 10> points{};
    for (int i = 0; i < ShapeCountOf(Shapes); ++i) {
        const TVortaPreviewShape& shape = Shapes.Shape[i];
        // A negative Index makes a shape impossible to hit; the value returned is the position in
        // Shapes.Shape, not Index.
        if (shape.Index < 0) continue;
        for (int p = 0; p < PathCountOf(shape); ++p) {
            const TVortaPreviewPath& path = shape.Path[p];
            for (int s = 0; s < SegmentCountOf(path); ++s) {
                const TVortaPrevireSegment& seg = path.Segment[s];
                const Point start{seg.StartNodeX, seg.StartNodeY}, end{seg.EndNodeX, seg.EndNodeY};
                const bool near = IsBezier(seg)
                                      ? InWidenedBox(mouse,
                                                     {start, {seg.StartControlPointX, seg.StartControlPointY},
                                                      {seg.EndControlPointX, seg.EndControlPointY}, end},
                                                     Tolerance)
                                      : InWidenedBox(mouse, {start, end}, Tolerance);
                if (!near) continue;
                const int count = FlattenForHitTest(seg, points);
                for (int k = 0; k + 1 < count; ++k) {
                    // LineDistance measures to the endless line, so this box confines hits to the
                    // piece itself: for (0, 0) to (10, 0), a mouse at (50, 0) has distance 0 but
                    // is refused at tolerance 2.
                    if (!InWidenedBox(mouse, {points[k], points[k + 1]}, Tolerance)) continue;
                    const double d = LineDistance(mouse, points[k], points[k + 1]);
                    // Both comparisons are strict: of equally near shapes the earlier one stays,
                    // and a tolerance of 0 finds nothing.
                    if (d < Tolerance && d < best) {
                        best = d;
                        result = i;
                    }
                }
            }
        }
    }
    return result;
}

}  // namespace glimra::controls
