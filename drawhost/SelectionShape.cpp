/*
 * Lets the document's current selection be used as if it were one shape. No member list is kept:
 * each operation asks the document again, so the same object follows the selection as it changes.
 * Measurements come from the members' common box, changes are applied to the members one by one,
 * and requests for a curve, fill or outline need exactly one member. Lengths are in document units
 * at the interface and in millimetres inside.
 */
#include "drawhost/SelectionShape.h"

#include "drawhost/Document.h"
#include "drawhost/ShapeCollections.h"
#include "hostapi/HostError.h"

namespace glimra::drawhost {

using namespace hostapi;

Document& SelectionShape::Doc() const { return *LockDocument(document_); }

void SelectionShape::Enter(const char* operation) const { Doc().Enter(operation); }

// The list is a copy, so callers can erase or change shapes while looping over it. Shapes no
// longer alive are left out.
ShapeList SelectionShape::Members() const {
    ShapeList members;
    for (const ShapePtr& shape : Doc().Selection())
        if (shape->Alive()) members.push_back(shape);
    return members;
}

// With no members the box stays Empty(), and its width and height are then 0.
Box SelectionShape::BoundsMm() const {
    Box box;
    for (const ShapePtr& shape : Members()) box.Add(shape->Bounds());
    return box;
}

namespace {

// Several shapes have no common curve, fill or outline to return, so any count other than one
// throws, an empty selection included.
ShapePtr OnlyMember(const SelectionShape& selection) {
    ShapeList members = selection.Members();
    if (members.size() != 1) throw HostError("The selection is not one shape");
    return members.front();
}

}  // namespace

int SelectionShape::KindGet() {
    Enter("IVGShape.KindGet");
    return ShapeSelection;
}

HostString SelectionShape::LabelGet() {
    Enter("IVGShape.LabelGet");
    return L"";
}

void SelectionShape::LabelSet(const HostString& label) {
    Enter("IVGShape.LabelSet");
    Document::ChangeScope scope(Doc());
    for (const ShapePtr& shape : Members()) shape->MutableState().label = label;
}

double SelectionShape::XPosGet() {
    Enter("IVGShape.XPosGet");
    return Doc().FromMm(Doc().AnchorPoint(BoundsMm()).x);
}

double SelectionShape::YPosGet() {
    Enter("IVGShape.YPosGet");
    return Doc().FromMm(Doc().AnchorPoint(BoundsMm()).y);
}

void SelectionShape::XPosSet(double x) {
    Enter("IVGShape.XPosSet");
    Document& document = Doc();
    Document::ChangeScope scope(document);
    // Measured once, before the first move; inside the loop the anchor would shift with each moved
    // shape. With the anchor at 10 mm and a target of 25 mm, every member moves by 15 mm.
    double dx = document.ToMm(x) - document.AnchorPoint(BoundsMm()).x;
    for (const ShapePtr& shape : Members()) shape->TranslateMm(dx, 0.0);
}

void SelectionShape::YPosSet(double y) {
    Enter("IVGShape.YPosSet");
    Document& document = Doc();
    Document::ChangeScope scope(document);
    double dy = document.ToMm(y) - document.AnchorPoint(BoundsMm()).y;
    for (const ShapePtr& shape : Members()) shape->TranslateMm(0.0, dy);
}

void SelectionShape::PosSet(double x, double y) {
    Enter("IVGShape.PosSet");
    Document& document = Doc();
    Document::ChangeScope scope(document);
    // Both offsets come from one reading of the anchor, so the members make a single diagonal
    // move.
    Point anchor = document.AnchorPoint(BoundsMm());
    double dx = document.ToMm(x) - anchor.x, dy = document.ToMm(y) - anchor.y;
    for (const ShapePtr& shape : Members()) shape->TranslateMm(dx, dy);
}

double SelectionShape::WidthGet() {
    Enter("IVGShape.WidthGet");
    return Doc().FromMm(BoundsMm().Width());
}

double SelectionShape::HeightGet() {
    Enter("IVGShape.HeightGet");
    return Doc().FromMm(BoundsMm().Height());
}

double SelectionShape::BoundsLeftGet() {
    Enter("IVGShape.BoundsLeftGet");
    return Doc().FromMm(BoundsMm().left);
}

double SelectionShape::BoundsTopGet() {
    Enter("IVGShape.BoundsTopGet");
    return Doc().FromMm(BoundsMm().top);
}

double SelectionShape::BoundsRightGet() {
    Enter("IVGShape.BoundsRightGet");
    return Doc().FromMm(BoundsMm().right);
}

double SelectionShape::BoundsBottomGet() {
    Enter("IVGShape.BoundsBottomGet");
    return Doc().FromMm(BoundsMm().bottom);
}

double SelectionShape::AngleGet() {
    Enter("IVGShape.AngleGet");
    ShapeList members = Members();
    // Several shapes have no angle in common, so they report 0.
    return members.size() == 1 ? members.front()->State().angle : 0.0;
}

double SelectionShape::PivotXGet() {
    Enter("IVGShape.PivotXGet");
    // The pivot is the middle of the common box, not taken from the members' own rotation centres.
    return Doc().FromMm(BoundsMm().Centre().x);
}

double SelectionShape::PivotYGet() {
    Enter("IVGShape.PivotYGet");
    return Doc().FromMm(BoundsMm().Centre().y);
}

void SelectionShape::MoveBy(double dx, double dy) {
    Enter("IVGShape.MoveBy");
    Document& document = Doc();
    Document::ChangeScope scope(document);
    // These are distances, not positions, so no anchor is involved and the members keep their
    // spacing.
    const double dxMm = document.ToMm(dx), dyMm = document.ToMm(dy);
    for (const ShapePtr& shape : Members()) shape->TranslateMm(dxMm, dyMm);
}

IVGShapesPtr SelectionShape::ChildShapesGet() {
    Enter("IVGShape.ChildShapesGet");
    return std::make_shared<ShapeCollection>(document_, Members());
}

IVGShapePtr SelectionShape::ContainerShapeGet() {
    Enter("IVGShape.ContainerShapeGet");
    return nullptr;
}

HostBool SelectionShape::OrderCompare(const IVGShapePtr&) {
    Enter("IVGShape.OrderCompare");
    return HostFalse;
}

IVGShapePtr SelectionShape::CopyWithOffset(double dx, double dy) {
    Enter("IVGShape.CopyWithOffset");
    Document& document = Doc();
    Document::ChangeScope scope(document);
    auto copies = std::make_shared<ShapeRange>(document_);
    // The offsets are handed on in the units received; unlike in MoveBy they are not converted
    // here.
    for (const ShapePtr& shape : Members()) copies->Append(shape->CopyWithOffset(dx, dy));
    // Checked before merging, so an empty selection raises this error and MergeToOne gets at least
    // one shape.
    if (copies->Shapes().empty()) throw HostError("Nothing is selected");
    return copies->MergeToOne();
}

void SelectionShape::Erase() {
    Enter("IVGShape.Erase");
    Document& document = Doc();
    Document::ChangeScope scope(document);
    // Erasing may change the document's selection, but the loop runs over the separate list from
    // Members().
    for (const ShapePtr& shape : Members()) document.EraseShape(shape);
}

// The members are selected already, so there is nothing to add.
void SelectionShape::SelectionAdd() { Enter("IVGShape.SelectionAdd"); }

void SelectionShape::SelectionRemove() {
    Enter("IVGShape.SelectionRemove");
    Document& document = Doc();
    Document::ChangeScope scope(document);
    // This object stands for the whole selection, so removing it from the selection empties it.
    document.ClearSelection();
}

void SelectionShape::ApplyCommand() { Enter("IVGShape.ApplyCommand"); }

IVGCurvePtr SelectionShape::GeometryGet() {
    Enter("IVGShape.GeometryGet");
    return OnlyMember(*this)->GeometryGet();
}

IVGFillPtr SelectionShape::FillObjectGet() {
    Enter("IVGShape.FillObjectGet");
    return OnlyMember(*this)->FillObjectGet();
}

IVGOutlinePtr SelectionShape::OutlineObjectGet() {
    Enter("IVGShape.OutlineObjectGet");
    return OnlyMember(*this)->OutlineObjectGet();
}

IVGShapeRangePtr SelectionShape::SplitIntoPieces() {
    Enter("IVGShape.SplitIntoPieces");
    Document::ChangeScope scope(Doc());
    auto pieces = std::make_shared<ShapeRange>(document_);
    // One range gathers the pieces of all members, in the order of the selection; with nothing
    // selected it is returned empty.
    for (const ShapePtr& shape : Members()) pieces->AppendRange(shape->SplitIntoPieces());
    return pieces;
}

}  // namespace glimra::drawhost
