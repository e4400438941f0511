#pragma once
// Paths and host nodes built in code for the geometry tests.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "hostapi/IVGNode.h"
#include "shapes/OnePath.h"

namespace glimra::shapes::test {

// A polyline of lines through the points; FClosed as given.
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

inline TOnePathNew Polyline(std::initializer_list<TNodeSimple> points, bool hostClosed) {
    return PolylineOf(std::vector<TNodeSimple>(points), hostClosed);
}

// A host node at a fixed place.
class FakeNode : public hostapi::IVGNode {
public:
    FakeNode(double x, double y, std::uint8_t flags = 0) : x_(x), y_(y), flags_(flags) {}
    double XGet() override { return x_; }
    double YGet() override { return y_; }
    std::uint8_t FlagByteGet() override { return flags_; }
    hostapi::HostBool IsPickedGet() override { return hostapi::HostFalse; }
    int NodeKindGet() override { return 0; }
    void NodeKindSet(int) override {}
    void OpenPathHere() override {}

private:
    double x_, y_;
    std::uint8_t flags_;
};

// A closed square of four lines, anticlockwise from (x, y).
inline TOnePathNew Square(double x, double y, double side) {
    return Polyline({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}}, true);
}

}  // namespace glimra::shapes::test
