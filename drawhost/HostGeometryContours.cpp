// Contours, blends and clipping of the stand-in host.
#include "drawhost/Document.h"
#include "drawhost/HostGeometrySupport.h"
#include "drawhost/HostResults.h"
#include "drawhost/Layer.h"
#include "drawhost/SelectionShape.h"
#include "drawhost/Shape.h"
#include "drawhost/ShapeCollections.h"
#include "drawhost/StyleObjects.h"
#include "drawhost/geometry/Blend.h"
#include "drawhost/geometry/Clip.h"
#include "drawhost/geometry/Offset.h"
#include "hostapi/HostError.h"

namespace glimra::drawhost {

using namespace hostapi;

namespace {

// Upper limit for the steps of both contours and blends, checked before any geometry is computed.
constexpr int MaxEffectSteps = 10000;

// Geometry that cannot be computed (coordinates beyond the kernels' range)
// fails as the host fails.
template <typename Work>
auto Guarded(const char* operation, Work work) {
    // A HostError passes through unchanged, so its text is not prefixed twice. Any other standard
    // exception becomes a HostError that starts with the operation's name.
    try {
        return work();
    } catch (const HostError&) {
        throw;
    } catch (const std::exception& error) {
        throw HostError(std::string(operation) + ": " + error.what());
    }
}

std::weak_ptr<Document> WeakDoc(Document& doc) { return doc.shared_from_this(); }

// A null shape, or one without a top layer, falls back to the active layer. It throws only when
// there is no active layer either.
Layer& LayerFor(Document& doc, const ShapePtr& shape) {
    Layer* layer = shape ? shape->TopLayer() : nullptr;
    if (layer) return *layer;
    if (auto active = doc.ActiveLayer()) return *active;
    throw HostError("The document has no layer");
}

// A group of the given kind on the layer, holding one curve shape per
// entry of `curves`, in order; nothing is made when there are none.
ShapePtr MakeEffectGroup(Document& doc, Layer& layer, int kind, const std::vector<geometry::Paths>& curves,
                         const std::vector<ShapeStyle>& styles) {
    // The null group travels on into the EffectObject, whose getters then return null and whose
    // SplitToShapes throws.
    if (curves.empty()) return nullptr;
    ShapeState groupState;
    groupState.kind = kind;
    ShapePtr group = layer.AddShape(std::move(groupState));
    for (size_t i = 0; i < curves.size(); ++i) {
        ShapeState state;
        state.kind = ShapeCurve;
        state.outline = std::make_shared<CurveData>(FromKernel(curves[i]));
        // When there are more curves than styles, the last style serves the rest: a contour passes
        // one style for all its curves, a blend one per step. The list must hold at least one
        // entry, or the subtraction would wrap around.
        state.style = styles[std::min(i, styles.size() - 1)];
        doc.Append(std::make_shared<Shape>(WeakDoc(doc), std::move(state)), ShapeParent{nullptr, group, false});
    }
    return group;
}

// The area is what gets offset, while the source only supplies the style and the layer. The two
// differ for a selection, where the area covers all members and the source is the first.
HostEffectPtr MakeContour(Document& doc, const ShapePtr& source, const geometry::Paths& area, int direction,
                          double offset, int steps, const IVGColorPtr& outlineColour, int endShape, int cornerShape,
                          double miterLimit) {
    RequireFinite({offset, miterLimit}, "IVGShape.NewContour");
    if (direction != 0 && direction != 1) throw HostError("IVGShape.NewContour: the direction must be 0 or 1");
    if (!(offset > 0)) throw HostError("IVGShape.NewContour: the offset must be above 0");
    if (steps < 1 || steps > MaxEffectSteps) throw HostError("IVGShape.NewContour: the number of steps is out of range");
    // The offset arrives in the document's unit, while the outlines are in millimetres, so it is
    // converted once here.
    const double distance = doc.ToMm(offset);
    geometry::OffsetOptions options = geometry::OffsetOptionsFromHostCorners(endShape, cornerShape);
    // A limit of 1 or less leaves the options' own mitre limit in force.
    if (miterLimit > 1) options.mitreLimit = miterLimit;
    // Every step is offset from the source itself, so errors do not add up.
    std::vector<geometry::Paths> contours;
    // With an offset of 2 mm and 3 steps, the curves lie 2, 4 and 6 mm from the source.
    for (int k = 1; k <= steps; ++k) {
        geometry::Paths contour = Guarded("IVGShape.NewContour", [&] {
            return geometry::OffsetArea(area, distance * k, direction == 1, options);
        });
        // Later steps lie further in and would be empty too, so the group may hold fewer curves
        // than steps. If the first is already empty, no group is made.
        if (contour.empty()) break;  // an inside contour has closed up
        contours.push_back(std::move(contour));
    }
    ShapeStyle style = source ? source->State().style : ShapeStyle{};
    // Contours are drawn as bare lines, even when the source is filled or has no outline. Without
    // a given colour they keep the source's outline colour.
    style.filled = false;
    style.outlined = true;
    if (outlineColour) style.outline = ColourOf(outlineColour);
    // Opened only after the geometry is ready, so a failed offset throws before the document is
    // touched.
    Document::ChangeScope scope(doc);
    ShapePtr group = MakeEffectGroup(doc, LayerFor(doc, source), ShapeContourGroup, contours, {style});
    return std::make_shared<EffectObject>(EffectObject::Kind::Contour, source, group);
}

// Moves each channel linearly from the first colour to the second and rounds to the nearest whole
// number: from 0 to 255 at weight 0.25 gives 63.75, stored as 64.
Rgb Mix(Rgb a, Rgb b, double w) {
    auto mix = [&](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * w)); };
    return {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
}

// Curves and styles are prepared as two lists that MakeEffectGroup pairs by position, so both must
// run from the first shape towards the second.
HostEffectPtr MakeBlend(Document& doc, const ShapePtr& from, const geometry::Paths& fromPaths, const ShapePtr& to,
                        int steps) {
    if (steps < 1 || steps > MaxEffectSteps) throw HostError("IVGShape.NewBlendTo: the number of steps is out of range");
    const geometry::Paths toPaths = DeepOutline(*to);
    if (fromPaths.empty() || toPaths.empty()) throw HostError("IVGShape.NewBlendTo: a shape without a curve cannot blend");
    const std::vector<geometry::Paths> curves =
        Guarded("IVGShape.NewBlendTo", [&] { return geometry::BlendCurves(fromPaths, toPaths, steps); });
    std::vector<ShapeStyle> styles;
    const ShapeStyle a = from ? from->State().style : to->State().style, b = to->State().style;
    for (int k = 1; k <= steps; ++k) {
        // Starting from the first shape's style means that whatever is not mixed below, such as
        // whether the curve is filled, stays as in that shape for every step.
        ShapeStyle s = a;
        // Dividing by steps + 1 leaves out both ends, which the two shapes themselves already
        // show. Three steps give the weights 0.25, 0.5 and 0.75, so outline widths of 1 and 3
        // yield 1.5, 2 and 2.5.
        const double w = static_cast<double>(k) / (steps + 1);
        s.outline = Mix(a.outline, b.outline, w);
        s.fill = Mix(a.fill, b.fill, w);
        s.outlineWidth = a.outlineWidth + (b.outlineWidth - a.outlineWidth) * w;
        styles.push_back(s);
    }
    Document::ChangeScope scope(doc);
    ShapePtr group = MakeEffectGroup(doc, LayerFor(doc, from ? from : to), ShapeBlendGroup, curves, styles);
    return std::make_shared<EffectObject>(EffectObject::Kind::Blend, from, group);
}

// A selection is replaced by its members, which may be none or several, so callers that need
// exactly one must check the count. Any other shape must still be alive.
ShapeList TargetShapes(const IVGShapePtr& shape, const char* operation) {
    if (!shape) throw HostError(std::string(operation) + ": no shape was given");
    if (auto selection = std::dynamic_pointer_cast<SelectionShape>(shape)) return selection->Members();
    ShapePtr model = AsModelShape(shape);
    model->CheckAlive();
    return {model};
}

// The paths are only strung together, with no union taken, so overlapping shapes keep all their
// edges.
geometry::Paths OutlineOfAll(const ShapeList& shapes) {
    geometry::Paths all;
    for (const ShapePtr& shape : shapes) {
        geometry::Paths more = DeepOutline(*shape);
        all.insert(all.end(), more.begin(), more.end());
    }
    return all;
}

// The parts of the guide shapes' curves inside the area, as one new curve
// shape in the guides' style above the area.
IVGShapePtr MakeClip(Document& doc, const ShapeList& areaShapes, const IVGShapePtr& other, HostBool keepThis,
                     HostBool keepOther) {
    const ShapeList guides = TargetShapes(other, "IVGShape.ClipShapeMake");
    // Computed before the change scope opens, so a failure here leaves both the guides and the
    // area shapes in place.
    const geometry::Paths pieces = Guarded("IVGShape.ClipShapeMake", [&] {
        return geometry::ClipGuidesToArea(OutlineOfAll(guides), OutlineOfAll(areaShapes));
    });
    ShapeState state;
    state.kind = ShapeCurve;
    state.outline = std::make_shared<CurveData>(FromKernel(pieces));
    // Only the first guide's style is used, so pieces cut from differently styled guides all look
    // like the first.
    if (!guides.empty()) state.style = guides.front()->State().style;
    state.style.filled = false;
    Document::ChangeScope scope(doc);
    ShapePtr made = LayerFor(doc, areaShapes.empty() ? nullptr : areaShapes.front()).AddShape(std::move(state));
    // The originals go last, since the new shape's layer is found through the first area shape.
    if (!FromHostBool(keepThis))
        for (const ShapePtr& s : areaShapes) doc.EraseShape(s);
    if (!FromHostBool(keepOther))
        for (const ShapePtr& s : guides) doc.EraseShape(s);
    return made;
}

}  // namespace

// The unnamed arguments, among them two further colours, are accepted for the interface but have
// no effect on the result.
HostEffectPtr Shape::NewContour(int direction, double offset, int steps, int, const IVGColorPtr& outlineColour,
                                const IVGColorPtr&, const IVGColorPtr&, int, int, int endShape, int cornerShape,
                                double miterLimit) {
    Enter("IVGShape.NewContour");
    ShapePtr self = shared_from_this();
    return MakeContour(Doc(), self, DeepOutline(*this), direction, offset, steps, outlineColour, endShape,
                       cornerShape, miterLimit);
}

// Of the blend settings only the target and the number of steps count. The target may be a
// selection, provided it holds exactly one shape.
HostEffectPtr Shape::NewBlendTo(const IVGShapePtr& target, int steps, int, int, double, double, int,
                                const IVGShapePtr&, int, int, int, int) {
    Enter("IVGShape.NewBlendTo");
    const ShapeList targets = TargetShapes(target, "IVGShape.NewBlendTo");
    if (targets.size() != 1) throw HostError("IVGShape.NewBlendTo: blend to one shape");
    return MakeBlend(Doc(), shared_from_this(), DeepOutline(*this), targets.front(), steps);
}

IVGShapePtr Shape::ClipShapeMake(const IVGShapePtr& other, HostBool keepThis, HostBool keepOther) {
    Enter("IVGShape.ClipShapeMake");
    return MakeClip(Doc(), {shared_from_this()}, other, keepThis, keepOther);
}

// All members are offset together as one area, giving a single contour group, with the first
// member supplying the style and layer.
HostEffectPtr SelectionShape::NewContour(int direction, double offset, int steps, int,
                                         const IVGColorPtr& outlineColour, const IVGColorPtr&, const IVGColorPtr&,
                                         int, int, int endShape, int cornerShape, double miterLimit) {
    Enter("IVGShape.NewContour");
    const ShapeList members = Members();
    if (members.empty()) throw HostError("IVGShape.NewContour: nothing is selected");
    return MakeContour(Doc(), members.front(), OutlineOfAll(members), direction, offset, steps, outlineColour,
                       endShape, cornerShape, miterLimit);
}

// The members' outlines are joined into one starting set of curves, while the colours and outline
// width start from the first member alone.
HostEffectPtr SelectionShape::NewBlendTo(const IVGShapePtr& target, int steps, int, int, double, double, int,
                                         const IVGShapePtr&, int, int, int, int) {
    Enter("IVGShape.NewBlendTo");
    const ShapeList members = Members();
    if (members.empty()) throw HostError("IVGShape.NewBlendTo: nothing is selected");
    const ShapeList targets = TargetShapes(target, "IVGShape.NewBlendTo");
    if (targets.size() != 1) throw HostError("IVGShape.NewBlendTo: blend to one shape");
    return MakeBlend(Doc(), members.front(), OutlineOfAll(members), targets.front(), steps);
}

// The whole selection forms the area, and unless keepThis is set every member is erased, not just
// the first.
IVGShapePtr SelectionShape::ClipShapeMake(const IVGShapePtr& other, HostBool keepThis, HostBool keepOther) {
    Enter("IVGShape.ClipShapeMake");
    const ShapeList members = Members();
    if (members.empty()) throw HostError("IVGShape.ClipShapeMake: nothing is selected");
    return MakeClip(Doc(), members, other, keepThis, keepOther);
}

// Null covers three cases: the effect is a blend, no group was made, or the group has since been
// erased, for instance by SplitToShapes.
HostObjectPtr EffectObject::ContourObjectGet() {
    if (group_) group_->Doc().Enter("HostEffect.ContourObjectGet");
    if (kind_ != Kind::Contour || !group_ || !group_->Alive()) return nullptr;
    return group_;
}

HostObjectPtr EffectObject::BlendObjectGet() {
    if (group_) group_->Doc().Enter("HostEffect.BlendObjectGet");
    if (kind_ != Kind::Blend || !group_ || !group_->Alive()) return nullptr;
    return group_;
}

IVGShapeRangePtr EffectObject::SplitToShapes() {
    // This check precedes Enter because the document is reached through the group, so a call
    // without a living group is not counted.
    if (!group_ || !group_->Alive()) throw HostError("HostEffect.SplitToShapes: there is no contour or blend");
    Document& doc = group_->Doc();
    doc.Enter("HostEffect.SplitToShapes");
    Document::ChangeScope scope(doc);
    // The group's shapes take its place, in order; the group goes.
    const ShapeList members = group_->Members();
    const ShapeParent place = group_->Parent();
    const std::size_t index = doc.IndexInParent(*group_);
    // Members leave the group before it is erased, so they are no longer part of it when it goes.
    for (const ShapePtr& member : members) doc.Detach(member);
    // The group still holds its slot during the inserts, hence the + 1. With the group at index 2
    // and three members, they go in at 3, 4 and 5.
    for (std::size_t i = 0; i < members.size(); ++i) doc.Insert(members[i], place, index + 1 + i);
    doc.EraseShape(group_);
    return std::make_shared<ShapeRange>(WeakDoc(doc), members);
}

// Positions count from 1 and include both ends, and -1 as last means up to the end. Of five
// shapes, (2, -1) gives the second to the fifth. A first that is one above last, as in (3, 2), is
// allowed and gives an empty range.
IVGShapeRangePtr ShapeRange::SubRangeGet(int first, int last) {
    Enter("IVGShapeRange.SubRangeGet");
    const int count = static_cast<int>(shapes_.size());
    if (last == -1) last = count;
    if (first < 1 || last > count || first > last + 1)
        throw HostError("IVGShapeRange.SubRangeGet: index out of range");
    return std::make_shared<ShapeRange>(document_, ShapeList(shapes_.begin() + (first - 1), shapes_.begin() + last));
}

}  // namespace glimra::drawhost
