/*
 * Keeps an owning list of shapes and one cached box over their main curves. Copying is deep: the
 * shapes are duplicated through GetCopy in list order, so indexes carry over. AddShape and
 * SetShape rebuild the box at once, while AdoptShape, Clear and edits made through GetShape leave
 * it as it was, so UpdateBoundBox has to follow them before the box is read.
 */
#include "shapes/GlimraShapes.h"

#include "shapes/OwnedItems.h"

#include <algorithm>
#include <stdexcept>

namespace glimra::shapes {

TGlimraShapesNew::TGlimraShapesNew(const TGlimraShapesNew& Other)
    : TwoPointsSelected(Other.TwoPointsSelected), FBoundBox(Other.FBoundBox) {
    FShapesList.reserve(Other.FShapesList.size());
    for (const auto& shape : Other.FShapesList) FShapesList.push_back(shape->GetCopy());
}

TGlimraShapesNew& TGlimraShapesNew::operator=(const TGlimraShapesNew& Other) {
    if (this != &Other) {
        // The copy is complete before this list is touched, so a GetCopy that throws leaves the
        // old shapes in place.
        TGlimraShapesNew copy(Other);
        *this = std::move(copy);
    }
    return *this;
}

TOneShapeNew& TGlimraShapesNew::GetShape(int Item) { return CheckedItem(FShapesList, Item, "shape"); }

const TOneShapeNew& TGlimraShapesNew::GetShape(int Item) const { return CheckedItem(FShapesList, Item, "shape"); }

void TGlimraShapesNew::SetShape(int Item, const TOneShapeNew& Value) {
    if (Item < 0 || Item >= ShapeCount()) return;
    FShapesList[static_cast<std::size_t>(Item)] = Value.GetCopy();
    UpdateBoundBox();
}

void TGlimraShapesNew::AddShape(const TOneShapeNew& Value) {
    FShapesList.push_back(Value.GetCopy());
    UpdateBoundBox();
}

void TGlimraShapesNew::AdoptShape(std::unique_ptr<TOneShapeNew> Value) {
    // A null is dropped because the loops here dereference the entries unchecked.
    if (Value) FShapesList.push_back(std::move(Value));
}

void TGlimraShapesNew::Clear() { FShapesList.clear(); }

void TGlimraShapesNew::UpdateBoundBox() {
    // Restarting from the empty box lets a replaced shape stop counting.
    FBoundBox = EmptyRectDbl;
    for (const auto& shape : FShapesList) {
        const TRectDbl& box = shape->Curve().BoundBox();
        UniteBoxes(FBoundBox, box);
    }
}

int TGlimraShapesNew::StoneCount() const {
    int count = 0;
    for (const auto& shape : FShapesList) count += shape->StoneCount();
    return count;
}

void TGlimraShapesNew::RemoveStonesOverlapping(double Gap) {
    for (auto& shape : FShapesList) {
        shape->Curve().RemoveStonesOverlapping(Gap);
        shape->Outline().RemoveStonesOverlapping(Gap);
        shape->Fill().RemoveStonesOverlapping(Gap);
        shape->Clip().RemoveStonesOverlapping(Gap);
    }
}

}  // namespace glimra::shapes
