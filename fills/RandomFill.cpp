/*
 * Fills each selected shape with randomly chosen stones in one of two ways. The random pick throws
 * points into the shrunk contour and then thins them; the uniform fill packs circles of the
 * filter's sizes and swaps each circle for a stone of that size. Either way the stones land in
 * path 0 of the shape's fill contour, and the whole list goes to FinishFill.
 */
#include "fills/RandomFill.h"

#include "fills/CircleFill.h"
#include "fills/FillParams.h"
#include "fills/FillSteps.h"
#include "fills/RandomStones.h"
#include "shapes/GlimraShapes.h"
#include "shapes/OnePath.h"
#include "shapes/SharedRandom.h"
#include "shapes/StoneFilter.h"

namespace glimra::fills {

namespace {

using enum shapes::TDirection;

void RandomPick() {
    const TFillParams& p = FillParams;
    const double r = FillFilterMaxRadius(shapes::StoneFilter);
    shapes::TGlimraShapesNew list;
    list.CollectDataFromSelection({}, 0, 0, 0, 0, {qxContourInside}, r + p.Gap, 1.0, 1, 0, nullptr, 0);
    for (int i = 0; i < list.ShapeCount(); ++i) {
        shapes::TOneCurveNew& fill = list.GetShape(i).Fill();
        if (!fill.HasPath()) continue;
        FillShapeProgress(i, list.ShapeCount());
        // Must come before the pick, which reads the box and tests points on the approximated
        // curve.
        fill.ApproximateCurve();
        shapes::TOnePathNew& target = fill.GetPath(0);
        // RandomStonesCount is a number of tries: points outside the contour use one up, and the
        // thinning takes away more, so a shape usually ends with fewer stones.
        PickRandomStones(fill, target, shapes::StoneFilter, p.RandomStonesCount);
        ThinRandomStones(target, p.DX);
    }
    FinishFill(list);
}

void UniformFill() {
    const TFillParams& p = FillParams;
    const UniformSizes sizes = UniformFillSizes(shapes::StoneFilter, p.DX);
    shapes::TGlimraShapesNew list;
    // Without a Gap there is nothing to shrink, so the fill contour is a plain duplicate of the
    // original.
    if (p.Gap != 0.0)
        list.CollectDataFromSelection({qxContourDuplicateOriginal}, 0, 0, 0, 0, {qxContourInside}, p.Gap, 1.0, 1, 0,
                                      nullptr, 0);
    else
        list.CollectDataFromSelection({qxContourDuplicateOriginal}, 0, 0, 0, 0, {qxContourDuplicateOriginal}, 0, 0,
                                      0, 0, nullptr, 0);
    for (int i = 0; i < list.ShapeCount(); ++i) {
        shapes::TOneShapeNew& shape = list.GetShape(i);
        if (!shape.Fill().HasPath()) continue;
        // The packing is given the whole shape, so the fill contour is made its current curve for
        // the call and the outline is put back right after it.
        shape.SetCurve(shape.Fill());
        FillShapeProgress(i, list.ShapeCount());
        const TOutputCircles circles = CircleFill(sizes.Input, shape);
        shape.SetCurve(shape.Outline());
        shapes::TOnePathNew& target = shape.Fill().GetPath(0);
        for (const TOneOutputCircle& c : circles.Circle) {
            // The circle's ID is the input number that UniformFillSizes gave its size, which is
            // also the index into StonesOfSize. For radii 1, 1, 2 a circle with ID 0 may become
            // filter stone 0 or 1, and one with ID 1 becomes stone 2.
            const std::vector<int>& stones = sizes.StonesOfSize.at(static_cast<std::size_t>(c.ID));
            const int pick = stones.at(static_cast<std::size_t>(shapes::SharedRandomBelow(static_cast<int>(stones.size()))));
            target.AddStoneByParameters(shapes::StoneFilter.Stone[static_cast<std::size_t>(pick)].ID, c.x, c.y, 0.0,
                                        0.0, -1, -1.0);
        }
    }
    FinishFill(list);
}

}  // namespace

// BeginFill comes first for both methods, before either reads the filter or the selection.
void RandomFill() {
    BeginFill();
    if (FillParams.RandomMethod == 0)
        RandomPick();
    else
        UniformFill();
}

}  // namespace glimra::fills
