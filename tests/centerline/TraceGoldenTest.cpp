// The traced curves of the benchmark shapes, pinned bit for bit: the line
// stages are tuned for speed, and any change in what they give shows here.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>

#include <cstdlib>

#include "ShapeBuilders.h"
#include "TracerFixture.h"
#include "TraceDigest.h"
#include "bench/centerline/BenchShapes.h"
#include "centerline/CenterLine.h"

namespace glimra::centerline::test {
namespace {

const PendingMessagesCallback NoMessages = [] {};

// A square grid of bars: one outline with holes x holes square holes.
shapes::TOneCurveNew Hatch(int holes) {
    const double bar = 2.5, cell = 8;
    std::vector<Polygon> polygons{Rectangle(0, 0, holes * cell + bar, holes * cell + bar)};
    for (int r = 0; r < holes; ++r)
        for (int c = 0; c < holes; ++c) {
            const double left = bar + c * cell, bottom = bar + r * cell, size = cell - bar;
            polygons.push_back({{left + size, bottom}, {left + size, bottom + size}, {left, bottom + size}, {left, bottom}});
        }
    return CurveOf(polygons);
}

shapes::TOneCurveNew Ring() {
    return CurveOf({Circle(0, 0, 50, 128), Circle(0, 0, 38, 128, true)});
}

// Glyph outlines need a font database, hence an application of the window
// system. It lives to the end: destroyed at exit it would outlive Qt's own state.
void EnsureGuiApp() {
    static int argc = 1;
    static char name[] = "test_centerline";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

// The glyphs of the benchmark's line of text; empty without the font.
shapes::TOneCurveNew TextLine(uint64_t& outlineDigest) {
    EnsureGuiApp();
    if (QFontInfo(QFont("DejaVu Sans")).family() != "DejaVu Sans") return {};
    const auto polygons = bench::GlyphPolygons(QString("Glimra 3 center"));
    Digest outline;
    for (const auto& points : polygons)
        for (const auto& point : points) {
            outline.Real(point.first);
            outline.Real(point.second);
        }
    outlineDigest = outline.Value();
    return bench::CurveOfPolygons(polygons);
}

struct GoldenCase {
    int holes;  // 0: the ring
    uint64_t digest;
};

TEST(TraceGolden, HatchesAndRingTraceToTheirPinnedCurves) {
    const GoldenCase cases[] = {
        {0, 11432741823693773017ull},
        {3, 9561523265645102077ull},
        {4, 7142129673548620695ull},
        {5, 17181754591487771647ull},
        {6, 11213857721417375187ull},
        {7, 5843164489800123345ull},
        {8, 5372759714910043768ull},
        {9, 4228440469621969407ull},
        {10, 16412400041543570024ull},
        {11, 14293198223468308444ull},
        {12, 17215854064375732486ull},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.holes);
        const shapes::TOneCurveNew curve = c.holes == 0 ? Ring() : Hatch(c.holes);
        EXPECT_EQ(CurveDigest(*GetCenterLine(curve, NoMessages)), c.digest);
    }
}

// The tracer's whole state after each line stage, so that a change shows at
// the stage that made it.
struct StageDigests {
    const char* name;
    std::vector<TracePath> group;
    uint64_t after[6];  // stages 11, 12, 13, 15, 16, 17
};

TEST(TraceGolden, LineStagesLeaveTheirPinnedStates) {
    const auto rich = JunctionRichGroups();
    const StageDigests cases[] = {
        {"hatch 5", CenterLineGroups(Hatch(5)).at(0),
         {0x893520c02e639a6eull, 0xaf29d909d3d62da4ull, 0xe8abd26c1507dbbeull, 0xf73e03e1d94b20cfull,
          0xb50c525d1e5d47f4ull, 0x3a3a8cacaa98d16bull}},
        {"hatch 12", CenterLineGroups(Hatch(12)).at(0),
         {0x868016bd0bb29c3full, 0xde8c6d37d6abdf0bull, 0xd079dc1583d10e43ull, 0xfa3611294ecbd41cull,
          0xbe48b87180597e85ull, 0x368fbdfa6caeb127ull}},
        {"lattice", rich.at(0),
         {0x295adcf0eeec7cf9ull, 0xafb197aeac7f9decull, 0xfab7fcd057c7ca7full, 0x4cc40b25dce9fa55ull,
          0x58a5db337f87e4bdull, 0x1332b8e597bba2b9ull}},
        {"H", rich.at(1),
         {0x2faa78db284d5a8aull, 0x373d3439d53d4c8full, 0x6721fad092944ca3ull, 0xe8b9d31352ff85ddull,
          0x7af15cc29e0f3125ull, 0x76dd8dee1029cadeull}},
    };
    const int pinned[] = {11, 12, 13, 15, 16, 17};
    for (const StageDigests& c : cases) {
        SCOPED_TRACE(c.name);
        CenterLineTracer t;
        t.InitCenterLine();
        t.TraceInput = c.group;
        int next = 0;
        for (int stage = 0; stage < 18; ++stage) {
            ASSERT_EQ(t.RunCenterLineStage(stage), 1) << stage;
            if (stage == pinned[next]) {
                EXPECT_EQ(TracerStateDigest(t), c.after[next]) << "after stage " << stage;
                ++next;
            }
        }
    }
}

TEST(TraceGolden, TextLineTracesToItsPinnedCurves) {
    uint64_t outline = 0;
    const shapes::TOneCurveNew curve = TextLine(outline);
    // Another font build draws other glyphs; the pin holds for these.
    if (curve.PathCount() == 0 || outline != 11846673457081372080ull) GTEST_SKIP() << "other glyph outlines: " << outline;
    EXPECT_EQ(CurveDigest(*GetCenterLine(curve, NoMessages)), 14220902010622787265ull);
}

}  // namespace
}  // namespace glimra::centerline::test
