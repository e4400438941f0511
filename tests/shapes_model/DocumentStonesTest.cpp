#include <gtest/gtest.h>

#include <algorithm>

#include "ModelFixtures.h"
#include "StandInHost.h"
#include "shapes/DocumentStones.h"
#include "shapes/GlimraShapes.h"
#include "shapes/OnePath.h"
#include "shapes/ResultWriter.h"
#include "shapes/StoneFilter.h"
#include "shapes/StoneShapeBuilder.h"

using namespace glimra::shapes;
using glimra::test::ScopedTestCatalog;

namespace {

// Colours keep red in the lowest byte and blue in the third, so RGB (255, 0, 0) is 0x0000FF.
constexpr int Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000;

// StoneFilter is global and tests change it, so each test saves a copy first and puts it back,
// which keeps a changed DrawStones from reaching the next test.
class DocumentStonesTest : public ::testing::Test {
protected:
    void SetUp() override { savedFilter = CopyStoneFilter(StoneFilter); }
    void TearDown() override { StoneFilter = savedFilter; }

    // Creates a stone and returns it as a shape of the current host.doc, so a document must be
    // open.
    glimra::hostapi::IVGShapePtr Stone(int id, double x, double y, double angle = 0.0) {
        glimra::hostapi::IVGShapePtr stone =
            host.doc->ShapeFromObject(CreateStoneShape(id, x, y, angle, 0.0, 0));
        return stone;
    }

    // The second value is the stone's diameter; the radii expected below are half of it. The
    // catalog is declared before the host, so it is destroyed after it and outlives the host's
    // shapes.
    ScopedTestCatalog catalog{{18, 2.0, Red, glimra::catalog::SeriesCircle},
                              {171, 3.0, Green, glimra::catalog::SeriesStar},
                              {200, 4.0, Blue, glimra::catalog::SeriesSquare},
                              {201, 5.0, Red, glimra::catalog::SeriesUserShape}};
    glimra::test::StandInHost host;
    TFilterStones savedFilter;
};

glimra::drawhost::ShapePtr StandInModel(const glimra::hostapi::IVGShapePtr& shape) {
    return glimra::test::StandInHost::Model(shape);
}

struct Placed {
    int id;
    double x, y, angle;
};
// The arrays below run parallel to this one, index by index. The IDs must stay in ascending order,
// because results are sorted by ID before they are compared by position.
const Placed placed[] = {{18, 10, 10, 0}, {171, 20.5, -3.25, 30}, {200, 40, 5, 45}, {201, -7, 12, 10}};
const double radii[] = {1.0, 1.5, 2.0, 2.5};
const int colours[] = {Red, Green, Blue, Red};

// Sorting makes the comparison independent of the order in which a collector meets the stones.
TOneSelectedStoneArr ById(TOneSelectedStoneArr stones) {
    std::sort(stones.begin(), stones.end(), [](const auto& a, const auto& b) { return a.StoneID < b.StoneID; });
    return stones;
}

// Stones written through the result step come back from every collector
// with their IDs, centres, radii and angles, in circle and picture form, in
// whatever unit and anchor mode the user left.
TEST_F(DocumentStonesTest, WrittenStonesAreFoundAgainByEveryCollector) {
    for (bool pictures : {false, true}) {
        host.doc = host.app->NewDocument();
        StoneFilter.DrawStones = pictures;
        // The path is just a carrier: its one line runs from (0,0) to (1,0), while the stones keep
        // the positions passed to AddStoneByParameters.
        TOnePathNew path = glimra::test::PolylinePath({{0, 0}, {1, 0}}, false);
        for (const Placed& p : placed) path.AddStoneByParameters(p.id, p.x, p.y, 0, p.angle, -1, -1.0);
        TOneShapeNew shape;
        shape.Outline().AddPath(path);
        TGlimraShapesNew list;
        list.AddShape(shape);
        // Set after the stones are described, to a unit and anchor the drawing must work around:
        // positions have to come back unchanged and both settings have to be restored.
        host.doc->MeasureUnitSet(glimra::hostapi::UnitInch);
        host.doc->AnchorModeSet(glimra::hostapi::AnchorBottomLeft);
        host.app->BeginUserCommand();
        const std::size_t steps = host.doc->HistoryCount();
        DrawContoursToHost(list, -1);
        // The whole drawing must count as one step, so that a single undo removes every stone.
        EXPECT_EQ(host.doc->HistoryCount(), steps + 1);
        EXPECT_EQ(host.doc->Unit(), glimra::hostapi::UnitInch);
        EXPECT_EQ(host.doc->Anchor(), glimra::hostapi::AnchorBottomLeft);
        EXPECT_EQ(host.doc->OpenGroupDepth(), 0);
        EXPECT_TRUE(host.messages.Shown().empty());
        // Writing leaves the new stones selected, which is what GetSelectedStones relies on below.
        ASSERT_EQ(host.doc->Selection().size(), 4u);  // the new stones

        const TOneSelectedStoneArr inDocument = ById(GetDocumentStones());
        const TOneSelectedStoneArr selected = ById(GetSelectedStones());
        ASSERT_EQ(inDocument.size(), 4u);
        ASSERT_EQ(selected.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            for (const TOneSelectedStone* stone : {&inDocument[i], &selected[i]}) {
                EXPECT_EQ(stone->StoneID, placed[i].id);
                EXPECT_NEAR(stone->X, placed[i].x, 1e-9) << pictures << " stone " << i;
                EXPECT_NEAR(stone->Y, placed[i].y, 1e-9) << pictures << " stone " << i;
                EXPECT_DOUBLE_EQ(stone->R, radii[i]);
                EXPECT_TRUE(stone->Enabled);
                ASSERT_TRUE(stone->OriginalPointer);
                // From position 7 onwards the label holds just the flags.
                EXPECT_EQ(stone->OriginalPointer->LabelGet().substr(7), L"03");
            }
            EXPECT_NEAR(inDocument[i].Angle, placed[i].angle, 1e-9);
            // The two collectors differ here: the document collector reads the angle back, while
            // the selection collector reports 0 even for the stone turned by 30 degrees.
            EXPECT_DOUBLE_EQ(selected[i].Angle, 0.0);
            // The fallback of -5 matches none of the expected colours, so a failed lookup cannot
            // pass for a success.
            EXPECT_EQ(GetShapeColor(inDocument[i].OriginalPointer, true, false, -5), colours[i]);
        }
        EXPECT_EQ(host.doc->Unit(), glimra::hostapi::UnitInch);
        EXPECT_EQ(host.doc->Anchor(), glimra::hostapi::AnchorBottomLeft);
    }
}

TEST_F(DocumentStonesTest, CollectorsTellStonesFromOtherShapesAtEveryDepth) {
    const auto stoneInGroup = StandInModel(Stone(18, 0, 0));
    const auto group = host.Group({stoneInGroup, host.SquareCurve(10, 10, 2)});
    const auto curves = host.Group({host.SquareCurve(20, 20, 2), host.SquareCurve(30, 20, 2)});
    const auto looseStone = StandInModel(Stone(171, 50, 0));
    const auto notStones = host.Group({host.SquareCurve(60, 0, 1), host.SquareCurve(70, 0, 1)});
    // Look-alike names: even flags, an ID the catalog lacks, a lower-case prefix.
    const wchar_t* lookAlikes[] = {L"QX-001202", L"QX-999903", L"qx-001203"};
    for (int i = 0; i < 3; ++i) notStones->Members()[i % 2]->LabelSet(lookAlikes[i]);

    host.Select({group, curves, looseStone, notStones});
    const TOneSelectedStoneArr stones = ById(GetSelectedStones());
    // The first stone sits inside a group, so the collector has to descend into groups and not
    // just look at the selected shapes.
    ASSERT_EQ(stones.size(), 2u);
    EXPECT_EQ(stones[0].OriginalPointer, stoneInGroup);
    EXPECT_EQ(stones[1].OriginalPointer, looseStone);

    // This call lists the selected shapes themselves and does not open groups, hence 4 entries in
    // the order of selection.
    const TOneSelectedShapeArr direct = GetSelectedShapes(true);
    ASSERT_EQ(direct.size(), 4u);
    EXPECT_EQ(direct[0].OriginalPointer, group);
    EXPECT_EQ(direct[2].OriginalPointer, looseStone);
    // Two squares of side 2 set 10 apart span 10 + 2 = 12.
    EXPECT_NEAR(direct[1].Width, 12.0, 1e-9);

    host.Select({curves});
    EXPECT_EQ(GetSelectedNonStoneShapes().size(), 3u);  // the group and both curves
    host.Select({group, notStones});
    EXPECT_EQ(GetSelectedNonStoneShapes().size(), 5u);  // two groups, three curves; not the stone

    // The loose stone is not selected at this point, yet it is counted: this collector goes by the
    // document, not the selection.
    EXPECT_EQ(GetDocumentStones().size(), 2u);
}

TEST_F(DocumentStonesTest, DeselectingStonesKeepsThemInTheDocument) {
    const auto stone = StandInModel(Stone(18, 0, 0));
    const auto curve = host.SquareCurve(10, 10, 2);
    const auto group = host.Group({StandInModel(Stone(200, 5, 5)), host.SquareCurve(20, 0, 1)});
    host.Select({stone, curve, group});
    DeselectSelectedStones();
    // The group stays selected although it contains a stone; only stones that are selected
    // themselves are taken out.
    EXPECT_EQ(host.doc->Selection(), (glimra::drawhost::ShapeList{curve, group}));
    EXPECT_TRUE(stone->Alive());
    EXPECT_EQ(host.doc->OpenGroupDepth(), 0);
    EXPECT_FALSE(host.app->Session().redrawSuspended);
}

TEST_F(DocumentStonesTest, WithoutSelectionOrDocumentEveryCollectorIsEmpty) {
    // An unselected stone is present, so the empty results come from the missing selection and not
    // from an empty document.
    Stone(18, 0, 0);
    host.Select({});
    const std::string before = host.Snapshot();
    const std::size_t steps = host.doc->HistoryCount();
    EXPECT_TRUE(GetSelectedStones().empty());
    EXPECT_TRUE(GetSelectedShapes(true).empty());
    EXPECT_TRUE(GetSelectedNonStoneShapes().empty());
    DeselectSelectedStones();
    EXPECT_EQ(host.doc->HistoryCount(), steps);  // not even a command group
    EXPECT_EQ(GetDocumentStones().size(), 1u);
    EXPECT_EQ(host.Snapshot(), before);
    host.app->CloseDocument(host.doc);
    EXPECT_TRUE(GetDocumentStones().empty());
    EXPECT_TRUE(host.messages.Shown().empty());
}

TEST_F(DocumentStonesTest, AFailingWalkEmptiesTheResultAndRestoresTheFrame) {
    host.Select({StandInModel(Stone(18, 0, 0)), StandInModel(Stone(171, 5, 0))});
    host.doc->MeasureUnitSet(glimra::hostapi::UnitPoint);
    host.doc->Diagnostics().FailOperation("IVGShapes.SearchAll", "search failed");
    // A failing search gives an empty list instead of an exception or a partial result.
    EXPECT_TRUE(GetSelectedStones().empty());
    EXPECT_TRUE(GetDocumentStones().empty());
    host.doc->Diagnostics().ClearFailures();
    // One unreadable shape is left out, the others are found.
    host.doc->Diagnostics().FailOperation("IVGShape.LabelGet", "unreadable", 0, 1);
    EXPECT_EQ(GetSelectedStones().size(), 1u);
    EXPECT_EQ(host.doc->Unit(), glimra::hostapi::UnitPoint);
    EXPECT_EQ(host.doc->OpenGroupDepth(), 0);
}

TEST_F(DocumentStonesTest, ShapeColourPrefersWhatWasAskedForAndFallsBack) {
    const auto both = host.SquareCurve(0, 0, 1);
    both->FillObjectGet()->SolidPaint(host.app->NewRGBColour(255, 0, 0));
    both->OutlineObjectGet()->LineColourGet()->RGBStore(0, 0, 255);
    const auto outlineOnly = host.SquareCurve(0, 0, 1);
    outlineOnly->FillObjectGet()->NoFill();
    outlineOnly->OutlineObjectGet()->LineColourGet()->RGBStore(0, 255, 0);
    const auto fillOnly = host.SquareCurve(0, 0, 1);
    fillOnly->FillObjectGet()->SolidPaint(host.app->NewRGBColour(0, 0, 255));
    fillOnly->OutlineObjectGet()->NoLine();
    ConnectHost();
    struct Case {
        glimra::drawhost::ShapePtr shape;
        bool fillOnly, outlineOnly;
        int expected;
    } cases[] = {
        {both, false, false, Red},       {both, true, false, Red},         {both, false, true, Blue},
        {outlineOnly, false, false, Green}, {outlineOnly, true, false, -7}, {fillOnly, false, true, -7},
        {fillOnly, false, false, Blue},
    };
    // With neither flag set, the fill wins and the outline is the fallback. With one flag set, the
    // other source is not consulted, so asking for the fill of an outline-only shape gives the
    // default -7.
    for (const Case& c : cases) EXPECT_EQ(GetShapeColor(c.shape, c.fillOnly, c.outlineOnly, -7), c.expected);
}

}  // namespace
