#pragma once
// The stand-in host with a document, a small catalog and the stone filter
// of the main window, for running the commands end to end; and readers of
// what a command left in the document.
#include <QCoreApplication>
#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/GlimraLib.h"
#include "drawhost/Application.h"
#include "drawhost/Document.h"
#include "drawhost/Layer.h"
#include "drawhost/Shape.h"
#include "glimra/build_config.h"
#include "hostapi/HostApi.h"
#include "platform/MessageService.h"
#include "platform/PendingMessages.h"
#include "shapes/GlimraShapes.h"
#include "shapes/HostConnection.h"
#include "shapes/OnePath.h"
#include "shapes/SharedRandom.h"
#include "shapes/StoneFilter.h"
#include "shapes/StoneName.h"
#include "support/TempDir.h"
#include "support/TestCatalog.h"

namespace glimra::test {

using CatalogStone = TestStone;

// Stone 7 (2 mm), 8 (3 mm) and 9 (1 mm), one series each.
inline std::unique_ptr<catalog::TGlimraLib> CommandCatalog() {
    return MakeTestCatalog({{7, 2.0, 0x0000FF}, {8, 3.0, 0x00FF00}, {9, 1.0, 0xFF0000}});
}

// The filter the main window builds from chosen catalog stones (ascending diameter).
inline shapes::TFilterStones FilterOf(std::initializer_list<CatalogStone> stones) {
    shapes::TFilterStones filter;
    for (const CatalogStone& stone : stones) {
        filter.Stone.push_back({stone.ID, stone.Diameter, stone.Diameter / 2.0, stone.Color});
        filter.MaxStoneRadius = std::max(filter.MaxStoneRadius, stone.Diameter / 2.0);
    }
    filter.Count = static_cast<int>(filter.Stone.size());
    return filter;
}

inline const CatalogStone Stone2mm{7, 2.0, 0x0000FF};
inline const CatalogStone Stone3mm{8, 3.0, 0x00FF00};
inline const CatalogStone Stone1mm{9, 1.0, 0xFF0000};

// A stone found in the document: its catalog ID and bounding-box centre.
struct FoundStone {
    int ID;
    double X;
    double Y;
    double D;
    double Angle;  // the shape's rotation, degrees
};

class CommandHost {
public:
    CommandHost()
        : lib_(CommandCatalog()),
          previousLib_(catalog::GlimraLib),
          app(drawhost::Application::Create()),
          registration_(app->RegisterAs(build::HostClassId)),
          messageScope_(messages) {
        catalog::GlimraLib = lib_.get();
        shapes::ReleaseHostConnection();
        savedFilter_ = shapes::CopyStoneFilter(shapes::StoneFilter);
        savedMode_ = shapes::ResultMode;
        shapes::PreviewShapes->Clear();
        shapes::SeedSharedRandom(1234);
        platform::SetPendingMessagesHandler([] { QCoreApplication::processEvents(); });
        doc = app->NewDocument();
    }
    ~CommandHost() {
        platform::SetPendingMessagesHandler({});
        shapes::PreviewShapes->Clear();
        shapes::StoneFilter = savedFilter_;
        shapes::ResultMode = savedMode_;
        shapes::ReleaseHostConnection();
        catalog::GlimraLib = previousLib_;
    }
    CommandHost(const CommandHost&) = delete;
    CommandHost& operator=(const CommandHost&) = delete;

    // Opens a drawing of tests/data/commands as the active document.
    void Open(const std::string& name) {
        app->CloseDocument(doc);
        doc = app->OpenSvg((TestDataDir() / "commands" / name).string());
    }
    drawhost::Layer& Layer() const { return *doc->ActiveLayer(); }
    drawhost::ShapePtr Curve(drawhost::CurveData curve) const { return Layer().AddCurve(std::move(curve)); }

    // The document's top-level shapes that are no stones.
    drawhost::ShapeList DrawingShapes() const {
        drawhost::ShapeList result;
        for (const auto& layer : doc->Layers())
            for (const drawhost::ShapePtr& shape : layer->Shapes())
                if (!IsStone(*shape)) result.push_back(shape);
        return result;
    }
    void Select(const drawhost::ShapeList& shapes) const { doc->SetSelection(shapes); }
    // As the user leaves it before a command: any unit, any anchor mode.
    void UserSettings(int unit, int anchor) const {
        doc->MeasureUnitSet(unit);
        doc->AnchorModeSet(anchor);
        app->BeginUserCommand();
    }

    static drawhost::ShapePtr Model(const hostapi::IVGShapePtr& shape) {
        return std::dynamic_pointer_cast<drawhost::Shape>(shape);
    }

    static bool IsStone(const drawhost::Shape& shape) {
        shapes::TOneStone parsed;
        return shapes::ParseStoneName(shape.State().label, parsed);
    }

    // Every stone shape at every depth.
    std::vector<FoundStone> Stones() const {
        std::vector<FoundStone> found;
        for (const drawhost::ShapePtr& shape : doc->AllShapes()) {
            shapes::TOneStone parsed;
            if (!shapes::ParseStoneName(shape->State().label, parsed)) continue;
            const drawhost::Box box = shape->Bounds();
            found.push_back({parsed.ID, (box.left + box.right) / 2, (box.bottom + box.top) / 2,
                             catalog::GlimraLib->GetSizeByStoneID(parsed.ID).D, shape->State().angle});
        }
        return found;
    }

    // Every shape that is no stone, with its geometry, then the selection
    // (stones left out), unit, anchor, open groups and redraw suspension.
    std::string DrawingSnapshot() const {
        std::ostringstream out;
        out << std::setprecision(10);
        for (const drawhost::ShapePtr& shape : doc->AllShapes()) {
            if (IsStone(*shape)) continue;
            const drawhost::ShapeState& state = shape->State();
            const drawhost::Box box = shape->Bounds();
            out << "shape " << shape.get() << " kind " << state.kind << " box " << box.left << ' ' << box.bottom
                << ' ' << box.right << ' ' << box.top << '\n';
            for (const drawhost::SubPathData& subPath : state.outline->subPaths) {
                out << "  closed " << subPath.closed;
                for (const drawhost::NodeData& node : subPath.nodes) out << ' ' << node.at.x << ',' << node.at.y;
                out << '\n';
            }
        }
        out << "selection";
        for (const drawhost::ShapePtr& shape : doc->Selection())
            if (!IsStone(*shape)) out << ' ' << shape.get();
        out << "\nunit " << doc->Unit() << " anchor " << doc->Anchor() << " groups open " << doc->OpenGroupDepth()
            << " redraw suspended " << app->Session().redrawSuspended << '\n';
        return out.str();
    }

    bool Shown(const std::string& text) const {
        for (const platform::MessageRequest& request : messages.Shown())
            if (request.text == text) return true;
        return false;
    }

    platform::ScriptedMessageService messages;

private:
    std::unique_ptr<catalog::TGlimraLib> lib_;
    catalog::TGlimraLib* previousLib_;
    shapes::TFilterStones savedFilter_;
    std::uint8_t savedMode_ = 0;

public:
    std::shared_ptr<drawhost::Application> app;

private:
    std::unique_ptr<hostapi::ScopedHostRegistration> registration_;
    platform::ScopedMessageService messageScope_;

public:
    std::shared_ptr<drawhost::Document> doc;
};

// The smallest centre distance minus the two radii over all stone pairs
// (negative when two overlap); pairs more than 10 mm apart on an axis are
// skipped early, which keeps large fills quick enough.
inline double SmallestEdgeGap(const std::vector<FoundStone>& stones) {
    double best = 1e300;
    for (std::size_t i = 0; i < stones.size(); ++i)
        for (std::size_t j = i + 1; j < stones.size(); ++j) {
            const double dx = stones[i].X - stones[j].X, dy = stones[i].Y - stones[j].Y;
            if (std::fabs(dx) > 10 || std::fabs(dy) > 10) continue;
            best = std::min(best, std::hypot(dx, dy) - (stones[i].D + stones[j].D) / 2);
        }
    return best;
}

}  // namespace glimra::test
