#pragma once
// Small builders shared by the shape-model tests: polyline paths and a
// catalog of a few stones installed as the global catalog.
#include <initializer_list>
#include <memory>
#include <vector>

#include "catalog/GlimraLib.h"
#include "shapes/OnePath.h"
#include "support/TestCatalog.h"

namespace glimra::test {

inline shapes::TOnePathNew PolylinePath(std::initializer_list<shapes::TNodeSimple> points, bool hostClosed) {
    shapes::TOnePathNew path;
    const std::vector<shapes::TNodeSimple> nodes(points);
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        shapes::TOneSegmentNew segment;
        segment.SetAsLine(nodes[i - 1].X, nodes[i - 1].Y, nodes[i].X, nodes[i].Y);
        path.AddSegment(segment);
    }
    path.SetFClosed(hostClosed);
    return path;
}

inline shapes::TOnePathNew SquarePath(double left, double bottom, double side) {
    return PolylinePath({{left, bottom}, {left, bottom + side}, {left + side, bottom + side}, {left + side, bottom},
                         {left, bottom}},
                        true);
}

// Installs a catalog holding the given stones (one series per stone, so
// each keeps its own series type) and puts the previous one back after.
class ScopedTestCatalog {
public:
    explicit ScopedTestCatalog(std::initializer_list<TestStone> stones)
        : previous_(catalog::GlimraLib), lib_(MakeTestCatalog(stones)) {
        catalog::GlimraLib = lib_.get();
    }
    ~ScopedTestCatalog() { catalog::GlimraLib = previous_; }
    ScopedTestCatalog(const ScopedTestCatalog&) = delete;
    ScopedTestCatalog& operator=(const ScopedTestCatalog&) = delete;

private:
    catalog::TGlimraLib* previous_;
    std::unique_ptr<catalog::TGlimraLib> lib_;
};

}  // namespace glimra::test
