#pragma once
// How many set (non-zero) raster cells follow on from every cell to the
// right and downwards, so that a segment walk looks up each straight run of
// its cells at once instead of cell by cell.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "centerline/CenterLineTracer.h"

namespace glimra::centerline {

class SetRuns {
public:
    // Taken from the raster as it is; the tracer's raster must not change
    // while this is in use.
    explicit SetRuns(const CenterLineTracer& tracer) : tracer_(tracer) {
        const int width = tracer.GridWidth, height = tracer.GridHeight;
        const size_t cells = static_cast<size_t>(width) * height;
        usable_ = height <= UINT16_MAX && width <= UINT16_MAX && tracer.GridRaster.size() >= cells;
        if (!usable_) return;
        // Every entry is written below: no zeroing first.
        right_.reset(new uint16_t[cells]);
        down_.reset(new uint16_t[cells]);
        const uint8_t* raster = tracer.GridRaster.data();
        for (int row = height - 1; row >= 0; --row) {
            const size_t line = static_cast<size_t>(row) * width;
            RightRuns(raster + line, right_.get() + line, width);
            DownRuns(raster + line, row + 1 < height ? down_.get() + line + width : nullptr, down_.get() + line, width);
        }
    }

    // CenterLineTracer::IsSegmentInside: whether every cell strictly between
    // a and b, as SegmentSample gives them, is set.
    bool IsSegmentInside(const Cell& a, const Cell& b) const {
        const int steps = CenterLineTracer::ChebyshevSteps(a, b);
        if (steps < 2) return true;
        if (!usable_ || !tracer_.InGrid(a.row, a.col) || !tracer_.InGrid(b.row, b.col))
            return tracer_.IsSegmentInside(a, b);
        const bool rowsLonger = std::abs(b.row - a.row) == steps;
        const int major = rowsLonger ? b.row - a.row : b.col - a.col;
        const int minor = rowsLonger ? b.col - a.col : b.row - a.row;
        // Runs of two cells or fewer on average: the plain walk is quicker.
        if (2 * std::abs(minor) >= steps) return tracer_.IsSegmentInside(a, b);
        const uint16_t* runs = rowsLonger ? down_.get() : right_.get();
        const int width = tracer_.GridWidth;
        const int majorSign = major > 0 ? 1 : -1;
        // Sample i lies major sign * i along the longer axis and
        // floor(minor * i / steps) along the other; the samples with one
        // value of the latter are a straight run.
        int v = minor < 0 ? -1 : 0;  // at sample 1, as |minor| < steps
        for (int i = 1; i < steps;) {
            int last;
            if (minor > 0)
                last = ((v + 1) * steps + minor - 1) / minor - 1;
            else if (minor < 0)
                last = (-v * steps) / -minor;
            else
                last = steps - 1;
            if (last > steps - 1) last = steps - 1;
            // The run's cell with the smallest coordinate along the longer axis.
            const int along = majorSign > 0 ? i : last;
            const int row = rowsLonger ? a.row + majorSign * along : a.row + v;
            const int col = rowsLonger ? a.col + v : a.col + majorSign * along;
            if (runs[static_cast<size_t>(row) * width + col] < last - i + 1) return false;
            i = last + 1;
            v += minor > 0 ? 1 : -1;
        }
        return true;
    }

private:
    // The runs of one row from its end. Each cell's run follows from the one
    // after it; eight cells all set or all empty are written at once.
    static void RightRuns(const uint8_t* cells, uint16_t* runs, int width) {
        int col = width;
        int run = 0;
        auto one = [&](int c) {
            run = cells[c] != 0 ? run + 1 : 0;
            runs[c] = static_cast<uint16_t>(run);
        };
        while (col % 8 != 0) one(--col);
        while (col >= 8) {
            col -= 8;
            uint64_t eight;
            std::memcpy(&eight, cells + col, sizeof eight);
            constexpr uint64_t Low = 0x0101010101010101ull, High = 0x8080808080808080ull;
            if (eight == 0) {
                for (int k = 0; k < 8; ++k) runs[col + k] = 0;
                run = 0;
            } else if (((eight - Low) & ~eight & High) == 0) {  // no empty byte
                for (int k = 0; k < 8; ++k) runs[col + k] = static_cast<uint16_t>(run + 8 - k);
                run += 8;
            } else {
                for (int k = 7; k >= 0; --k) one(col + k);
            }
        }
    }

    // The runs of one row from those of the row below (none for the last).
    static void DownRuns(const uint8_t* cells, const uint16_t* below, uint16_t* runs, int width) {
        if (!below) {
            for (int col = 0; col < width; ++col) runs[col] = cells[col] != 0;
            return;
        }
        for (int col = 0; col < width; ++col)
            runs[col] = static_cast<uint16_t>((below[col] + 1) * (cells[col] != 0));
    }

    const CenterLineTracer& tracer_;
    bool usable_ = false;
    std::unique_ptr<uint16_t[]> right_, down_;
};

}  // namespace glimra::centerline
