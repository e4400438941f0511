#include "shapes/SelectionReader.h"

#include <exception>
#include <unordered_set>
#include <vector>

#include "hostapi/HostApi.h"
#include "platform/MessageService.h"
#include "shapes/DocumentStones.h"
#include "shapes/HostConnection.h"
#include "shapes/HostFrame.h"
#include "shapes/OnePath.h"

namespace glimra::shapes {

namespace {

// The shapes the reader makes in the document while it reads: duplicates,
// pieces, rectangles, merges, contours and clips. Undoing the reading group
// removes them; when that undo fails or leaves some behind, they are erased
// one by one, so that nothing of the reader's stays in the user's document.
class TemporaryShapes {
public:
    void Add(const hostapi::IVGShapePtr& shape) {
        if (shape) shapes_.push_back(shape);
    }
    void AddMembers(const hostapi::IVGShapeRangePtr& range) {
        if (!range) return;
        const int count = range->CountGet();
        for (int i = 1; i <= count; ++i) Add(range->ItemAt(i));
    }
    // Erases those still in Document, latest first, except the user's
    // shapes in Keep. Undid tells whether the reading group was undone, so
    // that a search the host refuses falls back to erasing every one.
    void EraseLeftovers(const hostapi::IVGDocumentPtr& document, const std::vector<hostapi::IVGShapePtr>& keep,
                        bool undid) const {
        if (shapes_.empty()) return;
        std::unordered_set<const hostapi::IVGShape*> present;
        bool searched = false;
        try {
            hostapi::IVGShapesPtr top = document->SearchShapesGet();
            if (top && top->CountGet() > 0) {
                hostapi::IVGShapesPtr all = top->SearchAll(L"", 0, -1, L"")->MemberShapesGet();
                const int count = all->CountGet();
                for (int i = 1; i <= count; ++i) present.insert(all->ItemAt(i).get());
            }
            searched = true;
        } catch (const std::exception&) {
            if (undid) return;  // most likely nothing is left; erasing blindly would only fail
        }
        std::unordered_set<const hostapi::IVGShape*> kept;
        for (const auto& shape : keep) kept.insert(shape.get());
        for (auto it = shapes_.rbegin(); it != shapes_.rend(); ++it) {
            const hostapi::IVGShape* shape = it->get();
            if (kept.count(shape) != 0 || (searched && present.count(shape) == 0)) continue;
            try {
                (*it)->Erase();
            } catch (const std::exception&) {
                // Gone with a group erased before it, or refused: the next one.
            }
        }
    }

private:
    std::vector<hostapi::IVGShapePtr> shapes_;
};

// The record of the reading under way; none outside CollectDataFromSelection.
TemporaryShapes* activeTemporaries = nullptr;

class ScopedTemporaries {
public:
    explicit ScopedTemporaries(TemporaryShapes& shapes) : previous_(activeTemporaries) {
        activeTemporaries = &shapes;
    }
    ~ScopedTemporaries() { activeTemporaries = previous_; }
    ScopedTemporaries(const ScopedTemporaries&) = delete;
    ScopedTemporaries& operator=(const ScopedTemporaries&) = delete;

private:
    TemporaryShapes* previous_;
};

hostapi::IVGShapePtr Temporary(hostapi::IVGShapePtr shape) {
    if (activeTemporaries) activeTemporaries->Add(shape);
    return shape;
}

hostapi::IVGShapeRangePtr TemporaryMembers(hostapi::IVGShapeRangePtr range) {
    if (activeTemporaries) activeTemporaries->AddMembers(range);
    return range;
}

// Runs Work with the unit set to millimetres (the anchor mode is left as the
// user had it); False when it raised.
template <typename Work>
bool RunInMillimetres(const hostapi::IVGDocumentPtr& document, Work&& work) {
    HostOperationFrame unit(HostApplication, document, PartialFrame({.unit = true}));
    try {
        work();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Every shape at every depth of Shape, Shape itself included.
hostapi::IVGShapesPtr ShapesAtEveryDepth(const hostapi::IVGShapePtr& shape) {
    hostapi::IVGShapeRangePtr range = HostApplication->NewShapeRange();
    range->Append(shape);
    return range->MemberShapesGet()->SearchAll(L"", 0, -1, L"")->MemberShapesGet();
}

// A contour of Source at Distance as a plain shape, or nullptr.
hostapi::IVGShapePtr MakeContourShape(const hostapi::IVGShapePtr& source, TDirection direction, double distance,
                                      int firstCorner, int secondCorner) {
    auto black = [] { return HostApplication->NewRGBColour(0, 0, 0); };
    hostapi::HostEffectPtr effect =
        source->NewContour(direction == qxContourOutside ? 1 : 0, distance, 1, 0, black(), black(), black(), 0, 0,
                           firstCorner, secondCorner, 0.0);
    if (!effect) return nullptr;
    hostapi::HostObjectPtr contour = effect->ContourObjectGet();
    if (!contour) return nullptr;
    Temporary(std::dynamic_pointer_cast<hostapi::IVGShape>(contour));
    hostapi::IVGShapeRangePtr pieces = TemporaryMembers(effect->SplitToShapes());
    if (!pieces) return nullptr;
    hostapi::IVGShapesPtr members = pieces->MemberShapesGet();
    if (!members || members->CountGet() < 1) return nullptr;
    return members->ItemAt(1);
}

struct CornerValues {
    int first;
    int second;
};

CornerValues ContourCorners(int corners) {
    switch (corners) {
        case 1: return {0, 0};
        case 2: return {1, 2};
        default: return {2, 4};  // 0, and any value the host does not know
    }
}

// The stones among the members of Group at every depth (a stone's own
// members are part of the stone); Others tells whether any other shape is
// there.
void FindMemberStones(const hostapi::IVGShapePtr& group, std::vector<hostapi::IVGShapePtr>& stones, bool& others) {
    hostapi::IVGShapesPtr children = group->ChildShapesGet();
    const int count = children ? children->CountGet() : 0;
    for (int i = 1; i <= count; ++i) {
        hostapi::IVGShapePtr child = children->ItemAt(i);
        if (IsStoneShape(child)) stones.push_back(child);
        else if (child->KindGet() == hostapi::ShapeGroup) FindMemberStones(child, stones, others);
        else others = true;
    }
}

// Takes the stones out of a duplicated group: a stone is no curve to place
// stones along, nor an area to fill. False when nothing else is left.
bool EraseMemberStones(const hostapi::IVGShapePtr& duplicate) {
    std::vector<hostapi::IVGShapePtr> stones;
    bool others = false;
    FindMemberStones(duplicate, stones, others);
    for (const auto& stone : stones) stone->Erase();
    return others;
}

// The working shape of one selected shape: a duplicate without the stones
// of a group, turned into curves, its pieces that stay no curve replaced by
// their bounding rectangles, and the pieces merged again. Nullptr when a
// group holds nothing but stones.
hostapi::IVGShapePtr MakeWorkingShape(const hostapi::IVGShapePtr& original) {
    hostapi::IVGShapePtr duplicate = Temporary(original->CopyWithOffset(0.0, 0.0));
    if (duplicate->KindGet() == hostapi::ShapeGroup && !EraseMemberStones(duplicate)) return nullptr;
    duplicate->TurnIntoCurve();
    hostapi::IVGShapeRangePtr pieces = duplicate->SplitIntoPieces();
    hostapi::IVGShapeRangePtr curves = HostApplication->NewShapeRange();
    const int count = pieces->CountGet();
    for (int i = 1; i <= count; ++i) {
        hostapi::IVGShapePtr piece = Temporary(pieces->ItemAt(i));
        if (piece->KindGet() == hostapi::ShapeCurve) {
            curves->Append(piece);
            continue;
        }
        hostapi::IVGLayerPtr layer = HostApplication->CurrentLayerGet();
        const double left = piece->BoundsLeftGet();
        const double top = piece->BoundsTopGet();
        const double right = piece->BoundsRightGet();
        const double bottom = piece->BoundsBottomGet();
        hostapi::IVGShapePtr rectangle = Temporary(layer->NewRectangle(left, top, right, bottom, 0, 0, 0, 0));
        rectangle->TurnIntoCurve();
        piece->Erase();
        curves->Append(rectangle);
    }
    return Temporary(curves->MergeToOne());
}

void ReadShape(TOneShapeNew& shape, const hostapi::IVGShapePtr& working, const TDirections& outline,
               double outlineStart, double outlineOffset, int outlineCount, int outlineCorners,
               const TDirections& fill, double fillStart, double fillOffset, int fillCount, int fillCorners,
               const hostapi::IVGShapePtr& clipShape, double clipOffset) {
    shape.Curve().CreateCurveFromShape(working);
    if (!shape.Curve().HasPath()) return;
    if (outline.Contains(qxContourDuplicateOriginal)) shape.SetOutline(shape.Curve());
    if (outline.Contains(qxContourOutside))
        shape.Outline().AppendCurveFromShapeWithContour(working, qxContourOutside, outlineStart, outlineOffset,
                                                        outlineCount, outlineCorners);
    if (outline.Contains(qxContourInside))
        shape.Outline().AppendCurveFromShapeWithContour(working, qxContourInside, outlineStart, outlineOffset,
                                                        outlineCount, outlineCorners);
    if (fill.Contains(qxContourDuplicateOriginal)) shape.SetFill(shape.Curve());
    if (fill.Contains(qxContourInside))
        shape.Fill().AppendCurveFromShapeWithContour(working, qxContourInside, fillStart, fillOffset, fillCount,
                                                     fillCorners);
    if (fill.Contains(qxContourClip)) shape.Clip().MakeClipShape(working, clipShape, clipOffset);
}

}  // namespace

void TOneCurveNew::CreateCurveFromShape(const hostapi::IVGShapePtr& Shape) {
    ClearPaths();
    if (!Shape) return;
    try {
        FBoundBox = TRectDbl{Shape->BoundsLeftGet(), Shape->BoundsTopGet(), Shape->BoundsRightGet(),
                             Shape->BoundsBottomGet()};
        hostapi::IVGShapesPtr all = ShapesAtEveryDepth(Shape);
        const int count = all->CountGet();
        for (int i = 1; i <= count; ++i) {
            hostapi::IVGShapePtr member = all->ItemAt(i);
            if (member->KindGet() != hostapi::ShapeCurve) continue;
            hostapi::HostSubPathListPtr subPaths = member->GeometryGet()->SubPathListGet();
            const int subPathCount = subPaths->CountGet();
            for (int s = 1; s <= subPathCount; ++s) {
                auto path = std::make_unique<TOnePathNew>();
                path->CreatePathFromSbp(*subPaths->ItemAt(s));
                AdoptPath(std::move(path));
            }
        }
    } catch (const std::exception&) {
        // Nothing of a shape that cannot be read counts, its extent neither.
        ClearPaths();
        FBoundBox = EmptyRectDbl;
    }
}

void TOneCurveNew::AppendCurveFromShapeWithContour(const hostapi::IVGShapePtr& Shape, TDirection Direction,
                                                   double StartOffset, double Offset, int Count, int Corners) {
    if (Count < 1 || !Shape) return;  // no contour asked for
    const CornerValues corners = ContourCorners(Corners);
    const int tag = Direction == qxContourOutside ? 1 : -1;
    auto appendContour = [&](const hostapi::IVGShapePtr& contour) {
        TOneCurveNew read;
        read.CreateCurveFromShape(contour);
        for (auto& path : read.FPath) {
            path->SetTag(tag);
            AdoptPath(std::move(path));
        }
    };
    try {
        hostapi::IVGShapePtr source;
        if (StartOffset != 0.0) {
            source = MakeContourShape(Shape, Direction, StartOffset, corners.first, corners.second);
            if (!source) return;
            appendContour(source);
        } else {
            source = Temporary(Shape->CopyWithOffset(0.0, 0.0));
        }
        for (int i = 2; i <= Count && source; ++i) {
            hostapi::IVGShapePtr next = MakeContourShape(source, Direction, Offset, corners.first, corners.second);
            if (!next) break;
            appendContour(next);
            source = next;
        }
    } catch (const std::exception&) {
        // The contours appended so far stay.
    }
}

void TOneCurveNew::MakeClipShape(const hostapi::IVGShapePtr& Shape, const hostapi::IVGShapePtr& ClipShape,
                                 double Offset) {
    ClearPaths();
    try {
        if (!Shape || !ClipShape) return;
        hostapi::IVGShapePtr source = Offset != 0.0 ? MakeContourShape(Shape, qxContourInside, Offset, 2, 4)
                                                    : Temporary(Shape->CopyWithOffset(0.0, 0.0));
        if (!source) return;
        hostapi::IVGShapePtr clipped =
            Temporary(source->ClipShapeMake(ClipShape, hostapi::HostTrue, hostapi::HostTrue));
        if (clipped) CreateCurveFromShape(clipped);
    } catch (const std::exception&) {
        ClearPaths();
    }
}

TTwoPointsSelected FindTwoSelectedNodes() {
    TTwoPointsSelected result;
    try {
        const THostStatus status = ConnectHost();
        if (status.SelectedCount != 1) return result;
        hostapi::IVGShapePtr shape = HostApplication->SelectionAsShapeGet()->ChildShapesGet()->ItemAt(1);
        if (shape->KindGet() != hostapi::ShapeCurve) return result;
        hostapi::HostSubPathListPtr subPaths = shape->GeometryGet()->SubPathListGet();
        const int subPathCount = subPaths->CountGet();
        for (int i = 1; i <= subPathCount; ++i) {
            hostapi::HostNodeListPtr nodes = subPaths->ItemAt(i)->NodeListGet();
            const int nodeCount = nodes->CountGet();
            int first = 0;
            for (int j = 1; j <= nodeCount && first == 0; ++j) {
                if (hostapi::FromHostBool(nodes->ItemAt(j)->IsPickedGet())) first = j;
            }
            if (first == 0) continue;
            for (int k = first + 1; k <= nodeCount; ++k) {
                if (hostapi::FromHostBool(nodes->ItemAt(k)->IsPickedGet())) {
                    result = TTwoPointsSelected{true, i, first, k};
                    return result;
                }
            }
        }
    } catch (const std::exception&) {
        result = TTwoPointsSelected{};
    }
    return result;
}

void TGlimraShapesNew::CollectDataFromSelection(TDirections OutlineDirections, double OutlineStartOffset,
                                                double OutlineOffset, int OutlineCount, int OutlineCorners,
                                                TDirections FillDirections, double FillStartOffset,
                                                double FillOffset, int FillCount, int FillCorners,
                                                const hostapi::IVGShapePtr& FillClipShape, double FillClipOffset) {
    Clear();
    TwoPointsSelected = TTwoPointsSelected{};
    THostStatus status;
    try {
        status = ConnectHost();
    } catch (const std::exception&) {
        status = THostStatus{};
    }
    if (!status.HasSelection) {
        platform::GlimraMessage(SelectShapesText, platform::MessageIcon::Error);
        return;
    }
    hostapi::IVGDocumentPtr document = HostApplication->CurrentDocumentGet();
    if (!document) {
        platform::GlimraMessage(SelectShapesText, platform::MessageIcon::Error);
        return;
    }
    std::vector<hostapi::IVGShapePtr> originals;  // re-selected also when the list had to be emptied
    auto readSelection = [&] {
        TwoPointsSelected = FindTwoSelectedNodes();
        hostapi::IVGShapesPtr children = HostApplication->SelectionAsShapeGet()->ChildShapesGet();
        const int count = children->CountGet();
        for (int i = 1; i <= count; ++i) {
            auto shape = std::make_unique<TOneShapeNew>();
            shape->SetOriginalPointer(children->ItemAt(i));
            originals.push_back(shape->OriginalPointer());
            AdoptShape(std::move(shape));
        }
        for (auto& shape : FShapesList) {
            hostapi::IVGShapePtr working = MakeWorkingShape(shape->OriginalPointer());
            ReadShape(*shape, working, OutlineDirections, OutlineStartOffset, OutlineOffset, OutlineCount,
                      OutlineCorners, FillDirections, FillStartOffset, FillOffset, FillCount, FillCorners,
                      FillClipShape, FillClipOffset);
        }
    };
    TemporaryShapes temporaries;
    ScopedTemporaries tracking(temporaries);
    try {
        // The group opens first; redraw then stays suspended over the
        // reading, its undo and the re-selection.
        HostOperationFrame group(HostApplication, document, PartialFrame({.group = true}));
        HostOperationFrame redraw(HostApplication, document, PartialFrame({.suspendRedraw = true}));
        if (RunInMillimetres(document, readSelection)) {
            UpdateBoundBox();
        } else {
            Clear();
            TwoPointsSelected = TTwoPointsSelected{};
            platform::GlimraMessage(BadShapesText, platform::MessageIcon::Error);
        }
        bool undid = false;
        try {
            // Raises when the group stays open, so that StepsBack never
            // undoes a step of the user's.
            group.Close();
            document->StepsBack(1);  // every duplicate, contour and merge made in the group
            undid = true;
        } catch (const std::exception&) {
            // Swallowed like every host failure of the reader; what the undo
            // left behind is erased below.
        }
        {
            HostOperationFrame reselect(HostApplication, document, PartialFrame({.group = true}));
            std::vector<hostapi::IVGShapePtr> usersShapes = originals;  // never erased as leftovers
            if (FillClipShape) usersShapes.push_back(FillClipShape);
            temporaries.EraseLeftovers(document, usersShapes, undid);
            for (const auto& original : originals) {
                try {
                    original->SelectionAdd();
                } catch (const std::exception&) {
                    break;
                }
            }
        }
    } catch (const std::exception&) {
        // The frames have put unit, group and redraw back.
    }
}

}  // namespace glimra::shapes
