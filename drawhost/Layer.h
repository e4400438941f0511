#pragma once
// A layer of the stand-in host's document: shapes in stacking order,
// the first at the back.
#include <memory>
#include <string>

#include "drawhost/Shape.h"
#include "hostapi/IVGLayer.h"

namespace glimra::drawhost {

struct LayerSourceLink;

class Layer : public hostapi::IVGLayer, public std::enable_shared_from_this<Layer> {
public:
    Layer(std::weak_ptr<Document> document, hostapi::HostString name);

    Document& Doc() const;
    const hostapi::HostString& Name() const { return name_; }
    void SetName(hostapi::HostString name) { name_ = std::move(name); }
    // The element of the file the layer was read from, if any.
    const std::shared_ptr<const LayerSourceLink>& Source() const { return source_; }
    void SetSource(std::shared_ptr<const LayerSourceLink> source) { source_ = std::move(source); }
    const ShapeList& Shapes() const { return shapes_.View(); }
    // A new shape at the top of the layer (journaled for undo); it becomes
    // the application's current shape.
    ShapePtr AddShape(ShapeState state);
    ShapePtr AddCurve(CurveData curve);

    // --- IVGLayer ---
    hostapi::IVGShapesPtr ShapesGet() override;
    hostapi::IVGShapePtr NewCurveShape(const hostapi::IVGCurvePtr& curve) override;
    hostapi::IVGShapePtr NewRectangle(double left, double top, double right, double bottom, double cornerTopLeft,
                                      double cornerTopRight, double cornerBottomLeft,
                                      double cornerBottomRight) override;
    hostapi::IVGShapePtr NewCircleShape(double centreX, double centreY, double radius, double rotation,
                                        double startAngle, double endAngle, int arcKind) override;
    hostapi::IVGShapePtr NewLineShape(double x1, double y1, double x2, double y2) override;
    hostapi::IVGShapePtr NewSpiralShape(double left, double top, double right, double bottom, int turns, int kind,
                                        int expansion) override;
    hostapi::IVGShapePtr NewText(double x, double y, const hostapi::HostString& text, int language, int charSet,
                                 const hostapi::HostString& fontName, double size, hostapi::HostBool bold,
                                 hostapi::HostBool italic, int underline, int alignment) override;
    void FileImport(const hostapi::HostString& fileName, int filter,
                    const hostapi::HostImportSettingsPtr& settings) override;

private:
    friend class Document;
    std::weak_ptr<Document> document_;
    hostapi::HostString name_;
    SiblingList shapes_;
    std::shared_ptr<const LayerSourceLink> source_;
};

}  // namespace glimra::drawhost
