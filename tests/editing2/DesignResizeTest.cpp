/*
 * Resizes a design so that its largest stone takes the size of the one stone chosen in the filter,
 * with the other stones snapped to the nearest catalog size. Design draws a frame and three stones
 * and keeps their starting centres, from which the expected positions are computed. Further tests
 * cover refusals, a host failure between two stones, and stones or shapes of zero size. The last
 * test compares the index that finds the nearest size with a plain scan. A host must exist before
 * a filter or a design is built, because its constructor sets the global catalog they read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EditingFixture.h"
#include "editing/CatalogSizeIndex.h"
#include "editing/DesignResize.h"
#include "editing/EditEntries.h"
#include "editing/EditState.h"

using namespace glimra;
using namespace glimra::editing;

namespace {

struct Placed {
    drawhost::ShapePtr shape;
    double x, y;
};

// A 40 mm frame with a red 2 mm, a red 4 mm and a green 2 mm stone, all selected.
struct Design {
    explicit Design(test::EditingHost& host) {
        frame = host.Curve(drawhost::RectangleOutline(0, 0, 40, 40));
        stones = {{host.PlaceStone(11, 10, 10), 10, 10},
                  {host.PlaceStone(13, 30, 10), 30, 10},
                  {host.PlaceStone(21, 10, 30), 10, 30}};
        // A name with other flags is written anew.
        stones[2].shape->MutableState().label = L"QX-001501";
        // Selecting comes before Ready, which clears the history, so the history counts in the
        // tests start from zero.
        host.Select({frame, stones[0].shape, stones[1].shape, stones[2].shape});
        host.Ready();
    }
    drawhost::ShapePtr frame;
    std::vector<Placed> stones;
};

class DesignResize : public ::testing::Test {
protected:
    // Members are built in this order: the host first, because the design draws into it, and the
    // references last, because they point into the design.
    test::EditingHost host;
    Design design{host};
    const drawhost::ShapePtr& frame = design.frame;
    const std::vector<Placed>& stones = design.stones;
};

TEST(DesignResizeSizes, TheLargestStoneTakesTheChosenSizeAndEveryStoneACatalogSize) {
    struct Case {
        int filter;
        // The digits before the last two are the catalog ID in hexadecimal: 0B is 11 (2 mm), 0C is
        // 12 (3 mm), 0D is 13 (4 mm) and 15 is 21 (2 mm).
        std::vector<std::wstring> names;  // of the three stones after the command
    } const cases[] = {
        {11, {L"QX-000B03", L"QX-000B03", L"QX-001503"}},  // 0.5: the 4 mm becomes 2 mm, the others 1 mm -> 2 mm
        {12, {L"QX-000B03", L"QX-000C03", L"QX-001503"}},  // 0.75: 1.5 mm -> 2 mm, 3 mm -> 3 mm
        {13, {L"QX-000B03", L"QX-000D03", L"QX-001503"}},  // 1: only snapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("filter stone " + std::to_string(c.filter));
        test::EditingHost host;
        const Design design(host);
        const drawhost::ShapePtr& frame = design.frame;
        const std::vector<Placed>& stones = design.stones;
        shapes::StoneFilter = test::StoneFilterOf({c.filter});
        const std::string before = host.FullSnapshot();
        // The largest stone of the design is 4 mm, so the chosen diameter over 4 is the scale: 2
        // mm gives 0.5, 3 mm gives 0.75.
        const double k = catalog::GlimraLib->GetSizeByStoneID(c.filter).D / 4.0;
        StartEditTools({ResizeDesignOp}, 0.0);
        EXPECT_TRUE(host.messages.Shown().empty());
        const drawhost::Box box = frame->Bounds();
        // The frame scales about its centre at 20, 20. At 0.5 it runs from 10 to 30.
        EXPECT_NEAR(box.left, 20 - 20 * k, 1e-6);
        EXPECT_NEAR(box.top, 20 + 20 * k, 1e-6);
        for (std::size_t i = 0; i < stones.size(); ++i) {
            const drawhost::ShapeState& state = stones[i].shape->State();
            EXPECT_EQ(state.label, c.names[i]) << i;
            shapes::TOneStone parsed;
            ASSERT_TRUE(shapes::ParseStoneName(state.label, parsed));
            const drawhost::Box b = stones[i].shape->Bounds();
            // The width is that of the catalog size in the new name, not the scaled one: at 0.5 a
            // 2 mm stone would be 1 mm but stays at 2 mm.
            EXPECT_NEAR(b.Width(), catalog::GlimraLib->GetSizeByStoneID(parsed.ID).D, 1e-6) << i;
            // Centres move with the design, about its centre.
            EXPECT_NEAR(b.Centre().x, 20 + (stones[i].x - 20) * k, 1e-6) << i;
            EXPECT_NEAR(b.Centre().y, 20 + (stones[i].y - 20) * k, 1e-6) << i;
        }
        host.ExpectFrameClosed();
        EXPECT_EQ(host.doc->HistoryCount(), 1u);
        host.doc->StepsBack(1);
        EXPECT_EQ(host.FullSnapshot(), before);
    }
}

TEST_F(DesignResize, IsRefusedWithoutOneChosenStoneOrWithoutStones) {
    struct Case {
        std::initializer_list<int> filter;
        int selection;  // 0 nothing, 1 the frame only, 2 all
        const char* message;
    } const cases[] = {
        {{11, 12}, 2, SelectOneFilterStoneText},
        {{}, 2, SelectOneFilterStoneText},
        {{12}, 0, SelectShapesAndStonesText},
        {{12}, 1, NoStonesInSelectionText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        shapes::StoneFilter = test::StoneFilterOf(c.filter);
        host.Select(c.selection == 0   ? drawhost::ShapeList{}
                    : c.selection == 1 ? drawhost::ShapeList{frame}
                                       : drawhost::ShapeList{frame, stones[0].shape});
        host.Ready();
        // Messages build up in the host, so they are cleared to let the count of one stand for
        // this case alone.
        host.messages.Clear();
        const std::string before = host.FullSnapshot();
        StartEditTools({ResizeDesignOp}, 0.0);
        ASSERT_EQ(host.messages.Shown().size(), 1u);
        EXPECT_EQ(host.messages.Shown()[0].text, c.message);
        EXPECT_EQ(host.FullSnapshot(), before);
        EXPECT_EQ(host.doc->HistoryCount(), 0u);
    }
}

TEST_F(DesignResize, AHostFailureKeepsTheStonesDoneAndClosesTheFrame) {
    shapes::StoneFilter = test::StoneFilterOf({12});
    // The first rename succeeds and the second fails. The stones are handled in drawing order, so
    // the third keeps its old name, and the part already done still forms one undo step.
    host.app->Diagnostics().FailOperation("IVGShape.LabelSet", "injected", 1, 1);
    StartEditTools({ResizeDesignOp}, 0.0);
    host.app->Diagnostics().ClearFailures();
    host.ExpectFrameClosed();
    EXPECT_EQ(stones[0].shape->State().label, L"QX-000B03");
    EXPECT_EQ(stones[2].shape->State().label, L"QX-001501");  // not reached
    EXPECT_EQ(host.doc->HistoryCount(), 1u);
}

TEST_F(DesignResize, StonesWithoutSizeAreRefusedOrSkipped) {
    // A catalog stone of no diameter gives no scale: refused before any step.
    catalog::TOneSize none;
    none.ID = 9;
    none.SeriesID = 1;
    none.D = 0.0;
    // This goes into the catalog owned by this test's host, so other tests do not see the entry.
    host.Lib().AddSize(none);
    catalog::TOneStone flat;
    flat.ID = 41;
    flat.SeriesID = 1;
    flat.SizesID = 9;
    flat.ColorsID = 1;
    host.Lib().AddStone(flat);
    host.Lib().SortCatalog();
    const auto dot = host.PlaceStone(11, 5, 5);
    // 29 is 41 in hexadecimal. The shape is 2 mm wide, but its name now points to the stone of
    // zero diameter, so it is the catalog size that decides here.
    dot->MutableState().label = L"QX-002903";
    host.Select({dot});
    host.Ready();
    shapes::StoneFilter = test::StoneFilterOf({12});
    StartEditTools({ResizeDesignOp}, 0.0);
    ASSERT_EQ(host.messages.Shown().size(), 1u);
    EXPECT_EQ(host.messages.Shown()[0].text, NoStonesInSelectionText);
    EXPECT_EQ(host.doc->HistoryCount(), 0u);

    // A stone shape of no width is left as it is; the others are snapped.
    drawhost::CurveData line;
    // A vertical line at x 40 has no width, and no factor can bring a width of 0 to a catalog
    // diameter.
    line.subPaths.push_back({{{{40, 0}}, {{40, 3}}}, {{}}, false});
    const auto thin = host.Curve(line);
    thin->MutableState().label = L"QX-000C01";
    host.Select({stones[1].shape, thin});
    host.Ready();
    host.messages.Clear();
    StartEditTools({ResizeDesignOp}, 0.0);
    EXPECT_TRUE(host.messages.Shown().empty());
    // The ending 01 is still there, so the name was not rewritten either. The 4 mm stone beside it
    // is scaled by 0.75 to 3 mm.
    EXPECT_EQ(thin->State().label, L"QX-000C01");
    EXPECT_EQ(thin->Bounds().Width(), 0.0);
    EXPECT_EQ(stones[1].shape->State().label, L"QX-000C03");
    EXPECT_NEAR(stones[1].shape->Bounds().Width(), 3.0, 1e-6);
    host.ExpectFrameClosed();
}

// The index must give what a scan of the catalog list in order gives: the
// first of the stones whose diameter is nearest.
TEST(CatalogSizeIndex, AgreesWithAScanOfTheCatalogInListOrder) {
    catalog::TGlimraLib lib;
    lib.AddSeries({1, "S", catalog::SeriesCircle});
    lib.AddColor({1, 1, "C", 0, "", false, -1, -1});
    const double diameters[] = {4.0, 2.0, 3.0, 2.0, 6.0};  // 2 mm twice
    for (int i = 0; i < 5; ++i) {
        catalog::TOneSize size;
        size.ID = i + 1;
        size.SeriesID = 1;
        size.D = diameters[i];
        lib.AddSize(size);
        catalog::TOneStone stone;
        stone.ID = 10 + i;
        stone.SeriesID = 1;
        stone.SizesID = i + 1;
        stone.ColorsID = 1;
        lib.AddStone(stone);
    }
    lib.SortCatalog();
    const CatalogSizeIndex index(lib);
    // The range runs past the smallest and largest size. Steps of 0.25 are exact in binary, so
    // ties are real ones: 2.5 is equally far from 2 and 3.
    for (double d = 0.0; d <= 7.0; d += 0.25) {
        int best = -1;
        double diff = 2147483647.0;
        for (const catalog::TOneStone& stone : lib.StonesList()) {
            const double e = std::fabs(lib.GetSizeByStoneID(stone.ID).D - d);
            // Strictly less keeps the first stone on a tie, both between two sizes and between the
            // two 2 mm stones. The index has to settle ties the same way.
            if (e < diff) {
                diff = e;
                best = stone.ID;
            }
        }
        EXPECT_EQ(index.NearestStone(1, 1, d, -7), best) << d;
    }
    // The last argument comes back when nothing matches; -7 cannot be mistaken for one of the IDs
    // 10 to 14.
    EXPECT_EQ(index.NearestStone(1, 2, 3.0, -7), -7);  // no stone in that colour
}

}  // namespace
