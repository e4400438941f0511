/*
 * Places stones along temporary guides drawn in the host document: curves blended between a line
 * and the selected curve, or rings, spirals and rays around a centre. Both fills draw the guide in
 * a sub-group, select what the shape list should read, collect it, and then take the document back
 * by undoing the counted groups and removing the tracked temporaries. The user's selection is
 * restored before the outer group closes. The stones live in the shape list, so they outlast the
 * guides and reach FinishFill afterwards.
 */
#include "fills/GuideFills.h"

#include <exception>
#include <vector>

#include "fills/FillParams.h"
#include "fills/FillSteps.h"
#include "fills/ShapeGuides.h"
#include "fills/TemporaryShapes.h"
#include "hostapi/HostApi.h"
#include "platform/MessageService.h"
#include "shapes/GlimraShapes.h"
#include "shapes/HostConnection.h"
#include "shapes/HostFrame.h"
#include "shapes/OnePath.h"
#include "shapes/StoneFilter.h"

namespace glimra::fills {

namespace {

using enum shapes::TDirection;
constexpr const wchar_t* GroupName = L"Glimra3";

// The values of FillParams.ShapeMethod; BuildShapeGuide gives no guide for others.
enum ShapeGuideMethod : int { CircleGuide = 0, SpiralGuide = 1, StarGuide = 2, MasterShapeGuide = 3 };

void NothingCreated(const char* text) {
    shapes::ResultMode = shapes::ResultNothing;
    platform::GlimraMessage(text, platform::MessageIcon::Warning);
}

// A host failure counts as a no, so the caller has one refusal to handle.
bool IsOneOpenSimpleCurve() {
    try {
        const std::vector<hostapi::IVGShapePtr> selected = SelectedShapes();
        if (selected.size() != 1 || selected[0]->KindGet() != hostapi::ShapeCurve) return false;
        hostapi::HostSubPathListPtr paths = selected[0]->GeometryGet()->SubPathListGet();
        return paths->CountGet() == 1 && !hostapi::FromHostBool(paths->ItemAt(1)->IsClosedGet());
    } catch (const std::exception&) {
        return false;
    }
}

shapes::TNodeSimple NodeAt(const hostapi::IVGNodePtr& node) { return {node->XGet(), node->YGet()}; }

// The shape fill works in millimetres, back to the user's unit however it ends.
shapes::HostFrameOptions UnitFrame() { return shapes::PartialFrame({.unit = true}); }

// Runs Work in a closed sub-group of the fill's outer group; counts it.
template <typename Work>
void InSubGroup(const hostapi::IVGDocumentPtr& document, int& closedGroups, Work&& work) {
    // The group is closed even when Work throws, and counted only once Close has succeeded. The
    // counter therefore tells StepsBackQuietly how many groups to undo.
    shapes::HostOperationFrame group(shapes::HostApplication, document, FillGroupFrame(GroupName, true, 0));
    try {
        work();
    } catch (const std::exception&) {
        // The guide is what was made before the failure.
    }
    group.Close();
    ++closedGroups;
}

// Runs after the undo and the removal, since either could disturb a selection made earlier.
void SelectAgain(const hostapi::IVGDocumentPtr& document, const std::vector<hostapi::IVGShapePtr>& shapes) {
    shapes::HostOperationFrame group(shapes::HostApplication, document, FillGroupFrame(GroupName, true, 1));
    document->DeselectAll();
    Reselect(shapes);
    group.Close();
}

// The pieces are tracked before they are merged, so they can still be removed when the merge
// throws. The caller tracks the merged shape.
hostapi::IVGShapePtr MergedSplitShapes(const hostapi::HostEffectPtr& effect, TemporaryShapesRemoval& temporaries) {
    hostapi::IVGShapeRangePtr range = effect->SplitToShapes();
    temporaries.TrackRange(range);
    return range->SubRangeGet(1, -1)->MergeToOne();
}

// What the guide builders share: the centre, and the rings' distance, count and larger side,
// measured in millimetres.
struct GuideRequest {
    shapes::TNodeSimple centre;
    GuideRings rings;
};

hostapi::IVGShapePtr CircleRings(const hostapi::IVGDocumentPtr& document, const GuideRequest& g,
                                 TemporaryShapesRemoval& temporaries) {
    hostapi::IVGApplicationPtr app = shapes::HostApplication;
    // The contour needs a shape to start from, so a tiny circle marks the centre. With Distance 4
    // and Count 3 the rings lie about 4, 8 and 12 away from it.
    hostapi::IVGShapePtr guide =
        document->CurrentLayerGet()->NewCircleShape(g.centre.X, g.centre.Y, 0.01, 0.0, 0.0, 360.0, 0);
    temporaries.Track(guide);
    try {
        hostapi::IVGColorPtr red = app->NewRGBColour(255, 0, 0), white = app->NewRGBColour(255, 255, 255);
        hostapi::HostEffectPtr effect =
            guide->NewContour(1, g.rings.Distance, g.rings.Count, 0, red, white, white, 0, 0, 2, 4, 0.0);
        if (effect && effect->ContourObjectGet()) {
            guide = MergedSplitShapes(effect, temporaries);
            temporaries.Track(guide);
        }
    } catch (const std::exception&) {
        // The small circle alone is the guide.
    }
    return guide;
}

hostapi::IVGShapePtr SpiralRings(const GuideRequest& g, TemporaryShapesRemoval& temporaries) {
    // The host draws a spiral into a box, so the centre and rings are turned into one first.
    const shapes::TRectDbl box = SpiralGuideBox(g.centre, g.rings);
    hostapi::IVGShapePtr guide = shapes::HostApplication->CurrentLayerGet()->NewSpiralShape(
        box.Left, box.Top, box.Right, box.Bottom, g.rings.Count, 0, 100);
    temporaries.Track(guide);
    return guide;
}

hostapi::IVGShapePtr StarRays(const GuideRequest& g, TemporaryShapesRemoval& temporaries) {
    hostapi::IVGShapeRangePtr range = shapes::HostApplication->NewShapeRange();
    for (const GuideLine& ray : StarGuideRays(g.centre, g.rings.LargerSide, FillParams.MethodParameter)) {
        hostapi::IVGShapePtr line =
            shapes::HostApplication->CurrentLayerGet()->NewLineShape(ray.From.X, ray.From.Y, ray.To.X, ray.To.Y);
        // Each ray is tracked as soon as it exists; a failure halfway leaves no line that the
        // removal does not know.
        temporaries.Track(line);
        range->Append(line);
    }
    // The reader takes a single guide shape, so the rays are merged into one.
    hostapi::IVGShapePtr guide = range->MergeToOne();
    temporaries.Track(guide);
    return guide;
}

// A copy of the master shape, moved to the centre, with its rings outside
// and inside merged into it. The user's master shape itself is never moved
// or merged, so that it stays as it was even when the undo fails.
hostapi::IVGShapePtr MasterShapeRings(const hostapi::IVGDocumentPtr& document, const GuideRequest& g,
                                      TemporaryShapesRemoval& temporaries) {
    hostapi::IVGApplicationPtr app = shapes::HostApplication;
    const hostapi::IVGShapePtr master = FillMasterShape->CopyWithOffset(0.0, 0.0);
    temporaries.Track(master);
    // Positioned by its centre; the user's anchor mode comes back afterwards.
    shapes::HostOperationFrame anchor(app, document, shapes::PartialFrame({.anchorMode = true}));
    master->PosSet(g.centre.X, g.centre.Y);
    hostapi::IVGShapeRangePtr range = app->NewShapeRange();
    range->Append(master);
    // Direction 1 gives the rings outside and 0 those inside. Each has its own try block, so a
    // shape too small for inner rings can still get the outer ones.
    for (int direction : {1, 0}) {
        try {
            hostapi::IVGColorPtr red = app->NewRGBColour(255, 0, 0), white = app->NewRGBColour(255, 255, 255);
            hostapi::HostEffectPtr effect = master->NewContour(direction, g.rings.Distance, g.rings.Count, 0, red,
                                                               white, white, 0, 0, 2, 4, 0.0);
            if (effect && effect->ContourObjectGet()) {
                hostapi::IVGShapeRangePtr rings = effect->SplitToShapes();
                temporaries.TrackRange(rings);
                range->AppendRange(rings->SubRangeGet(1, -1));
            }
        } catch (const std::exception&) {
            // The other direction and the master shape still make the guide.
        }
    }
    hostapi::IVGShapePtr guide = range->MergeToOne();
    anchor.Close();
    return guide;
}

hostapi::IVGShapePtr BuildShapeGuide(const hostapi::IVGDocumentPtr& document, const GuideRequest& g,
                                     TemporaryShapesRemoval& temporaries) {
    switch (FillParams.ShapeMethod) {
        case CircleGuide: return CircleRings(document, g, temporaries);
        case SpiralGuide: return SpiralRings(g, temporaries);
        case StarGuide: return StarRays(g, temporaries);
        case MasterShapeGuide: return MasterShapeRings(document, g, temporaries);
        default: return nullptr;
    }
}

// The remembered shape belongs to the host and may have been deleted since. Writing its own label
// back changes nothing but makes the host access the shape, and an exception means that it is no
// longer usable.
bool MasterShapeUsable() {
    if (!FillMasterShape) return false;
    try {
        FillMasterShape->LabelSet(FillMasterShape->LabelGet());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Stones along each guide piece inside the shape, kept where their centre
// lies inside the shape shrunk by r + Gap.
void PlaceAlongGuidePieces(shapes::TGlimraShapesNew& list) {
    for (int i = 0; i < list.ShapeCount(); ++i) {
        FillShapeProgress(i, list.ShapeCount());
        shapes::TOneShapeNew& shape = list.GetShape(i);
        shapes::TOneCurveNew& fill = shape.Fill();
        if (fill.HasPath()) fill.ApproximateCurve();
        shapes::TOneCurveNew& clip = shape.Clip();
        for (int j = 0; j < clip.PathCount(); ++j) {
            shapes::TOnePathNew& path = clip.GetPath(j);
            // Stones already on the path are left untested; only those added by the next call are
            // filtered.
            const int before = path.StoneCount();
            path.PlaceStonesOnPath(FillParams.DX, -1, -1);
            shapes::TOneStoneArr& stones = path.Stones();
            // Stones are compacted in place. Kept never passes k, so no unread stone is
            // overwritten. With before 2 and new stones at 2 to 5, of which 3 lies outside, stones
            // 4 and 5 move to 3 and 4 and the count becomes 5.
            int kept = before;
            for (int k = before; k < path.StoneCount(); ++k) {
                const shapes::TOneStone stone = stones[static_cast<std::size_t>(k)];
                if (fill.IsPointInsideCurve(stone.X, stone.Y)) stones[static_cast<std::size_t>(kept++)] = stone;
            }
            path.SetStoneCount(kept);
        }
    }
}

}  // namespace

void BlendFill() {
    BeginFill();
    // Checked before any group or temporary shape exists, so a refusal has nothing to undo.
    if (!IsOneOpenSimpleCurve()) {
        NothingCreated(SelectOpenPathText);
        return;
    }
    shapes::TGlimraShapesNew listA;
    listA.CollectDataFromSelection({qxContourDuplicateOriginal}, 0, 0, 0, 0, {qxContourDuplicateOriginal}, 0, 0, 0,
                                   0, nullptr, 0);
    // There is no path to receive the stones, so the fill goes straight to the result step.
    if (listA.ShapeCount() < 1 || !listA.GetShape(0).Fill().HasPath()) {
        FinishFill(listA);
        return;
    }
    const std::vector<hostapi::IVGShapePtr> selected = SelectedShapes();
    // The chord is drawn from the curve's own nodes in the document's unit,
    // so the unit and anchor mode are left alone.
    hostapi::IVGDocumentPtr document = shapes::HostApplication->CurrentDocumentGet();
    {
        shapes::HostOperationFrame outer(shapes::HostApplication, document, FillGroupFrame(GroupName, false, 0));
        // Declared after the outer frame, so when an exception leaves this block it is destroyed
        // before the frame is.
        TemporaryShapesRemoval temporaries(document);
        int blendSteps = 0;  // the group of the line and the blend
        hostapi::HostEffectPtr blend;
        // If drawing the line or the blend fails, blend stays empty, the reading below is skipped
        // and the group is still undone.
        InSubGroup(document, blendSteps, [&] {
            hostapi::IVGSubPathPtr path = selected.at(0)->GeometryGet()->SubPathListGet()->ItemAt(1);
            const GuideLine line =
                BlendTargetLine(NodeAt(path->HeadNodeGet()), NodeAt(path->TailNodeGet()), FillParams.BlendStyle);
            hostapi::IVGShapePtr target = shapes::HostApplication->CurrentLayerGet()->NewLineShape(
                line.From.X, line.From.Y, line.To.X, line.To.Y);
            temporaries.Track(target);
            blend = target->NewBlendTo(selected.at(0), FillParams.ContourSteps, 0, 0, 10.0, 0.0, 0, nullptr, 0, 0, 0,
                                       0);
        });
        int readingSteps = 0;  // the selection of the blend's curves and the reader's re-selection
        try {
            if (blend && blend->BlendObjectGet()) {
                InSubGroup(document, readingSteps, [&] {
                    hostapi::IVGShapeRangePtr curves = blend->SplitToShapes();
                    temporaries.TrackRange(curves);
                    // The reader works from the selection, so the blend's curves alone must be
                    // selected for listB.
                    document->DeselectAll();
                    curves->MakeSelection();
                });
                shapes::TGlimraShapesNew listB;
                listB.CollectDataFromSelection({qxContourDuplicateOriginal}, 0, 0, 0, 0, {}, 0, 0, 0, 0, nullptr, 0);
                // The reader's own re-selection is one more step. Together with the group above
                // that makes two to undo.
                ++readingSteps;
                // All blend stones are gathered on the first path of listA, because listB ends
                // with this block and only listA goes to FinishFill.
                shapes::TOnePathNew& target = listA.GetShape(0).Fill().GetPath(0);
                for (int i = 0; i < listB.ShapeCount(); ++i) {
                    shapes::TOneCurveNew& outline = listB.GetShape(i).Outline();
                    for (int j = 0; j < outline.PathCount(); ++j) {
                        shapes::TOnePathNew& path = outline.GetPath(j);
                        path.PlaceStonesOnPath(FillParams.DX, -1, -1);
                        for (const shapes::TOneStone& s : path.Stones())
                            target.AddStoneByParameters(s.ID, s.X, s.Y, s.Offset, s.Angle, -1, -1.0);
                    }
                }
            }
        } catch (const std::exception&) {
            // No stones from the blend; the guides still go.
        }
        // Undone in reverse order: the reading steps came last, so they go first, then the group
        // with the line and the blend.
        StepsBackQuietly(document, readingSteps);
        StepsBackQuietly(document, blendSteps);
        temporaries.Run();
        SelectAgain(document, {listA.GetShape(0).OriginalPointer()});
        outer.Close();
    }
    FinishFill(listA);
}

void ShapeFill() {
    BeginFill();
    if (FillParams.ShapeMethod == MasterShapeGuide && !MasterShapeUsable()) {
        NothingCreated(SetMasterShapeFirstText);
        return;
    }
    // Silent, unlike the refusal above: a point outside the box has already had its warning, and a
    // cancelled click needs none.
    if (MasterPointCancelled != 0) {
        shapes::ResultMode = shapes::ResultNothing;
        return;
    }
    // Taken before anything is drawn, as the selection is changed and restored from this list
    // twice below.
    const std::vector<hostapi::IVGShapePtr> selected = SelectedShapes();
    hostapi::IVGDocumentPtr document = shapes::HostApplication->CurrentDocumentGet();
    // The master point is in millimetres, so the box must be read and the guides drawn in that
    // unit too.
    shapes::HostOperationFrame unit(shapes::HostApplication, document, UnitFrame());
    const double r = FillFilterMaxRadius(shapes::StoneFilter);
    shapes::TGlimraShapesNew list;
    bool guided = false;
    {
        shapes::HostOperationFrame outer(shapes::HostApplication, document, FillGroupFrame(GroupName, false, 0));
        TemporaryShapesRemoval temporaries(document);
        int guideSteps = 0;
        hostapi::IVGShapePtr guide;
        InSubGroup(document, guideSteps, [&] {
            hostapi::IVGShapePtr selection = shapes::HostApplication->SelectionAsShapeGet();
            const shapes::TRectDbl box{selection->BoundsLeftGet(), selection->BoundsTopGet(),
                                       selection->BoundsRightGet(), selection->BoundsBottomGet()};
            const GuideRequest request{{MasterPointX, MasterPointY}, ShapeGuideRings(box, r, FillParams.DY)};
            // Without a positive distance there is no guide. The sub-group is counted all the same
            // and undone below.
            if (request.rings.Distance > 0.0) guide = BuildShapeGuide(document, request, temporaries);
        });
        if (guide) {
            int readingSteps = 0;  // the user's shapes selected again, the reader's re-selection
            // The reader needs the user's shapes as the selection, while the guide is handed to it
            // separately as the clip shape.
            InSubGroup(document, readingSteps, [&] {
                document->DeselectAll();
                Reselect(selected);
            });
            // One contour is taken at r + Gap. With r 1.5 and Gap 0.5 a stone's centre stays 2.0
            // from the edge, which leaves 0.5 beside the largest stone. The guide must still exist
            // here, so the undo follows only after this call.
            list.CollectDataFromSelection({}, 0, 0, 0, 0, {qxContourInside, qxContourClip}, r + FillParams.Gap, 1.0,
                                          1, 0, guide, 0.0);
            ++readingSteps;
            guided = true;
            StepsBackQuietly(document, readingSteps);
        }
        StepsBackQuietly(document, guideSteps);
        temporaries.Run();
        unit.Close();  // before the user's shapes are selected again
        SelectAgain(document, selected);
        outer.Close();
    }
    // Covers a failed guide, an unknown method and a distance of 0 alike.
    if (!guided) {
        NothingCreated(StonesNotCreatedText);
        return;
    }
    // The guide has left the document by now; its pieces inside each shape are held in the list's
    // Clip curves.
    PlaceAlongGuidePieces(list);
    FinishFill(list);
}

}  // namespace glimra::fills
