/*
 * Puts stones on curves, either moving them to the nearest point or spreading them along the path.
 * AlignStonesOnCurve plans on the selected curves in a group that is undone, collects the outcome
 * in an AlignPlan, and applies it in a second group. A selection of two or more stones and nothing
 * else goes to AlignStonesOnNewCurve, which chains them, draws a temporary curve through their
 * centres, reads it back, undoes it and moves the stones. The StepsBack counts must match the
 * groups closed just before. LineEndOps can drop or add a stone at the start when stones are
 * spread.
 */
#include "editing/StoneAlignment.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "editing/EditFrame.h"
#include "editing/EditProgress.h"
#include "editing/EditState.h"
#include "editing/EditStoneMaking.h"
#include "editing/EditWindow.h"
#include "editing/ReadingStep.h"
#include "editing/StoneChain.h"
#include "hostapi/HostApi.h"
#include "platform/MessageService.h"
#include "shapes/GlimraShapes.h"
#include "shapes/HostConnection.h"
#include "shapes/OnePath.h"
#include "shapes/PlaneGeometry.h"
#include "shapes/SelectionReader.h"
#include "shapes/StoneName.h"

namespace glimra::editing {

namespace {

using shapes::TOneSelectedStone;
using shapes::TOneSelectedStoneArr;

constexpr double Degrees = 180.0 / shapes::Pi;

void Warn(const char* text) { platform::GlimraMessage(text, platform::MessageIcon::Warning); }

shapes::HostFrameOptions GroupOnly() { return shapes::PartialFrame({.group = true}); }

shapes::HostFrameOptions UnitAnchorAndRedraw() {
    shapes::HostFrameOptions options = EditFrame(true);
    // The two GroupOnly frames inside this one supply the groups, and the first of them has to be
    // undone by itself while this frame is still open.
    options.groupName.clear();
    return options;
}

// Group, millimetres and anchor mode 9 inside a redraw suspension that
// somebody else ends.
shapes::HostFrameOptions GroupUnitAndAnchor() {
    shapes::HostFrameOptions options = EditFrame(true);
    options.suspendRedraw = false;
    options.redraws = 0;
    return options;
}

bool IsStoneName(const hostapi::HostString& label) {
    shapes::TOneStone parsed;
    return shapes::ParseStoneName(std::wstring_view(label), parsed);
}

void ReadCurves(shapes::TGlimraShapesNew& list) {
    list.CollectDataFromSelection({}, 0, 0, 0, 0, {}, 0, 0, 0, 0, nullptr, 0);
}

// The line-end change of one path: the first stone removed, a copy of the
// first stone added, or both; a path of one stone keeps it.
bool ChangeLineEnd(shapes::TOnePathNew& path) {
    // False tells DistributePaths that the path is unchanged and needs no second spreading.
    if (LineEndOps.Empty()) return false;
    // Holds even when both operations are set: a single stone is then neither removed nor doubled.
    if (path.StoneCount() == 1 && LineEndOps.Has(RemoveFirstStone)) return false;
    // Removal goes first, so the copy below is taken from the stone that moved up. With stones A,
    // B, C and both operations set, A goes and B is there twice.
    if (LineEndOps.Has(RemoveFirstStone)) path.RemoveStone(0);
    if (LineEndOps.Has(AddStoneAtBeginning) && path.StoneCount() > 0) {
        const shapes::TOneStone first = path.GetStone(0);
        // The copy gets the same place and offset as its model; the spreading that follows in
        // DistributePaths separates them.
        path.AddStoneByParameters(first.ID, first.X, first.Y, first.Offset, first.Angle, -1, -1.0);
    }
    return true;
}

struct AlignPlan {
    TOneSelectedStoneArr candidates;  // every stone of the document; taken ones disabled
    TOneSelectedStoneArr newStones;   // distributing: the stones to make
};

// Takes every candidate within its radius of a path of the shape and puts it
// on the path (placing) or onto the path's stone list (distributing).
void TakeStonesNearPaths(shapes::TOneShapeNew& shape, TOneSelectedStoneArr& candidates, bool distribute) {
    // Works only on the data in candidates and on the path; ApplyAlignment makes the changes in
    // the document later.
    shapes::TOneCurveNew& curve = shape.Curve();
    const shapes::TRectDbl box = curve.BoundBox();
    for (int j = 0; j < curve.PathCount(); ++j) {
        shapes::TOnePathNew& path = curve.GetPath(j);
        for (TOneSelectedStone& c : candidates) {
            // Enabled false means taken. The candidates are shared by all shapes, so a stone goes
            // to the first path that reaches it, even if a later one lies nearer.
            if (!c.Enabled || !shapes::IsPointInRect(c.X, c.Y, box, c.R)) continue;
            double xp = 0.0, yp = 0.0, offset = 0.0;
            const double d = path.GetNearestPoint(c.X, c.Y, xp, yp, offset);
            // Strictly within the radius: with radius 2, a distance of 1.9 takes the stone and 2.0
            // does not. In this negated form a distance that is not a number is turned away too.
            if (!(d < c.R)) continue;
            c.Enabled = false;
            if (distribute) {
                // The stone joins the path at the offset of its nearest point, and its final place
                // comes from the spreading in DistributePaths.
                path.AddStoneByParameters(c.StoneID, c.X, c.Y, offset, c.Angle, -1, -1.0);
            } else {
                // The candidate now carries its target position, which ApplyAlignment writes to
                // the shape.
                c.X = xp;
                c.Y = yp;
            }
        }
    }
}

void DistributePaths(shapes::TOneShapeNew& shape, int shapeIndex, const std::optional<shapes::TTwoPointsSelected>& nodes,
                     TOneSelectedStoneArr& newStones) {
    shapes::TOneCurveNew& curve = shape.Curve();
    for (int j = 0; j < curve.PathCount(); ++j) {
        shapes::TOnePathNew& path = curve.GetPath(j);
        if (path.StoneCount() == 0) continue;
        // The picked nodes bound only the path that holds them.
        int first = -1, last = -1;
        // Path counts from one and j from zero. Only the first collected shape can hold the picked
        // nodes.
        if (nodes && shapeIndex == 0 && j == nodes->Path - 1) {
            first = nodes->P1_node;
            // Picked nodes 2 and 5 give the bounds 2 and 4. For every other path both bounds stay
            // -1.
            last = nodes->P2_node - 1;
        }
        path.DistributeStonesAlongPath(first, last);
        // A changed line end alters the number of stones, so the places from the first spreading
        // no longer fit.
        if (ChangeLineEnd(path)) path.DistributeStonesAlongPath(first, last);
        for (const shapes::TOneStone& stone : path.Stones()) {
            // Only the ID, place and angle are filled in, which is what MakeAll needs; there is no
            // host shape behind the entry yet.
            TOneSelectedStone made;
            made.StoneID = stone.ID;
            made.X = stone.X;
            made.Y = stone.Y;
            made.Angle = stone.Angle;
            newStones.push_back(made);
        }
    }
}

// Step one of aligning, in a group that is undone afterwards: the curves
// of the selection without its stones are read.
std::vector<hostapi::IVGShapePtr> PlanOnSelectedCurves(AlignPlan& plan, bool distribute,
                                                       const std::optional<shapes::TTwoPointsSelected>& nodes) {
    std::vector<hostapi::IVGShapePtr> keepSelected;
    shapes::HostApplication->SelectionAsShapeGet()->ApplyCommand();
    const shapes::TOneSelectedShapeArr selected = shapes::GetSelectedShapes(false);
    const int count = static_cast<int>(selected.size());
    // Walks a list read beforehand, so removing shapes from the selection does not disturb the
    // loop. ReadCurves goes by the selection, and with the stones gone from it their outlines are
    // not taken for curves.
    for (int i = 0; i < count; ++i) {
        EveryTenthProgress("Processing ", i, count);
        if (IsStoneName(selected[static_cast<std::size_t>(i)].OriginalPointer->LabelGet()))
            selected[static_cast<std::size_t>(i)].OriginalPointer->SelectionRemove();
    }
    // The selection is read again because stones have left it. These shapes are selected once more
    // at the very end, after the planning group has been undone.
    for (const shapes::TOneSelectedShape& shape : shapes::GetSelectedShapes(false))
        keepSelected.push_back(shape.OriginalPointer);

    SetEditProgressText(ProcessingSelectionText);
    shapes::TGlimraShapesNew curves;
    ReadCurves(curves);
    const int shapeCount = curves.ShapeCount();
    for (int i = 0; i < shapeCount; ++i) {
        SetEditProgressText(ProgressCounter("Processing ", i, shapeCount));
        // The taking must come before the spreading, which works on the stones just added to the
        // paths.
        TakeStonesNearPaths(curves.GetShape(i), plan.candidates, distribute);
        if (distribute) DistributePaths(curves.GetShape(i), i, nodes, plan.newStones);
    }
    return keepSelected;
}

// Makes every new stone, or none: a stone that fails takes the ones made
// before it away again, so that no taken stone is lost.
bool MakeAll(const hostapi::IVGDocumentPtr& document, const TOneSelectedStoneArr& stones) {
    std::vector<hostapi::IVGShapePtr> made;
    made.reserve(stones.size());
    const int n = static_cast<int>(stones.size());
    try {
        for (int i = 0; i < n; ++i) {
            EveryTenthProgress("Processing ", i, n);
            const TOneSelectedStone& s = stones[static_cast<std::size_t>(i)];
            made.push_back(MakeStone(document, s.StoneID, s.X, s.Y, s.Angle));
        }
        return true;
    } catch (...) {
        for (const hostapi::IVGShapePtr& shape : made) Skipping([&] { shape->Erase(); });
        return false;
    }
}

void ApplyAlignment(const hostapi::IVGDocumentPtr& document, const AlignPlan& plan, bool distribute,
                    const std::vector<hostapi::IVGShapePtr>& keepSelected) {
    // The new stones are made before any old one is erased, so when making them fails, the
    // originals are still there and nothing more is done.
    if (distribute && !MakeAll(document, plan.newStones)) return;
    const int n = static_cast<int>(plan.candidates.size());
    for (int i = 0; i < n; ++i) {
        const TOneSelectedStone& c = plan.candidates[static_cast<std::size_t>(i)];
        // Stones that no path took are left alone.
        if (c.Enabled) continue;
        EveryTenthProgress("Processing ", i, n);
        Skipping([&] {
            if (distribute) {
                c.OriginalPointer->Erase();
            } else {
                // These are the points on the curve that TakeStonesNearPaths stored.
                c.OriginalPointer->XPosSet(c.X);
                c.OriginalPointer->YPosSet(c.Y);
            }
        });
    }
    document->DeselectAll();
    for (const hostapi::IVGShapePtr& shape : keepSelected) shape->SelectionAdd();
}

// Offsets in chain order, spread over the curve's length (the chain's own
// index would run past the end of a curve shorter than the stone count).
double ChainOffset(int k, int count, double length) {
    // A single stone sits at the start, which also keeps the division below from having a zero
    // divisor.
    if (count < 2) return 0.0;
    // The last stone gets the length itself, free of rounding.
    if (k == count - 1) return length;
    // Five stones on a length of 100 get 0, 25, 50, 75 and 100.
    return std::min(length, length * static_cast<double>(k) / static_cast<double>(count - 1));
}

// Keeps the data read from a stone next to its host shape, so that the line-end change can give a
// copied entry a shape of its own.
struct ChainStone {
    TOneSelectedStone stone;
    hostapi::IVGShapePtr shape;
};

// Draws the smooth temporary curve through the chain's centres.
hostapi::IVGShapePtr DrawChainCurve(const hostapi::IVGDocumentPtr& document, const std::vector<ChainStone>& chain) {
    // Needs at least one stone in the chain. The path is first drawn with straight lines and then
    // turned into smooth curve segments.
    hostapi::IVGCurvePtr curve = document->NewCurveObject();
    hostapi::IVGSubPathPtr subPath = curve->NewSubPathAt(chain.front().stone.X, chain.front().stone.Y);
    for (std::size_t k = 1; k < chain.size(); ++k) subPath->LineTo(chain[k].stone.X, chain[k].stone.Y, 0);
    hostapi::IVGShapePtr shape = shapes::HostApplication->CurrentLayerGet()->NewCurveShape(curve);
    hostapi::IVGSubPathPtr path = shape->GeometryGet()->SubPathListGet()->ItemAt(1);
    hostapi::IVGSegmentsPtr segments = path->SegmentListGet();
    const int segmentCount = segments->CountGet();
    for (int k = 1; k <= segmentCount; ++k) segments->ItemAt(k)->KindSet(hostapi::SegmentCurve);
    hostapi::HostNodeListPtr nodes = path->NodeListGet();
    for (int k = 1; k <= nodes->CountGet(); ++k) nodes->ItemAt(k)->NodeKindSet(hostapi::NodeSmooth);
    // Stops before the last segment because each pass also needs the one after it. A chain of two
    // stones has a single segment and gets no tangent set here.
    for (int k = 1; k < segmentCount; ++k) {
        hostapi::IVGSegmentPtr segment = segments->ItemAt(k);
        hostapi::IVGSegmentPtr next = segment->NeighbourGet(1);
        hostapi::IVGNodePtr a = segment->HeadNodeGet(), b = segment->TailNodeGet(), c = next->TailNodeGet();
        const double ax = a->XGet(), ay = a->YGet(), bx = b->XGet(), by = b->YGet();
        const double turn = shapes::AngleBetweenVectors(ax, ay, bx, by, c->XGet(), c->YGet()) * Degrees;
        const double dir = shapes::VectorAngle(ax, ay, bx, by) * Degrees;
        // The incoming direction is turned by half of what the angle at the middle node lacks to
        // 180 degrees. With dir 0, a turn of 90 gives half 45 and a tangent of -45, while a turn
        // of 180 gives half 0 and keeps the direction.
        const double half = (180.0 - std::fabs(turn)) / 2.0;
        // A turn of exactly zero would make half 90; the zero sign cancels it, and the tangent
        // follows the incoming segment.
        const double sign = turn > 0.0 ? 1.0 : (turn < 0.0 ? -1.0 : 0.0);
        next->TangentDirectionSet(dir - sign * half);
    }
    return shape;
}

// Reads the temporary curve back and takes it out of the document again;
// false when there is nothing to align on.
bool ReadChainCurve(const hostapi::IVGDocumentPtr& document, const std::vector<ChainStone>& chain,
                    shapes::TGlimraShapesNew& curves) {
    // Is set only when the whole curve has been drawn, so a null shape afterwards means that
    // drawing failed.
    hostapi::IVGShapePtr shape;
    {
        shapes::HostOperationFrame frame(shapes::HostApplication, document, GroupUnitAndAnchor());
        try {
            shape = DrawChainCurve(document, chain);
        } catch (...) {
            // A curve half made goes with the group's undo below.
        }
        frame.Close();
    }
    if (!shape) {
        document->StepsBack(1);  // the group of the curve that was not made
        return false;
    }
    // The reader takes whatever is selected, so the temporary curve has to be the only selected
    // shape.
    document->DeselectAll();
    shape->SelectionAdd();
    SetEditProgressText("Aligning.");
    ReadCurves(curves);
    // The curve's group and the reader's re-selection.
    document->StepsBack(2);
    // The data read outlives the undone curve. The caller goes straight to the first path of the
    // first shape, so both must exist.
    return curves.ShapeCount() > 0 && curves.GetShape(0).Curve().PathCount() > 0;
}

void ChangeChainLineEnd(std::vector<ChainStone>& chain) {
    if (LineEndOps.Empty()) return;
    if (chain.size() == 1 && LineEndOps.Has(RemoveFirstStone)) return;
    if (LineEndOps.Has(RemoveFirstStone)) {
        Skipping([&] {
            // The host shape goes first: if erasing it throws, the entry stays in the chain and
            // still matches the document.
            chain.front().shape->Erase();
            chain.erase(chain.begin());
        });
    }
    if (LineEndOps.Has(AddStoneAtBeginning) && !chain.empty()) {
        Skipping([&] {
            ChainStone copy = chain.front();
            // The entry needs its own shape, otherwise two chain places would move the same one.
            // The chain grows only after the copy has succeeded.
            copy.shape = chain.front().shape->CopyWithOffset(0.0, 0.0);
            chain.insert(chain.begin(), copy);
        });
    }
}

}  // namespace

void AlignStonesOnCurve(bool Distribute, bool BetweenNodes) {
    const shapes::THostStatus status = ConnectHostStatus();
    if (!status.HasSelection) {
        if (shapes::HostApplication) Skipping([] { shapes::HostApplication->SuspendRedrawSet(hostapi::HostFalse); });
        Warn(shapes::SelectShapesText);
        return;
    }
    // Stays empty when no node range was asked for, and the stones are then spread without bounds.
    // Only distributing looks at it.
    std::optional<shapes::TTwoPointsSelected> nodes;
    if (BetweenNodes) {
        const shapes::TTwoPointsSelected picked = shapes::FindTwoSelectedNodes();
        if (!picked.Selected) {
            Warn(SelectTwoNodesText);
            return;
        }
        nodes = picked;
    }
    SetEditProgressText(ProcessingSelectionText);
    const TOneSelectedStoneArr selectedStones = ReadWithoutUndoStep(shapes::GetSelectedStones);
    // The second read runs only when there are at least two stones. As soon as another shape is
    // selected too, that shape is the curve to align on.
    if (selectedStones.size() >= 2 && ReadWithoutUndoStep(shapes::GetSelectedNonStoneShapes).empty()) {
        AlignStonesOnNewCurve(selectedStones);
        return;
    }
    SetEditProgressText(ProcessingSelectionText);
    if (ReadWithoutUndoStep([] { return shapes::GetSelectedShapes(true); }).empty()) return;
    AlignPlan plan;
    // All stones of the document are candidates, not just the selected ones; nearness to a curve
    // decides.
    plan.candidates = ReadWithoutUndoStep(shapes::GetDocumentStones);
    if (plan.candidates.empty()) return;

    hostapi::IVGDocumentPtr document = EditDocument();
    shapes::HostOperationFrame frame(shapes::HostApplication, document, UnitAnchorAndRedraw());
    std::vector<hostapi::IVGShapePtr> keepSelected;
    // Remains false if planning throws, and then the reading group is undone and nothing is
    // written.
    bool planned = false;
    {
        shapes::HostOperationFrame reading(shapes::HostApplication, document, GroupOnly());
        try {
            keepSelected = PlanOnSelectedCurves(plan, Distribute, nodes);
            planned = true;
        } catch (...) {
            // Nothing is changed below.
        }
        // Closes after a failure too, so that the step back below finds exactly this group.
        reading.Close();
    }
    // The reading group held only selection changes.
    document->StepsBack(1);
    if (planned) {
        shapes::HostOperationFrame writing(shapes::HostApplication, document, GroupOnly());
        try {
            ApplyAlignment(document, plan, Distribute, keepSelected);
        } catch (...) {
            // What was applied stays, in the one step.
        }
        writing.Close();
    }
    frame.Close();
}

void AlignStonesOnNewCurve(const TOneSelectedStoneArr& Stones) {
    if (Stones.empty()) return;
    SetEditProgressText(ProcessingSelectionText);
    std::vector<shapes::TNodeSimple> centres;
    centres.reserve(Stones.size());
    for (const TOneSelectedStone& s : Stones) centres.push_back({s.X, s.Y});
    std::vector<ChainStone> chain;
    chain.reserve(Stones.size());
    // The chain yields positions in centres, which equal those in Stones because both have the
    // same order.
    for (int index : NearestNeighbourChain(centres)) {
        const TOneSelectedStone& s = Stones[static_cast<std::size_t>(index)];
        chain.push_back({s, s.OriginalPointer});
    }

    SetEditProgressText("Making curve.");
    hostapi::IVGDocumentPtr document = EditDocument();
    // Redraw stays suspended from the temporary curve to the end.
    shapes::HostFrameOptions redrawOnly = shapes::PartialFrame({.suspendRedraw = true});
    redrawOnly.redraws = 1;
    // Encloses the drawing, the undo and the final move, so the writing frame below leaves redraw
    // alone.
    shapes::HostOperationFrame redraw(shapes::HostApplication, document, redrawOnly);
    shapes::TGlimraShapesNew curves;
    if (!ReadChainCurve(document, chain, curves)) {
        // ReadChainCurve has already taken its steps back, so only the redraw suspension is left
        // to end.
        redraw.Close();
        return;
    }

    shapes::HostOperationFrame writing(shapes::HostApplication, document, GroupUnitAndAnchor());
    try {
        // Comes before the stones are counted, because the offsets depend on the final number.
        ChangeChainLineEnd(chain);
        shapes::TOnePathNew& path = curves.GetShape(0).Curve().GetPath(0);
        const double length = path.Length();
        const int m = static_cast<int>(chain.size());
        for (int k = 0; k < m; ++k) {
            const TOneSelectedStone& s = chain[static_cast<std::size_t>(k)].stone;
            // The stones enter the path in chain order with rising offsets, and the loop below
            // relies on path stone k belonging to chain entry k.
            path.AddStoneByParameters(s.StoneID, s.X, s.Y, ChainOffset(k, m, length), s.Angle, -1, -1.0);
        }
        path.DistributeStonesAlongPath(-1, -1);
        document->DeselectAll();
        SetEditProgressText("Finishing.");
        // Runs backwards, so the first stone of the chain is the last one added to the selection.
        for (int k = m - 1; k >= 0; --k) {
            Skipping([&] {
                const shapes::TOneStone placed = path.GetStone(k);
                const hostapi::IVGShapePtr& shape = chain[static_cast<std::size_t>(k)].shape;
                shape->XPosSet(placed.X);
                shape->YPosSet(placed.Y);
                shape->SelectionAdd();
            });
        }
    } catch (...) {
        // The stones moved so far stay moved, in the one step.
    }
    // The frames close from the inside out, so redraw resumes only after the group is complete.
    writing.Close();
    redraw.Close();
}

}  // namespace glimra::editing
