/*
 * Adds shapes to a layer and hands out its shape list. Curves, whether from the model or the host
 * interface, end up in AddShape, which appends them to the document with this layer as parent. The
 * document is held weakly and locked through Doc().
 */
#include "drawhost/Layer.h"

#include "drawhost/CurveObjects.h"
#include "drawhost/Document.h"
#include "drawhost/ShapeCollections.h"

namespace glimra::drawhost {

using namespace hostapi;

Layer::Layer(std::weak_ptr<Document> document, HostString name)
    : document_(std::move(document)), name_(std::move(name)) {}

Document& Layer::Doc() const { return *LockDocument(document_); }

ShapePtr Layer::AddShape(ShapeState state) {
    Document& document = Doc();
    Document::ChangeScope scope(document);
    auto shape = std::make_shared<Shape>(document_, std::move(state));
    document.Append(shape, ShapeParent{this, {}, false});
    // Set after the append, so the current shape is already in the document.
    document.Session().currentShape = shape;
    return shape;
}

ShapePtr Layer::AddCurve(CurveData curve) {
    ShapeState state;
    state.kind = ShapeCurve;
    state.outline = std::make_shared<CurveData>(std::move(curve));
    return AddShape(std::move(state));
}

IVGShapesPtr Layer::ShapesGet() {
    Doc().Enter("IVGLayer.ShapesGet");
    return std::make_shared<ShapeCollection>(document_, shapes_);
}

IVGShapePtr Layer::NewCurveShape(const IVGCurvePtr& curve) {
    Doc().Enter("IVGLayer.NewCurveShape");
    // AddCurve takes the data by value, so later edits to the curve object do not reach the new
    // shape.
    return AddCurve(AsModelCurve(curve)->Data());
}

}  // namespace glimra::drawhost
