// Drawing the group into the raster and thinning it.
#include <gtest/gtest.h>

#include "TracerFixture.h"

namespace glimra::centerline::test {
namespace {

// The path coordinate 10 becomes 100000, a factor of 10000, so the side of 40 measures 400000.
// Spreading 290 cells over it gives the scale of 0.000725 cells per unit.
TEST(RasterizeCurve, SquareSpans290CellsFromRowAndColumn5) {
    CenterLineTracer t;
    t.InitCenterLine();
    t.TraceInput = {PolygonPath({{10, 20}, {10, 60}, {50, 60}, {50, 20}})};
    ASSERT_TRUE(t.RasterizeCurve());
    t.FindCellBox();
    EXPECT_EQ(t.CellBox.minrow, 5);
    EXPECT_EQ(t.CellBox.mincol, 5);
    EXPECT_EQ(t.CellBox.maxrow - t.CellBox.minrow, 289);  // half-open rows: the top row stays empty
    EXPECT_EQ(t.CellBox.maxcol - t.CellBox.mincol, 289);
    EXPECT_EQ(t.GridOriginX, 100000);
    EXPECT_EQ(t.GridOriginY, 200000);
    EXPECT_DOUBLE_EQ(t.GridScale, 290.0 / 400000.0);
}

TEST(RasterizeCurve, RingLeavesItsHoleEmpty) {
    CenterLineTracer t;
    t.InitCenterLine();
    t.TraceInput = {PolygonPath({{0, 0}, {0, 100}, {100, 100}, {100, 0}}),
                    PolygonPath({{30, 30}, {70, 30}, {70, 70}, {30, 70}})};
    ASSERT_TRUE(t.RasterizeCurve());
    // At 2.9 cells per path unit from cell 5, the hole covers about cells 92 to 208 in both
    // directions. Cell 150 is the centre of the square, and cell 40 falls near path coordinate 12,
    // inside the band.
    EXPECT_EQ(t.RasterAt(150, 150), 0);
    EXPECT_EQ(t.RasterAt(150, 40), 1);
    EXPECT_EQ(t.RasterAt(40, 150), 1);
}

TEST(RasterizeCurve, NoPathOrAFlatGroupStopsWithoutScaling) {
    CenterLineTracer t;
    t.InitCenterLine();
    EXPECT_EQ(t.RunCenterLineStage(0), -1);
    // All points share y = 5, so the group has no height; the next path has no width. Either one
    // must end the stage before a scale is derived from the extent.
    t.TraceInput = {PolygonPath({{0, 5}, {40, 5}, {80, 5}})};
    EXPECT_EQ(t.RunCenterLineStage(0), -1);
    t.TraceInput = {PolygonPath({{7, 0}, {7, 40}, {7, 80}})};
    EXPECT_EQ(t.RunCenterLineStage(0), -1);
}

TEST(FindCellBox, StopsTheGroupForAnEmptyRasterOrCellsOnTheBorder) {
    struct Case {
        int row, col;  // -1: no cell
        int expected;
    };
    // On a grid of 20 cells, rows and columns 0 and 19 form the border. Cells 1 and 18 are the
    // outermost ones that still let the group go on.
    const Case cases[] = {{-1, -1, -1}, {0, 10, -1}, {10, 0, -1}, {19, 10, -1}, {10, 19, -1}, {18, 18, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        CenterLineTracer t = TracerOnGrid(20);
        if (c.row >= 0) FillRaster(t, c.row, c.col, c.row, c.col);
        EXPECT_EQ(t.RunCenterLineStage(1), c.expected) << c.row << "," << c.col;
    }
}

TEST(IsEndPoint, LineEndsOpeningToTheLeftAreNotEndPoints) {
    struct Case {
        int dr, dc;
        bool expected;
    };
    // A lone neighbour on the left is the one case here that does not make an end. This asymmetry
    // is why a horizontal bar gets tips at its left end and none at its right.
    const Case cases[] = {{0, -1, false}, {0, 1, true}, {-1, 0, true}, {1, 0, true}, {-1, -1, true}, {1, 1, true}};
    for (const Case& c : cases) {
        CenterLineTracer t = TracerOnGrid(10);
        WholeBox(t);
        std::vector<uint8_t> grid(100, 0);
        grid[5 * 10 + 5] = 1;
        grid[(5 + c.dr) * 10 + 5 + c.dc] = 1;
        EXPECT_EQ(t.IsEndPoint(grid, 5, 5), c.expected) << c.dr << "," << c.dc;
    }
}

TEST(ThinRaster, BarThreeCellsHighKeepsItsMiddleRowAndMarksTheLeftTip) {
    CenterLineTracer t = TracerOnGrid(30);
    FillRaster(t, 10, 5, 12, 20);
    t.FindCellBox();
    t.ThinRaster();
    // The picture covers rows 9 to 13 and columns 4 to 21. Columns 5 and 20 of the middle row drop
    // out because their raster neighbourhood is not full, which leaves columns 6 to 19. The first
    // two of these are tips, shown as 5.
    EXPECT_EQ(KindRows(t, 9, 4, 5, 18), (std::vector<std::string>{
                                            "..................",
                                            "..................",
                                            "..55111111111111..",
                                            "..................",
                                            "..................",
                                        }));
}

TEST(ThinRaster, ThickBarThinsToOneLineInsideTheShape) {
    CenterLineTracer t = TracerOnGrid(40);
    FillRaster(t, 10, 5, 18, 34);
    t.FindCellBox();
    t.ThinRaster();
    int cells = 0;
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 40; ++c)
            if (t.KindAt(r, c) != 0) {
                ++cells;
                // The raster still holds the full shape after thinning, so eight filled neighbours
                // show that the skeleton cell does not lie on the rim.
                EXPECT_EQ(t.CountNeighbours8(t.GridRaster, r, c), 8);
                EXPECT_GE(r, 12);
                EXPECT_LE(r, 16);
            }
    EXPECT_GT(cells, 15);
}

TEST(NarrowSkeleton, ClearsAShortCrossingRunButKeepsTheLine) {
    CenterLineTracer t = TracerOnGrid(20);
    Draw(t, 5, 3,
         {
             "......1.....",
             "111111111111",
             "......1.....",
         },
         false);
    // The box fields come in the order last row, last column, first row, first column. At the
    // crossing the vertical run has 1 + 1 cells and is centred, the horizontal one 6 + 5, so the
    // two short arms go.
    t.CellBox = TCellBox{7, 14, 5, 3};
    t.NarrowSkeleton();
    EXPECT_EQ(KindRows(t, 5, 3, 3, 12), (std::vector<std::string>{
                                            "............",
                                            "111111111111",
                                            "............",
                                        }));
}

TEST(ClearDenseRings, DensestCellsKeepTheirPlace) {
    CenterLineTracer t = TracerOnGrid(20);
    // The ring is the 5 by 5 block without its centre and its four corners. The block's top left
    // cell is visited first of all but counts just 7, since the opposite corner of the block is
    // outside its ring.
    Draw(t, 5, 5, {"111.....", "111....1", "111....."}, false);
    t.CellBox = TCellBox{7, 12, 5, 5};
    t.ClearDenseRings();
    // The middle of the left column ties with the centre (ring sum 8) and is
    // visited first (columns outer), so it clears the centre with its ring;
    // the lone cell has no ring neighbours and stays.
    EXPECT_EQ(KindRows(t, 5, 5, 3, 8), (std::vector<std::string>{"........", "1......1", "........"}));
}

}  // namespace
}  // namespace glimra::centerline::test
