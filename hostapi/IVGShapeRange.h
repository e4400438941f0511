#pragma once
// An ordered set of shapes that acts as one: selection, copying, merging,
// transforms about a common rotation centre.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class IVGShapeRange : public HostObject {
public:
    virtual int CountGet() = 0;
    // 1-based.
    virtual IVGShapePtr ItemAt(const HostVariant& index) = 0;
    virtual IVGShapesPtr MemberShapesGet() = 0;
    virtual void Append(const IVGShapePtr& shape) = 0;
    virtual void AppendRange(const IVGShapeRangePtr& range) = 0;
    // The shapes Item First .. Last (1-based, Last -1 for the end).
    virtual IVGShapeRangePtr SubRangeGet(int first, int last) = 0;

    // Deselects everything else and selects the range.
    virtual void MakeSelection() = 0;
    virtual IVGShapeRangePtr CopyWithOffset(double dx, double dy) = 0;
    virtual void EraseAll() = 0;
    // Joins the members into one shape (a curve when all are curves, else a group).
    virtual IVGShapePtr MergeToOne() = 0;

    virtual double PivotXGet() = 0;
    virtual double PivotYGet() = 0;
    virtual void PivotXSet(double x) = 0;
    virtual void PivotYSet(double y) = 0;
    // The lower-left corner of the range's bounding box.
    virtual double ValueAGet() = 0;
    virtual double ValueBGet() = 0;

    // Axis 1 flips left-right, 2 top-bottom, about the rotation centre.
    virtual void Mirror(int axis) = 0;
    virtual void TurnBy(double angle) = 0;
    virtual void PlaceAt(double x, double y) = 0;
};

}  // namespace glimra::hostapi
