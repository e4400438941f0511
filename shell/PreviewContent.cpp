/*
 * Turns the shape list into the flat drawing data of the preview image. Each path of a shape
 * becomes a Bezier outline, each drawable stone a circle, and all of them go into one path list
 * per shape in drawing order. The catalog is only read and may be null. The result holds its own
 * coordinates, so it must be built again after the shapes change.
 */
#include "shell/PreviewContent.h"

#include "catalog/GlimraLib.h"
#include "shapes/GlimraShapes.h"
#include "shapes/OnePath.h"

namespace glimra::shell {

namespace {

constexpr int CurvePenWidth = 2;

// Stones for which StoneCircle gives nothing are left out, so fewer circles than stones may be
// added.
void AppendStones(controls::TVortaPreviewShape& target, const shapes::TOnePathNew& path,
                  const catalog::TGlimraLib* catalog) {
    for (const shapes::TOneStone& stone : path.Stones())
        if (auto circle = StoneCircle(stone, catalog)) target.Path.push_back(std::move(*circle));
}

void AppendCurveStones(controls::TVortaPreviewShape& target, const shapes::TOneCurveNew& curve,
                       const catalog::TGlimraLib* catalog) {
    for (int p = 0; p < curve.PathCount(); ++p) AppendStones(target, curve.GetPath(p), catalog);
}

controls::TVortaPreviewPath PathOutline(const shapes::TOnePathNew& Path) {
    controls::TVortaPreviewPath outline;
    outline.type_ = controls::PreviewBezierPath;
    outline.Color = 0;
    // Holds only until PListViewClick of the preview window sets its own widths.
    outline.PenWidth = CurvePenWidth;
    // SegmentsCount must equal the size of Segment; the loop below adds exactly one entry per
    // segment.
    outline.SegmentsCount = Path.SegmentCount();
    outline.Segment.reserve(Path.SegmentCount());
    for (int s = 0; s < Path.SegmentCount(); ++s) {
        const shapes::TOneSegmentNew& segment = Path.GetSegment(s);
        controls::TVortaPrevireSegment copy;
        // Reduces the type to 0 or 1: any nonzero value becomes 1.
        copy.type_ = segment.Type_() != 0 ? 1 : 0;
        copy.StartNodeX = segment.StartNode().X;
        copy.StartNodeY = segment.StartNode().Y;
        copy.StartControlPointX = segment.StartControlNode().X;
        copy.StartControlPointY = segment.StartControlNode().Y;
        copy.EndControlPointX = segment.EndControlNode().X;
        copy.EndControlPointY = segment.EndControlNode().Y;
        copy.EndNodeX = segment.EndNode().X;
        copy.EndNodeY = segment.EndNode().Y;
        outline.Segment.push_back(copy);
    }
    return outline;
}

}  // namespace

std::optional<controls::TVortaPreviewPath> StoneCircle(const shapes::TOneStone& Stone,
                                                       const catalog::TGlimraLib* Catalog) {
    controls::TVortaPreviewPath circle;
    circle.type_ = controls::PreviewCircle;
    circle.CircleX = Stone.X;
    circle.CircleY = Stone.Y;
    // The order of the tests matters: the null check has to come before the catalog is asked, and
    // both lookups need a stone that it has.
    if (Stone.ID != -1 && Catalog && Catalog->IsStoneExistsByStoneID(Stone.ID)) {
        circle.CircleD = Catalog->GetSizeByStoneID(Stone.ID).D;
        circle.Color = Catalog->GetColorByStoneID(Stone.ID).Color;
    } else {
        circle.CircleD = Stone.Size;
        circle.Color = Stone.Color;
    }
    // Written as a negated comparison so that a diameter that is not a number is rejected as well;
    // a plain <= 0 would let it through.
    if (!(circle.CircleD > 0.0) || circle.Color < 0) return std::nullopt;
    return circle;
}

controls::TVortaPreviewShapes PreviewContentOf(const shapes::TGlimraShapesNew& Shapes,
                                               const catalog::TGlimraLib* Catalog) {
    controls::TVortaPreviewShapes content;
    content.Count = Shapes.ShapeCount();
    // Sized once before the loop, so the reference to the current shape stays valid while its
    // paths are added.
    content.Shape.resize(Shapes.ShapeCount());
    for (int i = 0; i < Shapes.ShapeCount(); ++i) {
        const shapes::TOneShapeNew& shape = Shapes.GetShape(i);
        controls::TVortaPreviewShape& target = content.Shape[i];
        target.Index = i;
        const shapes::TOneCurveNew& curve = shape.Curve();
        for (int p = 0; p < curve.PathCount(); ++p) {
            target.Path.push_back(PathOutline(curve.GetPath(p)));
            AppendStones(target, curve.GetPath(p), Catalog);
        }
        AppendCurveStones(target, shape.Outline(), Catalog);
        AppendCurveStones(target, shape.Fill(), Catalog);
        AppendCurveStones(target, shape.Clip(), Catalog);
        // Taken after the last append. A curve of one path with 5 stones and an outline with 10
        // gives 1 + 5 + 10 = 16, if every stone yields a circle.
        target.PathCount = static_cast<int>(target.Path.size());
    }
    return content;
}

}  // namespace glimra::shell
