#pragma once
// One host shape of an operation with its four curves: its own geometry,
// the curves stones are placed along, the curves fills work on and a clip.
#include <memory>

#include "hostapi/HostTypes.h"
#include "shapes/OneCurve.h"

namespace glimra::shapes {

class TOneShapeNew {
public:
    TOneShapeNew() = default;
    // Copies share the host shape and copy the four curves.
    TOneShapeNew(const TOneShapeNew&) = default;
    TOneShapeNew& operator=(const TOneShapeNew&) = default;
    TOneShapeNew(TOneShapeNew&&) noexcept = default;
    TOneShapeNew& operator=(TOneShapeNew&&) noexcept = default;
    virtual ~TOneShapeNew() = default;

    std::unique_ptr<TOneShapeNew> GetCopy() const { return std::make_unique<TOneShapeNew>(*this); }

    // The host shape this entry was read from (a counted reference); may be empty.
    const hostapi::IVGShapePtr& OriginalPointer() const { return FOriginalPointer; }
    void SetOriginalPointer(hostapi::IVGShapePtr Value) { FOriginalPointer = std::move(Value); }

    // The owned curves, never missing.
    TOneCurveNew& Curve() { return FCurve; }
    TOneCurveNew& Outline() { return FOutline; }
    TOneCurveNew& Fill() { return FFill; }
    TOneCurveNew& Clip() { return FClip; }
    const TOneCurveNew& Curve() const { return FCurve; }
    const TOneCurveNew& Outline() const { return FOutline; }
    const TOneCurveNew& Fill() const { return FFill; }
    const TOneCurveNew& Clip() const { return FClip; }
    // Each stores a copy.
    void SetCurve(const TOneCurveNew& Value) { FCurve = Value; }
    void SetOutline(const TOneCurveNew& Value) { FOutline = Value; }
    void SetFill(const TOneCurveNew& Value) { FFill = Value; }
    void SetClip(const TOneCurveNew& Value) { FClip = Value; }

    // Stones on all four curves.
    int StoneCount() const {
        return FCurve.StoneCount() + FOutline.StoneCount() + FFill.StoneCount() + FClip.StoneCount();
    }

private:
    hostapi::IVGShapePtr FOriginalPointer;
    TOneCurveNew FCurve;
    TOneCurveNew FOutline;
    TOneCurveNew FFill;
    TOneCurveNew FClip;
};

}  // namespace glimra::shapes
