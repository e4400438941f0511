#pragma once
// The steps of the circle packing behind CircleFill, in the order they run:
// polygons from the curve (flattened, simplified), grouped into outlines
// with their holes, long edges split, each group triangulated and cut along
// its boundary, then circles thrown into the inside triangles, largest
// triangle first. Exposed for the tests; callers use CircleFill.h.
// Implemented in CirclePacking.cpp (polygons, grouping), CircleTriangles.cpp
// (triangulation) and CirclePlacement.cpp (placement).
#include <cstdint>
#include <vector>

#include "fills/CircleFill.h"

namespace glimra::fills::packing {

struct TOneNode {
    double x = 0.0;
    double y = 0.0;
};
using TOneNodeArr = std::vector<TOneNode>;

// A cubic segment; a straight one has p2 = p1 and p3 = p4.
struct TOneSeg {
    TOneNode p1, p2, p3, p4;
};
using TOneSegArr = std::vector<TOneSeg>;

struct TBoundRect {
    double Left = 0.0;
    double Right = 0.0;
    double Bottom = 0.0;
    double Top = 0.0;
};

struct TOneSbp {
    TOneSegArr Seg;
    TOneNodeArr Node;  // the polygon, not closed by a repeated node after simplification
    double Width = 0.0;
    TBoundRect BoundBox;
    std::uint8_t type_ = 0;  // nesting parity: 0 an outline, 1 a hole
};

struct TOnePoint {
    double x = 0.0;
    double y = 0.0;
    bool b = false;
    int index = 0;
};

// Edge states of a triangle.
enum : int { EdgeUnknown = 0, EdgeOnRim = 1, EdgeShared = 2 };

struct TOneTriangle {
    TOnePoint v1, v2, v3;
    int i1 = 0, i2 = 0, i3 = 0;  // vertex numbers in the triangulation
    int s1 = 0, s2 = 0, s3 = 0;  // states of v1-v2, v2-v3, v3-v1
    TOnePoint c;                 // test point
    bool b = false;              // lies inside the shape
    double Area = 0.0, eA = 0.0, eB = 0.0, eC = 0.0;
};
using TOneTriangles = std::vector<TOneTriangle>;

struct TOneCircle {
    double x = 0.0;
    double y = 0.0;
    double R = 0.0;
    int ID = 0;
};

// One outline with its holes, its inside triangles and its circles.
struct TOneShape {
    std::vector<TOneSbp> Sbp;
    TOneTriangles TGs;
    std::vector<TOneCircle> Circ;
};

// The sizes the packing works with: positive radii, ascending.
TInputCircles UsableSizes(const TInputCircles& Input);

// Segments of every path of Curve; false when a path has no segment.
bool LoadCircleSubPaths(const shapes::TOneCurveNew& Curve, std::vector<TOneSbp>& Pool);
// Appends the inner nodes of the adaptive halving of a cubic segment.
void FlattenBezierSegment(const TOneSeg& Seg, int Depth, TOneNodeArr& Nodes);
// The polygon of each sub-path, closed by repeating its first node.
void FlattenSubPaths(std::vector<TOneSbp>& Pool);
// Removes nodes within about 0.71 mm of the line of their neighbours;
// empty when 2 or fewer remain.
TOneNodeArr SimplifyPolygon(const TOneNodeArr& Nodes);
// Simplifies every polygon and drops those left with fewer than 3 nodes.
void SimplifySubPaths(std::vector<TOneSbp>& Pool);
// Outlines (narrowest first) with the holes among the narrower sub-paths.
std::vector<TOneShape> GroupSubPathsIntoShapes(std::vector<TOneSbp>& Pool);
// Halves edges longer than max(5 * SmallestR, 10), at most 10 passes.
void DensifyBoundary(std::vector<TOneShape>& Shapes, double SmallestR);

// The inside triangles of a group, largest first.
void TriangulateShape(TOneShape& Shape);
void ClassifyTriangleEdges(TOneTriangles& Triangles);
void CompleteConvexHull(TOneTriangles& Triangles);
// 0, 2 or 3 pieces of T cut by the segment from A to B.
TOneTriangles SplitTriangleBySegment(const TOneNode& A, const TOneNode& B, const TOneTriangle& T);
void SplitTrianglesByBoundary(TOneTriangles& Triangles, const std::vector<std::pair<TOneNode, TOneNode>>& Segments);

// Throws circles into the group's triangles.
void PlaceCircles(TOneShape& Shape, const TInputCircles& Sizes);

// Geometry helpers.
double PointSegmentDistance2(const TOneNode& P, const TOneNode& A, const TOneNode& B);
// Signed distance of P from the line A-B, positive right of A->B (squared:
// numerator squared over |AB|^2); the distance to A when A equals B.
double LinePointDistance(const TOneNode& P, const TOneNode& A, const TOneNode& B, bool Squared);
bool IsPointInsideSbp(double x, double y, const TOneSbp& Sbp);
// IsPointInsideSbp for many points of one polygon: only the edges filed
// under the point's band of heights are counted, with the same test.
// Sbp must outlive it and keep its nodes and box.
class SbpInsideTest {
public:
    explicit SbpInsideTest(const TOneSbp& Sbp);
    bool Contains(double x, double y) const;

private:
    std::size_t Row(double y) const;
    const TOneSbp& sbp_;
    double bottom_ = 0.0, rowHeight_ = 1.0;
    std::vector<std::vector<int>> rows_;
};
bool IsTriangleVertex(double x, double y, const TOneTriangle& T);
double TriangleArea(double a, double b, double c);
// Positive for a clockwise polygon (Y up).
double PolygonSignedArea(const std::vector<TOnePoint>& Points);
TOneNode RandomPointInTriangle(const TOneTriangle& T);

}  // namespace glimra::fills::packing
