// Shape makers and the conversion to curves of the stand-in host.
#include "drawhost/Document.h"
#include "drawhost/HostGeometrySupport.h"
#include "drawhost/Layer.h"
#include "drawhost/SelectionShape.h"
#include "drawhost/Shape.h"
#include "drawhost/geometry/ShapeMakers.h"
#include "drawhost/geometry/TextOutline.h"
#include "hostapi/HostError.h"

#include <algorithm>
#include <cmath>

namespace glimra::drawhost {

using namespace hostapi;

namespace {

// Fields not set here keep the defaults of ShapeState. FromKernel decides how the paths end up:
// empty ones are dropped, and one counts as closed only if its ends really meet.
ShapeState CurveState(int kind, const geometry::Paths& paths) {
    ShapeState state;
    state.kind = kind;
    state.outline = std::make_shared<CurveData>(FromKernel(paths));
    return state;
}

// Corner roundness is given in percent of half the shorter side.
double CornerRadius(double percent, double width, double height) {
    // The limit of half the shorter side keeps two neighbouring corners from overlapping. For a 40
    // by 20 box, 50 percent gives 5 and 100 percent or more gives 10; negative values give a
    // square corner.
    return std::clamp(percent, 0.0, 100.0) / 100.0 * std::min(width, height) / 2;
}

// Walks the outline from the top-left corner along the top, down the right side and back, with y
// growing upwards, so top must not lie below bottom. With zero radii it yields four lines whose
// start nodes are top-left, top-right, bottom-right and bottom-left.
geometry::SubPath RoundedRectangle(double left, double top, double right, double bottom, const double radius[4]) {
    // radius: top-left, top-right, bottom-left, bottom-right
    const double kappa = 0.5522847498307936;
    using geometry::Segment;
    geometry::SubPath p;
    p.closed = true;
    auto line = [&](geometry::Point a, geometry::Point b) {
        // Where two radii use up a whole side, the line between them has no length and is dropped,
        // so no two nodes fall on the same spot.
        if (a != b) p.segments.push_back(Segment::MakeLine(a, b));
    };
    auto corner = [&](geometry::Point from, geometry::Point cornerPoint, geometry::Point to, double r) {
        if (r <= 0) return;
        // Each handle runs from its end of the arc towards the corner point by kappa times the
        // radius, the usual cubic fit of a quarter circle. With a radius of 10 the handles are
        // about 5.52 long.
        p.segments.push_back(Segment::MakeCubic(from, from + (cornerPoint - from) * kappa, to + (cornerPoint - to) * kappa, to));
    };
    // The array holds bottom-left before bottom-right, while the walk below reaches bottom-right
    // first, so the names matter here.
    const double tl = radius[0], tr = radius[1], bl = radius[2], br = radius[3];
    using geometry::Point;
    // Each step starts where the one before it ended, even if that one was skipped, since a zero
    // radius puts both ends of a corner on the same point. The last corner returns to this start,
    // which FromKernel needs to keep the path closed.
    line(Point(left + tl, top), Point(right - tr, top));
    corner(Point(right - tr, top), Point(right, top), Point(right, top - tr), tr);
    line(Point(right, top - tr), Point(right, bottom + br));
    corner(Point(right, bottom + br), Point(right, bottom), Point(right - br, bottom), br);
    line(Point(right - br, bottom), Point(left + bl, bottom));
    corner(Point(left + bl, bottom), Point(left, bottom), Point(left, bottom + bl), bl);
    line(Point(left, bottom + bl), Point(left, top - tl));
    corner(Point(left, top - tl), Point(left, top), Point(left + tl, top), tl);
    return p;
}

}  // namespace

IVGShapePtr Layer::NewRectangle(double left, double top, double right, double bottom, double cornerTopLeft,
                                double cornerTopRight, double cornerBottomLeft, double cornerBottomRight) {
    Document& doc = Doc();
    doc.Enter("IVGLayer.NewRectangle");
    RequireFinite({left, top, right, bottom, cornerTopLeft, cornerTopRight, cornerBottomLeft, cornerBottomRight},
                  "IVGLayer.NewRectangle");
    // Opposite corners may come in either order; sorting them gives the positive width and height
    // that the radii and the outline rely on.
    double l = doc.ToMm(std::min(left, right)), r = doc.ToMm(std::max(left, right));
    double b = doc.ToMm(std::min(top, bottom)), t = doc.ToMm(std::max(top, bottom));
    const double w = r - l, h = t - b;
    // The order must match the radius parameter of RoundedRectangle.
    const double radii[4] = {CornerRadius(cornerTopLeft, w, h), CornerRadius(cornerTopRight, w, h),
                             CornerRadius(cornerBottomLeft, w, h), CornerRadius(cornerBottomRight, w, h)};
    return AddShape(CurveState(ShapeRectangle, {RoundedRectangle(l, t, r, b, radii)}));
}

IVGShapePtr Layer::NewCircleShape(double centreX, double centreY, double radius, double rotation, double startAngle,
                                  double endAngle, int arcKind) {
    Document& doc = Doc();
    doc.Enter("IVGLayer.NewCircleShape");
    RequireFinite({centreX, centreY, radius, rotation, startAngle, endAngle}, "IVGLayer.NewCircleShape");
    if (radius <= 0) throw HostError("IVGLayer.NewCircleShape: the radius must be above 0");
    const geometry::Point centre(doc.ToMm(centreX), doc.ToMm(centreY));
    const double r = doc.ToMm(radius);
    // A sweep of a whole number of turns also gives the full ellipse, whatever arcKind says: 0 to
    // 360 and 90 to 450 both leave a remainder of 0, and so do equal angles.
    const bool full = arcKind == 0 || std::abs(std::fmod(endAngle - startAngle, 360.0)) < 1e-9;
    geometry::SubPath outline = full ? geometry::MakeEllipse(centre[Geom::X] - r, centre[Geom::Y] + r,
                                                             centre[Geom::X] + r, centre[Geom::Y] - r)
                                     : geometry::MakeArc(centre, r, startAngle, endAngle, arcKind == 2);
    // Turning about the centre leaves the centre in place. The outline already contains the
    // rotation; the angle stored below records it and must not be applied to the outline again.
    if (rotation != 0) outline = geometry::Transformed(outline, geometry::RotateAbout(centre, rotation));
    ShapeState state = CurveState(ShapeEllipse, {outline});
    state.angle = rotation;
    return AddShape(std::move(state));
}

IVGShapePtr Layer::NewLineShape(double x1, double y1, double x2, double y2) {
    Document& doc = Doc();
    doc.Enter("IVGLayer.NewLineShape");
    RequireFinite({x1, y1, x2, y2}, "IVGLayer.NewLineShape");
    return AddShape(CurveState(ShapeCurve, {geometry::MakeLine(geometry::Point(doc.ToMm(x1), doc.ToMm(y1)),
                                                               geometry::Point(doc.ToMm(x2), doc.ToMm(y2)))}));
}

// The two unnamed numbers are ignored. Unlike NewRectangle, the corners are not sorted, so a
// swapped left and right reach MakeSpiral as given.
IVGShapePtr Layer::NewSpiralShape(double left, double top, double right, double bottom, int turns, int, int) {
    Document& doc = Doc();
    doc.Enter("IVGLayer.NewSpiralShape");
    RequireFinite({left, top, right, bottom}, "IVGLayer.NewSpiralShape");
    if (turns < 1 || turns > 10000) throw HostError("IVGLayer.NewSpiralShape: the number of turns is out of range");
    if (left == right || top == bottom) throw HostError("IVGLayer.NewSpiralShape: the box is empty");
    return AddShape(CurveState(
        ShapeCurve, {geometry::MakeSpiral(doc.ToMm(left), doc.ToMm(top), doc.ToMm(right), doc.ToMm(bottom), turns)}));
}

// Measures the text from the given origin first and then shifts origin and box together for the
// alignment. The shape's outline is just the box; glyph curves are made by PlacedTextGlyphs when
// they are needed.
IVGShapePtr Layer::NewText(double x, double y, const HostString& text, int, int, const HostString& fontName,
                           double size, HostBool bold, HostBool italic, int, int alignment) {
    Document& doc = Doc();
    doc.Enter("IVGLayer.NewText");
    RequireFinite({x, y, size}, "IVGLayer.NewText");
    if (size <= 0) throw HostError("IVGLayer.NewText: the font size must be above 0");
    auto content = std::make_shared<TextContent>();
    content->text = text;
    content->font = fontName;
    content->size = size;
    content->alignment = alignment;
    content->origin = Point{doc.ToMm(x), doc.ToMm(y)};
    // UprightTextBox lays the lines out from the content, so text, font, size and origin must be
    // set before this call.
    geometry::Box box = UprightTextBox(*content, FromHostBool(bold), FromHostBool(italic));
    if (box.IsEmpty()) {
        // No characters: a box of no width, as high as the font.
        const geometry::TextExtent extent = geometry::MeasureText(L"", fontName, size, FromHostBool(bold), FromHostBool(italic));
        box = geometry::Box{content->origin.x, content->origin.y - extent.descent, content->origin.x,
                            content->origin.y + extent.ascent};
    }
    // Alignment 2 centres the text on X, 3 ends it there; others start it there.
    double shift = 0;
    // With the origin at 10 and a box from 10 to 30, alignment 2 shifts by 10 and the box becomes
    // 0 to 20; alignment 3 shifts by 20 and it becomes -10 to 10. Empty text has a box of no
    // width, so the shift is 0.
    if (alignment == 2) shift = (box.right - content->origin.x) / 2;
    if (alignment == 3) shift = box.right - content->origin.x;
    content->origin.x -= shift;
    ShapeState state;
    state.kind = ShapeText;
    // PlacedTextGlyphs later reads nodes 0, 1 and 3 of a four-node outline as top-left, top-right
    // and bottom-left, so the corner order matters.
    state.outline = std::make_shared<CurveData>(RectangleOutline(box.left - shift, box.bottom, box.right - shift, box.top));
    state.text = content;
    state.style.filled = true;
    state.style.fill = Rgb{0, 0, 0};
    state.style.outlined = false;
    return AddShape(std::move(state));
}

namespace {

// Works in place and goes down through group members and clip contents. Groups keep their own
// kind; what changes is the shapes inside them.
void ConvertToCurve(Shape& shape) {
    const ShapeState& state = shape.State();
    switch (state.kind) {
        case ShapeRectangle:
        case ShapeEllipse:
        case ShapePolygon:
            // The outline of these kinds is already stored as curve data, so changing the kind is
            // enough.
            shape.MutableState().kind = ShapeCurve;
            break;
        case ShapeText: {
            // The glyphs must be made before the state is changed, because PlacedTextGlyphs reads
            // both the text and the box outline that are replaced below.
            geometry::Paths glyphs = PlacedTextGlyphs(state);
            ShapeState& changed = shape.MutableState();
            changed.kind = ShapeCurve;
            changed.outline = std::make_shared<CurveData>(FromKernel(glyphs));
            changed.text.reset();
            break;
        }
        case ShapeGroup:
        case ShapeContourGroup:
        case ShapeBlendGroup:
            for (const ShapePtr& member : shape.Members()) ConvertToCurve(*member);
            break;
        default:
            // Curves stay as they are; bitmaps cannot become curves.
            break;
    }
    // This runs after the switch for each kind, so a curve or bitmap that itself stays as it is
    // still has its clip contents converted.
    for (const ShapePtr& content : shape.ClipContents()) ConvertToCurve(*content);
}

}  // namespace

void Shape::TurnIntoCurve() {
    Enter("IVGShape.TurnIntoCurve");
    Document::ChangeScope scope(Doc());
    ConvertToCurve(*this);
}

void SelectionShape::TurnIntoCurve() {
    Enter("IVGShape.TurnIntoCurve");
    // One scope spans the whole selection rather than one per shape.
    Document::ChangeScope scope(Doc());
    for (const ShapePtr& shape : Members()) ConvertToCurve(*shape);
}

}  // namespace glimra::drawhost
