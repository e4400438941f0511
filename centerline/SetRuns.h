#pragma once
// How many set (non-zero) raster cells follow on from every cell to the
// right and downwards, so that a segment walk looks up each straight run of
// its cells at once instead of cell by cell.
#include <cstdint>
#include <cstdlib>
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
            uint16_t run = 0;
            for (int col = width - 1; col >= 0; --col) {
                run = raster[line + col] != 0 ? static_cast<uint16_t>(run + 1) : 0;
                right_[line + col] = run;
            }
            if (row + 1 < height)
                for (int col = 0; col < width; ++col)
                    down_[line + col] = static_cast<uint16_t>((down_[line + width + col] + 1) * (raster[line + col] != 0));
            else
                for (int col = 0; col < width; ++col) down_[line + col] = raster[line + col] != 0;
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
    const CenterLineTracer& tracer_;
    bool usable_ = false;
    std::unique_ptr<uint16_t[]> right_, down_;
};

}  // namespace glimra::centerline
