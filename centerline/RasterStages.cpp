// Stages 0 to 4: drawing the group into the raster and thinning it.
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>

#include "centerline/CenterLineTracer.h"
#include "centerline/Thinning.h"

namespace glimra::centerline {

namespace {
int64_t TruncTo64(double v) { return static_cast<int64_t>(std::trunc(v)); }
}  // namespace

bool CenterLineTracer::RasterizeCurve() {
    if (TraceInput.empty()) return false;
    // Coordinates beyond the 1/10000 grid (or not numbers) cannot be drawn.
    auto drawable = [](double v) { return std::isfinite(v) && std::abs(v) < 1e12; };
    for (const TracePath& path : TraceInput) {
        const TraceBox& b = path.BoundBox;
        if (!drawable(b.Left) || !drawable(b.Right) || !drawable(b.Top) || !drawable(b.Bottom)) return false;
        for (const auto& segment : path.Segments)
            for (const TraceNode& node : segment)
                if (!drawable(node.X) || !drawable(node.Y)) return false;
    }
    int64_t minX = INT_MAX, maxX = -INT_MAX, minY = INT_MAX, maxY = -INT_MAX;
    for (const TracePath& path : TraceInput) {
        minX = std::min(minX, TruncTo64(path.BoundBox.Left * 10000));
        maxX = std::max(maxX, TruncTo64(path.BoundBox.Right * 10000));
        minY = std::min(minY, TruncTo64(path.BoundBox.Bottom * 10000));
        maxY = std::max(maxY, TruncTo64(path.BoundBox.Top * 10000));
    }
    for (TracePath& path : TraceInput)
        for (auto& segment : path.Segments)
            for (TraceNode& node : segment)
                node = MakeGridNode(static_cast<double>(TruncTo64(node.X * 10000) - minX),
                                    static_cast<double>(TruncTo64(node.Y * 10000) - minY));
    GridOriginX = minX;
    GridOriginY = minY;
    const int64_t spanX = maxX - minX;
    const int64_t spanY = maxY - minY;
    // A flat group has no inside; stopping here also keeps the scale finite.
    if (spanX <= 0 || spanY <= 0) return false;

    GridWidth = GridMaxWidth;
    GridHeight = GridMaxHeight;
    SetGrid(GridWidth, GridHeight, {});
    std::vector<uint8_t> parity(static_cast<size_t>(GridMaxWidth) * GridMaxHeight, 0);
    GridScale = std::min(static_cast<double>(GridMaxWidth - 10) / static_cast<double>(spanX),
                         static_cast<double>(GridMaxHeight - 10) / static_cast<double>(spanY));

    auto toggle = [&](int64_t col, int64_t row) {
        if (col < 0 || col >= GridMaxWidth || row < 0 || row >= GridMaxHeight) return;
        parity[static_cast<size_t>(row) * GridMaxWidth + col] ^= 1;
    };
    for (const TracePath& path : TraceInput)
        for (const auto& segment : path.Segments)
            for (size_t j = 0; j + 1 < segment.size(); ++j) {
                const int64_t x0 = TruncTo64(segment[j].X * GridScale) + GridMargin;
                const int64_t x1 = TruncTo64(segment[j + 1].X * GridScale) + GridMargin;
                const int64_t y0 = TruncTo64(segment[j].Y * GridScale) + GridMargin;
                const int64_t y1 = TruncTo64(segment[j + 1].Y * GridScale) + GridMargin;
                const int64_t ylo = std::min(y0, y1), yhi = std::max(y0, y1);
                if (ylo == yhi) continue;
                // Rows outside the parity grid toggle nothing.
                const int64_t rowFrom = std::max<int64_t>(ylo, 0), rowTo = std::min<int64_t>(yhi, GridMaxHeight);
                if (x0 != x1) {
                    const double s = static_cast<double>(y1 - y0) / static_cast<double>(x1 - x0);
                    const double b = static_cast<double>(y0) - s * static_cast<double>(x0);
                    for (int64_t r = rowFrom; r < rowTo; ++r) {
                        const double col = (static_cast<double>(r) - b) / s;
                        if (std::abs(col) < 1e15) toggle(TruncTo64(col), r);
                    }
                } else {
                    for (int64_t r = rowFrom; r < rowTo; ++r) toggle(x0, r);
                }
            }
    for (int row = 0; row < GridMaxHeight; ++row) {
        uint8_t* line = &parity[static_cast<size_t>(row) * GridMaxWidth];
        for (int x = 0; x + 1 < GridMaxWidth; ++x) line[x + 1] ^= line[x];
    }
    for (size_t i = 0; i < GridRaster.size() && i < parity.size(); ++i) GridRaster[i] = parity[i] != 0 ? 1 : 0;
    return true;
}

void CenterLineTracer::FindCellBox() {
    CellBox = TCellBox{};
    for (int row = 0; row < GridHeight; ++row)
        for (int col = 0; col < GridWidth; ++col) {
            if (RasterAt(row, col) != 1) continue;
            if (row > CellBox.maxrow) CellBox.maxrow = row;
            if (col > CellBox.maxcol) CellBox.maxcol = col;
            if (row < CellBox.minrow || CellBox.minrow == -1) CellBox.minrow = row;
            if (col < CellBox.mincol || CellBox.mincol == -1) CellBox.mincol = col;
        }
}

namespace {

// Bits of a 3 x 3 neighbourhood, row by row from the upper left cell.
constexpr uint16_t NeighbourhoodBit(int r, int c) { return static_cast<uint16_t>(1u << (r * 3 + c)); }

struct EndTemplate {
    uint16_t ones;   // cells that must equal 1
    uint16_t zeros;  // cells that must be 0 (or outside the box)
};

// The end-point templates, in the order they are tried. 1: the cell equals
// 1; 0: it is 0 or outside the box; 2: anything. Only three turns of each
// template: a line end opening to the left is never an end point.
constexpr std::array<EndTemplate, 6> MakeEndTemplates() {
    constexpr int Templates[6][3][3] = {
        {{0, 2, 2}, {0, 1, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 1, 2}, {0, 0, 2}}, {{0, 0, 0}, {0, 1, 0}, {2, 2, 0}},
        {{2, 2, 0}, {0, 1, 0}, {0, 0, 0}}, {{0, 0, 2}, {0, 1, 2}, {0, 0, 0}}, {{0, 0, 0}, {0, 1, 0}, {0, 2, 2}},
    };
    std::array<EndTemplate, 6> out{};
    for (int t = 0; t < 6; ++t)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                if (Templates[t][r][c] == 1) out[t].ones |= NeighbourhoodBit(r, c);
                if (Templates[t][r][c] == 0) out[t].zeros |= NeighbourhoodBit(r, c);
            }
    return out;
}
constexpr std::array<EndTemplate, 6> EndTemplates = MakeEndTemplates();

// ones and zeros: the neighbourhood cells that are 1 and that are 0.
bool MatchesEndTemplate(uint16_t ones, uint16_t zeros) {
    for (const EndTemplate& t : EndTemplates)
        if ((ones & t.ones) == t.ones && (zeros & t.zeros) == t.zeros) return true;
    return false;
}

}  // namespace

bool CenterLineTracer::IsEndPoint(const std::vector<uint8_t>& grid, int row, int col) const {
    auto value = [&](int r, int c) { return InGrid(r, c) ? grid[Index(r, c)] & 3 : 0; };
    if (value(row, col) == 0) return true;
    uint16_t ones = 0, zeros = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int rr = row - 1 + r, cc = col - 1 + c;
            const int v = InCellBox(rr, cc) ? value(rr, cc) : 0;
            if (v == 1) ones |= NeighbourhoodBit(r, c);
            if (v == 0) zeros |= NeighbourhoodBit(r, c);
        }
    return MatchesEndTemplate(ones, zeros);
}

void CenterLineTracer::ThinRaster() {
    // Both runs work on a copy of the box, where cells outside the box or the
    // grid read as empty; each pass decides on the cells as they stood at its
    // start.
    if (CellBox.minrow < 0 || CellBox.mincol < 0 || CellBox.maxrow < CellBox.minrow ||
        CellBox.maxcol < CellBox.mincol)
        return;
    const int boxRows = CellBox.maxrow - CellBox.minrow + 1, boxCols = CellBox.maxcol - CellBox.mincol + 1;
    // The box columns that lie in the grid.
    const int colTo = std::min(CellBox.maxcol, GridWidth - 1);
    CellBits raster(boxRows, boxCols);
    for (int row = CellBox.minrow; row <= std::min(CellBox.maxrow, GridHeight - 1); ++row)
        if (colTo >= CellBox.mincol)
            raster.SetFromBytes(row - CellBox.minrow, &GridRaster[Index(row, CellBox.mincol)], colTo - CellBox.mincol + 1);
    const ThinnedCells thinned = ThinCells(raster);
    if (LogProgress) {
        for (int pass = 1; pass <= thinned.basePasses; ++pass)
            LogProgress("Determining base points - number of loops: " + std::to_string(pass));
        for (int pass = 1; pass <= thinned.leafPasses; ++pass)
            LogProgress("Determining leaf points - number of loops: " + std::to_string(pass));
    }
    // Base cells with a raster cell missing around them are dropped; those
    // the leaf run cleared are tips. Only cells on the box's rim have
    // neighbours beyond the copy.
    for (int row = CellBox.minrow; row <= std::min(CellBox.maxrow, GridHeight - 1); ++row) {
        if (colTo < CellBox.mincol) break;
        std::fill(SkelKinds.begin() + static_cast<std::ptrdiff_t>(Index(row, CellBox.mincol)),
                  SkelKinds.begin() + static_cast<std::ptrdiff_t>(Index(row, colTo)) + 1, 0);
        const int r = row - CellBox.minrow;
        const bool innerRow = r > 0 && r < boxRows - 1;
        const uint64_t* base = thinned.base.Row(r);
        for (int k = 0; k < thinned.base.Words(); ++k) {
            if (base[k] == 0) continue;
            const uint64_t surrounded = innerRow ? raster.Surrounded(r, k) : 0;
            for (uint64_t bits = base[k]; bits != 0; bits &= bits - 1) {
                const int bit = std::countr_zero(bits), c = k * 64 + bit, col = CellBox.mincol + c;
                const bool kept = innerRow && c > 0 && c < boxCols - 1
                                      ? ((surrounded >> bit) & 1) != 0
                                      : CountNeighbours8(GridRaster, row, col) >= 8;
                if (kept) SkelKinds[Index(row, col)] = thinned.leaf.Test(r, c) ? KindPoint : KindTip;
            }
        }
    }
}

void CenterLineTracer::NarrowSkeleton() {
    auto runLength = [&](int row, int col, int dr, int dc) {
        int n = 0;
        while (KindAt(row + dr * (n + 1), col + dc * (n + 1)) == 1) ++n;
        return n;
    };
    auto clearRun = [&](int row, int col, int dr, int dc, int count) {
        for (int k = 1; k <= count; ++k) {
            const int r = row + dr * k, c = col + dc * k;
            if (CountNeighbours8(SkelKinds, r, c) > 2) SetKind(r, c, 0);
        }
    };
    for (int col = CellBox.mincol; col <= CellBox.maxcol; ++col)
        for (int row = CellBox.minrow; row <= CellBox.maxrow; ++row) {
            if (KindAt(row, col) == 0) continue;
            const int up = runLength(row, col, -1, 0), down = runLength(row, col, 1, 0);
            const int left = runLength(row, col, 0, -1), right = runLength(row, col, 0, 1);
            const int upLeft = runLength(row, col, -1, -1), downRight = runLength(row, col, 1, 1);
            const int downLeft = runLength(row, col, 1, -1), upRight = runLength(row, col, -1, 1);
            const int t = static_cast<int>(std::nearbyint(1.4 * std::max(upLeft + downRight, downLeft + upRight)));
            if ((up + down > left + right || t > left + right) && (right - left == 0 || right - left == 1)) {
                clearRun(row, col, 0, -1, left);
                clearRun(row, col, 0, 1, right);
            }
            if ((up + down < left + right || t > up + down) && (down - up == 0 || down - up == 1)) {
                clearRun(row, col, -1, 0, up);
                clearRun(row, col, 1, 0, down);
            }
        }
}

void CenterLineTracer::ClearDenseRings() {
    std::vector<Cell> skeleton;  // in visiting order: columns outer, rows inner
    for (int col = CellBox.mincol; col <= CellBox.maxcol; ++col)
        for (int row = CellBox.minrow; row <= CellBox.maxrow; ++row)
            if (KindAt(row, col) != 0) skeleton.push_back(Cell{row, col});
    // Only box cells within two cells of a skeleton cell have a ring sum.
    int densest = 0;
    std::vector<uint8_t> seen(SkelKinds.size(), 0);
    for (const Cell& cell : skeleton)
        for (int dr = -2; dr <= 2; ++dr)
            for (int dc = -2; dc <= 2; ++dc) {
                const int row = cell.row + dr, col = cell.col + dc;
                if (!InCellBox(row, col) || !InGrid(row, col) || seen[Index(row, col)]) continue;
                seen[Index(row, col)] = 1;
                densest = std::max(densest, CountRingNeighbours(SkelKinds, row, col));
            }
    // Cells are only cleared here, so the sweeps need visit no other cells.
    for (int v = densest; v >= 1; --v)
        for (const Cell& cell : skeleton) {
            if (KindAt(cell) == 0 || CountRingNeighbours(SkelKinds, cell.row, cell.col) != v) continue;
            for (int dr = -2; dr <= 2; ++dr)
                for (int dc = -2; dc <= 2; ++dc) {
                    if ((dr == 0 && dc == 0) || (std::abs(dr) == 2 && std::abs(dc) == 2)) continue;
                    SetKind(cell.row + dr, cell.col + dc, 0);
                }
        }
}

}  // namespace glimra::centerline
