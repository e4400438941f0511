#pragma once
// Queries and edits on the nodes and segments of a curve.
#include "drawhost/geometry/Crossings.h"
#include "drawhost/geometry/PathTypes.h"

#include <optional>

namespace glimra::drawhost::geometry {

struct NearestHit {
    SegmentRef ref;
    double t = 0;
    double distance = 0;
    Point point;
};

// The segment nearest to `p` when it is at most `maxDistance` away.
std::optional<NearestHit> NearestSegment(const Paths& paths, Point p, double maxDistance);
// Inside the even-odd fill (when `filled`) or within `tolerance` of the outline.
bool HitTest(const Paths& paths, Point p, double tolerance, bool filled);

// Cuts segment `segment` at t into two; returns the index of the new node.
// A t at either end cuts nothing and returns the existing node there.
int SplitSegmentAt(SubPath& path, int segment, double t);
// A closed sub-path becomes one open sub-path starting and ending at the
// node; an open one becomes two sub-paths meeting there (an end node of an
// open sub-path leaves it as it is).
Paths OpenPathAtNode(const SubPath& path, int node);

// A line becomes a cubic with handles at 1/3 and 2/3; a cubic a line.
void SetSegmentKind(Segment& segment, SegmentKind kind);

enum class NodeKind { Cusp = 0, Smooth = 1, Symmetric = 2 };
// Smooth lines up the handles on either side of the node keeping their
// lengths; symmetric also gives them their mean length. Cusp changes nothing.
void SetNodeKind(SubPath& path, int node, NodeKind kind);
// Turns the start handle of the segment to the direction (degrees,
// counter-clockwise from +X), keeping its length; a smooth node's handle on
// the other side turns with it.
void SetStartTangentDirection(SubPath& path, int segment, double degrees, bool keepSmooth);

}  // namespace glimra::drawhost::geometry
