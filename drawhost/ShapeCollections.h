#pragma once
// Shape collections (IVGShapes) and shape ranges (IVGShapeRange) of the
// stand-in host. Both hold the shapes they were given, in order.
#include <memory>
#include <optional>

#include "drawhost/Shape.h"
#include "hostapi/IVGShapeRange.h"
#include "hostapi/IVGShapes.h"

namespace glimra::drawhost {

class ShapeCollection : public hostapi::IVGShapes {
public:
    ShapeCollection(std::weak_ptr<Document> document, ShapeList shapes);
    const ShapeList& Shapes() const { return shapes_; }

    int CountGet() override;
    hostapi::IVGShapePtr ItemAt(const hostapi::HostVariant& index) override;
    hostapi::IVGShapeRangePtr SearchAll(const hostapi::HostString& name, int kind, int depth,
                                        const hostapi::HostString& query) override;
    hostapi::IVGShapeRangePtr AsRangeGet() override;

private:
    void Enter(const char* operation) const;
    std::weak_ptr<Document> document_;
    ShapeList shapes_;
};

class ShapeRange : public hostapi::IVGShapeRange, public std::enable_shared_from_this<ShapeRange> {
public:
    ShapeRange(std::weak_ptr<Document> document, ShapeList shapes = {});

    const ShapeList& Shapes() const { return shapes_; }
    ShapeList& MutableShapes() { return shapes_; }
    std::shared_ptr<Document> DocPtr() const { return document_.lock(); }
    // Raises when the range belongs to no open document.
    Document& Doc() const;
    // A range of a container's clip contents: MergeToOne puts its members
    // into that container.
    void BindToContainer(const ShapePtr& container) { container_ = container; }
    ShapePtr BoundContainer() const { return container_.lock(); }
    Box BoundsMm() const;
    // The rotation centre in millimetres: set by PivotXSet/PivotYSet, else
    // the centre of the bounds.
    Point PivotMm() const;
    void SetPivotMm(std::optional<double> x, std::optional<double> y);

    int CountGet() override;
    hostapi::IVGShapePtr ItemAt(const hostapi::HostVariant& index) override;
    hostapi::IVGShapesPtr MemberShapesGet() override;
    void Append(const hostapi::IVGShapePtr& shape) override;
    void AppendRange(const hostapi::IVGShapeRangePtr& range) override;
    hostapi::IVGShapeRangePtr SubRangeGet(int first, int last) override;
    void MakeSelection() override;
    hostapi::IVGShapeRangePtr CopyWithOffset(double dx, double dy) override;
    void EraseAll() override;
    hostapi::IVGShapePtr MergeToOne() override;
    double PivotXGet() override;
    double PivotYGet() override;
    void PivotXSet(double x) override;
    void PivotYSet(double y) override;
    double ValueAGet() override;
    double ValueBGet() override;
    void Mirror(int axis) override;
    void TurnBy(double angle) override;
    void PlaceAt(double x, double y) override;

private:
    void Enter(const char* operation) const;
    std::weak_ptr<Document> document_;
    ShapeList shapes_;
    std::weak_ptr<Shape> container_;
    std::optional<double> pivotX_;
    std::optional<double> pivotY_;
};

std::shared_ptr<ShapeRange> AsModelRange(const hostapi::IVGShapeRangePtr& range);

}  // namespace glimra::drawhost
