/*
 * Turns a line or cubic Bezier segment into a short chain of points and keeps the chain's length.
 * Data enters from a host segment, from the two SetAs methods or through the node setters, and
 * each of these clears FApproximated. ApproximateSegment then rebuilds the chain from the current
 * nodes and sets the flag again. Until it runs, the stored points and length still describe the
 * earlier shape.
 */
#include "shapes/OneSegment.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "hostapi/IVGNode.h"
#include "hostapi/IVGSegment.h"

namespace glimra::shapes {

namespace {

// 1/10000 mm. 64-bit so that coordinates beyond about 107 m cannot overflow
// the sums of the midpoints; inside that range the result is the same as
// with 32 bits.
constexpr double GridScale = 10000.0;
// Depths 0 to 4 may split, so a curve ends in at most 2^5 = 32 leaves of one point each. With both
// end nodes that makes 34 entries, which Nodes must have room for.
constexpr int MaxDepth = 4;
constexpr double CollinearEpsilon = 1e-20;
// Bounds a squared distance, so the control points may lie about 0.03 off the chord, taken
// together.
constexpr double FlatnessTolerance = 0.001;

struct GridPoint {
    std::int64_t X;
    std::int64_t Y;
};

// The cast is undefined for NaN or values beyond 64 bits, so check the point with IsOnGrid first.
// 1.23456 becomes 12345.
GridPoint ToGrid(const TNodeSimple& P) {
    // Truncation toward zero, as the conversion does.
    return {static_cast<std::int64_t>(P.X * GridScale), static_cast<std::int64_t>(P.Y * GridScale)};
}

GridPoint Half(const GridPoint& A, const GridPoint& B) { return {(A.X + B.X) / 2, (A.Y + B.Y) / 2}; }

class Flattener {
public:
    std::array<TNodeSimple, TOneSegmentNew::MaxApproxNodes> Nodes{};
    int Count = 0;

    // Has no bounds check and relies on the depth limit to keep Count within the array.
    void Append(const TNodeSimple& P) { Nodes[Count++] = P; }

    // Halves the curve by de Casteljau's midpoints; p1234 is the curve point at its middle
    // parameter. Only leaves append a point, so the split points of the upper levels don't appear
    // in the result.
    void Subdivide(const GridPoint& p1, const GridPoint& p2, const GridPoint& p3, const GridPoint& p4, int depth) {
        const GridPoint p12 = Half(p1, p2);
        const GridPoint p23 = Half(p2, p3);
        const GridPoint p34 = Half(p3, p4);
        const GridPoint p123 = Half(p12, p23);
        const GridPoint p234 = Half(p23, p34);
        const GridPoint p1234 = Half(p123, p234);

        if (depth > MaxDepth) {
            AppendGrid(p1234);
            return;
        }
        // Depth 0 is never tested, so a curve gets at least two inner points.
        if (depth > 0 && IsFlat(p1, p2, p3, p4, p1234)) {
            AppendGrid(p1234);
            return;
        }
        // The first half must go first, since points are appended in order along the curve.
        Subdivide(p1, p12, p123, p1234, depth + 1);
        Subdivide(p1234, p234, p34, p4, depth + 1);
    }

private:
    void AppendGrid(const GridPoint& P) {
        Append({static_cast<double>(P.X) / GridScale, static_cast<double>(P.Y) / GridScale});
    }

    static bool IsFlat(const GridPoint& p1, const GridPoint& p2, const GridPoint& p3, const GridPoint& p4,
                       const GridPoint& p1234) {
        const double x1 = p1.X / GridScale, y1 = p1.Y / GridScale;
        const double x2 = p2.X / GridScale, y2 = p2.Y / GridScale;
        const double x3 = p3.X / GridScale, y3 = p3.Y / GridScale;
        const double x4 = p4.X / GridScale, y4 = p4.Y / GridScale;
        const double dx = x4 - x1;
        const double dy = y4 - y1;
        // The cross product is the control point's distance from the chord times the chord length,
        // so comparing squares with f needs no root or division. With a chord of 10 and both
        // controls 0.01 off, d2 + d3 = 0.2 and 0.04 <= 0.1 passes; at 0.02 off, 0.16 fails.
        const double d2 = std::fabs((x2 - x4) * dy - (y2 - y4) * dx);
        const double d3 = std::fabs((x3 - x4) * dy - (y3 - y4) * dx);
        const double f = dx * dx + dy * dy;
        const bool has2 = d2 > CollinearEpsilon;
        const bool has3 = d3 > CollinearEpsilon;
        if (has2 && has3) return (d2 + d3) * (d2 + d3) <= FlatnessTolerance * f;
        if (has2) return d2 * d2 <= FlatnessTolerance * f;
        if (has3) return d3 * d3 <= FlatnessTolerance * f;
        // All four points on one line: the middle of p1 and p4 is halved on
        // the grid like every other midpoint, so a straight curve stops at
        // the first level instead of chasing half-unit rounding down to the
        // depth limit.
        const GridPoint middle = Half(p1, p4);
        const double mx = static_cast<double>(p1234.X - middle.X);
        const double my = static_cast<double>(p1234.Y - middle.Y);
        // These are whole grid units, so only an exact match passes: one unit off already gives 1.
        return mx * mx + my * my <= FlatnessTolerance;
    }
};

}  // namespace

bool TOneSegmentNew::IsOnGrid(const TNodeSimple& P) {
    // False for NaN as well.
    return std::fabs(P.X) <= MaxCoordinate && std::fabs(P.Y) <= MaxCoordinate;
}

TNodeSimple TOneSegmentNew::GetApproxNode(int Item) const {
    if (Item < 0 || Item >= FApproxNodeCount) return {};
    return FApproxNode[static_cast<std::size_t>(Item)];
}

// Leaves the stored length alone; call RecalculateApproxLength after moving points.
void TOneSegmentNew::SetApproxNode(int Item, const TNodeSimple& Value) {
    if (Item < 0 || Item >= FApproxNodeCount) return;
    FApproxNode[static_cast<std::size_t>(Item)] = Value;
}

void TOneSegmentNew::RecalculateApproxLength() {
    double length = 0.0;
    // Starting at 1 gives length 0 for an empty or single-point chain.
    for (std::size_t i = 1; i < FApproxNode.size(); ++i)
        length += PointDistance(FApproxNode[i - 1].X, FApproxNode[i - 1].Y, FApproxNode[i].X, FApproxNode[i].Y);
    FApproxLength = length;
}

void TOneSegmentNew::SetType_(std::int8_t Value) {
    FType_ = Value;
    FApproximated = false;
}

void TOneSegmentNew::SetStartNode(const TNodeSimple& Value) {
    FStartNode = Value;
    FApproximated = false;
}

void TOneSegmentNew::SetEndNode(const TNodeSimple& Value) {
    FEndNode = Value;
    FApproximated = false;
}

void TOneSegmentNew::SetStartControlNode(const TNodeSimple& Value) {
    FStartControlNode = Value;
    FApproximated = false;
}

void TOneSegmentNew::SetEndControlNode(const TNodeSimple& Value) {
    FEndControlNode = Value;
    FApproximated = false;
}

void TOneSegmentNew::LoadFromHostSegment(hostapi::IVGSegment& Segment) {
    // Any kind other than 0 is written back to the host as 1, so loading can change the host's
    // segment.
    if (Segment.KindGet() != 0) Segment.KindSet(1);
    FType_ = static_cast<std::int8_t>(Segment.KindGet());
    FApproximated = false;
    const hostapi::IVGNodePtr head = Segment.HeadNodeGet();
    const hostapi::IVGNodePtr tail = Segment.TailNodeGet();
    FStartNodeType = head->FlagByteGet();
    FEndNodeType = tail->FlagByteGet();
    FStartNode = {head->XGet(), head->YGet()};
    FEndNode = {tail->XGet(), tail->YGet()};
    // A line leaves the control nodes at their former values, and the check below skips them.
    if (FType_ == 1) {
        FStartControlNode = {Segment.Handle1XGet(), Segment.Handle1YGet()};
        FEndControlNode = {Segment.Handle2XGet(), Segment.Handle2YGet()};
    }
    const bool onGrid = IsOnGrid(FStartNode) && IsOnGrid(FEndNode) &&
                        (FType_ != 1 || (IsOnGrid(FStartControlNode) && IsOnGrid(FEndControlNode)));
    // The fields are already overwritten when this throws.
    if (!onGrid) throw std::range_error("a node of the segment is not a finite point within reach");
}

void TOneSegmentNew::SetAsLine(double X1, double Y1, double X2, double Y2) {
    FType_ = 0;
    FApproximated = false;
    FStartNodeType = 0;
    FEndNodeType = 0;
    FStartNode = {X1, Y1};
    FEndNode = {X2, Y2};
}

void TOneSegmentNew::SetAsCubic(const TNodeSimple& P0, const TNodeSimple& C1, const TNodeSimple& C2,
                                const TNodeSimple& P3) {
    FType_ = 1;
    FApproximated = false;
    FStartNodeType = 0;
    FEndNodeType = 0;
    FStartNode = P0;
    FStartControlNode = C1;
    FEndControlNode = C2;
    FEndNode = P3;
}

void TOneSegmentNew::ApproximateSegment() {
    FApproximated = true;
    Flattener flattener;
    // The end nodes go in unrounded, so neighbouring segments that share a node still meet
    // exactly.
    flattener.Append(FStartNode);
    const bool onGrid = IsOnGrid(FStartNode) && IsOnGrid(FStartControlNode) && IsOnGrid(FEndControlNode) &&
                        IsOnGrid(FEndNode);
    // A cubic with a node off the grid falls back to the straight piece between its end nodes.
    if (FType_ > 0 && onGrid) {
        flattener.Subdivide(ToGrid(FStartNode), ToGrid(FStartControlNode), ToGrid(FEndControlNode), ToGrid(FEndNode),
                            0);
    }
    flattener.Append(FEndNode);
    FApproxNodeCount = flattener.Count;
    FApproxNode.assign(flattener.Nodes.begin(), flattener.Nodes.begin() + flattener.Count);
    RecalculateApproxLength();
}

}  // namespace glimra::shapes
