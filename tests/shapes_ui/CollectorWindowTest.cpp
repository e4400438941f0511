#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/PendingMessages.h"
#include "shapes_model/ModelFixtures.h"
#include "shapes_model/StandInHost.h"
#include "shapes/StoneShapeBuilder.h"
#include "shapes/ui/QXSCollectorWindow.h"

using namespace glimra::shapes;

namespace {

class CollectorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Lets Qt handle its events whenever pending messages are processed. TearDown clears the
        // handler so that it does not outlast the test.
        glimra::platform::SetPendingMessagesHandler([] { QCoreApplication::processEvents(); });
    }
    void TearDown() override { glimra::platform::SetPendingMessagesHandler({}); }

    glimra::hostapi::IVGShapePtr Stone(int id, double x, double y) {
        return host.doc->ShapeFromObject(CreateStoneShape(id, x, y, 0.0, 0.0, 0));
    }

    // Declared before the host, so the catalog is built first and destroyed last.
    glimra::test::ScopedTestCatalog catalog{{18, 2.0, 0xFF}, {19, 3.0, 0xFF00}};
    glimra::test::StandInHost host;
};

TEST_F(CollectorWindowTest, StonesOfTheSelectionOrOfTheDocument) {
    const auto selected = Stone(18, 0, 0);
    Stone(19, 10, 0);
    Stone(19, 20, 0);
    host.Select({});
    EXPECT_TRUE(CollectStonesWithWaitForm(cfSelectedStones).empty());
    EXPECT_TRUE(host.messages.Shown().empty());

    host.Select({glimra::test::StandInHost::Model(selected)});
    const TOneSelectedStoneArr mine = CollectStonesWithWaitForm(cfSelectedStones);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].StoneID, 18);
    // The selected stone also belongs to the document but is counted once: 3, not 4.
    EXPECT_EQ(CollectStonesWithWaitForm(cfSelectedStones | cfDocumentStones).size(), 3u);
    EXPECT_EQ(ProgressWindow::Current(), nullptr);
}

TEST_F(CollectorWindowTest, ShapeDataAndShapeResults) {
    const auto group = host.Group({host.SquareCurve(0, 0, 2), host.SquareCurve(5, 0, 2)});
    host.Select({group});
    TGlimraShapesNew list;
    CollectShapeDataWithWaitForm(list, {qxContourDuplicateOriginal}, 0, 0, 0, 0, {}, 0, 0, 0, 0, nullptr, 0);
    ASSERT_EQ(list.ShapeCount(), 1);
    // The selected group becomes one shape, with its two squares as two paths.
    EXPECT_EQ(list.GetShape(0).Curve().PathCount(), 2);
    EXPECT_EQ(list.GetShape(0).Outline().PathCount(), 2);

    CollectStonesWithWaitForm(cfSelectedNonStoneShapes);
    // The group and its two squares make three; adding cfSelectedShapes leaves just the group
    // itself.
    EXPECT_EQ(CollectedShapes().size(), 3u);
    CollectStonesWithWaitForm(cfSelectedNonStoneShapes | cfSelectedShapes);
    ASSERT_EQ(CollectedShapes().size(), 1u);
    EXPECT_EQ(CollectedShapes()[0].OriginalPointer, group);

    host.Select({});
    TGlimraShapesNew nothing;
    CollectShapeDataWithWaitForm(nothing, {}, 0, 0, 0, 0, {}, 0, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(nothing.ShapeCount(), 0);
    // Unlike the stone collection above, an empty selection here tells the user.
    ASSERT_EQ(host.messages.Shown().size(), 1u);
    EXPECT_EQ(host.messages.Shown()[0].text, "Select shapes.");
}

}  // namespace
