#pragma once
// Paths built in code for the geometry tests.
#include <initializer_list>
#include <vector>

#include "shapes/OnePath.h"

namespace glimra::shapes::test {

// A polyline of lines through the points; FClosed as given.
inline TOnePathNew Polyline(std::initializer_list<TNodeSimple> points, bool hostClosed) {
    TOnePathNew path;
    const std::vector<TNodeSimple> p(points);
    for (std::size_t i = 1; i < p.size(); ++i) {
        TOneSegmentNew line;
        line.SetAsLine(p[i - 1].X, p[i - 1].Y, p[i].X, p[i].Y);
        path.AddSegment(line);
    }
    path.SetFClosed(hostClosed);
    return path;
}

inline TOnePathNew PolylineOf(const std::vector<TNodeSimple>& p, bool hostClosed) {
    TOnePathNew path;
    for (std::size_t i = 1; i < p.size(); ++i) {
        TOneSegmentNew line;
        line.SetAsLine(p[i - 1].X, p[i - 1].Y, p[i].X, p[i].Y);
        path.AddSegment(line);
    }
    path.SetFClosed(hostClosed);
    return path;
}

// A closed square of four lines, anticlockwise from (x, y).
inline TOnePathNew Square(double x, double y, double side) {
    return Polyline({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}}, true);
}

}  // namespace glimra::shapes::test
