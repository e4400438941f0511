#include "drawhost/HostGeometrySupport.h"

#include "hostapi/HostError.h"

#include <cmath>
#include <string>

namespace glimra::drawhost {

using geometry::Segment;

geometry::Point ToKernel(Point p) { return geometry::Point(p.x, p.y); }
Point FromKernel(geometry::Point p) { return {p[Geom::X], p[Geom::Y]}; }

geometry::Box ToKernel(const Box& box) {
    geometry::Box out;
    if (!box.Empty()) {
        out.Include(geometry::Point(box.left, box.bottom));
        out.Include(geometry::Point(box.right, box.top));
    }
    return out;
}

geometry::Paths ToKernel(const CurveData& curve) {
    geometry::Paths paths;
    for (const SubPathData& sub : curve.subPaths) {
        geometry::SubPath path;
        path.closed = sub.closed;
        for (int i = 0; i < sub.SegmentCount(); ++i) {
            const SegmentData& s = sub.segments[i];
            const geometry::Point a = ToKernel(sub.SegmentStart(i)), b = ToKernel(sub.SegmentEnd(i));
            path.segments.push_back(s.type == SegmentType::Cubic
                                        ? Segment::MakeCubic(a, ToKernel(s.control1), ToKernel(s.control2), b)
                                        : Segment::MakeLine(a, b));
        }
        paths.push_back(std::move(path));
    }
    return paths;
}

CurveData FromKernel(const geometry::Paths& paths) {
    CurveData curve;
    for (const geometry::SubPath& path : paths) {
        SubPathData sub;
        if (path.Empty()) continue;
        for (const Segment& s : path.segments) {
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

geometry::Paths DeepOutline(const Shape& shape) {
    ShapeList all;
    shape.CollectDeep(all, true);
    geometry::Paths paths;
    for (const ShapePtr& each : all) {
        if (each->IsGroupLike() || !each->State().outline) continue;
        geometry::Paths more = ToKernel(*each->State().outline);
        paths.insert(paths.end(), more.begin(), more.end());
    }
    return paths;
}

void TransformShapeDeep(Shape& shape, const Geom::Affine& m) {
    ShapeList all;
    shape.CollectDeep(all, true);
    const double scale = std::sqrt(std::abs(m.det()));
    for (const ShapePtr& each : all) {
        if (!each->IsGroupLike()) TransformCurve(each->MutableOutline(), m);
        ShapeState& state = each->MutableState();
        if (state.hasPivot) state.pivot = FromKernel(ToKernel(state.pivot) * m);
        if (state.text) {
            auto text = std::make_shared<TextContent>(*state.text);
            text->origin = FromKernel(ToKernel(text->origin) * m);
            text->size *= scale;
            state.text = text;
        }
    }
}

void RequireFinite(std::initializer_list<double> values, const char* operation) {
    for (double v : values)
        if (!std::isfinite(v)) throw hostapi::HostError(std::string(operation) + ": the value is not a number");
}

}  // namespace glimra::drawhost
