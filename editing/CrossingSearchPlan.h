#pragma once
// The host-free part of the search for crossings: boxes, which pairs of
// boxes can meet (found by a sweep, not by testing every pair), which
// segment pairs of one sub-path are asked about, and where on a segment a
// crossing point lies.
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace glimra::editing {

// A box [x, x + w] x [y, y + h].
struct TSizePos {
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
};

// True when the ranges meet on both axes; touching boxes overlap.
bool BoundsOverlap(const TSizePos& A, const TSizePos& B);

// Every pair i < j of Boxes that overlap, ordered by i then j.
std::vector<std::pair<std::size_t, std::size_t>> OverlappingPairs(std::span<const TSizePos> Boxes);

// The segment pairs (0-based, a < b) of one sub-path of Count segments
// that are asked about: never neighbours, and in a closed sub-path the last
// and first segments are neighbours too. Only pairs whose boxes overlap.
std::vector<std::pair<std::size_t, std::size_t>> SelfCrossingPairs(std::span<const TSizePos> SegmentBoxes,
                                                                   bool Closed);

struct PlanePoint {
    double x = 0.0;
    double y = 0.0;
};

// A cubic segment from Start to End with its two control points (a line
// has them on its ends).
struct CubicSegment {
    PlanePoint Start, Control1, Control2, End;
};

// The box of the segment's four points, which holds the whole segment.
TSizePos SegmentBox(const CubicSegment& Segment);

struct NearestOnSegment {
    double T = 0.0;         // parameter of the nearest point, 0..1
    double Distance = 0.0;  // from the point
};

NearestOnSegment NearestPointOnSegment(const CubicSegment& Segment, PlanePoint Point);

}  // namespace glimra::editing
