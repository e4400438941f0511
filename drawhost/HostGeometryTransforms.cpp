// Sizing, mirroring, turning and placing of the stand-in host.
#include "drawhost/Document.h"
#include "drawhost/HostGeometrySupport.h"
#include "drawhost/SelectionShape.h"
#include "drawhost/Shape.h"
#include "drawhost/ShapeCollections.h"
#include "hostapi/HostError.h"

namespace glimra::drawhost {

using namespace hostapi;

namespace {

// Scales the shapes so that their common box gets the new size, the
// document's anchor point of the box staying where it is.
void ResizeShapes(Document& doc, const ShapeList& shapes, const Box& box, double width, double height,
                  const char* operation) {
    // Zero passes both size checks and is refused only where the box already has extent to stretch
    // from nothing; a negative size is refused because it would turn the shapes over.
    RequireFinite({width, height}, operation);
    if (width < 0 || height < 0) throw HostError(std::string(operation) + ": the size cannot be negative");
    if (box.Empty()) throw HostError(std::string(operation) + ": there is nothing to size");
    // A zero extent has no scale factor that makes it larger. A level line with height 0 can
    // become 50 wide and 0 high, but asking for 50 by 10 throws.
    if ((box.Width() == 0 && width > 0) || (box.Height() == 0 && height > 0))
        throw HostError(std::string(operation) + ": a shape without width or height cannot be stretched");
    const geometry::Box kernelBox = ToKernel(box);
    const Geom::Affine m =
        geometry::ResizeAbout(kernelBox, doc.ToMm(width), doc.ToMm(height), ToKernel(doc.AnchorPoint(box)));
    // The scope opens after the checks and the matrix, so a refused size throws before any shape
    // is touched.
    Document::ChangeScope scope(doc);
    for (const ShapePtr& shape : shapes) TransformShapeDeep(*shape, m);
}

}  // namespace

void Shape::ResizeTo(double width, double height) {
    Enter("IVGShape.ResizeTo");
    ResizeShapes(Doc(), {shared_from_this()}, Bounds(), width, height, "IVGShape.ResizeTo");
}

void SelectionShape::ResizeTo(double width, double height) {
    Enter("IVGShape.ResizeTo");
    // With nothing alive in the selection the box is empty, and ResizeShapes throws instead of
    // doing nothing.
    ResizeShapes(Doc(), Members(), BoundsMm(), width, height, "IVGShape.ResizeTo");
}

void ShapeRange::Mirror(int axis) {
    Enter("IVGShapeRange.Mirror");
    if (axis != 1 && axis != 2) throw HostError("IVGShapeRange.Mirror: the axis must be 1 or 2");
    Document& doc = Doc();
    // The whole range is checked before the first shape changes, so a failing check cannot leave
    // the range half mirrored.
    for (const ShapePtr& shape : shapes_) shape->CheckAlive();
    // One matrix about the common pivot serves all shapes, which keeps their places relative to
    // each other.
    const Geom::Affine m = geometry::MirrorAbout(ToKernel(PivotMm()), axis == 1, axis == 2);
    Document::ChangeScope scope(doc);
    for (const ShapePtr& shape : shapes_) TransformShapeDeep(*shape, m);
}

void ShapeRange::TurnBy(double angle) {
    Enter("IVGShapeRange.TurnBy");
    RequireFinite({angle}, "IVGShapeRange.TurnBy");
    Document& doc = Doc();
    for (const ShapePtr& shape : shapes_) shape->CheckAlive();
    const Geom::Affine m = geometry::RotateAbout(ToKernel(PivotMm()), angle);
    Document::ChangeScope scope(doc);
    for (const ShapePtr& shape : shapes_) {
        TransformShapeDeep(*shape, m);
        // The angle is a running sum and is not wrapped: 350 followed by 20 is stored as 370.
        shape->MutableState().angle += angle;
    }
}

void ShapeRange::PlaceAt(double x, double y) {
    Enter("IVGShapeRange.PlaceAt");
    RequireFinite({x, y}, "IVGShapeRange.PlaceAt");
    Document& doc = Doc();
    for (const ShapePtr& shape : shapes_) shape->CheckAlive();
    // The range's rotation centre lands on the point.
    const Point pivot = PivotMm();
    // With the pivot at (10, 20) mm and a target of (15, 20) mm, each shape moves by 5 and 0.
    const double dx = doc.ToMm(x) - pivot.x, dy = doc.ToMm(y) - pivot.y;
    Document::ChangeScope scope(doc);
    for (const ShapePtr& shape : shapes_) shape->TranslateMm(dx, dy);
    // A pivot that has been set moves along with the shapes, each coordinate on its own; otherwise
    // the next PlaceAt would measure from the old spot.
    if (pivotX_) *pivotX_ += dx;
    if (pivotY_) *pivotY_ += dy;
}

}  // namespace glimra::drawhost
