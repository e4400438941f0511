// "Set series shape": the closed curve selected in the host document becomes
// the outline of a user-shape series.
#include <QTreeView>

#include "catalog/AtomicFiles.h"
#include "catalog/GlimraLib.h"
#include "catalog/SeriesShapeFile.h"
#include "catalog/ui/QX3CatalogEditorForm.h"
#include "hostapi/HostApi.h"
#include "platform/MessageService.h"
#include "platform/WinPath.h"
#include "shapes/HostConnection.h"
#include "shapes/HostFrame.h"
#include "ui_QX3CatalogEditorFm.h"

namespace glimra::catalog {

// The outline last read; empty while none has been.
std::vector<TOneNode> SeriesShapeNodes;
int SeriesShapeNodeCount = 0;

namespace {

using namespace hostapi;

constexpr const char* NoShapeMessage =
    "To set object as shape for series you have to create it and select. Shape must have only one path and must be "
    "converted to curves (create outlines). ";
constexpr const char* CannotStoreMessage = "Can not assing shape to this series! Try to rename series.";

// The one selected shape when it is a curve of one closed sub-path, its
// segments turned into Bezier segments (which changes the user's curve) and
// normalised; nothing otherwise. Host failures raise.
std::optional<std::vector<TOneNode>> ReadSelectedOutline() {
    const shapes::THostStatus status = shapes::ConnectHost();
    if (!status.Connected || status.SelectedCount != 1) return std::nullopt;
    const IVGApplicationPtr& app = shapes::HostApplication;
    const IVGShapePtr shape = app->SelectionAsShapeGet()->ChildShapesGet()->ItemAt(1);
    if (!shape || shape->KindGet() != ShapeCurve) return std::nullopt;
    const HostSubPathListPtr subPaths = shape->GeometryGet()->SubPathListGet();
    if (subPaths->CountGet() != 1) return std::nullopt;
    const IVGSubPathPtr subPath = subPaths->ItemAt(1);
    if (!FromHostBool(subPath->IsClosedGet())) return std::nullopt;

    // Millimetres while reading; the user's unit comes back also after a failure.
    return shapes::RunInHostFrame(app, shapes::PartialFrame({.unit = true}), [&](shapes::HostOperationFrame&) {
        IVGSegmentsPtr segments = subPath->SegmentListGet();
        for (int k = 1; k <= segments->CountGet(); ++k) segments->ItemAt(k)->KindSet(SegmentCurve);
        segments = subPath->SegmentListGet();
        std::vector<SeriesShapeSegment> read;
        for (int k = 1; k <= segments->CountGet(); ++k) {
            const IVGSegmentPtr segment = segments->ItemAt(k);
            const IVGNodePtr head = segment->HeadNodeGet();
            read.push_back({{head->XGet(), head->YGet()},
                            {segment->Handle1XGet(), segment->Handle1YGet()},
                            {segment->Handle2XGet(), segment->Handle2YGet()}});
        }
        const SeriesShapeBounds bounds{shape->BoundsLeftGet(), shape->BoundsTopGet(), shape->BoundsRightGet(),
                                       shape->BoundsBottomGet(), shape->WidthGet(), shape->HeightGet()};
        return NormaliseSeriesShape(read, bounds);
    });
}

// Writes the outline to the series' shape file; false when it cannot.
bool StoreSeriesShape(const std::string& seriesName, const std::vector<TOneNode>& nodes) {
    const auto fileName = SeriesShapeFileName(seriesName);
    if (!fileName) return false;
    try {
        if (!platform::ForceDirectories(SeriesShapeFolder)) return false;
        if (platform::FileExists(*fileName) &&
            platform::GlimraMessage("Shape file already exists. Overwrite?", platform::MessageIcon::Warning,
                                    platform::MessageButtons::YesNo) != platform::MessageResult::Yes)
            return true;
        ReplaceFile(platform::MapPath(*fileName), WriteSeriesShapeFile(nodes));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace

void TQX3CatalogEditorFm::ESetSeriesShapeClick() {
    if (FSeriesListSelectedCount != 1) return;
    const int position = FSeriesListSelected[0].ImageIndex;
    if (position == 0 || ui->ESeriesType->currentIndex() != SeriesUserShape) {
        platform::GlimraMessage("Set series type to USER SHAPE first.");
        return;
    }
    SeriesShapeNodes.clear();
    SeriesShapeNodeCount = 0;
    std::optional<std::vector<TOneNode>> nodes;
    try {
        nodes = ReadSelectedOutline();
    } catch (const std::exception&) {
        nodes.reset();
    }
    if (!nodes) {
        platform::GlimraMessage(NoShapeMessage);
        return;
    }
    SeriesShapeNodes = std::move(*nodes);
    SeriesShapeNodeCount = static_cast<int>(SeriesShapeNodes.size());
    if (!StoreSeriesShape(GlimraLib->GetSeries(position).Name, SeriesShapeNodes))
        platform::GlimraMessage(CannotStoreMessage);
}

}  // namespace glimra::catalog
