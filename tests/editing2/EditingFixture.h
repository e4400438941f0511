#pragma once
// The stand-in host with a catalog of one series in two colours and three
// sizes (and a second series), stones placed in the document by catalog ID,
// and the checks every editing command shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CommandFixture.h"
#include "catalog/GlimraLib.h"
#include "drawhost/ModelGeometry.h"
#include "hostapi/HostApi.h"
#include "shapes/HostConnection.h"
#include "shapes/StoneShapeBuilder.h"

namespace glimra::test {

// Series 1: red 11 (2 mm), 12 (3 mm), 13 (4 mm); green 21 (2 mm), 22 (3 mm).
// Series 2: blue 31 (2 mm).
inline std::unique_ptr<catalog::TGlimraLib> SearchCatalog() {
    return CatalogBuilder()
        .Series(1, "Crystal")
        .Series(2, "Pearl")
        .Size(1, 1, 2.0)
        .Size(2, 1, 3.0)
        .Size(3, 1, 4.0)
        .Size(5, 2, 2.0)
        .Color(1, 1, 0x0000FF)
        .Color(2, 1, 0x00FF00)
        .Color(3, 2, 0xFF0000)
        .Stone(11, 1, 1, 1)
        .Stone(12, 1, 2, 1)
        .Stone(13, 1, 3, 1)
        .Stone(21, 1, 1, 2)
        .Stone(22, 1, 2, 2)
        .Stone(31, 2, 5, 3)
        .Build();
}

inline shapes::TFilterStones StoneFilterOf(std::initializer_list<int> ids) {
    shapes::TFilterStones filter;
    for (int id : ids) {
        const double d = catalog::GlimraLib->GetSizeByStoneID(id).D;
        filter.Stone.push_back({id, d, d / 2, catalog::GlimraLib->GetColorByStoneID(id).Color});
        filter.MaxStoneRadius = std::max(filter.MaxStoneRadius, d / 2);
    }
    filter.Count = static_cast<int>(filter.Stone.size());
    return filter;
}

class EditingHost : public CommandHost {
public:
    EditingHost() : lib_(SearchCatalog()) { catalog::GlimraLib = lib_.get(); }

    // A stone of the catalog centred at X, Y (mm), at the top level.
    drawhost::ShapePtr PlaceStone(int id, double x, double y) {
        shapes::ConnectHost();
        const int unit = doc->Unit();
        doc->MeasureUnitSet(hostapi::UnitMillimetre);
        hostapi::IVGShapePtr shape =
            doc->ShapeFromObject(shapes::CreateStoneShape(id, x, y, 0.0, 0.0, 0));
        doc->MeasureUnitSet(unit);
        return Model(shape);
    }
    drawhost::ShapePtr Polygon(std::initializer_list<drawhost::Point> points, bool closed = true) const {
        drawhost::SubPathData sub;
        for (const drawhost::Point& p : points) sub.nodes.push_back({p});
        sub.segments.resize(points.size() - 1);
        sub.SetClosed(closed);
        drawhost::CurveData curve;
        curve.subPaths.push_back(sub);
        return Curve(curve);
    }
    // Forgets the set-up's history and leaves unit and anchor as a user might.
    void Ready() {
        doc->ClearHistory();
        app->Diagnostics().groups.clear();
        UserSettings(hostapi::UnitInch, hostapi::AnchorTopRight);
    }

    // The catalog IDs of the selected stones, sorted.
    std::vector<int> SelectedStoneIDs() const {
        std::vector<int> ids;
        for (const drawhost::ShapePtr& shape : doc->Selection()) {
            shapes::TOneStone parsed;
            if (shapes::ParseStoneName(shape->State().label, parsed)) ids.push_back(parsed.ID);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::vector<int> StoneIDs() const {
        std::vector<int> ids;
        for (const FoundStone& s : Stones()) ids.push_back(s.ID);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Unit and anchor as the user left them, no group open, redraw on.
    void ExpectFrameClosed() const {
        EXPECT_EQ(doc->Unit(), hostapi::UnitInch);
        EXPECT_EQ(doc->Anchor(), hostapi::AnchorTopRight);
        EXPECT_EQ(doc->OpenGroupDepth(), 0);
        EXPECT_FALSE(app->Session().redrawSuspended);
    }
    // Everything of the document (stones included) that an undo must give back.
    catalog::TGlimraLib& Lib() { return *lib_; }

    std::string FullSnapshot() const {
        std::ostringstream out;
        out << DrawingSnapshot();
        for (const FoundStone& s : Stones()) out << "stone " << s.ID << ' ' << s.X << ' ' << s.Y << ' ' << s.D << '\n';
        return out.str();
    }

private:
    std::unique_ptr<catalog::TGlimraLib> lib_;
};

}  // namespace glimra::test
