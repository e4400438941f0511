/*
 * Converts between the host's stored shapes and the geometry kernel, and holds helpers that work
 * on whole shapes. The host stores a sub-path as nodes plus segments, while the kernel stores
 * segments that carry their own end points, so ToKernel and FromKernel rebuild one form from the
 * other without scaling. On top of these, shape trees are flattened to paths, transformed or
 * copied recursively. For text, UprightTextBox measures the unrotated lines, and PlacedTextGlyphs
 * maps their glyphs from that box onto the shape's current outline, which is where rotation and
 * skew are kept.
 */
#include "drawhost/HostGeometrySupport.h"

#include "drawhost/Document.h"

#include "drawhost/geometry/TextOutline.h"
#include "hostapi/HostError.h"

#include <cmath>
#include <string>

namespace glimra::drawhost {

using geometry::Segment;

geometry::Point ToKernel(Point p) { return geometry::Point(p.x, p.y); }
Point FromKernel(geometry::Point p) { return {p[Geom::X], p[Geom::Y]}; }

geometry::Box ToKernel(const Box& box) {
    geometry::Box out;
    // An empty host box leaves the result with no point included, rather than turning its edges
    // into a real area.
    if (!box.Empty()) {
        out.Include(geometry::Point(box.left, box.bottom));
        out.Include(geometry::Point(box.right, box.top));
    }
    return out;
}

geometry::Segment ToKernel(const SubPathData& sub, int segment) {
    const SegmentData& s = sub.segments[segment];
    const geometry::Point a = ToKernel(sub.SegmentStart(segment)), b = ToKernel(sub.SegmentEnd(segment));
    // The stored control points are ignored for a line, even if they hold old values.
    return s.type == SegmentType::Cubic ? Segment::MakeCubic(a, ToKernel(s.control1), ToKernel(s.control2), b)
                                        : Segment::MakeLine(a, b);
}

geometry::SubPath ToKernel(const SubPathData& sub) {
    geometry::SubPath path;
    path.closed = sub.closed;
    path.segments.reserve(sub.SegmentCount());
    for (int i = 0; i < sub.SegmentCount(); ++i) path.segments.push_back(ToKernel(sub, i));
    return path;
}

geometry::Paths ToKernel(const CurveData& curve) {
    geometry::Paths paths;
    paths.reserve(curve.subPaths.size());
    for (const SubPathData& sub : curve.subPaths) paths.push_back(ToKernel(sub));
    return paths;
}

CurveData FromKernel(const geometry::Paths& paths) {
    CurveData curve;
    for (const geometry::SubPath& path : paths) {
        SubPathData sub;
        // A path without segments has no start or end point to read, so it is left out, and the
        // result can hold fewer sub-paths than the input.
        if (path.Empty()) continue;
        for (const Segment& s : path.segments) {
            // Only the start of each segment becomes a node, so the segments must join end to end;
            // a gap between two of them would be lost.
            sub.nodes.push_back(NodeData{FromKernel(s.start)});
            SegmentData data;
            data.type = s.kind == geometry::SegmentKind::Cubic ? SegmentType::Cubic : SegmentType::Line;
            data.control1 = FromKernel(s.control1);
            data.control2 = FromKernel(s.control2);
            sub.segments.push_back(data);
        }
        // A closed sub-path's last segment runs back to node 0.
        sub.closed = path.closed && Geom::distance(path.EndPoint(), path.StartPoint()) < 1e-9;
        if (!sub.closed) sub.nodes.push_back(NodeData{FromKernel(path.EndPoint())});
        curve.subPaths.push_back(std::move(sub));
    }
    return curve;
}

namespace {

// A clip container's geometry is its own outline: what it holds inside is
// only seen through it and takes no part in its contours, blends or clips.
void AppendOutlines(const Shape& shape, geometry::Paths& paths) {
    if (shape.IsGroupLike()) {
        for (const ShapePtr& member : shape.Members()) AppendOutlines(*member, paths);
        return;
    }
    // A shape without an outline adds nothing.
    if (!shape.State().outline) return;
    geometry::Paths more = ToKernel(*shape.State().outline);
    paths.insert(paths.end(), more.begin(), more.end());
}

}  // namespace

geometry::Paths DeepOutline(const Shape& shape) {
    geometry::Paths paths;
    AppendOutlines(shape, paths);
    return paths;
}

void TransformShapeDeep(Shape& shape, const Geom::Affine& m) {
    ShapeList all;
    shape.CollectDeep(all, true);
    // The square root of the area factor gives one size factor for uneven scaling: 2 by 8 gives 4.
    // The absolute value keeps the font size positive when the map mirrors.
    const double scale = std::sqrt(std::abs(m.det()));
    for (const ShapePtr& each : all) {
        // Group-like shapes have no outline to move here; their geometry is that of their members.
        if (!each->IsGroupLike()) TransformCurve(each->MutableOutline(), m);
        ShapeState& state = each->MutableState();
        if (state.hasPivot) state.pivot = FromKernel(ToKernel(state.pivot) * m);
        if (state.text) {
            // The content sits behind a shared pointer that other states may hold too, so a
            // changed copy replaces it instead of an edit in place. Origin and size cannot express
            // rotation or skew; the transformed outline carries those for PlacedTextGlyphs.
            auto text = std::make_shared<TextContent>(*state.text);
            text->origin = FromKernel(ToKernel(text->origin) * m);
            text->size *= scale;
            state.text = text;
        }
    }
}

// Joins one box per line, from descent below the baseline to ascent above it: a baseline at 100
// with ascent 8 and descent 2 covers 98 to 108. Blank lines add nothing, so text without
// characters gives an empty box, which callers must handle.
geometry::Box UprightTextBox(const TextContent& text, bool bold, bool italic) {
    geometry::Box box;
    for (const TextLine& line : TextLines(text)) {
        if (line.text.empty()) continue;
        const geometry::TextExtent extent = geometry::MeasureText(line.text, text.font, text.size, bold, italic);
        box.Include(geometry::Point(line.start.x, line.start.y - extent.descent));
        box.Include(geometry::Point(line.start.x + extent.advance, line.start.y + extent.ascent));
    }
    return box;
}

geometry::Paths PlacedTextGlyphs(const ShapeState& state) {
    if (!state.text || !state.outline) return {};
    const TextContent& text = *state.text;
    // The glyphs of every line in the upright frame, and the box they take.
    geometry::Paths glyphs;
    for (const TextLine& line : TextLines(text)) {
        if (line.text.empty()) continue;
        geometry::Paths more = geometry::TextOutline(line.text, text.font, text.size, ToKernel(line.start), text.bold,
                                                     text.italic);
        glyphs.insert(glyphs.end(), more.begin(), more.end());
    }
    const geometry::Box upright = UprightTextBox(text);
    if (upright.IsEmpty()) return glyphs;
    const double left = upright.left, right = upright.right, top = upright.top, bottom = upright.bottom;
    // The box's width and height are divisors below, so glyphs without an area to map from are
    // returned where they were laid out.
    if (!(right > left && top > bottom)) return glyphs;
    const CurveData& box = *state.outline;
    if (box.subPaths.size() == 1 && box.subPaths[0].nodes.size() == 4) {
        // The box's corners top-left, top-right and bottom-left fix the whole
        // affine map from the upright box the glyphs were made in.
        const std::vector<NodeData>& corner = box.subPaths[0].nodes;
        // Three corners determine an affine map, so node 2 is not read.
        const geometry::Point topLeft = ToKernel(corner[0].at), topRight = ToKernel(corner[1].at),
                              bottomLeft = ToKernel(corner[3].at);
        // These are the steps on the page for one unit right and one unit down in the upright box.
        // With a box 10 wide and 4 high and corners (0,0), (0,20) and (8,0), across is (0,2) and
        // down is (2,0); a point 5 right of and 2 below the top-left lands on (4,10).
        const geometry::Point across = (topRight - topLeft) / (right - left);
        const geometry::Point down = (bottomLeft - topLeft) / (top - bottom);
        // x' = topLeft + (x - left) * across + (top - y) * down
        const Geom::Affine fit(across[Geom::X], across[Geom::Y], -down[Geom::X], -down[Geom::Y],
                               topLeft[Geom::X] - left * across[Geom::X] + top * down[Geom::X],
                               topLeft[Geom::Y] - left * across[Geom::Y] + top * down[Geom::Y]);
        return geometry::Transformed(glyphs, fit);
    }
    // An outline of another form: fit the glyphs into its bounds.
    const geometry::Box now = ToKernel(CurveBounds(box));
    if (now.IsEmpty() || now.Width() <= 0 || now.Height() <= 0) return glyphs;
    // The factors apply from left to right: lower-left corner to the origin, scale, then out to
    // the new bounds. With 10 to 30 mapped onto 0 to 10, x = 20 becomes 10 and then 5. Bounds
    // carry no rotation, so none is applied here.
    const Geom::Affine fit = Geom::Translate(-left, -bottom) *
                             Geom::Scale(now.Width() / (right - left), now.Height() / (top - bottom)) *
                             Geom::Translate(now.left, now.bottom);
    return geometry::Transformed(glyphs, fit);
}

// Rejects infinities as well as NaN before they can reach stored geometry, and names the calling
// operation in the error.
void RequireFinite(std::initializer_list<double> values, const char* operation) {
    for (double v : values)
        if (!std::isfinite(v)) throw hostapi::HostError(std::string(operation) + ": the value is not a number");
}

ShapePtr CopyShapeInto(Document& doc, const Shape& source, const ShapeParent& place) {
    auto copy = std::make_shared<Shape>(doc.shared_from_this(), source.State());
    // The copy is placed before its children because they are appended to it as their parent. The
    // flag in ShapeParent separates ordinary members from clip contents, and appending in source
    // order keeps the stacking.
    doc.Append(copy, place);
    for (const ShapePtr& member : source.Members()) CopyShapeInto(doc, *member, ShapeParent{nullptr, copy, false});
    for (const ShapePtr& content : source.ClipContents()) CopyShapeInto(doc, *content, ShapeParent{nullptr, copy, true});
    return copy;
}

}  // namespace glimra::drawhost
