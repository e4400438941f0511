/*
 * Checks the filter and the selection, reads the selected stones, scales the whole selection by
 * one factor and then corrects each stone by itself. The factor is the filter stone's R over the
 * largest R read. Every refusal returns before the command group opens, and a standard exception
 * inside the group keeps what was done and still lets the group close.
 */
#include "editing/DesignResize.h"

#include <algorithm>
#include <exception>

#include "catalog/GlimraLib.h"
#include "editing/CatalogSizeIndex.h"
#include "editing/EditProgress.h"
#include "editing/EditWindow.h"
#include "editing/ReadingStep.h"
#include "hostapi/HostApi.h"
#include "platform/MessageService.h"
#include "shapes/DocumentStones.h"
#include "shapes/HostConnection.h"
#include "shapes/HostFrame.h"
#include "shapes/StoneFilter.h"
#include "shapes/StoneName.h"

namespace glimra::editing {

namespace {

void Refuse(const char* text) { platform::GlimraMessage(text, platform::MessageIcon::Warning); }

// Snaps one stone, already scaled with the design, to its catalog size.
void SnapStone(const shapes::TOneSelectedStone& stone, const CatalogSizeIndex& sizes) {
    const catalog::TGlimraLib& lib = *catalog::GlimraLib;
    const hostapi::IVGShapePtr& shape = stone.OriginalPointer;
    const double width = shape->WidthGet(), height = shape->HeightGet();
    // A stone shape without width cannot be scaled to a diameter.
    if (!(width > 0.0)) return;
    // The mean of the two sides, measured after the design was scaled, is what gets matched. A
    // stone without a match in its series and colour keeps its own StoneID.
    const int best = sizes.NearestStone(lib.GetSeriesByStoneID(stone.StoneID).ID, lib.GetColorByStoneID(stone.StoneID).ID,
                                        (width + height) / 2.0, stone.StoneID);
    // Both sides take the same factor, so the proportions stay and the width becomes the catalog
    // value: 4.2 by 4.0 with D 4.0 gives 4.0 by about 3.81.
    const double scale = lib.GetSizeByStoneID(best).D / width;
    shape->ResizeTo(width * scale, height * scale);
    const std::string name = shapes::FormatStoneName(std::max(best, 0), shapes::StoneNameFlags);
    shape->LabelSet(hostapi::HostString(name.begin(), name.end()));
}

}  // namespace

void ResizeDesign() {
    if (shapes::StoneFilter.Count != 1 || shapes::StoneFilter.Stone.size() != 1) {
        Refuse(SelectOneFilterStoneText);
        return;
    }
    if (shapes::ConnectHost().SelectedCount < 1) {
        Refuse(SelectShapesAndStonesText);
        return;
    }
    SetEditProgressText(ProcessingSelectionText);
    const shapes::TOneSelectedStoneArr stones = ReadWithoutUndoStep(shapes::GetSelectedStones);
    double rmax = 0.0;
    for (const shapes::TOneSelectedStone& stone : stones) rmax = std::max(rmax, stone.R);
    const double target = shapes::StoneFilter.Stone.front().R;
    // Without a stone of some size there is no scale to take.
    if (stones.empty() || !(rmax > 0.0) || !(target > 0.0)) {
        Refuse(NoStonesInSelectionText);
        return;
    }
    // With a largest R of 2 and a filter R of 3, k is 1.5. The checks above keep both the divisor
    // and the factor above zero.
    const double k = target / rmax;
    // Built once ahead of the loop, so each stone costs a lookup instead of a pass over the
    // catalog.
    const CatalogSizeIndex sizes(*catalog::GlimraLib);

    shapes::HostFrameOptions options;
    options.redraws = 1;
    options.restoreAfterGroup = true;
    shapes::HostOperationFrame frame(shapes::HostApplication, nullptr, options);
    try {
        hostapi::IVGShapePtr selection = shapes::HostApplication->SelectionAsShapeGet();
        // The selection is resized as one shape, so the gaps scale along with the stones. This
        // must precede SnapStone, which reads each shape's current width and height.
        selection->ResizeTo(selection->WidthGet() * k, selection->HeightGet() * k);
        const int n = static_cast<int>(stones.size());
        for (int i = 0; i < n; ++i) {
            EveryTenthProgress("Processing ", i, n);
            SnapStone(stones[static_cast<std::size_t>(i)], sizes);
        }
    } catch (const std::exception&) {
        // The stones done so far keep their new size and name.
    }
    frame.Close();
}

}  // namespace glimra::editing
