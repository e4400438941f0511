#include "centerline/CenterLineTracer.h"

#include "centerline/SegmentSteps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <unordered_map>

namespace glimra::centerline {

TraceNode MakeGridNode(double x, double y) { return TraceNode{x, y}; }

void CenterLineTracer::InitCenterLine() {
    Polys.clear();
    SkelEdges.clear();
    GridRaster.clear();
    SkelKinds.clear();
    SkelPoints.clear();
    SkelLines.clear();
    LineMembers.clear();
    LonePoints.clear();
    TraceOutput.clear();
    GridWidth = 0;
    GridHeight = 0;
    GridMaxWidth = 300;
    GridMaxHeight = GridMaxWidth;
    CellBox = TCellBox{};
    radiusCache_.clear();
}

void CenterLineTracer::SetGrid(int width, int height, std::vector<uint8_t> raster) {
    GridWidth = width;
    GridHeight = height;
    raster.resize(static_cast<size_t>(width) * height, 0);
    GridRaster = std::move(raster);
    SkelKinds.assign(GridRaster.size(), 0);
    radiusCache_.assign(GridRaster.size(), -1);
}

int CenterLineTracer::RunCenterLineStage(int stage) {
    switch (stage) {
    case 0:
        return RasterizeCurve() ? 1 : -1;
    case 1:
        FindCellBox();
        if (CellBox.maxrow == -1 || CellBox.maxcol == -1 || CellBox.minrow == -1 || CellBox.mincol == -1) return -1;
        if (CellBox.maxrow >= GridHeight - 1 || CellBox.maxcol >= GridWidth - 1 || CellBox.minrow <= 0 ||
            CellBox.mincol <= 0)
            return -1;
        return 1;
    case 2:
        ThinRaster();
        return 1;
    case 3:
        NarrowSkeleton();
        return 1;
    case 4:
        ClearDenseRings();
        return 1;
    case 5:
        BuildPixelGraph();
        return 1;
    case 6:
        LinkLeafEnds();
        return SkelEdges.empty() ? -1 : 1;
    case 7:
        PruneCornerSpurs();
        return SkelEdges.empty() ? -1 : 1;
    case 8:
        MergeJunctions();
        return SkelEdges.empty() ? -1 : 1;
    case 9:
        BuildPixelGraph();
        return 1;
    case 10:
        LinkLeafEnds();
        return 1;
    case 11:
        BuildLines();
        return 1;
    case 12:
        RepairJunctions();
        SnapNearLineEnds();
        return 1;
    case 13:
        SimplifyLines();
        return 1;
    case 14:
        EmptyStage();
        return 1;
    case 15:
        ResampleLines();
        return 1;
    case 16:
        FitPolynomials();
        return 1;
    case 17:
        PolynomialsToCurve();
        return 1;
    default:
        return 1;
    }
}

void CenterLineTracer::SetKind(int row, int col, int kind) {
    if (InGrid(row, col)) SkelKinds[Index(row, col)] = static_cast<uint8_t>(kind);
}

bool CenterLineTracer::InCellBox(int row, int col) const {
    return row >= CellBox.minrow && row <= CellBox.maxrow && col >= CellBox.mincol && col <= CellBox.maxcol;
}

namespace {
int GridValue(const std::vector<uint8_t>& grid, int width, int height, int row, int col) {
    if (row < 0 || col < 0 || row >= height || col >= width) return 0;
    return grid[static_cast<size_t>(row) * width + col] & 3;
}
}  // namespace

int CenterLineTracer::CountNeighbours4(const std::vector<uint8_t>& grid, int row, int col) const {
    return GridValue(grid, GridWidth, GridHeight, row - 1, col) + GridValue(grid, GridWidth, GridHeight, row + 1, col) +
           GridValue(grid, GridWidth, GridHeight, row, col - 1) + GridValue(grid, GridWidth, GridHeight, row, col + 1);
}

int CenterLineTracer::CountNeighbours8(const std::vector<uint8_t>& grid, int row, int col) const {
    int sum = 0;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if (dr != 0 || dc != 0) sum += GridValue(grid, GridWidth, GridHeight, row + dr, col + dc);
    return sum;
}

int CenterLineTracer::CountRingNeighbours(const std::vector<uint8_t>& grid, int row, int col) const {
    int sum = 0;
    for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc) {
            if (dr == 0 && dc == 0) continue;
            if (std::abs(dr) == 2 && std::abs(dc) == 2) continue;
            sum += GridValue(grid, GridWidth, GridHeight, row + dr, col + dc);
        }
    return sum;
}

double CenterLineTracer::CellDist(const Cell& a, const Cell& b) { return std::sqrt(static_cast<double>(CellDistSqr(a, b))); }

Cell CenterLineTracer::SegmentSample(const Cell& a, const Cell& b, int i, int steps) {
    if (steps == 0) {
        const double fr = a.row + static_cast<double>(b.row - a.row) * i / steps;
        const double fc = a.col + static_cast<double>(b.col - a.col) * i / steps;
        return Cell{static_cast<int>(std::trunc(fr)), static_cast<int>(std::trunc(fc))};
    }
    // a + (b - a) * i / steps truncated. In floating point the quotient is a
    // multiple of 1 / steps, at least that far from any integer unless it is
    // one, so rounding never carries it across one: integer division, which
    // truncates too, gives the same cell.
    const auto along = [&](int from, int to) {
        return static_cast<int>((static_cast<int64_t>(from) * steps + static_cast<int64_t>(to - from) * i) / steps);
    };
    return Cell{along(a.row, b.row), along(a.col, b.col)};
}

double CenterLineTracer::DistanceToLine(const Cell& p, const Cell& a, const Cell& b) {
    const double dr = b.row - a.row, dc = b.col - a.col;
    const double length = std::sqrt(dr * dr + dc * dc);
    if (length == 0) return CellDist(p, a);
    return std::abs(dc * (p.row - a.row) - dr * (p.col - a.col)) / length;
}

bool CenterLineTracer::IsSegmentInside(const Cell& a, const Cell& b) const {
    const int steps = ChebyshevSteps(a, b);
    if (steps < 2) return true;  // no cell between
    if (InGrid(a.row, a.col) && InGrid(b.row, b.col)) {
        // Every cell between two grid cells is a grid cell. Along the longer
        // axis each step moves one cell; along the other, the quotient of
        // SegmentSteps moves by its carries: the cell's index follows both.
        const bool rowsLonger = std::abs(b.row - a.row) == steps;
        const int major = rowsLonger ? b.row - a.row : b.col - a.col;
        const int minor = rowsLonger ? b.col - a.col : b.row - a.row;
        const std::ptrdiff_t majorStep = rowsLonger ? (major > 0 ? GridWidth : -GridWidth) : (major > 0 ? 1 : -1);
        const std::ptrdiff_t minorUnit = rowsLonger ? 1 : GridWidth;
        // minor = step * steps + stepRest with 0 <= stepRest < steps.
        int step = minor / steps, stepRest = minor % steps;
        if (stepRest < 0) {
            stepRest += steps;
            --step;
        }
        const std::ptrdiff_t move = majorStep + step * minorUnit;
        const uint8_t* cell = GridRaster.data() + Index(a.row, a.col);
        int rest = 0;
        for (int i = 1; i < steps; ++i) {
            cell += move;
            rest += stepRest;
            if (rest >= steps) {
                rest -= steps;
                cell += minorUnit;
            }
            if (*cell == 0) return false;
        }
        return true;
    }
    SegmentSteps cells(a, b, steps);
    for (int i = 1; i < steps; ++i) {
        cells.Next();
        const Cell at = cells.At();
        if (RasterAt(at.row, at.col) == 0) return false;
    }
    return true;
}

bool CenterLineTracer::IsCircleInside(const Cell& c, double radius) const {
    int x = static_cast<int>(std::nearbyint(radius));
    const int d = static_cast<int>(std::nearbyint(radius * radius));
    int e = x * x - x;
    int y = 0;
    auto setAt = [&](int r, int col) { return RasterAt(r, col) == 1; };
    while (y <= x) {
        if (!(setAt(c.row + x, c.col + y) && setAt(c.row + x, c.col - y) && setAt(c.row - x, c.col + y) &&
              setAt(c.row - x, c.col - y) && setAt(c.row + y, c.col + x) && setAt(c.row + y, c.col - x) &&
              setAt(c.row - y, c.col + x) && setAt(c.row - y, c.col - x)))
            return false;
        ++y;
        if (d - 2 * y + 1 <= e) {
            --x;
            e -= 2 * x;
        }
    }
    return true;
}

const double* CenterLineTracer::TriedRadii() {
    // Summed as InscribedRadius sums them, one per step a cache entry holds.
    static const std::vector<double> radii = [] {
        std::vector<double> r{0.1};
        while (r.size() <= static_cast<size_t>(INT16_MAX)) r.push_back(r.back() + 1.0);
        return r;
    }();
    return radii.data();
}

namespace {
// The cells IsCircleInside tests for one radius, each once, as offsets,
// with the largest coordinate offset among them.
struct RingCells {
    int reach = 0;
    std::vector<Cell> offsets;
};

RingCells RingOf(double radius) {
    RingCells ring;
    // The same stepping as IsCircleInside, recording instead of reading.
    int x = static_cast<int>(std::nearbyint(radius));
    const int d = static_cast<int>(std::nearbyint(radius * radius));
    int e = x * x - x;
    int y = 0;
    ring.reach = std::max(x, 0);
    auto add = [&](int r, int c) {
        const Cell at{r, c};
        if (std::find(ring.offsets.begin(), ring.offsets.end(), at) == ring.offsets.end()) ring.offsets.push_back(at);
    };
    while (y <= x) {
        for (const Cell& o : {Cell{x, y}, Cell{x, -y}, Cell{-x, y}, Cell{-x, -y}, Cell{y, x}, Cell{y, -x}, Cell{-y, x},
                              Cell{-y, -x}})
            add(o.row, o.col);
        ++y;
        if (d - 2 * y + 1 <= e) {
            --x;
            e -= 2 * x;
        }
    }
    // The cells on the axes first: where a ring leaves a stroke, it mostly
    // leaves it there, and the order of the reads does not change whether
    // all of them are set.
    std::stable_partition(ring.offsets.begin(), ring.offsets.end(),
                          [](const Cell& o) { return o.row == 0 || o.col == 0; });
    return ring;
}

// The ring of the radius tried at step, made as the first cell asks for it.
const RingCells& RingAt(int step) {
    static std::vector<RingCells> rings;
    while (static_cast<int>(rings.size()) <= step) rings.push_back(RingOf(CenterLineTracer::TriedRadii()[rings.size()]));
    return rings[static_cast<size_t>(step)];
}

// The side of the largest square of cells that equal 1 or are a lone cell
// apart from 1 amid four that do. Row by row, each column's height of such
// cells ending in the row; a square of side s ends in the row where s
// columns side by side are at least s high.
int LargestSquareOfOnes(const std::vector<uint8_t>& raster, int width, int height) {
    // Heights fit 16 bits (rasters here are a few hundred rows; taller ones
    // get the square no raster can pass), and plain byte arithmetic lets the
    // compiler treat many columns at once.
    if (height > UINT16_MAX) return std::min(width, height);
    std::vector<uint16_t> columnHeight(static_cast<size_t>(width), 0);
    std::vector<uint8_t> set(static_cast<size_t>(width), 0);
    int largest = 0;
    for (int row = 0; row < height; ++row) {
        const uint8_t* line = raster.data() + static_cast<size_t>(row) * width;
        uint8_t* into = set.data();
        for (int col = 0; col < width; ++col) into[col] = line[col] == 1;
        if (row > 0 && row + 1 < height) {
            const uint8_t* up = line - width;
            const uint8_t* down = line + width;
            for (int col = 1; col + 1 < width; ++col)
                into[col] |= static_cast<uint8_t>((line[col - 1] == 1) & (line[col + 1] == 1) & (up[col] == 1) &
                                                  (down[col] == 1));
        }
        uint16_t* heights = columnHeight.data();
        for (int col = 0; col < width; ++col)
            heights[col] = static_cast<uint16_t>((heights[col] + 1) * into[col]);
        for (bool larger = true; larger;) {
            const int side = largest + 1;
            int run = 0;
            larger = false;
            for (int col = 0; col < width && !larger; ++col) {
                run = columnHeight[col] >= side ? run + 1 : 0;
                larger = run >= side;
            }
            if (larger) largest = side;
        }
    }
    return largest;
}
}  // namespace

bool CenterLineTracer::IsRingInside(const Cell& c, int step) const {
    // The ring's cells as index offsets in a raster of this width.
    if (ringWidth_ != GridWidth) {
        indexRings_.clear();
        ringWidth_ = GridWidth;
    }
    while (static_cast<int>(indexRings_.size()) <= step) {
        const RingCells& cells = RingAt(static_cast<int>(indexRings_.size()));
        IndexRing ring{cells.reach, {}};
        for (const Cell& o : cells.offsets) ring.offsets.push_back(static_cast<std::ptrdiff_t>(o.row) * GridWidth + o.col);
        indexRings_.push_back(std::move(ring));
    }
    const IndexRing& ring = indexRings_[static_cast<size_t>(step)];
    if (c.row - ring.reach >= 0 && c.col - ring.reach >= 0 && c.row + ring.reach < GridHeight &&
        c.col + ring.reach < GridWidth) {
        const uint8_t* centre = GridRaster.data() + Index(c.row, c.col);
        for (const std::ptrdiff_t o : ring.offsets)
            if (centre[o] != 1) return false;
        return true;
    }
    const RingCells& cells = RingAt(step);
    for (const Cell& o : cells.offsets)
        if (RasterAt(c.row + o.row, c.col + o.col) != 1) return false;
    return true;
}

int CenterLineTracer::RadiusStepBound() const {
    // A cell of radius step k has rings 0..k set. Every cell of Chebyshev
    // distance j from the centre lies on a ring of step j + 1 at most, but
    // for lone cells on a few thin rays, no two of which are side by side
    // (as holds out to a distance of 420, beyond any raster here). Let j be
    // the largest half side of a square of set and lone cells around the
    // centre: a cell apart from 1 lies at distance j + 1 next to another
    // one, one of the two on a ring of step j + 3 at most, so k <= j + 2.
    constexpr int CheckedReach = 420;
    const int square = LargestSquareOfOnes(GridRaster, GridWidth, GridHeight);
    if (square == 0) return 0;
    const int bound = (square - 1) / 2 + 2;
    return bound + 1 <= CheckedReach ? bound : INT16_MAX;
}

double CenterLineTracer::InscribedRadius(const Cell& c) const {
    const bool cached = InGrid(c.row, c.col) && radiusCache_.size() == GridRaster.size();
    if (cached) {
        const int16_t known = radiusCache_[Index(c.row, c.col)];
        if (known >= 0) return TriedRadii()[known];
    }
    // IsCircleInside over the radii tried, each ring read from its table.
    // The rings made already that keep to the grid are read here at once,
    // as IsRingInside reads them; the others through it.
    int passedStep = 0;
    int step = 0;
    bool failed = false;
    if (ringWidth_ == GridWidth && InGrid(c.row, c.col)) {
        const int room = std::min({c.row, c.col, GridHeight - 1 - c.row, GridWidth - 1 - c.col});
        const uint8_t* centre = GridRaster.data() + Index(c.row, c.col);
        for (; step < static_cast<int>(indexRings_.size()) && !failed; ++step) {
            const IndexRing& ring = indexRings_[static_cast<size_t>(step)];
            if (ring.reach > room) break;
            for (const std::ptrdiff_t o : ring.offsets)
                if (centre[o] != 1) {
                    failed = true;
                    break;
                }
            if (!failed) passedStep = step;
        }
    }
    if (!failed)
        for (; step <= INT16_MAX && IsRingInside(c, step); ++step) passedStep = step;
    if (cached) radiusCache_[Index(c.row, c.col)] = static_cast<int16_t>(passedStep);
    return TriedRadii()[passedStep];
}

double CenterLineTracer::PlainInscribedRadius(const Cell& c) const {
    double passed = 0.1;
    double r = 0.1;
    while (IsCircleInside(c, r)) {
        passed = r;
        r += 1.0;
    }
    return passed;
}

double CenterLineTracer::MinRadiusAlong(const Cell& a, const Cell& b) const {
    if (a == b) return 0;
    const int steps = ChebyshevSteps(a, b);
    double smallest = 0;
    SegmentSteps cells(a, b, steps);
    for (int i = 0; i <= steps; ++i, cells.Next()) {
        const double r = InscribedRadius(cells.At());
        if (i == 0 || r < smallest) smallest = r;
    }
    return smallest;
}

double CenterLineTracer::VertexAngle(const Cell& a, const Cell& v, const Cell& b) {
    if (a == v || b == v) return 0;
    const double ur = a.row - v.row, uc = a.col - v.col;
    const double wr = b.row - v.row, wc = b.col - v.col;
    const double cosine = (ur * wr + uc * wc) / (std::sqrt(ur * ur + uc * uc) * std::sqrt(wr * wr + wc * wc));
    if (cosine > 0.999) return 0;
    if (cosine < -0.999) return 180;
    return std::acos(cosine) * 180.0 / std::numbers::pi;
}

bool CenterLineTracer::HasShorterPath(int from, int to, double limit) const {
    // The search is monotone in the length walked so far: a way that fails
    // from a point with some length also fails with any greater length. The
    // smallest failing length per (point, avoided point) prunes repeats.
    std::unordered_map<int64_t, double> failedAt;
    const int64_t stride = static_cast<int64_t>(SkelPoints.size()) + 1;
    std::function<bool(int, int, double, bool)> search = [&](int f, int avoid, double length, bool first) -> bool {
        const int64_t key = static_cast<int64_t>(f) * stride + (avoid + 1);
        if (!first) {
            auto it = failedAt.find(key);
            if (it != failedAt.end() && length >= it->second) return false;
        }
        auto touchesAvoid = [&](const PointPair& e) { return !first && (e.first == avoid || e.last == avoid); };
        for (const PointPair& e : SkelEdges) {
            if (((e.first == f && e.last == to) || (e.first == to && e.last == f)) && !touchesAvoid(e)) {
                return length + CellDist(SkelPoints[e.first], SkelPoints[e.last]) < limit;
            }
        }
        for (const PointPair& e : SkelEdges) {
            if (e.first != f && e.last != f) continue;
            if (touchesAvoid(e)) continue;
            const double step = CellDist(SkelPoints[e.first], SkelPoints[e.last]);
            if (!(length + step < limit)) continue;
            const int other = e.first == f ? e.last : e.first;
            if (search(other, f, length + step, false)) return true;
        }
        if (!first) {
            auto [it, inserted] = failedAt.emplace(key, length);
            if (!inserted) it->second = std::min(it->second, length);
        }
        return false;
    };
    return search(from, -1, 0.0, true);
}

bool CenterLineTracer::OccursOnceInLines(int point) const {
    int count = 0;
    for (const PointPair& l : SkelLines) {
        if (l.first == point) ++count;
        if (l.last == point) ++count;
        if (count > 1) return false;
    }
    return true;
}

bool CenterLineTracer::OccursOnceInEdges(int point) const {
    int count = 0;
    for (const PointPair& e : SkelEdges) {
        if (e.first == point) ++count;
        if (e.last == point) ++count;
        if (count > 1) return false;
    }
    return true;
}

void CenterLineTracer::LinkPoint(int point) {
    Cell c = SkelPoints[point];
    const int k = KindAt(c);
    SetKind(c, k == KindPoint ? KindLinkedPoint : k == KindTip ? KindLinkedTip : KindLinkedJunction);
}

}  // namespace glimra::centerline
