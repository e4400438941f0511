// Thinning and ring clearing against plain renderings of their rules: every
// pass over the whole box, in place of the moving frontier and the list of
// skeleton cells that the stages keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "TracerFixture.h"

namespace glimra::centerline::test {
namespace {

// Returns the progress lines that the passes report.
std::vector<std::string> PlainThinRaster(CenterLineTracer& t) {
    const TCellBox& box = t.CellBox;
    const size_t size = t.GridRaster.size();
    const int w = t.GridWidth;
    auto inBox = [&](int r, int c) { return r >= box.minrow && r <= box.maxrow && c >= box.mincol && c <= box.maxcol; };
    // A is the state that a pass reads, B the state that it leaves behind. Both are filled just
    // inside the box, so raster cells beyond it count as empty during the passes.
    std::vector<uint8_t> A(size, 0), B(size, 0);
    auto at = [&](const std::vector<uint8_t>& g, int r, int c) {
        return r < 0 || c < 0 || r >= t.GridHeight || c >= w ? 0 : g[r * w + c];
    };
    // A filled cell may go when some other cell of its 3 by 3 block has all four straight
    // neighbours filled and also touches each filled straight neighbour of the cell inside the
    // box. A top rim cell with such a cell below it goes if the cell above is empty: that one is
    // two rows from the inner cell, while the left and right ones touch it diagonally.
    auto removable = [&](int r, int c) {
        if (at(A, r, c) != 1) return false;
        for (int nr = r - 1; nr <= r + 1; ++nr)
            for (int nc = c - 1; nc <= c + 1; ++nc) {
                if ((nr == r && nc == c) || t.CountNeighbours4(A, nr, nc) != 4) continue;
                bool all = true;
                const int q[4][2] = {{r - 1, c}, {r, c - 1}, {r, c + 1}, {r + 1, c}};
                for (const auto& e : q) {
                    // The distance tests together accept at most one step in row and one in
                    // column. A straight neighbour farther off is acceptable if it is empty or
                    // outside the box.
                    const int dr = std::abs(e[0] - nr), dc = std::abs(e[1] - nc);
                    const bool ok = (dr == 0 && dc == 0) || dr + dc == 1 || (dr == 1 && dc == 1) ||
                                    at(A, e[0], e[1]) == 0 || !inBox(e[0], e[1]);
                    all = all && ok;
                }
                if (all) return true;
            }
        return false;
    };
    auto forBox = [&](auto f) {
        for (int r = box.minrow; r <= box.maxrow; ++r)
            for (int c = box.mincol; c <= box.maxcol; ++c) f(r, c);
    };
    auto pass = [&](bool ends) {
        // The result of the previous pass becomes the input of this one. That is why the callers
        // load their starting cells into B, not A.
        forBox([&](int r, int c) { A[r * w + c] = B[r * w + c], B[r * w + c] = 0; });
        bool any = false;
        // All removals are decided against the same unchanged A before B is written, so the order
        // in which the cells are visited has no effect on the result.
        std::vector<uint8_t> drop(size, 0);
        forBox([&](int r, int c) { drop[r * w + c] = removable(r, c); });
        forBox([&](int r, int c) {
            any = any || drop[r * w + c];
            B[r * w + c] = drop[r * w + c] ? 0 : A[r * w + c];
        });
        // The line ends are judged on what the removals left, so A is brought up to date first.
        // Clearing them in B while reading A makes each pass take the ends present at its start,
        // not eat along a line cell by cell.
        if (ends) {
            forBox([&](int r, int c) { A[r * w + c] = B[r * w + c]; });
            forBox([&](int r, int c) {
                if (A[r * w + c] == 1 && t.IsEndPoint(A, r, c)) B[r * w + c] = 0;
            });
        }
        // Cleared line ends do not count as a change. The run stops after a pass without a regular
        // removal, even if that pass still shortened a line.
        return any;
    };
    std::vector<std::string> log;
    forBox([&](int r, int c) { B[r * w + c] = t.GridRaster[r * w + c]; });
    // A pass that removes nothing ends the loop before a line is logged. With changes in three
    // passes and none in the fourth, this run reports three lines, while the leaf run below would
    // report four.
    for (int n = 1; pass(false); ++n) log.push_back("Determining base points - number of loops: " + std::to_string(n));
    forBox([&](int r, int c) { t.SkelKinds[r * w + c] = B[r * w + c]; });
    // The leaf run starts again from the raster, not from the skeleton just stored, because its
    // shortened lines are compared with that skeleton afterwards.
    forBox([&](int r, int c) { B[r * w + c] = t.GridRaster[r * w + c]; });
    for (int n = 1, more = 1; more; ++n) {
        more = pass(true);
        log.push_back("Determining leaf points - number of loops: " + std::to_string(n));
    }
    // Rim cells are dropped first, so they cannot become tips. A remaining cell that the leaf run
    // has lost is a tip; one that survived both runs keeps kind 1.
    forBox([&](int r, int c) {
        uint8_t& k = t.SkelKinds[r * w + c];
        if (k != 0 && t.CountNeighbours8(t.GridRaster, r, c) < 8) k = 0;
        if (k != 0 && B[r * w + c] == 0) k = KindTip;
    });
    return log;
}

// Every run walked cell by cell from every skeleton cell.
void PlainNarrowSkeleton(CenterLineTracer& t) {
    // Counts the cells of kind 1 that follow the start in one direction, without the start itself.
    // A tip ends a run just as an empty cell does, but the edge of the box does not.
    auto runLength = [&](int row, int col, int dr, int dc) {
        int n = 0;
        while (t.KindAt(row + dr * (n + 1), col + dc * (n + 1)) == 1) ++n;
        return n;
    };
    // A cell goes if it has more than two neighbours at that moment. Working outwards matters,
    // since clearing one cell lowers the count of the next: an arm loses the cell beside the
    // crossing, while the one after it may be left with a single neighbour and stay.
    auto clearRun = [&](int row, int col, int dr, int dc, int count) {
        for (int k = 1; k <= count; ++k)
            if (t.CountNeighbours8(t.SkelKinds, row + dr * k, col + dc * k) > 2) t.SetKind(row + dr * k, col + dc * k, 0);
    };
    const TCellBox& box = t.CellBox;
    // Columns are the outer loop. Each clearing changes the runs that later cells measure, so
    // another visiting order could leave different cells.
    for (int col = box.mincol; col <= box.maxcol; ++col)
        for (int row = box.minrow; row <= box.maxrow; ++row) {
            if (t.KindAt(row, col) == 0) continue;
            const int up = runLength(row, col, -1, 0), down = runLength(row, col, 1, 0);
            const int left = runLength(row, col, 0, -1), right = runLength(row, col, 0, 1);
            const int diagonal = std::max(runLength(row, col, -1, -1) + runLength(row, col, 1, 1),
                                          runLength(row, col, 1, -1) + runLength(row, col, -1, 1));
            // The longer diagonal is weighted before it is compared with the straight runs: six
            // diagonal cells count as 8.4, rounded to 8.
            const int turn = static_cast<int>(std::nearbyint(1.4 * diagonal));
            // The row is cleared when the column or the weighted diagonal is longer and the cell
            // sits in the middle of the row. For an even number of cells the left of the two
            // middle ones qualifies: left 2 and right 3 differ by 1.
            if ((up + down > left + right || turn > left + right) && (right - left == 0 || right - left == 1)) {
                clearRun(row, col, 0, -1, left);
                clearRun(row, col, 0, 1, right);
            }
            // The run lengths are those measured before the row was cleared. Both branches can act
            // on one cell when the diagonal outweighs the row and the column.
            if ((up + down < left + right || turn > up + down) && (down - up == 0 || down - up == 1)) {
                clearRun(row, col, -1, 0, up);
                clearRun(row, col, 1, 0, down);
            }
        }
}

void PlainClearDenseRings(CenterLineTracer& t) {
    const TCellBox& box = t.CellBox;
    int densest = 0;
    for (int r = box.minrow; r <= box.maxrow; ++r)
        for (int c = box.mincol; c <= box.maxcol; ++c)
            densest = std::max(densest, t.CountRingNeighbours(t.SkelKinds, r, c));
    // Going down from the highest sum gives the densest cells the first claim. The loop ends at 1,
    // so a cell whose ring is empty clears nothing.
    for (int v = densest; v >= 1; --v)
        for (int c = box.mincol; c <= box.maxcol; ++c)
            for (int r = box.minrow; r <= box.maxrow; ++r) {
                // The sum is taken afresh at each visit, because rings cleared earlier lower it. A
                // cell that has lost neighbours is therefore handled at its reduced value.
                if (t.KindAt(r, c) == 0 || t.CountRingNeighbours(t.SkelKinds, r, c) != v) continue;
                // Clears the 20 cells of the ring: the 5 by 5 block without its four corners and
                // without the centre, which remains.
                for (int dr = -2; dr <= 2; ++dr)
                    for (int dc = -2; dc <= 2; ++dc)
                        if (!(dr == 0 && dc == 0) && !(std::abs(dr) == 2 && std::abs(dc) == 2))
                            t.SetKind(r + dr, c + dc, 0);
            }
}

// Narrowing and ring clearing on both tracers give the same kinds.
void ExpectPlainNarrowing(CenterLineTracer& fast, CenterLineTracer& plain) {
    fast.NarrowSkeleton();
    PlainNarrowSkeleton(plain);
    EXPECT_EQ(fast.SkelKinds, plain.SkelKinds);
    // Ring clearing continues on the narrowed kinds of each tracer, so both steps are compared in
    // sequence, not from a fresh start.
    fast.ClearDenseRings();
    PlainClearDenseRings(plain);
    EXPECT_EQ(fast.SkelKinds, plain.SkelKinds);
}

// Blobby shapes: a few overlapping discs and bars, with a hole or two.
CenterLineTracer RandomShape(unsigned seed) {
    CenterLineTracer t = TracerOnGrid(70);
    unsigned state = seed * 2654435761u;
    // The product wraps around in unsigned arithmetic, which is well defined. The shift discards
    // the low bits, which repeat in short cycles in a generator of this type, and the remainder
    // gives 0 to n - 1.
    auto next = [&](int n) { return static_cast<int>(((state = state * 1103515245u + 12345u) >> 8) % n); };
    for (int k = 0; k < 6; ++k) {
        const int r = 12 + next(46), c = 12 + next(46), rad = 2 + next(8);
        const bool disc = next(2) == 0;
        for (int y = r - rad; y <= r + rad; ++y)
            for (int x = c - 3 * rad; x <= c + 3 * rad; ++x) {
                // Cells 5 to 64 may be filled, which leaves five empty cells along each side of
                // the 70-cell grid.
                if (y < 5 || x < 5 || y > 64 || x > 64) continue;
                // A bar uses half the radius as its height on each side, in whole cells: radius 9
                // gives 4 rows above and below the centre and 27 columns to each side.
                if (disc ? std::hypot(y - r, x - c) <= rad : std::abs(y - r) <= rad / 2) t.GridRaster[y * 70 + x] = 1;
            }
    }
    for (int k = 0; k < 2; ++k) {
        // The centres lie between 12 and 57, so a hole of 3 by 3 cells stays on the grid without a
        // bounds test.
        const int r = 12 + next(46), c = 12 + next(46);
        for (int y = r - 1; y <= r + 1; ++y)
            for (int x = c - 1; x <= c + 1; ++x) t.GridRaster[y * 70 + x] = 0;
    }
    t.FindCellBox();
    return t;
}

TEST(ThinRaster, GivesTheKindsOfPlainPassesOverTheWholeBox) {
    int ones = 0, tips = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        CenterLineTracer fast = RandomShape(seed);
        // An empty raster leaves the first row of the box negative, and there is nothing to thin.
        if (fast.CellBox.minrow < 0) continue;
        // The copy must precede the thinning so that both tracers start from the same raster, box
        // and kinds.
        CenterLineTracer plain = fast;
        fast.ThinRaster();
        PlainThinRaster(plain);
        EXPECT_EQ(fast.SkelKinds, plain.SkelKinds);
        ones += static_cast<int>(std::count(fast.SkelKinds.begin(), fast.SkelKinds.end(), KindPoint));
        tips += static_cast<int>(std::count(fast.SkelKinds.begin(), fast.SkelKinds.end(), KindTip));

        ExpectPlainNarrowing(fast, plain);
    }
    // The shapes leave skeletons of both kinds to compare.
    EXPECT_GT(ones, 100);
    EXPECT_GT(tips, 10);
}

// Shapes that reach the grid's edge, where the neighbourhood reads leave the grid.
TEST(ThinRaster, GivesThePlainKindsForShapesAtTheGridEdge) {
    struct Block {
        int r0, c0, r1, c1;
    };
    // The blocks touch the top, left and right edges, then the top, right and bottom ones, then
    // the bottom and left ones.
    const Block cases[] = {{0, 0, 14, 69}, {0, 50, 69, 69}, {55, 0, 69, 40}};
    for (const Block& b : cases) {
        SCOPED_TRACE(b.r0 * 100 + b.c0);
        CenterLineTracer fast = TracerOnGrid(70);
        FillRaster(fast, b.r0, b.c0, b.r1, b.c1);
        FillRaster(fast, 30, 30, 38, 45);
        // Called directly because stage 1 answers -1 for cells on the border, while this test
        // needs the thinning to run on them.
        fast.FindCellBox();
        CenterLineTracer plain = fast;
        fast.ThinRaster();
        PlainThinRaster(plain);
        EXPECT_EQ(fast.SkelKinds, plain.SkelKinds);
        // Guards against a comparison of two empty skeletons, which would pass without testing the
        // thinning.
        EXPECT_GT(std::count(fast.SkelKinds.begin(), fast.SkelKinds.end(), KindPoint), 10);
        ExpectPlainNarrowing(fast, plain);
    }
}

enum class Family { Blobs, Rings, ThinLines, Checkerboards, Noise, CutByTheBox };

// A random raster of the family on a grid of 140 cells, wide enough for the
// box to span two and three words of 64 cells.
CenterLineTracer RandomRaster(Family family, unsigned seed) {
    constexpr int Size = 140;
    CenterLineTracer t = TracerOnGrid(Size);
    std::mt19937 random(seed);
    // The generator's sequence is fixed by the standard, but the mapping to a range is not, so a
    // seed can give other shapes with another library. The comparison does not depend on this, as
    // both tracers get copies of the same raster.
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Cells off the grid are ignored, so the shapes below may reach past the edge and are simply
    // cut there.
    auto put = [&](int r, int c, uint8_t v) {
        if (r >= 0 && c >= 0 && r < Size && c < Size) t.GridRaster[r * Size + c] = v;
    };
    auto disc = [&](int r, int c, int rad, uint8_t v) {
        for (int y = r - rad; y <= r + rad; ++y)
            for (int x = c - rad; x <= c + rad; ++x)
                if ((y - r) * (y - r) + (x - c) * (x - c) <= rad * rad) put(y, x, v);
    };
    auto blobs = [&] {
        for (int k = 0; k < 8; ++k) {
            const int r = uniform(0, Size - 1), c = uniform(0, Size - 1), rad = uniform(2, 14);
            if (uniform(0, 1) == 0) {
                disc(r, c, rad, 1);
            } else {
                for (int y = r - rad / 3; y <= r + rad / 3; ++y)
                    for (int x = c - 3 * rad; x <= c + 3 * rad; ++x) put(y, x, 1);
            }
        }
        // Radius 0 still clears one cell, so the smallest hole is a single empty cell.
        for (int k = 0; k < 4; ++k) disc(uniform(0, Size - 1), uniform(0, Size - 1), uniform(0, 4), 0);
    };
    // These bounds are drawn for every family, also where they are not used. They are at least 70
    // apart, so a filled area spans 71 cells or more.
    const int r0 = uniform(0, 30), c0 = uniform(0, 30), r1 = uniform(100, Size - 1), c1 = uniform(100, Size - 1);
    switch (family) {
    case Family::Blobs:
    case Family::CutByTheBox:
        blobs();
        break;
    case Family::Rings:
        // Closed loops, where the thinning may find no line end at all.
        for (int k = 0; k < 2; ++k) {
            // The farthest ring reaches from cell 5 to cell 135 and so stays whole on the grid.
            // Clearing the inner disc leaves a wall of 3 to 8 cells, though the second ring may
            // cut into the first.
            const int r = uniform(40, 100), c = uniform(40, 100), rad = uniform(15, 35);
            disc(r, c, rad, 1);
            disc(r, c, rad - uniform(3, 8), 0);
        }
        break;
    case Family::ThinLines:
        for (int k = 0; k < 8; ++k) {
            const int ya = uniform(0, Size - 1), xa = uniform(0, Size - 1);
            const int yb = uniform(0, Size - 1), xb = uniform(0, Size - 1), width = uniform(1, 4);
            const int steps = std::max(std::abs(yb - ya), std::abs(xb - xa));
            for (int i = 0; i <= steps; ++i) {
                // The longer direction advances one cell per step, which leaves no gap in the
                // line. When both ends coincide steps is 0, and the divisor of at least 1 lets the
                // loop draw a single square.
                const int y = ya + (yb - ya) * i / std::max(steps, 1), x = xa + (xb - xa) * i / std::max(steps, 1);
                for (int dy = 0; dy < width; ++dy)
                    for (int dx = 0; dx < width; ++dx) put(y + dy, x + dx, 1);
            }
        }
        break;
    case Family::Checkerboards: {
        const int square = uniform(1, 3);
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) put(y, x, ((y / square) + (x / square)) % 2 == 0 ? 1 : 0);
        // The disc adds a solid region to the pattern, so thick and finely broken parts meet in
        // one raster.
        disc(uniform(r0, r1), uniform(c0, c1), uniform(5, 20), 1);
        break;
    }
    case Family::Noise: {
        const int percent = uniform(35, 85);
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) put(y, x, uniform(0, 99) < percent ? 1 : 0);
        break;
    }
    }
    t.FindCellBox();
    // An empty raster has no box to shrink, so its negative first row must stay as the mark that
    // the test looks for.
    if (family == Family::CutByTheBox && t.CellBox.minrow >= 0) {
        // A box smaller than the shapes: the cells beyond it read as empty.
        TCellBox& box = t.CellBox;
        box.minrow += uniform(3, 15), box.mincol += uniform(3, 15);
        box.maxrow -= uniform(3, 15), box.maxcol -= uniform(3, 15);
    }
    return t;
}

TEST(ThinRaster, GivesThePlainKindsAndProgressForRandomRasters) {
    const std::pair<Family, const char*> families[] = {{Family::Blobs, "blobs"},
                                                       {Family::Rings, "rings"},
                                                       {Family::ThinLines, "thin lines"},
                                                       {Family::Checkerboards, "checkerboards"},
                                                       {Family::Noise, "noise"},
                                                       {Family::CutByTheBox, "cut by the box"}};
    for (const auto& [family, name] : families) {
        int points = 0, tips = 0;
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(seed));
            CenterLineTracer fast = RandomRaster(family, seed);
            // Skips an empty raster as well as a box that the cutting has turned inside out, with
            // its last row or column before its first.
            if (fast.CellBox.minrow < 0 || fast.CellBox.maxrow < fast.CellBox.minrow ||
                fast.CellBox.maxcol < fast.CellBox.mincol)
                continue;
            CenterLineTracer plain = fast;
            std::vector<std::string> log;
            // The callback is set after the copy, so it collects the lines of the tracer under
            // test alone; the plain version returns its own.
            fast.LogProgress = [&](const std::string& line) { log.push_back(line); };
            fast.ThinRaster();
            // The plain passes run inside this comparison, so the kinds can be compared only after
            // it.
            EXPECT_EQ(log, PlainThinRaster(plain));
            EXPECT_EQ(fast.SkelKinds, plain.SkelKinds);
            points += static_cast<int>(std::count(fast.SkelKinds.begin(), fast.SkelKinds.end(), KindPoint));
            tips += static_cast<int>(std::count(fast.SkelKinds.begin(), fast.SkelKinds.end(), KindTip));
        }
        // Every family leaves skeleton cells of both kinds to compare.
        EXPECT_GT(points, 0) << name;
        EXPECT_GT(tips, 0) << name;
    }
}

// A kind set outside the box takes part in the runs and the ring sums: here
// the crossing's row runs on past the box, so it is no longer centred on it.
TEST(NarrowSkeleton, KindsOutsideTheBoxCountAsThePlainWalksCountThem) {
    CenterLineTracer fast = TracerOnGrid(20);
    Draw(fast, 5, 3,
         {
             "..1.........",
             "..1.........",
             "..1.........",
             "111111111111",
             "..1.........",
             "..1.........",
             "..1.........",
         },
         false);
    // The crossing is at row 8, column 5, and the box ends at column 7. Counted past the box, the
    // row has 2 cells to the left and 9 to the right, against 3 + 3 in the column, so the column's
    // arms are thinned. Stopping at the box would give 2 + 2, a centred and shorter row, and the
    // row would be cleared instead.
    fast.CellBox = TCellBox{12, 7, 4, 3};
    CenterLineTracer plain = fast;
    ExpectPlainNarrowing(fast, plain);
}

}  // namespace
}  // namespace glimra::centerline::test
