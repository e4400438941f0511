/*
 * Reads stones, shapes and colours from the host's current document and takes stones out of its
 * selection. The collectors get the document from DocumentIf, then work on its shapes inside a
 * HostOperationFrame, which GetSelectedShapes opens only on request. Searches at every depth go
 * through ForEveryDepth, and StoneIdOf tells stones from other shapes by their label. The
 * collectors turn a std::exception into an empty list, so an empty result can mean no document, no
 * selection, no match or a failed host call.
 */
#include "shapes/DocumentStones.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>

#include "catalog/GlimraLib.h"
#include "hostapi/HostApi.h"
#include "shapes/HostConnection.h"
#include "shapes/HostFrame.h"
#include "shapes/OnePath.h"
#include "shapes/StoneName.h"

namespace glimra::shapes {

namespace {

enum class Needs { Document, Selection };

// The document when ConnectHost reports what the collector needs.
hostapi::IVGDocumentPtr DocumentIf(Needs needs) {
    // ConnectHost comes before the use of HostApplication. A failure in either gives null, which
    // callers handle like a missing document.
    try {
        const THostStatus status = ConnectHost();
        if (!status.HasDocument || (needs == Needs::Selection && !status.HasSelection)) return nullptr;
        return HostApplication->CurrentDocumentGet();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Calls Visit for every shape of Collection at every depth; a failure on one
// shape skips it.
void ForEveryDepth(const hostapi::IVGShapesPtr& collection, const std::function<void(const hostapi::IVGShapePtr&)>& visit) {
    if (!collection || collection->CountGet() <= 0) return;
    // This call and the count stay outside the try below: if the search itself fails, the
    // exception reaches the caller, which drops its whole result.
    hostapi::IVGShapesPtr members = collection->SearchAll(L"", 0, -1, L"")->MemberShapesGet();
    const int count = members->CountGet();
    // Host collections count from 1, so the last valid index is count itself.
    for (int i = 1; i <= count; ++i) {
        try {
            visit(members->ItemAt(i));
        } catch (const std::exception&) {
        }
    }
}

// Empty when the label does not parse as a stone name. An exception while reading the label passes
// through to the caller.
std::optional<int> StoneIdOf(const hostapi::IVGShapePtr& shape) {
    TOneStone stone;
    if (!ParseStoneName(std::wstring_view(shape->LabelGet()), stone)) return std::nullopt;
    return stone.ID;
}

hostapi::IVGShapesPtr SelectedChildren() { return HostApplication->SelectionAsShapeGet()->ChildShapesGet(); }

// The callback picks the shapes to search and runs only once the frame is open, so its host calls
// fall inside the frame too.
TOneSelectedStoneArr CollectStones(Needs needs, bool readAngle,
                                   const std::function<hostapi::IVGShapesPtr(hostapi::IVGDocument&)>& collection) {
    TOneSelectedStoneArr stones;
    hostapi::IVGDocumentPtr document = DocumentIf(needs);
    if (!document) return stones;
    try {
        HostOperationFrame frame(HostApplication, document);
        ForEveryDepth(collection(*document), [&](const hostapi::IVGShapePtr& shape) {
            const std::optional<int> id = StoneIdOf(shape);
            if (!id) return;
            TOneSelectedStone stone;
            stone.StoneID = *id;
            stone.OriginalPointer = shape;
            stone.X = shape->XPosGet();
            stone.Y = shape->YPosGet();
            if (readAngle) stone.Angle = shape->AngleGet();
            // Half the catalog diameter: D = 3.0 gives R = 1.5. The stone is appended last, so an
            // exception here or in a read above leaves out this stone alone, never a half-filled
            // entry.
            stone.R = catalog::GlimraLib->GetSizeByStoneID(*id).D / 2.0;
            stone.Enabled = true;
            stones.push_back(stone);
        });
    } catch (const std::exception&) {
        stones.clear();
    }
    return stones;
}

TOneSelectedShape ShapeEntry(const hostapi::IVGShapePtr& shape) {
    TOneSelectedShape entry;
    entry.OriginalPointer = shape;
    entry.X = shape->XPosGet();
    entry.Y = shape->YPosGet();
    entry.Width = shape->WidthGet();
    entry.Height = shape->HeightGet();
    return entry;
}

// The source runs inside the try, so exceptions from the caller's lambda also end as an empty
// result.
std::optional<int> ReadColour(const std::function<hostapi::IVGColorPtr()>& source) {
    try {
        hostapi::IVGColorPtr colour = source();
        if (!colour) return std::nullopt;
        // The conversion to RGB is done on a new colour object, not on the one the shape handed
        // out.
        hostapi::IVGColorPtr rgb = HostApplication->NewRGBColour(0, 0, 0);
        rgb->CopyFrom(colour);
        rgb->ToRGBModel();
        // For example, red 10, green 20, blue 30 gives 10 + 5120 + 1966080 = 1971210.
        return rgb->RedGet() + rgb->GreenGet() * 256 + rgb->BlueGet() * 65536;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// Catches nothing itself, unlike the collectors. A null shape is simply no stone.
bool IsStoneShape(const hostapi::IVGShapePtr& Shape) { return Shape && StoneIdOf(Shape).has_value(); }

TOneSelectedStoneArr GetDocumentStones() {
    return CollectStones(Needs::Document, true, [](hostapi::IVGDocument& document) { return document.SearchShapesGet(); });
}

TOneSelectedStoneArr GetSelectedStones() {
    return CollectStones(Needs::Selection, false, [](hostapi::IVGDocument&) { return SelectedChildren(); });
}

TOneSelectedShapeArr GetSelectedShapes(bool WithCommandGroup) {
    TOneSelectedShapeArr shapes;
    hostapi::IVGDocumentPtr document = DocumentIf(Needs::Selection);
    if (!document) return shapes;
    try {
        // Declared outside the if so that the frame, when wanted, stays open until the shapes have
        // been read.
        std::optional<HostOperationFrame> frame;
        if (WithCommandGroup) frame.emplace(HostApplication, document);
        hostapi::IVGShapesPtr children = SelectedChildren();
        const int count = children->CountGet();
        // A negative count would turn into a huge size and make reserve throw; clamped to 0 it
        // gives an empty list.
        shapes.reserve(static_cast<std::size_t>(std::max(count, 0)));
        // No catch per shape here: one unreadable shape empties the whole list.
        for (int i = 1; i <= count; ++i) shapes.push_back(ShapeEntry(children->ItemAt(i)));
    } catch (const std::exception&) {
        shapes.clear();
    }
    return shapes;
}

TOneSelectedShapeArr GetSelectedNonStoneShapes() {
    TOneSelectedShapeArr shapes;
    hostapi::IVGDocumentPtr document = DocumentIf(Needs::Selection);
    if (!document) return shapes;
    try {
        HostOperationFrame frame(HostApplication, document);
        ForEveryDepth(SelectedChildren(), [&](const hostapi::IVGShapePtr& shape) {
            // A shape whose label cannot be read is skipped, not taken for a non-stone.
            if (!StoneIdOf(shape)) shapes.push_back(ShapeEntry(shape));
        });
    } catch (const std::exception&) {
        shapes.clear();
    }
    return shapes;
}

void DeselectSelectedStones() {
    hostapi::IVGDocumentPtr document = DocumentIf(Needs::Selection);
    if (!document) return;
    try {
        // Unit and anchor mode untouched; the window is redrawn below, once
        // the group has closed.
        HostOperationFrame frame(HostApplication, document, PartialFrame({.group = true, .suspendRedraw = true}));
        ForEveryDepth(SelectedChildren(), [&](const hostapi::IVGShapePtr& shape) {
            if (StoneIdOf(shape)) shape->SelectionRemove();
        });
        frame.Close();
    } catch (const std::exception&) {
    }
    // A try of its own, so the window is redrawn even when the deselection stopped halfway.
    try {
        if (hostapi::IVGWindowPtr window = HostApplication->CurrentWindowGet()) window->Redraw();
    } catch (const std::exception&) {
    }
}

// Does not connect to the host, hence the check of HostApplication. With both flags set, FillOnly
// wins.
int GetShapeColor(const hostapi::IVGShapePtr& Shape, bool FillOnly, bool OutlineOnly, int DefaultColor) {
    if (!Shape || !HostApplication) return DefaultColor;
    auto fill = [&]() -> std::optional<int> {
        return ReadColour([&]() -> hostapi::IVGColorPtr {
            hostapi::IVGFillPtr fillObject = Shape->FillObjectGet();
            if (!fillObject || !hostapi::FromHostBool(fillObject->IsUniformGet())) return nullptr;
            return fillObject->PaintColourGet();
        });
    };
    auto outline = [&]() -> std::optional<int> {
        return ReadColour([&]() -> hostapi::IVGColorPtr {
            hostapi::IVGOutlinePtr outlineObject = Shape->OutlineObjectGet();
            if (!outlineObject || !hostapi::FromHostBool(outlineObject->HasLineGet())) return nullptr;
            return outlineObject->LineColourGet();
        });
    };
    if (FillOnly) return fill().value_or(DefaultColor);
    if (OutlineOnly) return outline().value_or(DefaultColor);
    // Tests whether a colour was read, not its value: black packs to 0 and is still returned. The
    // outline is read only when the fill gave nothing.
    if (const auto colour = fill()) return *colour;
    return outline().value_or(DefaultColor);
}

}  // namespace glimra::shapes
