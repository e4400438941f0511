/*
 * Implements two lists of shapes: a read-only collection that can be counted, indexed and
 * searched, and a range that can also grow, be copied, erased, selected or merged, and that
 * carries its own pivot. Both hold shared pointers in a list separate from the document's, so an
 * erased shape stays counted. Methods treat such shapes differently: bounds, search and erasing
 * skip them, while selecting and merging raise. Merging is the most order-dependent part, since it
 * reads places in the document before it detaches anything.
 */
#include "drawhost/ShapeCollections.h"

#include <functional>

#include "drawhost/Document.h"
#include "drawhost/SelectionShape.h"
#include "hostapi/HostError.h"

namespace glimra::drawhost {

using namespace hostapi;

namespace {

// Indexes start at 1: with three shapes, 1 to 3 are valid and 0 or 4 raises.
ShapePtr ItemOf(const ShapeList& shapes, int index) {
    if (index < 1 || index > static_cast<int>(shapes.size())) throw HostError("Index out of range");
    return shapes[index - 1];
}

// The shapes an interface pointer stands for: one shape, or every member
// of the selection pseudo-shape.
ShapeList ShapesOf(const IVGShapePtr& shape) {
    // Tested first, because AsModelShape raises for the selection.
    if (auto selection = std::dynamic_pointer_cast<SelectionShape>(shape)) return selection->Members();
    ShapePtr model = AsModelShape(shape);
    model->CheckAlive();
    return {model};
}

}  // namespace

ShapeCollection::ShapeCollection(std::weak_ptr<Document> document, ShapeList shapes)
    : document_(std::move(document)), shapes_(std::move(shapes)) {}

void ShapeCollection::Enter(const char* operation) const { LockDocument(document_)->Enter(operation); }

int ShapeCollection::CountGet() {
    Enter("IVGShapes.CountGet");
    return static_cast<int>(shapes_.size());
}

IVGShapePtr ShapeCollection::ItemAt(const HostVariant& index) {
    Enter("IVGShapes.ItemAt");
    return ItemOf(shapes_, index.Index);
}

IVGShapeRangePtr ShapeCollection::SearchAll(const HostString& name, int kind, int depth, const HostString&) {
    Enter("IVGShapes.SearchAll");
    ShapeList found;
    // Held in a std::function so that the lambda can call itself. An empty name and kind 0 each
    // match everything. A shape listed twice, or listed together with its group, can be found
    // twice.
    std::function<void(const ShapePtr&, int)> visit = [&](const ShapePtr& shape, int level) {
        // Skipping the whole subtree loses nothing, since shapes inside an erased one are not
        // alive either.
        if (!shape->Alive()) return;
        bool matches = (name.empty() || shape->State().label == name) && (kind == 0 || shape->State().kind == kind);
        if (matches) found.push_back(shape);
        // Depth 0 looks at the listed shapes only, 1 adds their direct members and clip contents,
        // and a negative depth has no limit.
        if (depth >= 0 && level >= depth) return;
        for (const ShapePtr& member : shape->Members()) visit(member, level + 1);
        for (const ShapePtr& content : shape->ClipContents()) visit(content, level + 1);
    };
    for (const ShapePtr& shape : shapes_) visit(shape, 0);
    return std::make_shared<ShapeRange>(document_, std::move(found));
}

IVGShapeRangePtr ShapeCollection::AsRangeGet() {
    Enter("IVGShapes.AsRangeGet");
    return std::make_shared<ShapeRange>(document_, shapes_);
}

// --- ShapeRange ---

ShapeRange::ShapeRange(std::weak_ptr<Document> document, ShapeList shapes)
    : document_(std::move(document)), shapes_(std::move(shapes)) {}

std::shared_ptr<ShapeRange> AsModelRange(const IVGShapeRangePtr& range) {
    auto model = std::dynamic_pointer_cast<ShapeRange>(range);
    if (!model) throw HostError(range ? "The range does not belong to this host" : "No range was given");
    return model;
}

Document& ShapeRange::Doc() const {
    auto document = document_.lock();
    if (!document) throw HostError("No document is open");
    return *document;
}

void ShapeRange::Enter(const char* operation) const { Doc().Enter(operation); }

Box ShapeRange::BoundsMm() const {
    Box box;
    for (const ShapePtr& shape : shapes_)
        if (shape->Alive()) box.Add(shape->Bounds());
    return box;
}

// Each axis falls back on its own: with only x set to 30 and the bounds centred on (10, 20), the
// pivot is (30, 20).
Point ShapeRange::PivotMm() const {
    Point centre = BoundsMm().Centre();
    return {pivotX_.value_or(centre.x), pivotY_.value_or(centre.y)};
}

// An absent value leaves that axis as it was, so this cannot clear a pivot already set.
void ShapeRange::SetPivotMm(std::optional<double> x, std::optional<double> y) {
    if (x) pivotX_ = x;
    if (y) pivotY_ = y;
}

int ShapeRange::CountGet() {
    Enter("IVGShapeRange.CountGet");
    return static_cast<int>(shapes_.size());
}

IVGShapePtr ShapeRange::ItemAt(const HostVariant& index) {
    Enter("IVGShapeRange.ItemAt");
    return ItemOf(shapes_, index.Index);
}

IVGShapesPtr ShapeRange::MemberShapesGet() {
    Enter("IVGShapeRange.MemberShapesGet");
    return std::make_shared<ShapeCollection>(document_, shapes_);
}

void ShapeRange::Append(const IVGShapePtr& shape) {
    Enter("IVGShapeRange.Append");
    // Duplicates are not filtered out. A deleted shape raises before anything is added.
    for (const ShapePtr& each : ShapesOf(shape)) shapes_.push_back(each);
}

void ShapeRange::AppendRange(const IVGShapeRangePtr& range) {
    Enter("IVGShapeRange.AppendRange");
    auto model = AsModelRange(range);
    ShapeList added = model->shapes_;  // the range may be this one
    shapes_.insert(shapes_.end(), added.begin(), added.end());
}

void ShapeRange::MakeSelection() {
    Enter("IVGShapeRange.MakeSelection");
    Document& document = Doc();
    // All shapes are checked before the change begins, so one deleted shape leaves the selection
    // as it was.
    for (const ShapePtr& shape : shapes_) shape->CheckAlive();
    Document::ChangeScope scope(document);
    document.SetSelection(shapes_);
}

IVGShapeRangePtr ShapeRange::CopyWithOffset(double dx, double dy) {
    Enter("IVGShapeRange.CopyWithOffset");
    Document& document = Doc();
    Document::ChangeScope scope(document);
    ShapeList copies;
    // Each copy goes directly after its own original, not at the end as a block, and the last copy
    // ends up as the current shape.
    for (const ShapePtr& shape : shapes_) copies.push_back(AsModelShape(shape->CopyWithOffset(dx, dy)));
    auto range = std::make_shared<ShapeRange>(document_, std::move(copies));
    // The copy turns about the point that corresponds to this range's centre.
    if (pivotX_ || pivotY_) {
        // Only an explicit pivot is carried over; otherwise the copy's pivot follows its own
        // bounds. A pivot at 30 mm copied by 5 mm lands at 35 mm.
        Point pivot = PivotMm();
        range->SetPivotMm(pivot.x + document.ToMm(dx), pivot.y + document.ToMm(dy));
    }
    return range;
}

void ShapeRange::EraseAll() {
    Enter("IVGShapeRange.EraseAll");
    Document& document = Doc();
    Document::ChangeScope scope(document);
    // Checked inside the loop, because erasing a group earlier in the list also ends the life of
    // members listed after it.
    for (const ShapePtr& shape : shapes_)
        if (shape->Alive()) document.EraseShape(shape);
}

// The result depends on the range: a bound range returns its shapes to the container, a single
// shape comes back as it is, plain curves become one curve, and anything else becomes a group.
IVGShapePtr ShapeRange::MergeToOne() {
    Enter("IVGShapeRange.MergeToOne");
    Document& document = Doc();
    for (const ShapePtr& shape : shapes_) shape->CheckAlive();
    Document::ChangeScope scope(document);
    // Handled before the empty check, so an empty bound range simply returns its container.
    if (ShapePtr container = BoundContainer()) {
        container->CheckAlive();
        for (const ShapePtr& shape : shapes_) {
            // Shapes already in the container are left alone and keep their stacking position; the
            // others are appended after them.
            if (shape->ParentShape() == container && shape->Parent().clipContents) continue;
            document.Detach(shape);
            document.Append(shape, ShapeParent{nullptr, container, true});
        }
        return container;
    }
    if (shapes_.empty()) throw HostError("The range is empty");
    if (shapes_.size() == 1) return shapes_.front();
    bool allCurves = true;
    // Combining would drop the clip contents of all but the first curve, so
    // curves holding contents are grouped instead.
    for (const ShapePtr& shape : shapes_)
        allCurves = allCurves && shape->State().kind == ShapeCurve && shape->ClipContents().empty();
    const ShapePtr& first = shapes_.front();
    if (allCurves) {
        // Combined into the first curve, which keeps its name and style.
        CurveData combined = *first->State().outline;
        for (std::size_t i = 1; i < shapes_.size(); ++i) {
            const CurveData& more = *shapes_[i]->State().outline;
            combined.subPaths.insert(combined.subPaths.end(), more.subPaths.begin(), more.subPaths.end());
            // Erased only after its subpaths are copied. The style and label of the later curves
            // go with them.
            document.EraseShape(shapes_[i]);
        }
        first->SetOutline(std::move(combined));
        return first;
    }
    ShapeState state;
    state.kind = ShapeGroup;
    auto group = std::make_shared<Shape>(document_, std::move(state));
    // Place and index are taken now, as a copy, because detaching the first shape ends its link to
    // them.
    ShapeParent place = first->Parent();
    std::size_t index = document.IndexInParent(*first);
    // The group takes the first shape's place once the members below it in
    // the same list have left.
    const SiblingList* firstSiblings = &document.ChildrenOf(place);
    // Only shapes below the first one in the same list shift its index. With the first at 5 and
    // others at 2 and 7, one leaves below, so the group goes in at 4.
    std::size_t leavingBelow = 0;
    for (const ShapePtr& shape : shapes_)
        if (&document.ChildrenOf(shape->Parent()) == firstSiblings &&
            document.IndexInParent(*shape) < index)
            ++leavingBelow;
    index -= leavingBelow;
    // All shapes leave before the group goes in, which is the situation the corrected index was
    // worked out for.
    for (const ShapePtr& shape : shapes_) document.Detach(shape);
    document.Insert(group, place, index);
    // Members are stacked in the order of the range, which may differ from their earlier stacking
    // order.
    for (const ShapePtr& shape : shapes_) document.Append(shape, ShapeParent{nullptr, group, false});
    document.Session().currentShape = group;
    return group;
}

double ShapeRange::PivotXGet() {
    Enter("IVGShapeRange.PivotXGet");
    return Doc().FromMm(PivotMm().x);
}

double ShapeRange::PivotYGet() {
    Enter("IVGShapeRange.PivotYGet");
    return Doc().FromMm(PivotMm().y);
}

void ShapeRange::PivotXSet(double x) {
    Enter("IVGShapeRange.PivotXSet");
    // Kept in millimetres, because PivotMm combines it with a centre in millimetres.
    pivotX_ = Doc().ToMm(x);
}

void ShapeRange::PivotYSet(double y) {
    Enter("IVGShapeRange.PivotYSet");
    pivotY_ = Doc().ToMm(y);
}

double ShapeRange::ValueAGet() {
    Enter("IVGShapeRange.ValueAGet");
    Box box = BoundsMm();
    // The left edge of the living shapes; a range with nothing to measure gives 0.
    return Doc().FromMm(box.Empty() ? 0.0 : box.left);
}

double ShapeRange::ValueBGet() {
    Enter("IVGShapeRange.ValueBGet");
    Box box = BoundsMm();
    // The bottom edge, with the same 0 for an empty box.
    return Doc().FromMm(box.Empty() ? 0.0 : box.bottom);
}

}  // namespace glimra::drawhost
