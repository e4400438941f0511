/*
 * Takes a finished stone result to its destination, chosen by the global ResultMode: the host
 * document or the PreviewShapes list. On the way to the document, shape indexes go through
 * DrawShapesToHost, which turns the four curves of each shape into host shapes inside one undo
 * step and then selects them. The preview path touches only the list, pairing entries by their
 * host shape. Apart from that, CreateIDrawShape turns the paths of a curve, not its stones, into a
 * single host shape. HostApplication is used only after ConnectHost has reported a document.
 */
#include "shapes/ResultWriter.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "hostapi/HostApi.h"
#include "platform/MessageService.h"
#include "shapes/GlimraShapes.h"
#include "shapes/HostConnection.h"
#include "shapes/HostFrame.h"
#include "shapes/OnePath.h"
#include "shapes/StoneFilter.h"
#include "shapes/StoneShapeBuilder.h"

namespace glimra::shapes {

namespace {

constexpr double FixIntersectionsGap = -0.05;

// The exception's own class, without namespaces, for the error text.
std::string ExceptionClassName(const std::exception& error) {
    // Through the reference, typeid yields the class actually thrown: St12out_of_range is
    // demangled to std::out_of_range and cut to out_of_range. If demangling fails, the raw name is
    // used.
    const char* mangled = typeid(error).name();
    int status = 0;
    // __cxa_demangle returns a malloc buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// The caller makes sure that PreviewShapes exists. The first entry with the same host shape takes
// over the new Curve and only the curves belonging to kind, so a fill update leaves the outline
// stones of an earlier run in place.
void MergeIntoPreview(const TGlimraShapesNew& shapes, std::uint8_t kind) {
    const int count = shapes.ShapeCount();
    for (int i = 0; i < count; ++i) {
        const TOneShapeNew& result = shapes.GetShape(i);
        TOneShapeNew* partner = nullptr;
        // Two empty pointers compare equal, so a result without a host shape skips the search and
        // is appended rather than merged into an unrelated entry.
        if (result.OriginalPointer()) {
            for (int p = 0; p < PreviewShapes->ShapeCount() && !partner; ++p) {
                TOneShapeNew& candidate = PreviewShapes->GetShape(p);
                if (candidate.OriginalPointer() == result.OriginalPointer()) partner = &candidate;
            }
        }
        if (!partner) {
            PreviewShapes->AddShape(result);
            continue;
        }
        partner->SetCurve(result.Curve());
        if (kind == ResultAlongOutlines) {
            partner->SetOutline(result.Outline());
        } else if (kind == ResultFills) {
            partner->SetFill(result.Fill());
            partner->SetClip(result.Clip());
        }
    }
    PreviewShapes->UpdateBoundBox();
}

// A stone failure comes back through skippedStone instead of stopping the caller; a curve that
// yields no host shapes adds nothing to the range.
void AppendCurve(hostapi::IVGDocument& document, const hostapi::IVGShapeRangePtr& result, const TOneCurveNew& curve,
                 std::exception_ptr& skippedStone) {
    hostapi::IVGShapeRangePtr made = CurveToHostShapes(curve, skippedStone);
    if (!made) return;
    hostapi::IVGShapesPtr members = made->MemberShapesGet();
    if (members && members->CountGet() > 0) result->AppendRange(document.RangeFromObject(made));
}

}  // namespace

void ApplyShapesResult(TGlimraShapesNew& Shapes, std::uint8_t Kind) {
    // Shapes are counted here, not stones: a result whose shapes hold no stones still goes on to
    // the switch.
    if (Shapes.ShapeCount() == 0) {
        ResultMode = ResultNothing;
        return;
    }
    // This runs ahead of the switch so that document and preview get the same stones. It works on
    // the caller's own Shapes, which stay thinned afterwards.
    if (StoneFilter.FixIntersections) Shapes.RemoveStonesOverlapping(FixIntersectionsGap);
    switch (ResultMode) {
        case ResultCreate:
            DrawContoursToHost(Shapes, -1);
            break;
        case ResultAddPreview:
            if (PreviewShapes) {
                // Counted first: the preview list handed in as the result grows while it is copied.
                const int count = Shapes.ShapeCount();
                for (int i = 0; i < count; ++i) PreviewShapes->AddShape(Shapes.GetShape(i));
            }
            break;
        case ResultUpdatePreview:
            if (PreviewShapes) MergeIntoPreview(Shapes, Kind);
            break;
        default:
            break;
    }
}

void DrawContoursToHost(const TGlimraShapesNew& Shapes, int Index) {
    std::vector<int> indexes;
    if (Index < 0) {
        for (int i = 0; i < Shapes.ShapeCount(); ++i) indexes.push_back(i);
    } else if (Index < Shapes.ShapeCount()) {
        // An Index past the end leaves the list empty; nothing is drawn then, but the previous
        // selection is still set again.
        indexes.push_back(Index);
    }
    DrawShapesToHost(Shapes, indexes);
}

std::vector<int> DrawShapesToHost(const TGlimraShapesNew& Shapes, const std::vector<int>& Indexes) {
    std::vector<int> written;
    hostapi::IVGDocumentPtr document;
    try {
        if (!ConnectHost().HasDocument) return written;
        document = HostApplication->CurrentDocumentGet();
    } catch (const std::exception&) {
        // Failures up to the opening of the frames end quietly with an empty list; only those
        // during writing are shown to the user.
        return written;
    }
    if (!document) return written;
    // One undo step with redraw suspended, then millimetres inside it; the
    // anchor mode stays the caller's.
    HostFrameOptions groupAndRedraw;
    groupAndRedraw.unit.reset();
    groupAndRedraw.anchorMode.reset();
    const HostFrameOptions millimetres = PartialFrame({.unit = true});
    // Declared outside the try so that both last until the return. They are destroyed in reverse
    // order, which puts the unit back while the undo group is still open.
    std::optional<HostOperationFrame> frame;
    std::optional<HostOperationFrame> unit;
    try {
        frame.emplace(HostApplication, document, groupAndRedraw);
        unit.emplace(HostApplication, document, millimetres);
    } catch (const std::exception&) {
        return written;
    }
    try {
        // Read before anything is drawn: the range starts with the user's selection and the new
        // stones are added to it, so both end up selected.
        hostapi::IVGShapesPtr selected = HostApplication->SelectionAsShapeGet()->ChildShapesGet();
        hostapi::IVGShapeRangePtr result =
            selected && selected->CountGet() > 0 ? selected->AsRangeGet() : HostApplication->NewShapeRange();
        // A stone the host fails on is left out and the others are still
        // written; its failure is reported once they are selected.
        std::exception_ptr skippedStone;
        for (const int i : Indexes) {
            if (i < 0 || i >= Shapes.ShapeCount()) continue;
            const TOneShapeNew& shape = Shapes.GetShape(i);
            // Kept per shape, as it decides whether this index counts as written. A shape without
            // stones has no failure and counts; an index given twice is drawn twice.
            std::exception_ptr shapeFailure;
            AppendCurve(*document, result, shape.Curve(), shapeFailure);
            AppendCurve(*document, result, shape.Outline(), shapeFailure);
            AppendCurve(*document, result, shape.Fill(), shapeFailure);
            AppendCurve(*document, result, shape.Clip(), shapeFailure);
            if (!shapeFailure) written.push_back(i);
            else if (!skippedStone) skippedStone = shapeFailure;
        }
        document->DeselectAll();
        result->MakeSelection();
        // Thrown only now, so that the catch below words it like a failure that stopped the
        // writing. Only the first skipped stone is reported, and written keeps its entries either
        // way.
        if (skippedStone) std::rethrow_exception(skippedStone);
    } catch (const std::exception& error) {
        platform::PlainMessage(ExceptionClassName(error) + " error raised, with message : " + error.what());
    }
    return written;
}

// Returns nullptr without a document or path and on any host failure. No frame is opened here, so
// unit and undo step are whatever the caller has set.
hostapi::IVGShapePtr TOneCurveNew::CreateIDrawShape() const {
    try {
        if (!ConnectHost().HasDocument || !HasPath()) return nullptr;
        hostapi::IVGDocumentPtr document = HostApplication->CurrentDocumentGet();
        hostapi::IVGCurvePtr curve = HostApplication->NewCurveObject(document);
        for (const auto& path : FPath) {
            if (path->SegmentCount() == 0) continue;
            // Only the first segment's start is used; each later segment begins where the one
            // before ended, so a gap between two segments would not be drawn.
            const TNodeSimple start = path->GetSegment(0).StartNode();
            hostapi::IVGSubPathPtr subPath = curve->NewSubPathAt(start.X, start.Y);
            // A closed path ends on its start point; nothing closes it explicitly.
            for (int i = 0; i < path->SegmentCount(); ++i) {
                const TOneSegmentNew& segment = path->GetSegment(i);
                const TNodeSimple end = segment.EndNode();
                if (segment.Type_() != 0) {
                    const TNodeSimple c1 = segment.StartControlNode();
                    const TNodeSimple c2 = segment.EndControlNode();
                    // The host takes the end point first and the two handles after it, unlike
                    // SetAsCubic, where the end comes last.
                    subPath->BezierTo(end.X, end.Y, c1.X, c1.Y, c2.X, c2.Y, 0);
                } else {
                    subPath->LineTo(end.X, end.Y, 0);
                }
            }
        }
        return document->CurrentLayerGet()->NewCurveShape(curve);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace glimra::shapes
