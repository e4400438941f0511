// Stages 0 to 4: drawing the group into the raster and thinning it.
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>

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
    if (GridRaster.size() < static_cast<size_t>(GridWidth) * GridHeight) return;
    for (int row = 0; row < GridHeight; ++row) {
        const uint8_t* line = GridRaster.data() + Index(row, 0);
        const uint8_t* first = std::find(line, line + GridWidth, 1);
        if (first == line + GridWidth) continue;
        const int lastCol = static_cast<int>(std::find(std::make_reverse_iterator(line + GridWidth),
                                                       std::make_reverse_iterator(line), 1).base() - line) - 1;
        const int firstCol = static_cast<int>(first - line);
        if (CellBox.minrow == -1) CellBox.minrow = row;
        CellBox.maxrow = row;
        if (firstCol < CellBox.mincol || CellBox.mincol == -1) CellBox.mincol = firstCol;
        CellBox.maxcol = std::max(CellBox.maxcol, lastCol);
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
    const bool rasterWhole = GridRaster.size() >= static_cast<size_t>(GridWidth) * GridHeight;
    for (int row = CellBox.minrow; row <= std::min(CellBox.maxrow, GridHeight - 1); ++row)
        if (rasterWhole && colTo >= CellBox.mincol)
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

namespace {
// The runs of kind 1 cells from a skeleton cell in the eight directions.
struct CellRuns {
    int up, down, left, right, upLeft, downRight, downLeft, upRight;
};
// Which runs of a cell narrowing clears: its row runs when the column and
// the diagonals are the longer way through and the cell sits in the middle
// of its row run; its column runs likewise.
struct RunClears {
    bool row, column;
};
RunClears ClearsOf(const CellRuns& r) {
    const int turn = static_cast<int>(std::nearbyint(1.4 * std::max(r.upLeft + r.downRight, r.downLeft + r.upRight)));
    const int across = r.left + r.right, along = r.up + r.down;
    return {(along > across || turn > across) && (r.right - r.left == 0 || r.right - r.left == 1),
            (along < across || turn > along) && (r.down - r.up == 0 || r.down - r.up == 1)};
}
// Calls clearRun(dr, dc, count) for the runs narrowing clears, in the order
// narrowing clears them.
template <typename ClearRun>
void ClearRuns(const CellRuns& r, ClearRun&& clearRun) {
    const RunClears clears = ClearsOf(r);
    if (clears.row) {
        clearRun(0, -1, r.left);
        clearRun(0, 1, r.right);
    }
    if (clears.column) {
        clearRun(-1, 0, r.up);
        clearRun(1, 0, r.down);
    }
}
}  // namespace

namespace {
// A byte grid with an empty border, and eight more bytes before and after,
// so that runs can be measured eight cells at a time.
class PaddedGrid {
public:
    static constexpr int Slack = 8;
    PaddedGrid(int rows, int cols) : stride_(cols + 2), cells_(static_cast<size_t>(rows + 2) * stride_ + 2 * Slack, 0) {}
    int Stride() const { return stride_; }
    // Index of (row, col) with 0 <= row < rows, 0 <= col < cols.
    int At(int row, int col) const { return Slack + (row + 1) * stride_ + col + 1; }
    uint8_t& operator[](int i) { return cells_[static_cast<size_t>(i)]; }
    uint8_t operator[](int i) const { return cells_[static_cast<size_t>(i)]; }
    bool EightEmpty(int i) const { return Load(i) == 0; }
    // Cells equal to 1 in a row from i + 1 rightwards, or from i - 1 leftwards.
    int RunRight(int i) const {
        int n = 0;
        for (;;) {
            const uint64_t x = Load(i + 1 + n) ^ Ones;
            if (x != 0) return n + std::countr_zero(x) / 8;
            n += 8;
        }
    }
    int RunLeft(int i) const {
        int n = 0;
        for (;;) {
            const uint64_t x = Load(i - 8 - n) ^ Ones;
            if (x != 0) return n + std::countl_zero(x) / 8;
            n += 8;
        }
    }

private:
    static constexpr uint64_t Ones = 0x0101010101010101ull;
    // Eight cells from i, the first in the lowest byte.
    uint64_t Load(int i) const {
        uint64_t w;
        std::memcpy(&w, cells_.data() + i, sizeof w);
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
        return w;
    }
    int stride_;
    std::vector<uint8_t> cells_;
};

// Whether a byte grid holds a nonzero cell outside the box.
bool AnySetOutside(const std::vector<uint8_t>& grid, int width, int height, const TCellBox& box) {
    auto any = [](const uint8_t* from, const uint8_t* to) {
        return std::any_of(from, to, [](uint8_t v) { return v != 0; });
    };
    for (int row = 0; row < height; ++row) {
        const uint8_t* line = grid.data() + static_cast<size_t>(row) * width;
        if (row < box.minrow || row > box.maxrow) {
            if (any(line, line + width)) return true;
        } else if (any(line, line + box.mincol) || any(line + box.maxcol + 1, line + width)) {
            return true;
        }
    }
    return false;
}
}  // namespace

void CenterLineTracer::NarrowSkeleton() {
    // The kinds of the box on a bordered copy and on a transposed one, so
    // that row and column runs are contiguous bytes read eight at a time;
    // the border ends every run, which holds the kinds only when none is set
    // outside the box.
    if (CellBox.minrow < 0 || CellBox.mincol < 0 || CellBox.maxrow < CellBox.minrow ||
        CellBox.maxcol < CellBox.mincol || CellBox.maxrow >= GridHeight || CellBox.maxcol >= GridWidth ||
        SkelKinds.size() != static_cast<size_t>(GridWidth) * GridHeight ||
        AnySetOutside(SkelKinds, GridWidth, GridHeight, CellBox)) {
        NarrowSkeletonPlain();
        return;
    }
    const int rows = CellBox.maxrow - CellBox.minrow + 1, cols = CellBox.maxcol - CellBox.mincol + 1;
    PaddedGrid v(rows, cols), t(cols, rows);
    for (int r = 0; r < rows; ++r) {
        const uint8_t* kinds = SkelKinds.data() + Index(CellBox.minrow + r, CellBox.mincol);
        std::memcpy(&v[v.At(r, 0)], kinds, static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            if (c + 8 <= cols && v.EightEmpty(v.At(r, c))) {
                c += 7;
                continue;
            }
            if (kinds[c] != 0) t[t.At(c, r)] = kinds[c];
        }
    }
    const int stride = v.Stride();
    auto diagonalRun = [&](int i, int step) {
        int n = 0;
        while (v[i + step * (n + 1)] == 1) ++n;
        return n;
    };
    auto neighbours8 = [&](int i) {
        return (v[i - stride - 1] & 3) + (v[i - stride] & 3) + (v[i - stride + 1] & 3) + (v[i - 1] & 3) +
               (v[i + 1] & 3) + (v[i + stride - 1] & 3) + (v[i + stride] & 3) + (v[i + stride + 1] & 3);
    };
    auto clearRun = [&](int r, int c, int dr, int dc, int count) {
        for (int k = 1; k <= count; ++k) {
            const int j = v.At(r + dr * k, c + dc * k);
            if (neighbours8(j) > 2) {
                v[j] = 0;
                t[t.At(c + dc * k, r + dr * k)] = 0;
            }
        }
    };
    // The transposed copy holds the same cells, a column as contiguous
    // bytes: empty cells are passed over there, eight at a time.
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            const int ti = t.At(c, r);
            if (r + 8 <= rows && t.EightEmpty(ti)) {
                r += 7;
                continue;
            }
            if (t[ti] == 0) continue;
            const int i = v.At(r, c);
            const CellRuns runs{t.RunLeft(ti),
                                t.RunRight(ti),
                                v.RunLeft(i),
                                v.RunRight(i),
                                diagonalRun(i, -stride - 1),
                                diagonalRun(i, stride + 1),
                                diagonalRun(i, stride - 1),
                                diagonalRun(i, -stride + 1)};
            ClearRuns(runs, [&](int dr, int dc, int count) { clearRun(r, c, dr, dc, count); });
        }
    for (int r = 0; r < rows; ++r)
        std::memcpy(SkelKinds.data() + Index(CellBox.minrow + r, CellBox.mincol), &v[v.At(r, 0)], static_cast<size_t>(cols));
}

void CenterLineTracer::NarrowSkeletonPlain() {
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
            const CellRuns runs{runLength(row, col, -1, 0),  runLength(row, col, 1, 0),   runLength(row, col, 0, -1),
                                runLength(row, col, 0, 1),   runLength(row, col, -1, -1), runLength(row, col, 1, 1),
                                runLength(row, col, 1, -1),  runLength(row, col, -1, 1)};
            ClearRuns(runs, [&](int dr, int dc, int count) { clearRun(row, col, dr, dc, count); });
        }
}

void CenterLineTracer::ClearDenseRings() {
    // The sweeps visit the box cells and read and clear the cells within two
    // of them. A work copy of the box with those cells (empty outside the
    // grid) and two more empty ones around makes every ring access a plain
    // array access. Each box cell keeps its ring sum, brought down as the
    // cells of its ring are cleared, so every sweep sees the sums the grid
    // holds at that moment.
    if (CellBox.maxrow < CellBox.minrow || CellBox.maxcol < CellBox.mincol) return;
    constexpr int Margin = 4;
    const int top = CellBox.minrow - Margin, left = CellBox.mincol - Margin;
    const int rows = CellBox.maxrow - CellBox.minrow + 1 + 2 * Margin;
    const int stride = CellBox.maxcol - CellBox.mincol + 1 + 2 * Margin;
    auto workIndex = [&](int row, int col) { return (row - top) * stride + (col - left); };
    std::vector<uint8_t> value(static_cast<size_t>(rows) * stride, 0), present(value.size(), 0);
    // The grid part of the box and the two cells around it.
    const int rowFrom = std::max(CellBox.minrow - 2, 0), rowTo = std::min(CellBox.maxrow + 2, GridHeight - 1);
    const int colFrom = std::max(CellBox.mincol - 2, 0), colTo = std::min(CellBox.maxcol + 2, GridWidth - 1);
    for (int row = rowFrom; row <= rowTo; ++row) {
        const uint8_t* kinds = SkelKinds.data() + Index(row, colFrom);
        uint8_t* presentRow = present.data() + workIndex(row, colFrom);
        uint8_t* valueRow = value.data() + workIndex(row, colFrom);
        for (int k = 0; k <= colTo - colFrom; ++k) {
            presentRow[k] = kinds[k] != 0;
            valueRow[k] = static_cast<uint8_t>(kinds[k] & 3);
        }
    }
    std::vector<int> ring;  // the 5 x 5 square without its centre and corners
    for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc)
            if (!(dr == 0 && dc == 0) && !(std::abs(dr) == 2 && std::abs(dc) == 2)) ring.push_back(dr * stride + dc);
    // The box cells in visiting order, columns outer and rows inner: read
    // row by row into one bucket per column, each filled in row order.
    const int boxCols = CellBox.maxcol - CellBox.mincol + 1;
    std::vector<int> columnStart(static_cast<size_t>(boxCols) + 1, 0);
    auto forEachBoxCell = [&](auto&& visit) {
        for (int row = CellBox.minrow; row <= CellBox.maxrow; ++row) {
            const uint8_t* presentRow = present.data() + workIndex(row, CellBox.mincol);
            for (int k = 0; k < boxCols; ++k)
                if (presentRow[k]) visit(row, k);
        }
    };
    forEachBoxCell([&](int, int k) { ++columnStart[static_cast<size_t>(k) + 1]; });
    for (int k = 0; k < boxCols; ++k) columnStart[k + 1] += columnStart[k];
    std::vector<int> skeleton(static_cast<size_t>(columnStart[boxCols]));
    {
        std::vector<int> fill(columnStart.begin(), columnStart.end() - 1);
        forEachBoxCell([&](int row, int k) { skeleton[fill[k]++] = workIndex(row, CellBox.mincol + k); });
    }
    // A ring sums at most twenty values of at most 3.
    std::vector<int16_t> ringSum(value.size(), 0);
    int densest = 0;
    for (int i : skeleton) {
        for (int o : ring) ringSum[i] += value[i + o];
        densest = std::max<int>(densest, ringSum[i]);
    }
    auto clear = [&](int i) {
        if (!present[i]) return;
        present[i] = 0;
        for (int o : ring) ringSum[i + o] -= value[i];
    };
    // A cell clears its ring at its own sum only, and sums only fall, so
    // no sweep above the densest box cell's sum clears anything.
    for (int v = densest; v >= 1; --v) {
        size_t kept = 0;
        for (int i : skeleton) {
            if (!present[i]) continue;
            if (ringSum[i] == v)
                for (int o : ring) clear(i + o);
            skeleton[kept++] = i;
        }
        skeleton.resize(kept);
    }
    for (int row = rowFrom; row <= rowTo; ++row) {
        uint8_t* kinds = SkelKinds.data() + Index(row, colFrom);
        const uint8_t* presentRow = present.data() + workIndex(row, colFrom);
        for (int k = 0; k <= colTo - colFrom; ++k) kinds[k] = presentRow[k] ? kinds[k] : 0;
    }
}

}  // namespace glimra::centerline
