// The traced curves of the benchmark shapes and of the tracer test groups,
// pinned bit for bit: the faster stages must give exactly what they gave.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/centerline/BenchShapes.h"
#include "centerline/CenterLine.h"
#include "centerline/ShapeBuilders.h"
#include "centerline/TracerFixture.h"

namespace glimra::centerline::test {
namespace {

// FNV-1a over raw bytes.
class Digest {
public:
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t k = 0; k < size; ++k) value_ = (value_ ^ bytes[k]) * 1099511628211ull;
    }
    // With this and the double overload, a plain int argument would be ambiguous, which is why
    // callers write int64_t{...} around their ints.
    void Add(int64_t v) { Add(&v, sizeof v); }
    void Add(double v) {
        uint64_t bits;
        // Hashing the bit pattern tells -0 from 0, and NaNs with different bits from each other.
        std::memcpy(&bits, &v, sizeof bits);
        Add(&bits, sizeof bits);
    }
    uint64_t Value() const { return value_; }

private:
    uint64_t value_ = 14695981039346656037ull;
};

// The graph after the last graph stage (points, edges and the kind of every
// cell) of every group, then the curves of the whole trace.
struct TraceDigests {
    uint64_t graph;
    uint64_t curves;
};

// Makes two separate passes over the groups. The first stops after the graph stages and hashes the
// intermediate state, the second runs the full trace and hashes its output, so a mismatch in the
// curves alone points to work after stage 10.
TraceDigests DigestsOf(const std::vector<std::vector<TracePath>>& groups) {
    constexpr int LastGraphStage = 10;
    Digest graph;
    for (const std::vector<TracePath>& group : groups) {
        CenterLineTracer t;
        t.InitCenterLine();
        t.TraceInput = group;
        int stage = 0;
        while (stage <= LastGraphStage && t.RunCenterLineStage(stage) == 1) ++stage;
        // Here stage equals the number of stages that returned 1: 11 when stages 0 to 10 all did,
        // less when one ended the run early. An early end thus changes the digest even if the
        // state looks the same.
        graph.Add(int64_t{stage});
        graph.Add(int64_t{t.GridWidth});
        graph.Add(t.GridScale);
        // Row 2, column 3 becomes 131075. Two cells stay distinct as long as columns lie between 0
        // and 65535.
        for (const Cell& c : t.SkelPoints) graph.Add(int64_t{c.row} * 65536 + c.col);
        // Marks where the points end and the edges begin, since both are packed alike and no count
        // is hashed. Cells with non-negative coordinates cannot pack to -1.
        graph.Add(int64_t{-1});
        for (const PointPair& e : t.SkelEdges) graph.Add(int64_t{e.first} * 65536 + e.last);
        graph.Add(t.SkelKinds.data(), t.SkelKinds.size());
    }
    Digest curves;
    // One tracer serves all groups in turn, so the digest also depends on nothing from an earlier
    // group changing a later result.
    CenterLineTracer tracer;
    for (const std::vector<TracePath>& group : groups) {
        const std::vector<TracedPath> traced = TraceGroup(group, [] {}, &tracer);
        // Path and segment counts go in before the coordinates, so moving a segment from one path
        // to the next shows even when the nodes stay in the same order.
        curves.Add(static_cast<int64_t>(traced.size()));
        for (const TracedPath& path : traced) {
            curves.Add(static_cast<int64_t>(path.size()));
            for (const TracedSegment& s : path)
                for (const TraceNode* n : {&s.StartNode, &s.StartControlNode, &s.EndControlNode, &s.EndNode}) {
                    curves.Add(n->X);
                    curves.Add(n->Y);
                }
        }
    }
    return {graph.Value(), curves.Value()};
}

struct GoldenCase {
    std::string name;
    // A function rather than the groups themselves, so each shape is built only when its case
    // runs.
    std::function<std::vector<std::vector<TracePath>>()> groups;
    TraceDigests expected;
};

// Turns a curve builder into a group builder. The builder is captured by value because the
// returned function outlives this call.
std::function<std::vector<std::vector<TracePath>>()> GroupsOf(std::function<shapes::TOneCurveNew()> curve) {
    return [curve] { return CenterLineGroups(curve()); };
}

TEST(TracedCurvesGoldenTest, ShapesTraceExactlyAsRecorded) {
    std::vector<GoldenCase> cases{
        {"text line", GroupsOf([] { return bench::TextLine(); }), {0x9d0f0b0b2a9b4ec8ull, 0xd59e632b967fba1eull}},
        {"ring", GroupsOf([] { return bench::Ring(); }), {0xce254d97c75a2478ull, 0x2c63c9e566b6c550ull}},
        {"junction-rich groups", [] { return JunctionRichGroups(); }, {0x0287e3fcf6b3252dull, 0xc3e34fc2fa07532aull}},
        {"circle and bar", GroupsOf([] {
             return CurveOf({Circle(0, 0, 20), Rectangle(30, -3, 90, 3)});
         }),
         {0x6160728e359f5817ull, 0xf8a9c98c9394b879ull}},
    };
    // Graph and curve digests of the hatches with 3 x 3 to 12 x 12 holes.
    const TraceDigests hatches[] = {
        {0x7f095dcb149e1296ull, 0x307577350808ac2full},
        {0xb8656e9c5d5197b2ull, 0x2c827f53537e53d1ull},
        {0xc1f191a5a95518fdull, 0x313d4795577f4465ull},
        {0x4d790473260a81a4ull, 0xd54762978024e240ull},
        {0x21f6b0a4457fdf03ull, 0xb0821c5b5363ed05ull},
        {0xd1c9feeaa802f67full, 0x5cf94c149a8adb9dull},
        {0x8fb087a920ef8231ull, 0x761493c8d8d6a5f8ull},
        {0xe21bf1447601cb10ull, 0xa7a93057ecb70fbdull},
        {0x21e98d9e3ecf51abull, 0x72a3ea53a572d98dull},
        {0xb7df4fed937e6d92ull, 0xcccd4d848220eacdull},
    };
    // Three holes use entry 0 and twelve use entry 9, so the range of the loop and the ten entries
    // must change together. The lambda copies holes, as it runs after the loop has ended.
    for (int holes = 3; holes <= 12; ++holes)
        cases.push_back({"hatch " + std::to_string(holes), GroupsOf([holes] { return bench::DenseHatch(holes); }),
                         hatches[holes - 3]});
    for (const GoldenCase& c : cases) {
        const TraceDigests got = DigestsOf(c.groups());
        // Both digests are checked even if the first differs, which shows whether graph and curves
        // changed or just one of them.
        EXPECT_EQ(got.graph, c.expected.graph) << c.name;
        EXPECT_EQ(got.curves, c.expected.curves) << c.name;
    }
}

}  // namespace
}  // namespace glimra::centerline::test
