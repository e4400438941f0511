#pragma once
// Colours, fills and outlines of the stand-in host.
#include <functional>
#include <memory>

#include "drawhost/Shape.h"
#include "hostapi/IVGColor.h"
#include "hostapi/IVGFill.h"
#include "hostapi/IVGOutline.h"

namespace glimra::drawhost {

struct HostSession;

// A colour of its own, or the live outline colour of a shape.
class ColorObject : public hostapi::IVGColor {
public:
    ColorObject(std::weak_ptr<HostSession> session, Rgb colour) : session_(std::move(session)), colour_(colour) {}
    static std::shared_ptr<ColorObject> OutlineOf(const ShapePtr& shape);

    Rgb Colour() const;

    void RGBStore(int red, int green, int blue) override;
    void ToRGBModel() override;
    int RedGet() override;
    int GreenGet() override;
    int BlueGet() override;
    void CopyFrom(const hostapi::IVGColorPtr& source) override;
    void PickByUser(int options, hostapi::HostBool& accepted) override;

private:
    void Enter(const char* operation) const;
    std::weak_ptr<HostSession> session_;
    Rgb colour_;
    ShapePtr outlineOf_;
};

class FillObject : public hostapi::IVGFill {
public:
    explicit FillObject(ShapePtr shape) : shape_(std::move(shape)) {}
    hostapi::HostBool IsUniformGet() override;
    hostapi::IVGColorPtr PaintColourGet() override;
    void SolidPaint(const hostapi::IVGColorPtr& colour) override;
    void NoFill() override;

private:
    ShapePtr shape_;
};

class OutlineObject : public hostapi::IVGOutline {
public:
    explicit OutlineObject(ShapePtr shape) : shape_(std::move(shape)) {}
    hostapi::HostBool HasLineGet() override;
    void NoLine() override;
    hostapi::IVGColorPtr LineColourGet() override;
    double LineWidthGet() override;
    void LineWidthSet(double width) override;

private:
    ShapePtr shape_;
};

// Raises the host error unless each component is 0..255.
void CheckColourComponents(int red, int green, int blue);

// The colour of any colour object of this host, or (0, 0, 0) for an empty one.
Rgb ColourOf(const hostapi::IVGColorPtr& colour);

}  // namespace glimra::drawhost
