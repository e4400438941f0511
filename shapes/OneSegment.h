#pragma once
// One line or cubic Bezier segment of a path with its flattened polyline,
// on which every length, position and inside test of the model works.
#include <cstdint>
#include <memory>
#include <vector>

#include "hostapi/HostTypes.h"
#include "shapes/PlaneGeometry.h"

namespace glimra::shapes {

class TOneSegmentNew {
public:
    // The flattening never yields more nodes than this.
    static constexpr int MaxApproxNodes = 34;
    // Farthest a node may lie from the origin, in mm, for the flattening's
    // 1/10000 mm grid to hold it exactly.
    static constexpr double MaxCoordinate = 1e11;
    // Finite and within MaxCoordinate on both axes.
    static bool IsOnGrid(const TNodeSimple& P);

    TOneSegmentNew() = default;
    TOneSegmentNew(const TOneSegmentNew&) = default;
    TOneSegmentNew& operator=(const TOneSegmentNew&) = default;
    TOneSegmentNew(TOneSegmentNew&&) noexcept = default;
    TOneSegmentNew& operator=(TOneSegmentNew&&) noexcept = default;
    virtual ~TOneSegmentNew() = default;

    std::unique_ptr<TOneSegmentNew> GetCopy() const { return std::make_unique<TOneSegmentNew>(*this); }

    // 0 line, 1 cubic Bezier (any value above 0 flattens as a curve).
    std::int8_t Type_() const { return FType_; }
    const TNodeSimple& StartNode() const { return FStartNode; }
    const TNodeSimple& EndNode() const { return FEndNode; }
    const TNodeSimple& StartControlNode() const { return FStartControlNode; }
    const TNodeSimple& EndControlNode() const { return FEndControlNode; }
    std::uint8_t StartNodeType() const { return FStartNodeType; }
    std::uint8_t EndNodeType() const { return FEndNodeType; }
    bool Approximated() const { return FApproximated; }
    int ApproxNodeCount() const { return FApproxNodeCount; }
    double ApproxLength() const { return FApproxLength; }
    const std::vector<TNodeSimple>& ApproxNodes() const { return FApproxNode; }

    // 0-based; an index outside 0 .. ApproxNodeCount - 1 reads a zero point
    // and writes nothing.
    TNodeSimple GetApproxNode(int Item) const;
    void SetApproxNode(int Item, const TNodeSimple& Value);
    // After the nodes were moved one by one: the length of the polyline again.
    void RecalculateApproxLength();

    // Setters of the geometry; each makes the approximation stale.
    void SetType_(std::int8_t Value);
    void SetStartNode(const TNodeSimple& Value);
    void SetEndNode(const TNodeSimple& Value);
    void SetStartControlNode(const TNodeSimple& Value);
    void SetEndControlNode(const TNodeSimple& Value);
    void SetStartNodeType(std::uint8_t Value) { FStartNodeType = Value; }
    void SetEndNodeType(std::uint8_t Value) { FEndNodeType = Value; }

    // Reads kind, nodes, node flags and (for a curve) the handles; a segment
    // of any non-line kind is turned into a Bezier first. Host errors raise,
    // and so does a point off the grid (std::range_error).
    void LoadFromHostSegment(hostapi::IVGSegment& Segment);
    void SetAsLine(double X1, double Y1, double X2, double Y2);
    // A cubic Bezier from its four points; node types 0.
    void SetAsCubic(const TNodeSimple& P0, const TNodeSimple& C1, const TNodeSimple& C2, const TNodeSimple& P3);

    // Flattens on the 1/10000 mm grid into at most MaxApproxNodes nodes; a
    // curve with a point off the grid is taken as its chord.
    void ApproximateSegment();

private:
    std::int8_t FType_ = 0;
    TNodeSimple FStartNode;
    TNodeSimple FEndNode;
    TNodeSimple FStartControlNode;
    TNodeSimple FEndControlNode;
    std::uint8_t FStartNodeType = 0;
    std::uint8_t FEndNodeType = 0;
    bool FApproximated = false;
    int FApproxNodeCount = 0;
    std::vector<TNodeSimple> FApproxNode;
    double FApproxLength = 0.0;
};

}  // namespace glimra::shapes
