/*
 * Places stones along contours that the shape list derives from the selection. Each fill first
 * frees the selection from stones, then collects shapes whose Fill holds the derived contour,
 * places stones path by path and ends in FinishFill. The island fill uses the Fill paths
 * themselves. The center line fill goes one step further: it computes a line from Fill, stores it
 * in Clip and places along that.
 */
#include "fills/ContourFills.h"

#include <exception>
#include <memory>

#include "centerline/CenterLine.h"
#include "fills/CenterLineWalk.h"
#include "fills/FillParams.h"
#include "fills/FillSteps.h"
#include "shapes/GlimraShapes.h"
#include "shapes/OnePath.h"
#include "shapes/StoneFilter.h"

namespace glimra::fills {

namespace {
using enum shapes::TDirection;
constexpr int MaxIslandContours = 1000;
}  // namespace

void IslandFill() {
    BeginFill();
    const TFillParams& p = FillParams;
    // The largest stone sets the spacing for all of them. With r 1.5, Gap 0.5 and DY 0.2 the first
    // contour lies 2.0 inside the edge and each next one 3.2 further in.
    const double r = FillFilterMaxRadius(shapes::StoneFilter);
    shapes::TGlimraShapesNew list;
    list.CollectDataFromSelection({}, 0, 0, 0, 0, {qxContourInside}, r + p.Gap, 2.0 * r + p.DY, MaxIslandContours,
                                  p.ContourCorners, nullptr, 0);
    for (int i = 0; i < list.ShapeCount(); ++i) {
        shapes::TOneCurveNew& fill = list.GetShape(i).Fill();
        if (!fill.HasPath()) continue;
        FillShapeProgress(i, list.ShapeCount());
        for (int j = 0; j < fill.PathCount(); ++j) fill.GetPath(j).PlaceStonesOnPath(p.DX, -1, -1);
    }
    FinishFill(list);
}

void CenterLineFill() {
    BeginFill();
    const TFillParams& p = FillParams;
    shapes::TGlimraShapesNew list;
    // With Gap 0 the line is taken from a duplicate of the outline, with no contour step or count.
    if (p.Gap != 0.0)
        list.CollectDataFromSelection({}, 0, 0, 0, 0, {qxContourInside}, p.Gap, 1.0, 1, 0, nullptr, 0);
    else
        list.CollectDataFromSelection({}, 0, 0, 0, 0, {qxContourDuplicateOriginal}, 0, 0, 0, 0, nullptr, 0);
    for (int i = 0; i < list.ShapeCount(); ++i) {
        shapes::TOneShapeNew& shape = list.GetShape(i);
        if (!shape.Fill().HasPath()) continue;
        // The try block sits inside the loop so that a failure ends one shape only.
        try {
            FillShapeProgress(i, list.ShapeCount());
            shape.Fill().ApproximateCurve();
            std::unique_ptr<shapes::TOneCurveNew> center = centerline::GetCenterLine(shape.Fill());
            // Without a center line the clip is empty, so the loop below places nothing.
            shape.SetClip(center ? *center : shapes::TOneCurveNew{});
            shapes::TOneCurveNew& clip = shape.Clip();
            for (int j = 0; j < clip.PathCount(); ++j) {
                if (p.WithFill)
                    WalkCenterLineWithFill(clip.GetPath(j), shape.Fill(), shapes::StoneFilter, p.DX);
                else
                    clip.GetPath(j).PlaceStonesOnPath(p.DX, -1, -1);
            }
        } catch (const std::exception&) {
            // This shape keeps the stones it got; the others go on.
        }
    }
    FinishFill(list);
}

}  // namespace glimra::fills
