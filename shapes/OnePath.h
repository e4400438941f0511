#pragma once
// One sub-path of a curve: its owned segments, the stones placed on it and
// every geometric question the placements, fills and edits ask of a path,
// answered on the flattened approximation.
#include <cstdint>
#include <memory>
#include <vector>

#include "hostapi/HostTypes.h"
#include "shapes/OneSegment.h"
#include "shapes/PlaneGeometry.h"

namespace glimra::shapes {

// A stone placed on a path (the catalog has a different record of this name).
struct TOneStone {
    int ID = 0;            // catalog stone ID; -1 a plain dot of the bitmap wizard
    double X = 0.0;
    double Y = 0.0;
    double Offset = 0.0;   // distance of the centre along the path
    double Angle = 0.0;    // degrees
    int Color = 0;         // RGB; -1 for a stone read from the document
    double Size = 0.0;     // diameter; -1 for a stone read from the document
    bool Enabled = false;  // working flag of overlap removal
};

using TOneStoneArr = std::vector<TOneStone>;

// A range of segments, 1-based and inclusive.
struct TSegmentsOrderOne {
    int StartSegment = 0;
    int EndSegment = 0;
};

struct TSegmentsOrder {
    int Count = 0;
    std::vector<TSegmentsOrderOne> Item;
};

class TOnePathNew {
public:
    TOnePathNew() = default;
    TOnePathNew(const TOnePathNew& Other);
    TOnePathNew& operator=(const TOnePathNew& Other);
    TOnePathNew(TOnePathNew&&) noexcept = default;
    TOnePathNew& operator=(TOnePathNew&&) noexcept = default;
    virtual ~TOnePathNew() = default;

    std::unique_ptr<TOnePathNew> GetCopy() const { return std::make_unique<TOnePathNew>(*this); }

    // Reads the sub-path and its segments; host errors raise.
    void CreatePathFromSbp(hostapi::IVGSubPath& Sbp);
    // A closed path of four lines around the shape's bounding box.
    void CreateDummyPath(hostapi::IVGShape& Shape);
    // The same from a box: (left, bottom) up, right, down and back.
    void CreateDummyPathFromBox(const TRectDbl& Box);

    // Segments, 0-based. The non-const getter lets a caller move nodes, so
    // the path's query index is rebuilt on next use; a caller moving nodes
    // takes the segment afresh rather than keeping a reference across
    // queries. Readers use the const getter (std::as_const).
    int SegmentCount() const { return static_cast<int>(FSegment.size()); }
    TOneSegmentNew& GetSegment(int Item);
    const TOneSegmentNew& GetSegment(int Item) const;
    void SetSegment(int Item, const TOneSegmentNew& Segment);
    void AddSegment(const TOneSegmentNew& Segment);
    void ClearSegments();

    // Stones, 0-based, in order of placement.
    int StoneCount() const { return static_cast<int>(FStone.size()); }
    void SetStoneCount(int Count);  // new entries zeroed
    TOneStone GetStone(int Item) const;
    void SetStone(int Item, const TOneStone& Stone);
    const TOneStoneArr& Stones() const { return FStone; }
    TOneStoneArr& Stones() { return FStone; }
    void AddStoneByParameters(int ID, double X, double Y, double Offset, double Angle, int Color, double Size);
    // An index outside the list is ignored.
    void RemoveStone(int StoneIndex);

    // The host's flag; Closed() is the geometric test.
    bool FClosed() const { return FClosed_; }
    void SetFClosed(bool Value) { FClosed_ = Value; }
    // True when the first start node equals the last end node exactly.
    bool Closed() const { return GetClosed(); }
    bool GetClosed() const;
    // 0 open, 1 closed outer path, -1 hole.
    std::int8_t Type_() const { return FType_; }
    void SetType_(std::int8_t Value) { FType_ = Value; }
    // 1 outside contour, -1 inside contour, else 0.
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    const TRectDbl& BoundBox() const { return FBoundBox; }
    bool ApproximatedWasMade() const { return FApproximatedWasMade; }
    // Approximates first when needed.
    double Length();
    // The stored length without approximating (the host's value when read).
    double StoredLength() const { return FLength; }
    void SetStoredLength(double Value) { FLength = Value; }

    // Flattens every segment; length and box from the approximation.
    void ApproximatePath();
    // The point at distance Offset along the path; outside 0 .. length the
    // path's end point. X, Y and the result all get it.
    TNodeSimple GetPointPositionAt_New(double& X, double& Y, double Offset);
    // Direction in degrees of the piece holding Offset (past repeated nodes);
    // 0 when none does.
    double GetTangentAt_New(double Offset);
    // A copy whose approximation runs Offset to the right (or left) of this one.
    std::unique_ptr<TOnePathNew> GetParallelPath(double Offset, bool RightDirection);
    // Even-odd test; False unless FClosed.
    bool IsPointInsidePath(double X, double Y);
    double DistanceToPoint(double X, double Y);
    // Distance to the nearest point, which goes to Xp, Yp with its distance
    // along the path in Offset.
    double GetNearestPoint(double X, double Y, double& Xp, double& Yp, double& Offset);

    // Lays the stones of StoneFilter along segments StartSegment ..
    // EndSegment (1-based; below 1 the first / the last) with DX between
    // stone edges; appends to the stones already there.
    void PlaceStonesOnPath(double DX, int StartSegment, int EndSegment);
    // Re-spaces the stones within the segment range to equal edge gaps.
    void DistributeStonesAlongPath(int StartSegment, int EndSegment);

    // The pieces of the approximation and their lookup tables (internal).
    struct PieceIndex;
    struct BandIndex;

private:

    void EnsureApproximated();
    const PieceIndex& Index();
    const BandIndex& Bands();
    void InvalidateIndex() {
        FIndex.reset();
        FBands.reset();
        FInsideQueries = 0;
    }
    void RecalculateFromApproximation();
    // The range of the path split at sharp nodes.
    TSegmentsOrder SplitAtSharpNodes(double DX, int FirstSegment, int LastSegment) const;
    // Offset at the start of 1-based segment Item.
    double SegmentStartOffset(int Item);

    bool FClosed_ = false;
    std::int8_t FType_ = 0;
    std::vector<TOneSegmentNew> FSegment;
    TOneStoneArr FStone;
    double FLength = 0.0;
    int FTag = 0;
    TRectDbl FBoundBox = EmptyRectDbl;
    bool FApproximatedWasMade = false;
    // Built on first need and immutable once built, so copies may share them.
    std::shared_ptr<const PieceIndex> FIndex;
    std::shared_ptr<const BandIndex> FBands;
    int FInsideQueries = 0;  // since the last change; the band index pays off only for many
};

}  // namespace glimra::shapes
