/*
 * Builds tracers in a known state and compares what they hold, so that a test can run one stage or
 * a chosen run of them. A test either takes an empty grid and draws cells and kinds into it as
 * text, or gives the tracer polygon paths and runs the stages from 0. The drawing helpers index
 * the raster directly by row times GridWidth plus column, so they need a tracer whose grid is
 * already set and positions that lie inside it.
 */
#pragma once
// A tracer over a hand-made raster, for running single stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "centerline/CenterLineTracer.h"

namespace glimra::centerline::test {

inline CenterLineTracer TracerOnGrid(int size) {
    CenterLineTracer t;
    t.InitCenterLine();
    t.SetGrid(size, size, {});
    return t;
}

// Sets raster cells rows r0..r1, columns c0..c1 (inclusive) to 1.
inline void FillRaster(CenterLineTracer& t, int r0, int c0, int r1, int c1) {
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) t.GridRaster[static_cast<size_t>(r) * t.GridWidth + c] = 1;
}

// Rows of text drawn from (row0, col0): any character but '.' is a set cell;
// digits also set that kind in SkelKinds.
inline void Draw(CenterLineTracer& t, int row0, int col0, const std::vector<std::string>& rows, bool raster) {
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            // A '0' sets the raster cell and writes kind 0, whereas '.' leaves both untouched.
            const char ch = rows[r][c];
            if (ch == '.') continue;
            const int row = row0 + static_cast<int>(r), col = col0 + static_cast<int>(c);
            if (raster) t.GridRaster[static_cast<size_t>(row) * t.GridWidth + col] = 1;
            if (ch >= '0' && ch <= '9') t.SetKind(row, col, ch - '0');
        }
}

// Reads kinds back in the form Draw takes, so expected and actual pictures compare as text. Kind 0
// comes out as '.', and each kind from 1 to 9 as its digit.
inline std::vector<std::string> KindRows(const CenterLineTracer& t, int row0, int col0, int rows, int cols) {
    std::vector<std::string> out;
    for (int r = 0; r < rows; ++r) {
        std::string line;
        for (int c = 0; c < cols; ++c) {
            const int k = t.KindAt(row0 + r, col0 + c);
            line += k == 0 ? '.' : static_cast<char>('0' + k);
        }
        out.push_back(line);
    }
    return out;
}

// A closed polygon of straight segments with its bounding box.
inline TracePath PolygonPath(const std::vector<TraceNode>& points) {
    TracePath path;
    for (size_t i = 0; i < points.size(); ++i) {
        // The modulo closes the outline: with four points, the last segment runs from point 3 back
        // to point 0.
        path.Segments.push_back({points[i], points[(i + 1) % points.size()]});
        path.BoundBox.Left = std::min(path.BoundBox.Left, points[i].X);
        path.BoundBox.Right = std::max(path.BoundBox.Right, points[i].X);
        path.BoundBox.Bottom = std::min(path.BoundBox.Bottom, points[i].Y);
        path.BoundBox.Top = std::max(path.BoundBox.Top, points[i].Y);
    }
    return path;
}

// Groups whose graphs have many junctions and lines.
inline std::vector<std::vector<TracePath>> JunctionRichGroups() {
    // The side of 43 is five cells of 8 plus a last bar of 3. The holes are 5 wide and wound
    // opposite to the outer square.
    std::vector<TracePath> lattice{PolygonPath({{0, 0}, {0, 43}, {43, 43}, {43, 0}})};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            const double x = 3 + c * 8, y = 3 + r * 8;
            lattice.push_back(PolygonPath({{x, y}, {x + 5, y}, {x + 5, y + 5}, {x, y + 5}}));
        }
    return {lattice, {PolygonPath({{0, 0}, {0, 100}, {15, 100}, {15, 57}, {55, 57}, {55, 100}, {70, 100}, {70, 0},
                                   {55, 0}, {55, 43}, {15, 43}, {15, 0}})}};
}

// Leaves out a border one cell wide: a 10 by 10 grid gives the bounds 8, 8, 1, 1.
inline void WholeBox(CenterLineTracer& t) { t.CellBox = TCellBox{t.GridHeight - 2, t.GridWidth - 2, 1, 1}; }

// A tracer of shape with stages 0 .. lastStage run.
inline CenterLineTracer TracedThrough(const std::vector<TracePath>& shape, int lastStage) {
    CenterLineTracer t;
    t.InitCenterLine();
    t.TraceInput = shape;
    // EXPECT is used because ASSERT cannot return from a function that gives back a value; later
    // stages therefore still run after a failed one.
    for (int stage = 0; stage <= lastStage; ++stage) EXPECT_EQ(t.RunCenterLineStage(stage), 1) << stage;
    return t;
}

inline void ExpectSameLineMembers(const CenterLineTracer& fast, const CenterLineTracer& plain) {
    // Equal sizes make the indexing below valid. On a mismatch this leaves only the helper, and
    // the calling test goes on.
    ASSERT_EQ(fast.LineMembers.size(), plain.LineMembers.size());
    for (size_t k = 0; k < plain.LineMembers.size(); ++k) {
        EXPECT_EQ(fast.LineMembers[k].line, plain.LineMembers[k].line) << k;
        EXPECT_EQ(fast.LineMembers[k].point, plain.LineMembers[k].point) << k;
    }
}

}  // namespace glimra::centerline::test
