#pragma once
// One shape of a document (or the selection pseudo-shape). Lengths and
// positions are in the document's unit; positions follow its anchor mode.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class IVGShape : public HostObject {
public:
    // A HostShapeKind value; 3 is a curve.
    virtual int KindGet() = 0;
    virtual HostString LabelGet() = 0;
    virtual void LabelSet(const HostString& label) = 0;

    virtual double XPosGet() = 0;
    virtual double YPosGet() = 0;
    virtual void XPosSet(double x) = 0;
    virtual void YPosSet(double y) = 0;
    virtual void PosSet(double x, double y) = 0;
    virtual double WidthGet() = 0;
    virtual double HeightGet() = 0;
    virtual double BoundsLeftGet() = 0;
    virtual double BoundsTopGet() = 0;
    virtual double BoundsRightGet() = 0;
    virtual double BoundsBottomGet() = 0;
    // Rotation in degrees and the rotation centre.
    virtual double AngleGet() = 0;
    virtual double PivotXGet() = 0;
    virtual double PivotYGet() = 0;
    virtual void MoveBy(double dx, double dy) = 0;
    virtual void ResizeTo(double width, double height) = 0;

    virtual IVGShapesPtr ChildShapesGet() = 0;
    // The clip container this shape lies in; empty at top level.
    virtual IVGShapePtr ContainerShapeGet() = 0;
    // Empty when the shape holds no clip contents.
    virtual IVGPowerClipPtr ClipContainerGet() = 0;
    virtual void PlaceInsideContainer(const IVGShapePtr& container, HostBool keepPosition) = 0;
    // HostTrue when this shape lies behind Other in the stacking order.
    virtual HostBool OrderCompare(const IVGShapePtr& other) = 0;

    virtual IVGShapePtr CopyWithOffset(double dx, double dy) = 0;
    virtual void Erase() = 0;
    virtual void SelectionAdd() = 0;
    virtual void SelectionRemove() = 0;
    // Runs the host's refresh of the shape; changes nothing in the document.
    virtual void ApplyCommand() = 0;

    virtual IVGCurvePtr GeometryGet() = 0;
    virtual IVGFillPtr FillObjectGet() = 0;
    virtual IVGOutlinePtr OutlineObjectGet() = 0;

    virtual void TurnIntoCurve() = 0;
    // Breaks a shape into its pieces (sub-paths, group members).
    virtual IVGShapeRangePtr SplitIntoPieces() = 0;
    virtual IVGShapeRangePtr PiecesRangeGet() = 0;
    // 1 when the point lies on the shape within Tolerance (-1: host default).
    virtual int HitTest(double x, double y, double tolerance) = 0;

    virtual HostEffectPtr NewContour(int direction, double offset, int steps, int colourBlend,
                                     const IVGColorPtr& outlineColour, const IVGColorPtr& fillColour,
                                     const IVGColorPtr& fillEndColour, int spacingAcceleration,
                                     int colourAcceleration, int endShape, int cornerShape, double miterLimit) = 0;
    virtual HostEffectPtr NewBlendTo(const IVGShapePtr& target, int steps, int colourBlend, int mode,
                                     double spacing, double angle, int loop, const IVGShapePtr& path,
                                     int rotateAlongPath, int fuseStart, int fuseEnd, int flags) = 0;
    // A new shape from this shape clipped with Other.
    virtual IVGShapePtr ClipShapeMake(const IVGShapePtr& other, HostBool keepThis, HostBool keepOther) = 0;
};

}  // namespace glimra::hostapi
