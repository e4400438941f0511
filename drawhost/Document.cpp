/*
 * Keeps the document's layers, selection and undo history in step while shapes are inserted,
 * detached and selected. Structure edits change the sibling lists first and then give Record an
 * inverse action, which joins the open group's journal or becomes a step of its own. Steps and
 * groups also carry a selection snapshot, so StepsBack can run the inverses in reverse order and
 * then put the selection back. Snapshots share their list with the document, which is why the list
 * is copied before it is altered. Each group that is opened must be closed before the history can
 * be cleared.
 */
#include "drawhost/Document.h"

#include <algorithm>

#include "drawhost/CurveObjects.h"
#include "drawhost/HostResults.h"
#include "drawhost/ShapeCollections.h"
#include "hostapi/HostConstants.h"
#include "hostapi/HostError.h"

namespace glimra::drawhost {

using namespace hostapi;

std::shared_ptr<Document> Document::Create(std::shared_ptr<HostSession> session) {
    // The layer is added only after the shared_ptr exists, because AddLayer passes weak_from_this,
    // which is empty inside the constructor.
    std::shared_ptr<Document> document(new Document(std::move(session)));
    document->AddLayer(L"Layer 1");
    return document;
}

Document::Document(std::shared_ptr<HostSession> session) : session_(std::move(session)) {}

// The returned pointer keeps the document alive while the caller works with it, so hold on to it
// rather than locking again for each access.
std::shared_ptr<Document> LockDocument(const std::weak_ptr<Document>& document) {
    auto locked = document.lock();
    if (!locked) throw HostError("The document has been closed");
    return locked;
}

std::shared_ptr<Layer> Document::AddLayer(const HostString& name) {
    auto layer = std::make_shared<Layer>(weak_from_this(), name);
    layers_.push_back(layer);
    // The first layer becomes the active one; later layers leave the choice alone. Adding a layer
    // is not journaled.
    if (!activeLayer_) activeLayer_ = layer;
    return layer;
}

// ToMm multiplies by this factor and FromMm divides by it: 36 points are 36 * 25.4 / 72 = 12.7 mm.
// An unknown unit counts as millimetres.
double Document::MmPerUnit(int unit) {
    switch (unit) {
        case UnitInch: return 25.4;
        case UnitFoot: return 304.8;
        case UnitMillimetre: return 1.0;
        case UnitCentimetre: return 10.0;
        case UnitPoint: return 25.4 / 72.0;
        case UnitMetre: return 1000.0;
        default: return 1.0;
    }
}

// The y axis points up, so top is the larger value. For a box from (10, 0) to (30, 40), top right
// gives (30, 40) and the default, the centre, gives (20, 20). An empty box gives a default Point.
Point Document::AnchorPoint(const Box& box) const {
    if (box.Empty()) return {};
    const double midX = (box.left + box.right) / 2, midY = (box.bottom + box.top) / 2;
    switch (anchor_) {
        case AnchorTopRight: return {box.right, box.top};
        case AnchorTopMiddle: return {midX, box.top};
        case AnchorTopLeft: return {box.left, box.top};
        case AnchorMiddleLeft: return {box.left, midY};
        case AnchorBottomLeft: return {box.left, box.bottom};
        case AnchorBottomMiddle: return {midX, box.bottom};
        case AnchorBottomRight: return {box.right, box.bottom};
        case AnchorMiddleRight: return {box.right, midY};
        default: return {midX, midY};
    }
}

// --- selection ---

ShapeList& Document::MutableSelection() {
    // Copy on write: undo steps and groups may hold this same list as their snapshot, and changing
    // it in place would alter the selection they restore.
    if (selection_.use_count() > 1) selection_ = std::make_shared<ShapeList>(*selection_);
    return *selection_;
}

// Drops the entries whose flag Deselect has cleared and keeps the order of the rest. The selected_
// flag decides; the list may lag behind it until this runs.
void Document::CompactSelection() {
    if (staleSelection_ == 0) return;
    ShapeList& list = MutableSelection();
    std::erase_if(list, [](const ShapePtr& shape) { return !shape->selected_; });
    staleSelection_ = 0;
}

SelectionSnapshot Document::Snapshot() {
    // Compacting first keeps deselected shapes out of the snapshot, since RestoreSelection marks
    // every shape in the list as selected. After that, taking a snapshot only copies a pointer.
    CompactSelection();
    return selection_;
}

void Document::Select(const ShapePtr& shape) {
    if (shape->selected_) return;
    // A shape deselected earlier may still have its old entry. With A and B selected and A then
    // deselected, selecting A again must give B, A; without this step the list would read A, B, A.
    CompactSelection();
    MutableSelection().push_back(shape);
    shape->selected_ = true;
    session_->ViewChanged();
}

void Document::Deselect(const ShapePtr& shape) {
    if (!shape->selected_) return;
    // Taken out lazily: erasing many selected shapes stays linear.
    shape->selected_ = false;
    // A non-zero count tells CompactSelection that the list holds entries to remove.
    ++staleSelection_;
    session_->ViewChanged();
}

void Document::ClearSelection() {
    for (const ShapePtr& shape : *selection_) shape->selected_ = false;
    // A new list instead of clearing the old one, which a snapshot may still share.
    selection_ = std::make_shared<ShapeList>();
    staleSelection_ = 0;
    session_->ViewChanged();
}

void Document::SetSelection(const ShapeList& shapes) {
    ClearSelection();
    for (const ShapePtr& shape : shapes) Select(shape);
}

// Old flags are cleared before new ones are set, so a shape in both lists ends up selected. The
// snapshot's list is adopted without copying; MutableSelection copies it later if it is still
// shared. A null snapshot leaves nothing selected.
void Document::RestoreSelection(const SelectionSnapshot& snapshot) {
    for (const ShapePtr& shape : *selection_) shape->selected_ = false;
    selection_ = snapshot ? std::const_pointer_cast<ShapeList>(snapshot) : std::make_shared<ShapeList>();
    for (const ShapePtr& shape : *selection_) shape->selected_ = true;
    staleSelection_ = 0;
    session_->ViewChanged();
}

const ShapeList& Document::Selection() const {
    // The cast only lets the pending removals happen; which shapes count as selected does not
    // change.
    const_cast<Document*>(this)->CompactSelection();
    return *selection_;
}

// --- undo ---

void Document::NewJournalStamp() { ++journalStamp_; }

void Document::ArmFloor() {
    // Only the first step or group after BeginUserCommand sets the floor. With 3 steps present it
    // becomes 3, and if the command adds 2 more, StepsBack(10) undoes just those 2.
    if (history_.floorSet) return;
    history_.floor = history_.steps.size();
    history_.floorSet = true;
}

void Document::BeginUserCommand() { history_.floorSet = false; }

void Document::Record(std::function<void()> undo) {
    // Inverse actions may run code that records changes; while an undo is running these must not
    // enter the journal again.
    if (undoing_) return;
    ++changeCount_;
    session_->ViewChanged();
    if (history_.open.empty()) {
        // A change made outside any scope still becomes a step of its own.
        ArmFloor();
        // The snapshot is taken now, after the change. An operation that also alters the selection
        // needs a ChangeScope opened beforehand to have the earlier selection restored.
        history_.steps.push_back(UndoStep{L"", {std::move(undo)}, Snapshot()});
        NewJournalStamp();
        return;
    }
    history_.current.undos.push_back(std::move(undo));
}

Document::ChangeScope::ChangeScope(Document& document)
    : document_(document), implicit_(document.history_.open.empty()) {
    // Inside a group or an outer scope this one does nothing, so nested operations all join the
    // outermost step.
    if (!implicit_) return;
    document_.ArmFloor();
    document_.history_.current = UndoStep{L"", {}, document_.Snapshot()};
    // The unnamed group makes Record append to the current step instead of pushing a separate step
    // for each change.
    document_.history_.open.push_back(OpenCommandGroup{L"", 0, document_.history_.current.selectionBefore, {}});
    document_.NewJournalStamp();
}

// Also runs while an exception unwinds, so changes made before a failure still form a step that
// can be undone.
Document::ChangeScope::~ChangeScope() {
    if (!implicit_) return;
    UndoHistory& history = document_.history_;
    history.open.pop_back();
    // Selection changes alone leave no step behind.
    if (!history.current.undos.empty()) history.steps.push_back(std::move(history.current));
    history.current = UndoStep{};
    document_.NewJournalStamp();
}

// Runs the inverses from the newest back to position start, as each relies on the state its change
// left behind. With 5 entries and start 2, entries 4, 3 and 2 run and two remain.
void Document::UndoJournalFrom(std::vector<std::function<void()>>& journal, std::size_t start) {
    undoing_ = true;
    try {
        while (journal.size() > start) {
            auto undo = std::move(journal.back());
            // Removed before it is called, so an inverse that throws is not left in the journal to
            // run twice.
            journal.pop_back();
            undo();
        }
    } catch (...) {
        undoing_ = false;
        throw;
    }
    undoing_ = false;
}

void Document::UndoGroupOpen(const HostString& name) {
    Enter("IVGDocument.UndoGroupOpen");
    SelectionSnapshot before = Snapshot();
    // Only the outermost group starts a new step. A nested one just notes how long the journal is,
    // which marks where its own changes begin.
    if (history_.open.empty()) {
        ArmFloor();
        history_.current = UndoStep{name, {}, before};
    }
    history_.open.push_back(OpenCommandGroup{name, history_.current.undos.size(), std::move(before), {}});
    NewJournalStamp();
    Diagnostics().groups.push_back(GroupEvent{GroupEvent::Open, name, OpenGroupDepth(), 0});
}

void Document::UndoGroupClose() {
    Enter("IVGDocument.UndoGroupClose");
    if (history_.open.empty()) throw HostError("No command group is open");
    OpenCommandGroup closed = std::move(history_.open.back());
    history_.open.pop_back();
    if (history_.open.empty()) {
        // Pushed even when the group recorded nothing, unlike a ChangeScope, so an empty group
        // still counts as one step for StepsBack.
        history_.steps.push_back(std::move(history_.current));
        history_.current = UndoStep{};
    } else {
        // The closed group becomes one sub-step of its parent, and its changes stay in the shared
        // journal.
        history_.open.back().subSteps.push_back({closed.journalStart, closed.selectionBefore});
    }
    NewJournalStamp();
    Diagnostics().groups.push_back(GroupEvent{GroupEvent::Close, closed.name, OpenGroupDepth(), 0});
}

void Document::StepsBack(int count) {
    Enter("IVGDocument.StepsBack");
    Diagnostics().groups.push_back(GroupEvent{GroupEvent::StepsBack, L"", OpenGroupDepth(), count});
    // Must come before the conversions to size_t below, where a negative count would turn into a
    // huge one.
    if (count <= 0) return;
    if (!history_.open.empty()) {
        // Undo the innermost group's last sub-steps, with any change made
        // after them in the same group.
        OpenCommandGroup& group = history_.open.back();
        std::size_t undo = std::min<std::size_t>(count, group.subSteps.size());
        if (undo == 0) return;
        // Copied because the resize below destroys the original. If sub-steps start at 0, 4 and 9
        // in a journal of 12, StepsBack(2) picks the one at 4 and undoes entries 11 down to 4.
        OpenCommandGroup::SubStep first = group.subSteps[group.subSteps.size() - undo];
        group.subSteps.resize(group.subSteps.size() - undo);
        UndoJournalFrom(history_.current.undos, first.journalStart);
        RestoreSelection(first.selectionBefore);
    } else {
        // With no floor set, the whole history is available. The comparison on the next line keeps
        // the unsigned subtraction from wrapping.
        std::size_t floor = history_.floorSet ? history_.floor : 0;
        std::size_t available = history_.steps.size() > floor ? history_.steps.size() - floor : 0;
        std::size_t undo = std::min<std::size_t>(count, available);
        for (std::size_t i = 0; i < undo; ++i) {
            UndoStep step = std::move(history_.steps.back());
            history_.steps.pop_back();
            UndoJournalFrom(step.undos, 0);
            RestoreSelection(step.selectionBefore);
        }
    }
    // Record counts nothing during an undo, so the change is counted here, once per call however
    // many steps were undone. The new stamp makes shapes journal their state afresh.
    ++changeCount_;
    session_->ViewChanged();
    NewJournalStamp();
}

void Document::ClearHistory() {
    // An open group still needs its journal and its entry in the open list when it closes. The
    // reset also drops the floor.
    if (!history_.open.empty()) throw HostError("A command group is open");
    history_ = UndoHistory{};
}

std::vector<HostString> Document::HistoryNames() const {
    std::vector<HostString> names;
    for (const UndoStep& step : history_.steps) names.push_back(step.name);
    return names;
}

// --- structure ---

SiblingList& Document::ChildrenOf(const ShapeParent& parent) {
    // A living parent shape takes precedence over the layer, and clipContents chooses between its
    // two lists. If there is no such shape, the layer is used.
    if (ShapePtr shape = parent.shape.lock()) return parent.clipContents ? shape->clipContents_ : shape->members_;
    if (!parent.layer) throw HostError("The shape has no place in the document");
    return parent.layer->shapes_;
}

std::size_t Document::IndexInParent(const Shape& shape) const {
    std::size_t index = const_cast<Document&>(*this).ChildrenOf(shape.parent_).IndexOf(shape);
    if (index == SiblingList::npos) throw HostError("The shape is not in the document");
    return index;
}

void Document::RawInsert(const ShapePtr& shape, const ShapeParent& parent, std::size_t index) {
    // A shape lies in one place only; it is detached before it moves.
    if (shape->siblingBlock_) throw HostError("The shape is already in the document");
    ChildrenOf(parent).Insert(index, shape);
    // Set only once the list has taken the shape; RawRemove and IndexInParent look the shape up
    // through parent_.
    shape->parent_ = parent;
    ++structureVersion_;
}

// Leaves parent_ as it was, so a caller that needs another value there must set it, as the inverse
// in Insert does.
std::size_t Document::RawRemove(const ShapePtr& shape) {
    std::size_t index = ChildrenOf(shape->parent_).Remove(*shape);
    if (index == SiblingList::npos) throw HostError("The shape is not in the document");
    ++structureVersion_;
    return index;
}

void Document::Insert(const ShapePtr& shape, const ShapeParent& parent, std::size_t index) {
    // Saved before RawInsert overwrites parent_, so undo can return the shape to its former state.
    // Recording comes last, so a refused insertion leaves no inverse behind.
    ShapeParent before = shape->parent_;
    bool wasAlive = shape->alive_;
    RawInsert(shape, parent, index);
    shape->alive_ = true;
    Record([this, shape, before, wasAlive] {
        RawRemove(shape);
        shape->parent_ = before;
        shape->alive_ = wasAlive;
    });
}

void Document::Append(const ShapePtr& shape, const ShapeParent& parent) {
    Insert(shape, parent, ChildrenOf(parent).size());
}

std::size_t Document::Detach(const ShapePtr& shape) {
    if (!shape->alive_) throw HostError("The shape has been deleted");
    ShapeParent before = shape->parent_;
    std::size_t index = RawRemove(shape);
    shape->alive_ = false;
    // The index still fits at undo time because later changes are undone first. The captured
    // pointer keeps the detached shape alive for as long as the history may need it.
    Record([this, shape, before, index] {
        RawInsert(shape, before, index);
        shape->alive_ = true;
    });
    return index;
}

void Document::EraseShape(const ShapePtr& shape) {
    // Comes first, so a shape that is already deleted raises before the selection is touched, and
    // a step recorded here holds the selection from before the shapes are deselected.
    Detach(shape);
    ShapeList deep;
    shape->CollectDeep(deep, true);
    for (const ShapePtr& each : deep) Deselect(each);
}

ShapeList Document::AllShapes() const {
    ShapeList all;
    for (const auto& layer : layers_)
        for (const ShapePtr& shape : layer->shapes_) shape->CollectDeep(all, true);
    return all;
}

// --- IVGDocument ---

int Document::MeasureUnitGet() {
    Enter("IVGDocument.MeasureUnitGet");
    return unit_;
}

void Document::MeasureUnitSet(int unit) {
    Enter("IVGDocument.MeasureUnitSet");
    // The range test relies on the unit constants running from UnitInch to UnitMetre. A rejected
    // value leaves the unit unchanged, and setting it is not journaled, so undo does not bring the
    // old unit back.
    if (unit < UnitInch || unit > UnitMetre) throw HostError("Invalid unit of measure");
    unit_ = unit;
}

int Document::AnchorModeGet() {
    Enter("IVGDocument.AnchorModeGet");
    return anchor_;
}

void Document::AnchorModeSet(int mode) {
    Enter("IVGDocument.AnchorModeSet");
    if (mode < AnchorTopRight || mode > AnchorCentre) throw HostError("Invalid anchor mode");
    anchor_ = mode;
}

IVGCurvePtr Document::NewCurveObject() {
    Enter("IVGDocument.NewCurveObject");
    return CurveObject::Free(weak_from_this());
}

IVGLayerPtr Document::CurrentLayerGet() {
    Enter("IVGDocument.CurrentLayerGet");
    return activeLayer_;
}

void Document::DeselectAll() {
    Enter("IVGDocument.DeselectAll");
    // Clearing the selection records no inverse, so alone this adds no step to the history.
    ChangeScope scope(*this);
    ClearSelection();
}

// Lists only shapes lying directly on the layers, copied now; AllShapes also goes into nested
// ones.
IVGShapesPtr Document::SearchShapesGet() {
    Enter("IVGDocument.SearchShapesGet");
    ShapeList top;
    for (const auto& layer : layers_) top.insert(top.end(), layer->shapes_.begin(), layer->shapes_.end());
    return std::make_shared<ShapeCollection>(weak_from_this(), std::move(top));
}

IVGShapePtr Document::ShapeFromObject(const HostObjectPtr& object) {
    Enter("IVGDocument.ShapeFromObject");
    // The model's own class is tried first, so its document and alive checks are not bypassed by
    // the interface cast below. Null fails both casts and raises.
    if (auto shape = std::dynamic_pointer_cast<Shape>(object)) {
        if (shape->DocPtr().get() != this) throw HostError("The object belongs to another document");
        shape->CheckAlive();
        return shape;
    }
    if (auto shape = std::dynamic_pointer_cast<IVGShape>(object)) return shape;
    throw HostError("The object is not a shape");
}

IVGShapeRangePtr Document::RangeFromObject(const HostObjectPtr& object) {
    Enter("IVGDocument.RangeFromObject");
    if (auto range = std::dynamic_pointer_cast<ShapeRange>(object)) {
        // A range without a document is accepted as it is.
        if (range->DocPtr() && range->DocPtr().get() != this)
            throw HostError("The object belongs to another document");
        return range;
    }
    if (auto shape = std::dynamic_pointer_cast<Shape>(object)) {
        shape->CheckAlive();
        return std::make_shared<ShapeRange>(weak_from_this(), ShapeList{shape});
    }
    throw HostError("The object is not a shape range");
}

HostDocumentStatePtr Document::StateObjectGet() {
    Enter("IVGDocument.StateObjectGet");
    return std::make_shared<DocumentStateObject>(weak_from_this());
}

}  // namespace glimra::drawhost
