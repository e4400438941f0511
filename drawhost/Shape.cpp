/*
 * Carries out the operations on a single model shape and splits text into placed lines. Interface
 * methods first call Enter, which raises if the shape is deleted, then convert between document
 * units and the millimetres held in the state. Changes to a shape in the document go through
 * MutableState, which journals the old state once per journal stamp, while fresh copies are moved
 * without journaling before they are inserted. Groups have no outline to draw, so bounds and moves
 * recurse into their members.
 */
#include "drawhost/Shape.h"

#include <algorithm>

#include "drawhost/CurveObjects.h"
#include "drawhost/Document.h"
#include "drawhost/HostResults.h"
#include "drawhost/ShapeCollections.h"
#include "drawhost/StyleObjects.h"
#include "hostapi/HostError.h"

namespace glimra::drawhost {

std::vector<TextLine> TextLines(const TextContent& content) {
    // A point is 1/72 inch and an inch is 25.4 mm, so a size of 12 gives an em of about 4.233 mm.
    const double em = content.size * 25.4 / 72;
    std::vector<TextLine> lines;
    Point offset;  // in ems
    std::size_t begin = 0;
    // Runs once more than there are line breaks: an empty text still yields one empty line, and a
    // break at the very end yields an empty last line.
    while (true) {
        const std::size_t end = content.text.find(L'\n', begin);
        const std::size_t index = lines.size();
        // The offset carries over between lines, so a line without an entry is placed relative to
        // the one before, keeping its x. With no entries at size 12, the second line has y = -1.2
        // ems and starts about 5.08 mm below the origin; the first stays on the origin.
        if (index < content.lineStarts.size()) offset = content.lineStarts[index];
        else if (index > 0) offset.y -= DefaultLineHeightEms;
        lines.push_back(TextLine{content.text.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin),
                                 Point{content.origin.x + offset.x * em, content.origin.y + offset.y * em}});
        if (end == std::wstring::npos) break;
        begin = end + 1;
    }
    return lines;
}

using namespace hostapi;

Shape::Shape(std::weak_ptr<Document> document, ShapeState state)
    : document_(std::move(document)), state_(std::move(state)) {}

// The cast fails for null and for a foreign object alike, so the message tells them apart. A
// SelectionShape also fails here, as it is not a Shape.
ShapePtr AsModelShape(const IVGShapePtr& shape) {
    auto model = std::dynamic_pointer_cast<Shape>(shape);
    if (!model) throw HostError(shape ? "The shape does not belong to this host" : "No shape was given");
    return model;
}

std::shared_ptr<Document> Shape::DocPtr() const { return LockDocument(document_); }

// The temporary shared pointer ends with this call, so the reference does not keep the document
// alive. Use DocPtr where it must be held.
Document& Shape::Doc() const { return *DocPtr(); }

ShapeState& Shape::MutableState() {
    Document& document = Doc();
    // Equal stamps mean the old state is already recorded for this step, so many changes in one
    // step cost one undo entry.
    if (journalStamp_ != document.JournalStamp()) {
        // The record owns the shape, so undo can still reach it after others let go. The saved
        // state shares its outline and text by pointer, which keeps the copy small.
        document.Record([self = shared_from_this(), old = state_] {
            self->state_ = old;
            // The version goes up on undo too, not back: returning to an earlier number could make
            // bounds cached for the undone state look current.
            ++self->stateVersion_;
        });
        journalStamp_ = document.JournalStamp();
    }
    // The caller may change the outline in place.
    ++stateVersion_;
    return state_;
}

// Copy on write. MutableState must run first: its undo record shares the outline, which raises the
// use count and forces a copy here. Later calls in the same step find a count of 1, if nobody else
// shares it, and edit in place.
CurveData& Shape::MutableOutline() {
    ShapeState& state = MutableState();
    if (!state.outline || state.outline.use_count() > 1)
        state.outline = std::make_shared<CurveData>(state.outline ? *state.outline : CurveData{});
    // Made non-const by make_shared above or when the shape was built.
    return const_cast<CurveData&>(*state.outline);
}

void Shape::SetOutline(CurveData outline) {
    MutableState().outline = std::make_shared<CurveData>(std::move(outline));
}

// A shape's own flag can stay true while an enclosing group is erased, so the whole chain of
// parents is asked.
bool Shape::Alive() const {
    if (!alive_) return false;
    ShapePtr parent = parent_.shape.lock();
    return !parent || parent->Alive();
}

void Shape::CheckAlive() const {
    if (!Alive()) throw HostError("The shape has been deleted");
}

void Shape::Enter(const char* operation) const {
    Doc().Enter(operation);
    CheckAlive();
}

bool Shape::IsGroupLike() const {
    return state_.kind == ShapeGroup || state_.kind == ShapeContourGroup || state_.kind == ShapeBlendGroup;
}

// Climbs to the outermost shape, because nested shapes are given a null layer and only the top one
// names it.
Layer* Shape::TopLayer() const {
    const Shape* shape = this;
    while (ShapePtr parent = shape->parent_.shape.lock()) shape = parent.get();
    return shape->parent_.layer;
}

Box Shape::Bounds() const {
    if (IsGroupLike()) {
        // A group without members returns the box as constructed, with nothing added.
        Box box;
        for (const ShapePtr& member : members_) box.Add(member->Bounds());
        return box;
    }
    return OutlineBounds();
}

Box Shape::OutlineBounds() const {
    if (!state_.outline) return Box{};
    // The box is reused only if both the version and the outline's address match, so an outline
    // replaced or edited through MutableState is measured again.
    if (boundsVersion_ != stateVersion_ || boundsOutline_ != state_.outline.get()) {
        bounds_ = CurveBounds(*state_.outline);
        boundsVersion_ = stateVersion_;
        boundsOutline_ = state_.outline.get();
    }
    return bounds_;
}

// The flag affects only the shape the call starts from; nested shapes are added whatever it says.
// Members come before clip contents.
void Shape::CollectDeep(ShapeList& into, bool includeSelf) const {
    if (includeSelf) into.push_back(std::const_pointer_cast<Shape>(shared_from_this()));
    for (const ShapePtr& member : members_) member->CollectDeep(into, true);
    for (const ShapePtr& content : clipContents_) content->CollectDeep(into, true);
}

// Outline, text and bitmap stay shared with the original through the copied state. The returned
// root has no parent and is not yet alive, so its descendants also report not alive, although
// their own flags are set, until the root is inserted.
ShapePtr Shape::CloneDeep() const {
    auto clone = std::make_shared<Shape>(document_, state_);
    auto adopt = [&](const ShapeList& from, SiblingList& into, bool clip) {
        for (const ShapePtr& child : from) {
            ShapePtr copy = child->CloneDeep();
            copy->parent_ = ShapeParent{nullptr, clone, clip};
            copy->alive_ = true;
            into.push_back(copy);
        }
    };
    adopt(members_, clone->members_, false);
    adopt(clipContents_, clone->clipContents_, true);
    return clone;
}

namespace {

// The pivot and the text origin; the text is shared between states, so it
// is copied before it moves.
void TranslateMarks(ShapeState& state, double dx, double dy) {
    if (state.hasPivot) {
        state.pivot.x += dx;
        state.pivot.y += dy;
    }
    if (state.text) {
        auto text = std::make_shared<TextContent>(*state.text);
        text->origin.x += dx;
        text->origin.y += dy;
        state.text = text;
    }
}

}  // namespace

// The early return keeps a zero move out of the journal. Asking for the state twice still records
// once, as the stamp matches the second time. Clip contents move along with their container.
void Shape::TranslateMm(double dx, double dy) {
    if (dx == 0.0 && dy == 0.0) return;
    if (!IsGroupLike()) TranslateCurve(MutableOutline(), dx, dy);
    TranslateMarks(MutableState(), dx, dy);
    for (const ShapePtr& member : members_) member->TranslateMm(dx, dy);
    for (const ShapePtr& content : clipContents_) content->TranslateMm(dx, dy);
}

// Works on the state directly, so nothing is journaled. The outline is always copied before it
// moves, because a fresh clone shares it with the original, which would otherwise shift too.
void Shape::TranslateMmDetached(double dx, double dy) {
    if (dx == 0.0 && dy == 0.0) return;
    if (!IsGroupLike() && state_.outline) {
        ++stateVersion_;
        auto moved = std::make_shared<CurveData>(*state_.outline);
        TranslateCurve(*moved, dx, dy);
        state_.outline = moved;
    }
    TranslateMarks(state_, dx, dy);
    for (const ShapePtr& member : members_) member->TranslateMmDetached(dx, dy);
    for (const ShapePtr& content : clipContents_) content->TranslateMmDetached(dx, dy);
}

// --- IVGShape ---

int Shape::KindGet() {
    Enter("IVGShape.KindGet");
    return state_.kind;
}

HostString Shape::LabelGet() {
    Enter("IVGShape.LabelGet");
    return state_.label;
}

void Shape::LabelSet(const HostString& label) {
    Enter("IVGShape.LabelSet");
    Document::ChangeScope scope(Doc());
    MutableState().label = label;
}

double Shape::XPosGet() {
    Enter("IVGShape.XPosGet");
    // The document decides which point of the bounds counts as the position.
    return Doc().FromMm(Doc().AnchorPoint(Bounds()).x);
}

double Shape::YPosGet() {
    Enter("IVGShape.YPosGet");
    return Doc().FromMm(Doc().AnchorPoint(Bounds()).y);
}

void Shape::XPosSet(double x) {
    Enter("IVGShape.XPosSet");
    Document& document = Doc();
    Document::ChangeScope scope(document);
    // The target becomes a shift: with the anchor at 10 mm and x equal to 25 mm, everything moves
    // by 15 mm.
    TranslateMm(document.ToMm(x) - document.AnchorPoint(Bounds()).x, 0.0);
}

void Shape::YPosSet(double y) {
    Enter("IVGShape.YPosSet");
    Document& document = Doc();
    Document::ChangeScope scope(document);
    TranslateMm(0.0, document.ToMm(y) - document.AnchorPoint(Bounds()).y);
}

void Shape::PosSet(double x, double y) {
    Enter("IVGShape.PosSet");
    Document& document = Doc();
    Document::ChangeScope scope(document);
    // Read once before the move, so both shifts are measured from the same place.
    Point anchor = document.AnchorPoint(Bounds());
    TranslateMm(document.ToMm(x) - anchor.x, document.ToMm(y) - anchor.y);
}

double Shape::WidthGet() {
    Enter("IVGShape.WidthGet");
    return Doc().FromMm(Bounds().Width());
}

double Shape::HeightGet() {
    Enter("IVGShape.HeightGet");
    return Doc().FromMm(Bounds().Height());
}

double Shape::BoundsLeftGet() {
    Enter("IVGShape.BoundsLeftGet");
    return Doc().FromMm(Bounds().left);
}

double Shape::BoundsTopGet() {
    Enter("IVGShape.BoundsTopGet");
    return Doc().FromMm(Bounds().top);
}

double Shape::BoundsRightGet() {
    Enter("IVGShape.BoundsRightGet");
    return Doc().FromMm(Bounds().right);
}

double Shape::BoundsBottomGet() {
    Enter("IVGShape.BoundsBottomGet");
    return Doc().FromMm(Bounds().bottom);
}

double Shape::AngleGet() {
    Enter("IVGShape.AngleGet");
    return state_.angle;
}

double Shape::PivotXGet() {
    Enter("IVGShape.PivotXGet");
    // Without a pivot of its own the shape reports the centre of its current bounds, which follows
    // later changes.
    return Doc().FromMm(state_.hasPivot ? state_.pivot.x : Bounds().Centre().x);
}

double Shape::PivotYGet() {
    Enter("IVGShape.PivotYGet");
    return Doc().FromMm(state_.hasPivot ? state_.pivot.y : Bounds().Centre().y);
}

void Shape::MoveBy(double dx, double dy) {
    Enter("IVGShape.MoveBy");
    Document& document = Doc();
    Document::ChangeScope scope(document);
    // The same conversion serves offsets here and positions in PosSet, so it has to be a pure
    // scale without an origin shift.
    TranslateMm(document.ToMm(dx), document.ToMm(dy));
}

IVGShapesPtr Shape::ChildShapesGet() {
    Enter("IVGShape.ChildShapesGet");
    // The collection gets its own list, so members added or removed later do not show in it.
    return std::make_shared<ShapeCollection>(document_, members_);
}

// Finds the nearest container, climbing through groups: a shape in a group inside a container
// still reports that container. Null means no enclosing container.
IVGShapePtr Shape::ContainerShapeGet() {
    Enter("IVGShape.ContainerShapeGet");
    const Shape* shape = this;
    while (ShapePtr parent = shape->parent_.shape.lock()) {
        if (shape->parent_.clipContents) return parent;
        shape = parent.get();
    }
    return nullptr;
}

namespace {

// The place of a shape in the whole stacking order: layer, then the index
// at every level (clip contents after a container's members).
std::vector<std::size_t> StackingKey(const Document& document, const Shape& shape) {
    // Collected from the shape outwards and then reversed. A first member of the top shape at
    // index 2 on the layer at index 1 gets {1, 2, 0}.
    std::vector<std::size_t> key;
    const Shape* current = &shape;
    while (true) {
        std::size_t index = document.IndexInParent(*current);
        // The large offset puts clip content 0 after any realistic member index of the same
        // container.
        if (current->Parent().clipContents) index += std::size_t{1} << 40;
        key.push_back(index);
        ShapePtr parent = current->ParentShape();
        if (!parent) break;
        current = parent.get();
    }
    const auto& layers = document.Layers();
    std::size_t layerIndex = 0;
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].get() == current->Parent().layer) layerIndex = i;
    key.push_back(layerIndex);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

HostBool Shape::OrderCompare(const IVGShapePtr& other) {
    Enter("IVGShape.OrderCompare");
    ShapePtr model = AsModelShape(other);
    model->CheckAlive();
    const Document& document = Doc();
    // Vectors compare element by element and a prefix sorts first, so a parent comes before its
    // own children. A shape compared with itself gives false.
    return ToHostBool(StackingKey(document, *this) < StackingKey(document, *model));
}

IVGShapePtr Shape::CopyWithOffset(double dx, double dy) {
    Enter("IVGShape.CopyWithOffset");
    Document& document = Doc();
    Document::ChangeScope scope(document);
    // The copy is moved while still detached, so only its insertion concerns the document,
    // directly after the original.
    ShapePtr copy = CloneDeep();
    copy->TranslateMmDetached(document.ToMm(dx), document.ToMm(dy));
    document.Insert(copy, parent_, document.IndexInParent(*this) + 1);
    document.Session().currentShape = copy;
    return copy;
}

void Shape::Erase() {
    Enter("IVGShape.Erase");
    Document& document = Doc();
    Document::ChangeScope scope(document);
    document.EraseShape(shared_from_this());
}

void Shape::SelectionAdd() {
    Enter("IVGShape.SelectionAdd");
    Document& document = Doc();
    Document::ChangeScope scope(document);
    document.Select(shared_from_this());
}

void Shape::SelectionRemove() {
    Enter("IVGShape.SelectionRemove");
    Document& document = Doc();
    Document::ChangeScope scope(document);
    document.Deselect(shared_from_this());
}

void Shape::ApplyCommand() { Enter("IVGShape.ApplyCommand"); }

IVGCurvePtr Shape::GeometryGet() {
    Enter("IVGShape.GeometryGet");
    if (IsGroupLike()) throw HostError("A group has no curve of its own");
    return CurveObject::ForShape(shared_from_this());
}

IVGFillPtr Shape::FillObjectGet() {
    Enter("IVGShape.FillObjectGet");
    return std::make_shared<FillObject>(shared_from_this());
}

IVGOutlinePtr Shape::OutlineObjectGet() {
    Enter("IVGShape.OutlineObjectGet");
    return std::make_shared<OutlineObject>(shared_from_this());
}

// Three cases: a container hands out its contents and changes nothing, a group is dissolved into
// its members, and a curve with several subpaths becomes one shape for each. A shape with at most
// one subpath comes back alone and unchanged.
IVGShapeRangePtr Shape::SplitIntoPieces() {
    Enter("IVGShape.SplitIntoPieces");
    Document& document = Doc();
    ShapePtr self = shared_from_this();
    if (!clipContents_.empty()) {
        // The contents of a container: what is merged into this range later
        // goes back into the container.
        auto range = std::make_shared<ShapeRange>(document_, clipContents_);
        range->BindToContainer(self);
        return range;
    }
    Document::ChangeScope scope(document);
    if (IsGroupLike()) {
        // A copy, because detaching members changes the list being walked.
        ShapeList members = members_;
        std::size_t index = document.IndexInParent(*this);
        ShapeParent place = parent_;
        for (const ShapePtr& member : members) document.Detach(member);
        // A group at index 4 with three members puts them at 5, 6 and 7 in their old order, while
        // the group still holds its own index.
        for (std::size_t i = 0; i < members.size(); ++i) document.Insert(members[i], place, index + 1 + i);
        // Erased last, once the members have left it; a shape still inside an erased group counts
        // as deleted.
        document.EraseShape(self);
        return std::make_shared<ShapeRange>(document_, members);
    }
    ShapeList pieces{self};
    if (state_.outline && state_.outline->subPaths.size() > 1) {
        // Copied before SetOutline replaces the outline, since the remaining pieces are still read
        // from it.
        CurveData whole = *state_.outline;
        CurveData first;
        first.subPaths.push_back(whole.subPaths.front());
        // This shape stays as the first piece, keeping its identity, label and place.
        SetOutline(std::move(first));
        std::size_t index = document.IndexInParent(*this);
        for (std::size_t i = 1; i < whole.subPaths.size(); ++i) {
            // New pieces inherit style, angle and pivot but not the label. With three subpaths and
            // this shape at index 2, they land at 3 and 4.
            ShapeState state = state_;
            state.label.clear();
            CurveData piece;
            piece.subPaths.push_back(whole.subPaths[i]);
            state.outline = std::make_shared<CurveData>(std::move(piece));
            auto shape = std::make_shared<Shape>(document_, std::move(state));
            document.Insert(shape, parent_, index + i);
            pieces.push_back(shape);
        }
    }
    return std::make_shared<ShapeRange>(document_, pieces);
}

}  // namespace glimra::drawhost
