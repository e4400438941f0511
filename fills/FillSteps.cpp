/*
 * Gives the fills a common start and end. BeginFill has to come before the selection is read,
 * because it takes the stones out of it; FinishFill comes last and either warns or passes the list
 * on.
 */
#include "fills/FillSteps.h"

#include <algorithm>

#include "platform/MessageService.h"
#include "shapes/DocumentStones.h"
#include "shapes/GlimraShapes.h"
#include "shapes/ResultWriter.h"

namespace glimra::fills {

void BeginFill() {
    SetFillProgressText("Free from stones");
    shapes::DeselectSelectedStones();
    SetFillProgressText("Processing...");
}

void FillShapeProgress(int Index, int Count) {
    SetFillProgressText("Processing shapes " + std::to_string(Index + 1) + "/" + std::to_string(Count));
}

void FinishFill(shapes::TGlimraShapesNew& Shapes) {
    if (Shapes.StoneCount() < 1) {
        shapes::ResultMode = shapes::ResultNothing;
        platform::GlimraMessage(StonesNotCreatedText, platform::MessageIcon::Warning);
        return;
    }
    shapes::ApplyShapesResult(Shapes, shapes::ResultFills);
}

bool FillFilterHasStones(const shapes::TFilterStones& Filter) { return Filter.Count >= 1 && !Filter.Stone.empty(); }

double FillFilterMaxRadius(const shapes::TFilterStones& Filter) {
    double r = Filter.MaxStoneRadius;
    // Count and the array may differ in length, so the smaller one bounds the loop: with Count 5
    // and three stones, three are read.
    const int count = std::min<int>(Filter.Count, static_cast<int>(Filter.Stone.size()));
    for (int i = 0; i < count; ++i) r = std::max(r, Filter.Stone[static_cast<std::size_t>(i)].R);
    return r;
}

}  // namespace glimra::fills
