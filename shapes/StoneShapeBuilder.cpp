#include "shapes/StoneShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "catalog/GlimraLib.h"
#include "hostapi/HostApi.h"
#include "shapes/HostConnection.h"
#include "shapes/HostFrame.h"
#include "shapes/OneCurve.h"
#include "shapes/OnePath.h"
#include "shapes/PlaneGeometry.h"
#include "shapes/StoneFilter.h"
#include "shapes/StoneName.h"

namespace glimra::shapes {

namespace {

struct StoneLook {
    double Diameter = 0.0;
    int Color = 0;
    int SeriesType = catalog::SeriesCircle;
};

StoneLook CatalogLook(int stoneID) {
    const catalog::TGlimraLib* lib = catalog::GlimraLib;
    if (lib == nullptr || !lib->IsStoneExistsByStoneID(stoneID)) throw std::invalid_argument("no such catalog stone");
    StoneLook look;
    look.Diameter = lib->GetSizeByStoneID(stoneID).D;
    look.Color = lib->GetColorByStoneID(stoneID).Color;
    look.SeriesType = lib->GetSeriesByStoneID(stoneID).Type_;
    return look;
}

int Red(int colour) { return colour & 0xFF; }
int Green(int colour) { return (colour >> 8) & 0xFF; }
int Blue(int colour) { return (colour >> 16) & 0xFF; }

hostapi::IVGColorPtr HostColour(int colour) {
    return HostApplication->NewRGBColour(Red(colour), Green(colour), Blue(colour));
}

// Halfway to white: the facet lines of a stone picture.
int Highlight(int colour) {
    auto lift = [](int c) { return c + (255 - c) / 2; };
    return lift(Red(colour)) + lift(Green(colour)) * 256 + lift(Blue(colour)) * 65536;
}

hostapi::IVGLayerPtr ActiveLayer() {
    hostapi::IVGDocumentPtr document = HostApplication->CurrentDocumentGet();
    if (!document) throw hostapi::HostError("No document");
    return document->CurrentLayerGet();
}

// Runs Finish on a shape just made; when it raises, the unfinished shape is
// erased again, so that no half-made stone (an unnamed circle) stays in the
// document, and the failure passes on.
template <typename Finish>
hostapi::IVGShapePtr FinishOrErase(hostapi::IVGShapePtr shape, Finish&& finish) {
    try {
        finish(shape);
    } catch (...) {
        try {
            shape->Erase();
        } catch (const std::exception&) {
            // The first failure is the one to report.
        }
        throw;
    }
    return shape;
}

hostapi::IVGShapePtr PlainCircle(double x, double y, double diameter, int colour) {
    return FinishOrErase(ActiveLayer()->NewCircleShape(x, y, diameter / 2.0, 0.0, 0.0, 360.0, 0),
                         [&](const hostapi::IVGShapePtr& circle) {
                             circle->FillObjectGet()->SolidPaint(HostColour(colour));
                             circle->OutlineObjectGet()->NoLine();
                         });
}

TNodeSimple Polar(double x, double y, double radius, double degrees) {
    const double a = degrees * Pi / 180.0;
    return {x + radius * std::cos(a), y + radius * std::sin(a)};
}

// The base outline as closed sub-path(s). Every outline is point-symmetric
// about the centre, so its bounding box stays centred at any rotation.
void AddBase(const hostapi::IVGCurvePtr& curve, double x, double y, double r, int seriesType) {
    if (seriesType == catalog::SeriesStar) {
        constexpr int Points = 8;
        const TNodeSimple first = Polar(x, y, r, 90.0);
        hostapi::IVGSubPathPtr path = curve->NewSubPathAt(first.X, first.Y);
        for (int i = 1; i < 2 * Points; ++i) {
            const TNodeSimple p = Polar(x, y, i % 2 == 0 ? r : r * 0.6, 90.0 + i * 180.0 / Points);
            path->LineTo(p.X, p.Y, 0);
        }
        path->LineTo(first.X, first.Y, 0);  // closes exactly on the first point
        return;
    }
    if (seriesType == catalog::SeriesSquare) {
        hostapi::IVGSubPathPtr path = curve->NewSubPathAt(x - r, y - r);
        path->LineTo(x - r, y + r, 0);
        path->LineTo(x + r, y + r, 0);
        path->LineTo(x + r, y - r, 0);
        path->LineTo(x - r, y - r, 0);
        return;
    }
    // Circles, and user shapes, whose outline the catalog does not hold.
    const double k = r * 0.5522847498307936;
    hostapi::IVGSubPathPtr path = curve->NewSubPathAt(x + r, y);
    path->BezierTo(x, y + r, x + r, y + k, x + k, y + r, 0);
    path->BezierTo(x - r, y, x - k, y + r, x - r, y + k, 0);
    path->BezierTo(x, y - r, x - r, y - k, x - k, y - r, 0);
    path->BezierTo(x + r, y, x + k, y - r, x + r, y - k, 0);
}

// Facets as open sub-paths, so that they never cut holes into the fill: the
// edges of an octagonal table and the lines from its corners outwards.
void AddFacets(const hostapi::IVGCurvePtr& curve, double x, double y, double r) {
    constexpr int Corners = 8;
    for (int i = 0; i < Corners; ++i) {
        const TNodeSimple corner = Polar(x, y, r * 0.45, 90.0 + i * 45.0);
        const TNodeSimple next = Polar(x, y, r * 0.45, 90.0 + (i + 1) * 45.0);
        const TNodeSimple outer = Polar(x, y, r * 0.85, 90.0 + i * 45.0);
        curve->NewSubPathAt(corner.X, corner.Y)->LineTo(next.X, next.Y, 0);
        curve->NewSubPathAt(corner.X, corner.Y)->LineTo(outer.X, outer.Y, 0);
    }
}

hostapi::IVGShapePtr StonePicture(double x, double y, const StoneLook& look) {
    hostapi::IVGDocumentPtr document = HostApplication->CurrentDocumentGet();
    if (!document) throw hostapi::HostError("No document");
    hostapi::IVGCurvePtr curve = HostApplication->NewCurveObject(document);
    const double r = look.Diameter / 2.0;
    AddBase(curve, x, y, r, look.SeriesType);
    AddFacets(curve, x, y, r);
    return FinishOrErase(document->CurrentLayerGet()->NewCurveShape(curve), [&](const hostapi::IVGShapePtr& shape) {
        shape->FillObjectGet()->SolidPaint(HostColour(look.Color));
        hostapi::IVGOutlinePtr outline = shape->OutlineObjectGet();
        outline->LineColourGet()->CopyFrom(HostColour(Highlight(look.Color)));
        outline->LineWidthSet(std::max(0.01, look.Diameter * 0.03));
    });
}

void Rotate(const hostapi::IVGShapePtr& shape, double x, double y, double angle) {
    if (angle == 0.0) return;
    hostapi::IVGShapeRangePtr range = HostApplication->NewShapeRange();
    range->Append(shape);
    range->PivotXSet(x);
    range->PivotYSet(y);
    range->TurnBy(angle);
}

hostapi::HostString WideName(const std::string& name) { return hostapi::HostString(name.begin(), name.end()); }

hostapi::IVGShapePtr MakeStone(int stoneID, double x, double y, double angle) {
    const StoneLook look = CatalogLook(stoneID);
    if (!(look.Diameter > 0.0)) throw std::invalid_argument("catalog stone without a size");
    const std::string name = FormatStoneName(stoneID);
    hostapi::IVGShapePtr shape =
        StoneFilter.DrawStones ? StonePicture(x, y, look) : PlainCircle(x, y, look.Diameter, look.Color);
    // A shape without its stone name is no stone to any collector.
    return FinishOrErase(std::move(shape), [&](const hostapi::IVGShapePtr& made) {
        Rotate(made, x, y, angle);
        made->LabelSet(WideName(name));
    });
}

// The stones of Curve as one range. Without Skipped the first failing stone
// raises; with it, that stone is left out, the first failure is kept there
// and the other stones are still made.
hostapi::IVGShapeRangePtr MakeCurveStones(const TOneCurveNew& curve, std::exception_ptr* skipped) {
    if (!HostApplication && !ConnectHost().Connected) throw hostapi::HostError("Not connected");
    hostapi::IVGShapeRangePtr range = HostApplication->NewShapeRange();
    const catalog::TGlimraLib* lib = catalog::GlimraLib;
    for (int p = 0; p < curve.PathCount(); ++p) {
        for (const TOneStone& stone : curve.GetPath(p).Stones()) {
            try {
                if (stone.ID == -1) {
                    if (stone.Size > 0.0) range->Append(PlainCircle(stone.X, stone.Y, stone.Size, stone.Color));
                    continue;
                }
                if (lib == nullptr || !lib->IsStoneExistsByStoneID(stone.ID)) continue;
                range->Append(MakeStone(stone.ID, stone.X, stone.Y, stone.Angle));
            } catch (const std::exception&) {
                if (!skipped) throw;
                if (!*skipped) *skipped = std::current_exception();
            }
        }
    }
    return range;
}

}  // namespace

hostapi::HostObjectPtr CreateStoneShape(int StoneID, double X, double Y, double Angle, double /*Extra*/,
                                        int /*Mode*/) {
    if (!ConnectHost().HasDocument) throw hostapi::HostError("No document");
    return MakeStone(StoneID, X, Y, Angle);
}

hostapi::IVGShapeRangePtr CurveToHostShapes(const TOneCurveNew& Curve) { return MakeCurveStones(Curve, nullptr); }

hostapi::IVGShapeRangePtr CurveToHostShapes(const TOneCurveNew& Curve, std::exception_ptr& FirstFailure) {
    return MakeCurveStones(Curve, &FirstFailure);
}

void PlaceStoneInView(int StoneID) {
    try {
        if (!ConnectHost().HasDocument) return;
        // A stone the catalog lacks would leave an undo step that does nothing.
        const catalog::TGlimraLib* lib = catalog::GlimraLib;
        if (lib == nullptr || !lib->IsStoneExistsByStoneID(StoneID)) return;
        hostapi::IVGDocumentPtr document = HostApplication->CurrentDocumentGet();
        // The group closes before redraw resumes, and the user's unit and
        // anchor mode come back only after the redraws; one frame piece each,
        // declared so that a failure unwinds in the same order.
        std::optional<HostOperationFrame> anchor, unit, redraw, group;
        group.emplace(HostApplication, document, PartialFrame({.group = true}));
        redraw.emplace(HostApplication, document, PartialFrame({.suspendRedraw = true}));
        unit.emplace(HostApplication, document, PartialFrame({.unit = true}));
        anchor.emplace(HostApplication, document, PartialFrame({.anchorMode = true}));
        double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
        hostapi::IVGWindowPtr window = HostApplication->CurrentWindowGet();
        if (!window) return;
        window->ViewGet()->VisibleRect(x, y, width, height);
        hostapi::IVGShapePtr stone =
            document->ShapeFromObject(CreateStoneShape(StoneID, x + width / 2.0, y + height / 2.0, 0.0, 0.0, 0));
        document->DeselectAll();
        stone->SelectionAdd();
        group->Close();
        redraw->Close();
        for (int i = 0; i < 2; ++i) {
            if (hostapi::IVGWindowPtr current = HostApplication->CurrentWindowGet()) current->Redraw();
        }
        unit->Close();
        anchor->Close();
    } catch (const std::exception&) {
        // Silent: the frames have put the document's settings back.
    }
}

}  // namespace glimra::shapes
