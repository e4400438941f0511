/*
 * Builds the drawing content for a list of shapes: a leading entry with the picture, then one
 * entry per shape with its curve paths followed by its stones as circles. The helpers each turn
 * one source object into a preview item, and the main function collects the items in order. The
 * counts kept beside the vectors are set from what was really appended.
 */
#include "fills/BitmapPreviewContent.h"

#include "catalog/GlimraLib.h"
#include "shapes/GlimraShapes.h"
#include "shapes/OnePath.h"

namespace glimra::fills {

namespace {

constexpr int BitmapFrameColor = 8421504;  // grey

controls::TVortaPreviewPath BitmapItem(const shapes::TRectDbl& box, const std::string& file) {
    controls::TVortaPreviewPath item;
    item.type_ = controls::PreviewBitmap;
    item.BitMapFileName = file;
    item.BitMapBoundBox = {box.Left, box.Top, box.Right, box.Bottom};
    item.Color = BitmapFrameColor;
    item.PenWidth = 1;
    item.Enabled = true;
    return item;
}

controls::TVortaPreviewPath CurveItem(const shapes::TOnePathNew& path) {
    controls::TVortaPreviewPath item;
    item.type_ = controls::PreviewBezierPath;
    item.Color = 0;
    item.PenWidth = 1;
    item.Enabled = true;
    for (int s = 0; s < path.SegmentCount(); ++s) {
        const shapes::TOneSegmentNew& segment = path.GetSegment(s);
        // Any non-zero segment type becomes 1; both kinds pass their four points in order from
        // start to end.
        item.Segment.push_back({static_cast<std::uint8_t>(segment.Type_() != 0 ? 1 : 0), segment.StartNode().X,
                                segment.StartNode().Y, segment.StartControlNode().X, segment.StartControlNode().Y,
                                segment.EndControlNode().X, segment.EndControlNode().Y, segment.EndNode().X,
                                segment.EndNode().Y});
    }
    item.SegmentsCount = static_cast<int>(item.Segment.size());
    return item;
}

// Own colour and size where the stone carries them, the catalog's otherwise.
bool StoneItem(const shapes::TOneStone& stone, const catalog::TGlimraLib* lib, controls::TVortaPreviewPath& item) {
    // A negative Color or a Size of -1.0 or less means that the stone has none of its own; a Size
    // of 0 still counts as its own.
    const bool ownColour = stone.Color >= 0, ownSize = stone.Size > -1.0;
    const bool inCatalog = lib && lib->IsStoneExistsByStoneID(stone.ID);
    // The catalog is needed as soon as one of the two values is missing. This return also keeps
    // the lookups below from using a null lib, because inCatalog is false without one. Dots carry
    // both values, so their ID of -1 does no harm.
    if ((!ownColour || !ownSize) && !inCatalog) return false;
    item.type_ = controls::PreviewCircle;
    item.CircleX = stone.X;
    item.CircleY = stone.Y;
    item.Color = ownColour ? stone.Color : lib->GetColorByStoneID(stone.ID).Color;
    item.CircleD = ownSize ? stone.Size : lib->GetSizeByStoneID(stone.ID).D;
    item.Enabled = true;
    return true;
}

}  // namespace

controls::TVortaPreviewShapes BitmapPreviewContent(const shapes::TGlimraShapesNew& Shapes,
                                                   const std::string& BitmapFile, const catalog::TGlimraLib* Catalog) {
    controls::TVortaPreviewShapes content;
    controls::TVortaPreviewShape picture;
    picture.Path.push_back(BitmapItem(Shapes.BoundBox(), BitmapFile));
    picture.PathCount = 1;
    content.Shape.push_back(std::move(picture));
    for (int i = 0; i < Shapes.ShapeCount(); ++i) {
        const shapes::TOneShapeNew& shape = Shapes.GetShape(i);
        controls::TVortaPreviewShape target;
        target.Index = i + 1;
        for (int p = 0; p < shape.Curve().PathCount(); ++p) target.Path.push_back(CurveItem(shape.Curve().GetPath(p)));
        for (int p = 0; p < shape.Fill().PathCount(); ++p)
            for (const shapes::TOneStone& stone : shape.Fill().GetPath(p).Stones()) {
                controls::TVortaPreviewPath item;
                if (StoneItem(stone, Catalog, item)) target.Path.push_back(std::move(item));
            }
        // Stones that were left out must not be counted, so the number comes from the finished
        // vector.
        target.PathCount = static_cast<int>(target.Path.size());
        content.Shape.push_back(std::move(target));
    }
    content.Count = static_cast<int>(content.Shape.size());
    return content;
}

}  // namespace glimra::fills
