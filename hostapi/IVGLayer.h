#pragma once
// One layer of a document: where new shapes are made and files imported.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class IVGLayer : public HostObject {
public:
    virtual IVGShapesPtr ShapesGet() = 0;
    virtual IVGShapePtr NewCurveShape(const IVGCurvePtr& curve) = 0;
    virtual IVGShapePtr NewRectangle(double left, double top, double right, double bottom, double cornerTopLeft,
                                     double cornerTopRight, double cornerBottomLeft, double cornerBottomRight) = 0;
    // An ellipse of equal radii; StartAngle..EndAngle in degrees, ArcKind 0
    // a full ellipse.
    virtual IVGShapePtr NewCircleShape(double centreX, double centreY, double radius, double rotation,
                                       double startAngle, double endAngle, int arcKind) = 0;
    virtual IVGShapePtr NewLineShape(double x1, double y1, double x2, double y2) = 0;
    virtual IVGShapePtr NewSpiralShape(double left, double top, double right, double bottom, int turns, int kind,
                                       int expansion) = 0;
    virtual IVGShapePtr NewText(double x, double y, const HostString& text, int language, int charSet,
                                const HostString& fontName, double size, HostBool bold, HostBool italic,
                                int underline, int alignment) = 0;
    // The imported shapes become the selection and the current shape.
    virtual void FileImport(const HostString& fileName, int filter, const HostImportSettingsPtr& settings) = 0;
};

}  // namespace glimra::hostapi
