#pragma once
// The center-line tracer: one group of closed paths (an outer path and its
// holes) is drawn into a square raster, thinned to a skeleton, turned into a
// graph of points, edges and lines, repaired and fitted with cubic pieces.
// Every stage is one method over the state below; the visiting orders and
// first-found rules of the stages decide the result, so they are kept exactly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace glimra::centerline {

class JunctionLookup;

struct TraceNode {
    double X = 0;
    double Y = 0;
};

TraceNode MakeGridNode(double x, double y);

struct TraceBox {
    double Left = 2147483647.0;
    double Top = -2147483647.0;
    double Right = -2147483647.0;
    double Bottom = 2147483647.0;
};

// One path handed to the tracer: the approximation nodes of its segments and
// its bounding box. Stage 0 rewrites the nodes in place.
struct TracePath {
    std::vector<std::vector<TraceNode>> Segments;
    TraceBox BoundBox;
};

// One cubic piece of a traced path; grid cells until the driver maps it back.
struct TracedSegment {
    TraceNode StartNode, StartControlNode, EndControlNode, EndNode;
};
using TracedPath = std::vector<TracedSegment>;

struct Cell {
    int row = 0;
    int col = 0;
    bool operator==(const Cell&) const = default;
};

struct TCellBox {
    int maxrow = -1, maxcol = -1, minrow = -1, mincol = -1;
};

// An edge or a line: two point indices.
struct PointPair {
    int first = 0;
    int last = 0;
};

struct LineMember {
    int line = 0;
    int point = 0;
};

struct BezierPoint {
    double x = 0;  // column
    double y = 0;  // row
};

struct Polynomial {
    int p1 = 0, p2 = 0;
    BezierPoint cp1, cp2;
    int PolyOrder = 1;
    double err_all = 0;
    double err_max = 0;
};

// A fixed-capacity list of the nearest candidates (point, squared distance).
class CandidateList {
public:
    static constexpr int Capacity = 7;
    struct Entry {
        int point;
        int distSqr;
    };
    void Offer(int point, int distSqr);
    // False when offering this distance could not change the list, so the
    // caller may skip testing the candidate.
    bool CouldTake(int distSqr) const;
    bool Full() const { return static_cast<int>(entries_.size()) >= Capacity; }
    // The largest distance held; only a nearer candidate can enter a full list.
    int FarthestDistSqr() const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// Skeleton kinds; odd kinds are unlinked.
enum SkelKind : uint8_t {
    KindNone = 0,
    KindPoint = 1,
    KindLinkedPoint = 2,
    KindJunction = 3,
    KindLinkedJunction = 4,
    KindTip = 5,
    KindLinkedTip = 6,
    KindSpur = 7,
};

class CenterLineTracer {
public:
    // Parameters.
    static constexpr double PolyErrAllLimit = 3.0;
    static constexpr double PolyErrMaxLimit = 9.0;
    static constexpr double JunctionLinkFactor = 1.6;
    static constexpr double JunctionPairFactor = 1.8;
    static constexpr double LineMeanDevLimit = 0.65;
    static constexpr double LineMaxDevLimit = 2.0;
    static constexpr int ChainStepLimit = 6;
    static constexpr double LongLineRadiusFactor = 2.0;
    static constexpr int ChainTurnAngle = 110;
    static constexpr int StraightJoinAngle = 175;
    // Every set cell keeps this margin from the raster's border.
    static constexpr int GridMargin = 5;

    // Input and output of one group.
    std::vector<TracePath> TraceInput;
    std::vector<TracedPath> TraceOutput;

    // Raster and grid.
    std::vector<uint8_t> GridRaster;
    int GridMaxWidth = 300, GridMaxHeight = 300;
    int GridWidth = 0, GridHeight = 0;
    double GridScale = 0;
    int64_t GridOriginX = 0, GridOriginY = 0;
    TCellBox CellBox;
    std::vector<uint8_t> SkelKinds;

    // Skeleton graph; the counts are the vector sizes. From the resampling
    // on, SkelKinds holds one kind per point instead of one per cell.
    std::vector<Cell> SkelPoints;
    std::vector<PointPair> SkelEdges;
    std::vector<PointPair> SkelLines;
    std::vector<LineMember> LineMembers;
    std::vector<Cell> LonePoints;
    std::vector<Polynomial> Polys;

    // Progress hook of the long loops; shows nothing by default.
    std::function<void(const std::string&)> LogProgress;

    void InitCenterLine();
    // Sets a raster of the given size (row-major, 1 inside) and empty kinds.
    // Inscribed radii are cached from their first query on, so the raster is
    // filled before any radius is asked for.
    void SetGrid(int width, int height, std::vector<uint8_t> raster);
    int RunCenterLineStage(int stage);

    // Stages 0 to 4.
    bool RasterizeCurve();
    void FindCellBox();
    void ThinRaster();
    void NarrowSkeleton();
    void ClearDenseRings();
    // Stages 5, 6, 9, 10.
    int BuildPixelGraph();
    void LinkLeafEnds();
    // Stages 7, 8.
    void PruneCornerSpurs();
    void MergeJunctions();
    // Stage 11.
    void BuildLines();
    // Stage 12.
    int RepairJunctions();
    int SnapNearLineEnds();
    // Stage 13.
    void SimplifyLines();
    // Stages 14 to 17.
    void EmptyStage() {}
    void ResampleLines();
    void FitPolynomials();
    void PolynomialsToCurve();

    // Grid access; every read outside the grid yields 0.
    bool InGrid(int row, int col) const { return row >= 0 && col >= 0 && row < GridHeight && col < GridWidth; }
    int RasterAt(int row, int col) const { return InGrid(row, col) ? GridRaster[Index(row, col)] : 0; }
    int KindAt(int row, int col) const { return InGrid(row, col) ? SkelKinds[Index(row, col)] : 0; }
    int KindAt(const Cell& c) const { return KindAt(c.row, c.col); }
    void SetKind(int row, int col, int kind);
    void SetKind(const Cell& c, int kind) { SetKind(c.row, c.col, kind); }
    int PointKind(int point) const { return KindAt(SkelPoints[point]); }
    bool InCellBox(int row, int col) const;
    // Calls visit(row, col, kind) for every cell of the box and the grid with
    // a kind, row by row.
    template <typename Visit>
    void ForEachBoxKind(Visit&& visit) const {
        const int c0 = std::max(CellBox.mincol, 0), c1 = std::min(CellBox.maxcol, GridWidth - 1);
        for (int row = std::max(CellBox.minrow, 0); row <= std::min(CellBox.maxrow, GridHeight - 1); ++row) {
            const uint8_t* kinds = SkelKinds.data() + Index(row, 0);
            for (int col = c0; col <= c1; ++col) {
                // Eight empty cells at once; each cell is read as it is reached.
                if (col + 8 <= c1 + 1) {
                    uint64_t eight;
                    std::memcpy(&eight, kinds + col, sizeof eight);
                    if (eight == 0) {
                        col += 7;
                        continue;
                    }
                }
                if (kinds[col] != 0) visit(row, col, static_cast<int>(kinds[col]));
            }
        }
    }

    // Neighbour sums of (value AND 3) on a byte grid of the raster's size.
    int CountNeighbours4(const std::vector<uint8_t>& grid, int row, int col) const;
    int CountNeighbours8(const std::vector<uint8_t>& grid, int row, int col) const;
    int CountRingNeighbours(const std::vector<uint8_t>& grid, int row, int col) const;
    bool IsEndPoint(const std::vector<uint8_t>& grid, int row, int col) const;

    // Raster geometry.
    static int CellDistSqr(const Cell& a, const Cell& b) {
        const int dr = a.row - b.row, dc = a.col - b.col;
        return dr * dr + dc * dc;
    }
    static double CellDist(const Cell& a, const Cell& b);
    static int ChebyshevSteps(const Cell& a, const Cell& b) {
        return std::max(std::abs(b.row - a.row), std::abs(b.col - a.col));
    }
    // Sample i of steps on the segment a-b, each coordinate truncated.
    static Cell SegmentSample(const Cell& a, const Cell& b, int i, int steps);
    // Distance of p from the straight line through a and b; from a when they coincide.
    static double DistanceToLine(const Cell& p, const Cell& a, const Cell& b);
    bool IsSegmentInside(const Cell& a, const Cell& b) const;
    bool IsCircleInside(const Cell& c, double radius) const;
    double InscribedRadius(const Cell& c) const;
    // The radii InscribedRadius tries, by step.
    static const double* TriedRadii();
    // The radius as the plain loop of circle tests finds it, for comparison.
    double PlainInscribedRadius(const Cell& c) const;
    // Whether IsCircleInside holds for the radius of the given step.
    bool IsRingInside(const Cell& c, int step) const;
    // A step no cell's inscribed radius goes past: a radius of step k sets
    // every cell of its rings and the smaller ones, which cover a square
    // that the raster's largest square of set cells must hold.
    int RadiusStepBound() const;
    double MinRadiusAlong(const Cell& a, const Cell& b) const;
    static double VertexAngle(const Cell& a, const Cell& v, const Cell& b);
    bool HasShorterPath(int from, int to, double limit) const;

    // Line routines.
    int LineLengthSqr(int line) const;
    int CountLinePoints(int line) const;
    int NextStraightVertex(int c, int d) const;
    static bool IsInsideSpan(double x, double y, const Cell& a, const Cell& b);
    static int ClampToSegment(double& x, double& y, const Cell& a, const Cell& b);
    // A junction's new cell when it lies strictly inside the triangle of its
    // anchors; otherwise the nearest of the corners and the feet on the sides
    // that fall within their side.
    static Cell PlaceInsideTriangle(const Cell& at, const Cell& p0, const Cell& p1, const Cell& p2);
    bool OccursOnceInLines(int point) const;
    bool OccursOnceInEdges(int point) const;

    static bool FitPolynomial(const std::vector<int>& points, const std::vector<Cell>& cells, Polynomial& poly);

private:
    size_t Index(int row, int col) const { return static_cast<size_t>(row) * GridWidth + col; }
    // The narrowing as walks along the runs, for kinds set outside the box.
    void NarrowSkeletonPlain();
    void LinkPoint(int point);
    // The last step of LinkLeafEnds: linked junctions near each other with
    // no shorter way between them are joined.
    void LinkNearJunctions();
    void MoveJunction(int point, const Cell& target);
    int RepairThreeEndJunction(int p, JunctionLookup& look);
    void RepairManyEndJunction(int p, int n, JunctionLookup& look);

    // Inscribed radii depend on the raster only, which is fixed from stage 1 on.
    // Each is kept as its step in the radii tried (-1: not measured yet), which
    // keeps the cache small enough to stay near the processor.
    mutable std::vector<int16_t> radiusCache_;
    // The rings' cells as index offsets for rasters of ringWidth_ columns,
    // with the largest coordinate offset of each.
    struct IndexRing {
        int reach;
        std::vector<std::ptrdiff_t> offsets;
    };
    mutable std::vector<IndexRing> indexRings_;
    mutable int ringWidth_ = -1;
};

}  // namespace glimra::centerline
