#pragma once
// The shapes of one operation, read from the selection and handed to the
// result step; also the preview list. The list owns its shapes: adding or
// setting a shape stores a copy, reading one returns the owned shape.
#include <memory>
#include <vector>

#include "hostapi/HostTypes.h"
#include "shapes/OneShape.h"
#include "shapes/PlaneGeometry.h"

namespace glimra::shapes {

// Two picked nodes on one sub-path of the only selected shape; indexes are
// 1-based, -1 when there are none.
struct TTwoPointsSelected {
    bool Selected = false;
    int Path = -1;
    int P1_node = -1;
    int P2_node = -1;
};

class TGlimraShapesNew {
public:
    TGlimraShapesNew() = default;
    TGlimraShapesNew(const TGlimraShapesNew& Other);
    TGlimraShapesNew& operator=(const TGlimraShapesNew& Other);
    TGlimraShapesNew(TGlimraShapesNew&&) noexcept = default;
    TGlimraShapesNew& operator=(TGlimraShapesNew&&) noexcept = default;
    virtual ~TGlimraShapesNew() = default;

    std::unique_ptr<TGlimraShapesNew> GetCopy() const { return std::make_unique<TGlimraShapesNew>(*this); }

    int ShapeCount() const { return static_cast<int>(FShapesList.size()); }
    int Count() const { return ShapeCount(); }
    // 0-based; the owned shape. Throws std::out_of_range outside the list.
    TOneShapeNew& GetShape(int Item);
    const TOneShapeNew& GetShape(int Item) const;
    TOneShapeNew& Shape(int Item) { return GetShape(Item); }
    const TOneShapeNew& Shape(int Item) const { return GetShape(Item); }
    // Stores a copy in place of shape Item (out of range: nothing), then
    // updates the box.
    void SetShape(int Item, const TOneShapeNew& Value);
    // Appends a copy and updates the box.
    void AddShape(const TOneShapeNew& Value);
    // Takes the shape over without copying; the box is not updated.
    void AdoptShape(std::unique_ptr<TOneShapeNew> Value);
    // Frees every shape; the box stays until the next update.
    void Clear();

    // The union of the shapes' Curve boxes; all zeros until the first update.
    const TRectDbl& BoundBox() const { return FBoundBox; }
    void UpdateBoundBox();

    // Stones on the four curves of every shape.
    int StoneCount() const;
    // Overlap removal on each curve of each shape by itself: stones of
    // different curves or shapes are never compared.
    void RemoveStonesOverlapping(double Gap);

    // Rebuilds the list from the host selection (see SelectionReader.h).
    void CollectDataFromSelection(TDirections OutlineDirections, double OutlineStartOffset, double OutlineOffset,
                                  int OutlineCount, int OutlineCorners, TDirections FillDirections,
                                  double FillStartOffset, double FillOffset, int FillCount, int FillCorners,
                                  const hostapi::IVGShapePtr& FillClipShape, double FillClipOffset);

    TTwoPointsSelected TwoPointsSelected;

private:
    std::vector<std::unique_ptr<TOneShapeNew>> FShapesList;
    TRectDbl FBoundBox{};
};

}  // namespace glimra::shapes
