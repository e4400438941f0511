#pragma once
// The cells of a segment as SegmentSample gives them, stepped without a
// division per cell.
#include "centerline/CenterLineTracer.h"

namespace glimra::centerline {

// Samples 0..steps of the segment a-b, for steps >= 1. Each axis keeps its
// floor as a quotient and a remainder; below zero a sample between two cells
// truncates to the one nearer zero, the floor's next.
class SegmentSteps {
public:
    SegmentSteps(const Cell& a, const Cell& b, int steps)
        : steps_(steps), row_(Along(a.row, b.row, steps)), col_(Along(a.col, b.col, steps)) {}
    Cell At() const { return Cell{row_.Truncated(), col_.Truncated()}; }
    void Next() {
        row_.Next(steps_);
        col_.Next(steps_);
    }

private:
    struct Axis {
        int at, rest, step, stepRest;  // the sample is at + rest / steps
        int Truncated() const { return at < 0 && rest != 0 ? at + 1 : at; }
        void Next(int steps) {
            at += step;
            rest += stepRest;
            if (rest >= steps) {
                rest -= steps;
                ++at;
            }
        }
    };
    static Axis Along(int from, int to, int steps) {
        const int d = to - from;
        // d = step * steps + stepRest with 0 <= stepRest < steps.
        int step = d / steps, stepRest = d % steps;
        if (stepRest < 0) {
            stepRest += steps;
            --step;
        }
        return Axis{from, 0, step, stepRest};
    }
    int steps_;
    Axis row_, col_;
};

}  // namespace glimra::centerline
