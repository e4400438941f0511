/*
 * Gives callers one object with the full IVGShape interface that stands for a whole list of
 * shapes. It holds no shape data, only a weak link to the document, and the list is asked for
 * through Members. Because it does not derive from Shape, AsModelShape raises for it; code that
 * accepts either kind must test for this class first and take its members, as ShapesOf in
 * ShapeCollections.cpp does before it appends to a range.
 */
#pragma once
// The selection as one pseudo-shape: its children are the selected shapes,
// and its position, size and transforms act on the whole selection.
#include <memory>

#include "drawhost/Shape.h"

namespace glimra::drawhost {

// Shape and this class implement the interface separately, so a new pure virtual method on
// IVGShape has to be overridden in both.
class SelectionShape : public hostapi::IVGShape {
public:
    // The link is weak, so holding this object does not keep a document alive; the document can go
    // away while a caller still has the pseudo-shape.
    explicit SelectionShape(std::weak_ptr<Document> document) : document_(std::move(document)) {}
    Document& Doc() const;
    // Returned by value, so a caller can walk its copy while the selection itself changes.
    ShapeList Members() const;
    Box BoundsMm() const;

    int KindGet() override;
    hostapi::HostString LabelGet() override;
    void LabelSet(const hostapi::HostString& label) override;
    double XPosGet() override;
    double YPosGet() override;
    void XPosSet(double x) override;
    void YPosSet(double y) override;
    void PosSet(double x, double y) override;
    double WidthGet() override;
    double HeightGet() override;
    double BoundsLeftGet() override;
    double BoundsTopGet() override;
    double BoundsRightGet() override;
    double BoundsBottomGet() override;
    double AngleGet() override;
    double PivotXGet() override;
    double PivotYGet() override;
    void MoveBy(double dx, double dy) override;
    void ResizeTo(double width, double height) override;
    hostapi::IVGShapesPtr ChildShapesGet() override;
    hostapi::IVGShapePtr ContainerShapeGet() override;
    hostapi::IVGPowerClipPtr ClipContainerGet() override;
    void PlaceInsideContainer(const hostapi::IVGShapePtr& container, hostapi::HostBool keepPosition) override;
    hostapi::HostBool OrderCompare(const hostapi::IVGShapePtr& other) override;
    hostapi::IVGShapePtr CopyWithOffset(double dx, double dy) override;
    void Erase() override;
    void SelectionAdd() override;
    void SelectionRemove() override;
    void ApplyCommand() override;
    hostapi::IVGCurvePtr GeometryGet() override;
    hostapi::IVGFillPtr FillObjectGet() override;
    hostapi::IVGOutlinePtr OutlineObjectGet() override;
    void TurnIntoCurve() override;
    hostapi::IVGShapeRangePtr SplitIntoPieces() override;
    hostapi::IVGShapeRangePtr PiecesRangeGet() override;
    int HitTest(double x, double y, double tolerance) override;
    hostapi::HostEffectPtr NewContour(int direction, double offset, int steps, int colourBlend,
                                      const hostapi::IVGColorPtr& outlineColour,
                                      const hostapi::IVGColorPtr& fillColour,
                                      const hostapi::IVGColorPtr& fillEndColour, int spacingAcceleration,
                                      int colourAcceleration, int endShape, int cornerShape,
                                      double miterLimit) override;
    hostapi::HostEffectPtr NewBlendTo(const hostapi::IVGShapePtr& target, int steps, int colourBlend, int mode,
                                      double spacing, double angle, int loop, const hostapi::IVGShapePtr& path,
                                      int rotateAlongPath, int fuseStart, int fuseEnd, int flags) override;
    hostapi::IVGShapePtr ClipShapeMake(const hostapi::IVGShapePtr& other, hostapi::HostBool keepThis,
                                       hostapi::HostBool keepOther) override;

private:
    void Enter(const char* operation) const;
    // The only field: no member list is cached beside it that would have to follow the selection.
    std::weak_ptr<Document> document_;
};

}  // namespace glimra::drawhost
