// Clip containers of the stand-in host.
#include "drawhost/Document.h"
#include "drawhost/HostResults.h"
#include "drawhost/SelectionShape.h"
#include "drawhost/Shape.h"
#include "drawhost/ShapeCollections.h"
#include "hostapi/HostError.h"

namespace glimra::drawhost {

using namespace hostapi;

namespace {

// Climbs from the inner shape through its parents. A shape counts as containing itself, and a null
// inner gives false.
bool Contains(const Shape& outer, const Shape* inner) {
    for (const Shape* s = inner; s; s = s->ParentShape().get())
        if (s == &outer) return true;
    return false;
}

// Moves the shapes into the container's clip contents; `centre` puts the
// middle of their common box on the middle of the container.
void PlaceInside(Document& doc, const ShapeList& shapes, const IVGShapePtr& target, bool centre) {
    ShapePtr container = AsModelShape(target);
    container->CheckAlive();
    // Every shape is checked before the first one moves, so a refusal leaves the drawing as it
    // was. Without the check a container could end up beneath itself in the tree.
    for (const ShapePtr& shape : shapes)
        if (Contains(*shape, container.get()))
            throw HostError("IVGShape.PlaceInsideContainer: a shape cannot go inside itself");
    if (shapes.empty()) return;
    Document::ChangeScope scope(doc);
    if (centre) {
        // The common box is gathered before anything moves, and all shapes get the same shift, so
        // their arrangement is kept. With the contents centred on (10, 10) and the frame on (50,
        // 30), each shape moves by (40, 20).
        Box contents;
        for (const ShapePtr& shape : shapes) contents.Add(shape->Bounds());
        const Box frame = container->Bounds();
        if (!contents.Empty() && !frame.Empty()) {
            const Point from = contents.Centre(), to = frame.Centre();
            for (const ShapePtr& shape : shapes) shape->TranslateMm(to.x - from.x, to.y - from.y);
        }
    }
    // Appending in list order keeps the shapes' order among themselves, after whatever the
    // container already holds.
    for (const ShapePtr& shape : shapes) {
        doc.Detach(shape);
        doc.Append(shape, ShapeParent{nullptr, container, true});
    }
}

}  // namespace

void Shape::PlaceInsideContainer(const IVGShapePtr& container, HostBool centre) {
    Enter("IVGShape.PlaceInsideContainer");
    PlaceInside(Doc(), {shared_from_this()}, container, FromHostBool(centre));
}

// A shape without clip contents gives null, so callers must test the result before using it.
IVGPowerClipPtr Shape::ClipContainerGet() {
    Enter("IVGShape.ClipContainerGet");
    if (clipContents_.empty()) return nullptr;
    return std::make_shared<PowerClipObject>(shared_from_this());
}

void SelectionShape::PlaceInsideContainer(const IVGShapePtr& container, HostBool centre) {
    Enter("IVGShape.PlaceInsideContainer");
    PlaceInside(Doc(), Members(), container, FromHostBool(centre));
}

// Only a selection of exactly one shape can answer; none or several is an error, while one shape
// without clip contents gives null.
IVGPowerClipPtr SelectionShape::ClipContainerGet() {
    Enter("IVGShape.ClipContainerGet");
    const ShapeList members = Members();
    if (members.size() != 1) throw HostError("IVGShape.ClipContainerGet: the selection is not one shape");
    if (members.front()->ClipContents().empty()) return nullptr;
    return std::make_shared<PowerClipObject>(members.front());
}

IVGShapesPtr PowerClipObject::ContentsGet() {
    container_->Doc().Enter("IVGPowerClip.ContentsGet");
    container_->CheckAlive();
    return std::make_shared<ShapeCollection>(container_->DocPtr(), container_->ClipContents());
}

IVGShapeRangePtr PowerClipObject::ContentsTakeOut() {
    Document& doc = container_->Doc();
    doc.Enter("IVGPowerClip.ContentsTakeOut");
    container_->CheckAlive();
    // The contents come out right above the container, in their order.
    const ShapeList contents = container_->ClipContents();
    Document::ChangeScope scope(doc);
    const ShapeParent place = container_->Parent();
    // The contents sit in the container's clip list and not beside it, so detaching them does not
    // shift this index. With the container at index 3, they land at 4, 5 and so on.
    std::size_t index = doc.IndexInParent(*container_) + 1;
    for (const ShapePtr& shape : contents) {
        doc.Detach(shape);
        doc.Insert(shape, place, index++);
    }
    return std::make_shared<ShapeRange>(container_->DocPtr(), contents);
}

}  // namespace glimra::drawhost
