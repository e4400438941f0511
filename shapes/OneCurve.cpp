/*
 * Holds the paths of a curve and answers questions about the whole by combining the answers of the
 * paths. Changing the list leaves the box and the path types alone until ApproximateCurve is
 * called. Overlap removal gathers the stones of all paths into one list and then walks the paths
 * in the same order to write the survivors back.
 */
#include "shapes/OneCurve.h"

#include "shapes/OwnedItems.h"

#include <algorithm>
#include <stdexcept>

#include "catalog/GlimraLib.h"
#include "shapes/OnePath.h"
#include "shapes/StoneOverlap.h"

namespace glimra::shapes {

// Defined here, not in the header, because destroying the owned paths needs the complete
// TOnePathNew, which the header only declares.
TOneCurveNew::TOneCurveNew() = default;
TOneCurveNew::~TOneCurveNew() = default;
TOneCurveNew::TOneCurveNew(TOneCurveNew&&) noexcept = default;
TOneCurveNew& TOneCurveNew::operator=(TOneCurveNew&&) noexcept = default;

TOneCurveNew::TOneCurveNew(const TOneCurveNew& Other) : FBoundBox(Other.FBoundBox) {
    FPath.reserve(Other.FPath.size());
    for (const auto& path : Other.FPath) FPath.push_back(path->GetCopy());
}

TOneCurveNew& TOneCurveNew::operator=(const TOneCurveNew& Other) {
    if (this != &Other) {
        TOneCurveNew copy(Other);
        *this = std::move(copy);
    }
    return *this;
}

std::unique_ptr<TOneCurveNew> TOneCurveNew::GetCopy() const { return std::make_unique<TOneCurveNew>(*this); }

TOnePathNew& TOneCurveNew::GetPath(int Item) { return CheckedItem(FPath, Item, "path"); }

const TOnePathNew& TOneCurveNew::GetPath(int Item) const { return CheckedItem(FPath, Item, "path"); }

void TOneCurveNew::SetPath(int Item, const TOnePathNew& Value) {
    if (Item < 0 || Item >= PathCount()) return;
    FPath[static_cast<std::size_t>(Item)] = Value.GetCopy();
}

void TOneCurveNew::AddPath(const TOnePathNew& Value) { FPath.push_back(Value.GetCopy()); }

void TOneCurveNew::AdoptPath(std::unique_ptr<TOnePathNew> Value) {
    if (Value) FPath.push_back(std::move(Value));
}

void TOneCurveNew::ClearPaths() { FPath.clear(); }

int TOneCurveNew::StoneCount() const {
    int count = 0;
    for (const auto& path : FPath) count += path->StoneCount();
    return count;
}

void TOneCurveNew::ApproximateCurve() {
    for (auto& path : FPath) {
        // Paths already approximated are skipped, which keeps the shifted nodes of a path made by
        // GetParallelPath.
        if (!path->ApproximatedWasMade()) path->ApproximatePath();
    }
    FBoundBox = EmptyRectDbl;
    for (const auto& path : FPath) {
        const TRectDbl& box = path->BoundBox();
        UniteBoxes(FBoundBox, box);
    }
    for (auto& path : FPath) {
        path->SetType_(0);
        if (!path->Closed()) continue;
        path->SetType_(1);
        // Only the start node is tested, so the result describes nesting for paths that do not
        // cross. Each closed path around it flips the sign: one gives -1, two give 1 again.
        const TNodeSimple start = path->GetSegment(0).StartNode();
        for (auto& other : FPath) {
            if (other == path || !other->Closed()) continue;
            if (other->IsPointInsidePath(start.X, start.Y)) path->SetType_(static_cast<std::int8_t>(-path->Type_()));
        }
    }
}

bool TOneCurveNew::IsPointInsideCurve(double X, double Y) {
    bool inside = false;
    // A point inside both an outer ring and its hole flips twice and ends outside. Open paths
    // never flip it.
    for (auto& path : FPath) {
        if (path->IsPointInsidePath(X, Y)) inside = !inside;
    }
    return inside;
}

double TOneCurveNew::DistanceToPoint(double X, double Y) {
    // MaxDistance is also the ceiling: a path farther away than that does not change the result.
    double best = MaxDistance;
    for (auto& path : FPath) {
        const double distance = path->DistanceToPoint(X, Y);
        if (distance < best) best = distance;
    }
    return best;
}

void TOneCurveNew::RemoveStonesOverlapping(double Gap) {
    if (FPath.empty()) return;
    const catalog::TGlimraLib* lib = catalog::GlimraLib;
    std::vector<StoneDisc> discs;
    std::size_t stoneCount = 0;
    for (auto& path : FPath) stoneCount += path->Stones().size();
    ReserveStoneDiscs(discs, stoneCount);
    for (auto& path : FPath) {
        for (TOneStone& stone : path->Stones()) {
            // A stone the catalog no longer has keeps the size it carries.
            if (stone.ID >= 0 && lib != nullptr && lib->IsStoneExistsByStoneID(stone.ID)) {
                // Written to the stone itself, so the survivors keep the catalog diameter
                // afterwards.
                stone.Size = lib->GetSizeByStoneID(stone.ID).D;
            }
            discs.push_back(StoneDisc{stone.X, stone.Y, stone.Size});
        }
    }
    const std::vector<bool> keep = KeepNonOverlappingStones(discs, Gap);
    // Runs on across paths, matching the order in which the discs were pushed: if the first path
    // had 3 stones, the second starts at flag 3.
    std::size_t next = 0;
    for (auto& path : FPath) {
        TOneStoneArr& stones = path->Stones();
        std::size_t kept = 0;
        // Every remaining stone enabled, set here so that the stones are
        // written in one pass only.
        for (std::size_t k = 0; k < stones.size(); ++k) {
            if (keep[next++]) {
                // Survivors move down in place, and kept never passes k, so no unread stone is
                // overwritten. Flags 1, 0, 1 move stone 2 to slot 1, and the resize leaves two.
                stones[kept] = stones[k];
                stones[kept++].Enabled = true;
            }
        }
        stones.resize(kept);
    }
}

}  // namespace glimra::shapes
