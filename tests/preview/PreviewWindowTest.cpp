/*
 * Tests the preview window from the commands that fill it to the stones it writes into a document.
 * Commands leave their shapes in the global PreviewShapes and set ResultMode; ShowPreview then
 * opens or refreshes the window, which has a list row per shape and a drawing of their curves and
 * stones. The row selection decides which stones are visible and which shapes the commands work
 * on. The shapes, the mode, the window pointer and the busy flag are shared globals, so the
 * fixture sets up the shapes and mode before a test and releases the window after it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <filesystem>

#include "PreviewContent.h"
#include "commands/CommandFixture.h"
#include "controls/VortaPreviewImage.h"
#include "fills/FillEntry.h"
#include "fills/FillParams.h"
#include "shapes/OneCurve.h"
#include "shapes/OnePath.h"
#include "shapes/OneShape.h"
#include "shell/PreviewContent.h"
#include "shell/PreviewListView.h"
#include "shell/PreviewWindow.h"

using namespace glimra;
using shell::PreviewOpen;
using shell::QX3PreviewFm;

namespace {

shapes::TOnePathNew SquarePath(double left, double bottom, double side) {
    shapes::TOnePathNew path;
    // The box is given as left, top, right, bottom, with y growing upwards. The result is a closed
    // path of four segments.
    path.CreateDummyPathFromBox({left, bottom + side, left + side, bottom});
    return path;
}

// A path with stones of StoneID at the given X along y = Y.
shapes::TOnePathNew StonesPath(int stoneID, double y, std::initializer_list<double> xs) {
    shapes::TOnePathNew path;
    // The two -1 values at the end give the stone no colour or size of its own, so the catalog's
    // are used for drawing.
    for (double x : xs) path.AddStoneByParameters(stoneID, x, y, 0, 0, -1, -1.0);
    return path;
}

// Shape 0: 2 stones on its curve, 3 on the outline, 1 on fill, 1 on clip.
// Shape 1: 4 fill stones. Shape 2: its curve only.
shapes::TGlimraShapesNew SampleShapes() {
    // Stone 7 is drawn red and stone 8 green, which lets the pixel checks tell curve stones from
    // outline stones. The three squares are 10 units apart and do not overlap.
    shapes::TGlimraShapesNew list;
    shapes::TOneShapeNew first;
    shapes::TOnePathNew curve = SquarePath(0, 0, 20);
    curve.AddStoneByParameters(7, 5, 0, 5, 0, -1, -1.0);
    curve.AddStoneByParameters(7, 15, 0, 15, 0, -1, -1.0);
    first.Curve().AddPath(curve);
    first.Outline().AddPath(StonesPath(8, 23, {4, 10, 16}));
    first.Fill().AddPath(StonesPath(9, 10, {10}));
    first.Clip().AddPath(StonesPath(7, 14, {10}));
    list.AddShape(first);
    shapes::TOneShapeNew second;
    second.Curve().AddPath(SquarePath(30, 0, 20));
    second.Fill().AddPath(StonesPath(8, 10, {34, 38, 42, 46}));
    list.AddShape(second);
    shapes::TOneShapeNew third;
    third.Curve().AddPath(SquarePath(60, 0, 20));
    list.AddShape(third);
    return list;
}

class PreviewWindow : public ::testing::Test {
protected:
    void SetUp() override {
        *shapes::PreviewShapes = SampleShapes();
        // With this mode the first ShowPreview opens the window, fits the drawing and selects
        // every row.
        shapes::ResultMode = shapes::ResultAddPreview;
    }
    // The window is held by a global pointer and would otherwise live on into the next test.
    void TearDown() override { shell::ReleasePreview(); }

    // This and the helpers below go through the window pointer, so they can be used only after
    // ShowPreview has made the window.
    static controls::TVortaPreviewImage& Image() { return *QX3PreviewFm->PreviewImage(); }
    static shell::TPreviewListView& List() { return *QX3PreviewFm->PListView(); }
    static void SelectOnly(std::initializer_list<int> rows) {
        // Cleared first, so that the given rows end up as the whole selection; an empty list
        // leaves nothing selected.
        List().clearSelection();
        for (int row : rows) List().item(row)->setSelected(true);  // the list's click runs
    }
    static QColor Pixel(double x, double y) {
        return Image().Picture().pixelColor(Image().GetCanvasCoordinate(x, y));
    }
    // Counts stones the drawing may show. Curves stay enabled when their row is not selected, so
    // they are kept out by the type check.
    static int EnabledCircles(int shape) {
        int count = 0;
        for (const auto& path : Image().Shapes.Shape[shape].Path)
            count += path.type_ == controls::PreviewCircle && path.Enabled;
        return count;
    }

    test::CommandHost host;
};

TEST_F(PreviewWindow, OpensWithOneSelectedRowPerShapeAndItsCounts) {
    shell::ShowPreview();
    ASSERT_TRUE(QX3PreviewFm);
    EXPECT_TRUE(QX3PreviewFm->isVisible());
    EXPECT_TRUE(PreviewOpen);
    EXPECT_EQ(QX3PreviewFm->windowTitle(), "Glimra");
    EXPECT_EQ(QX3PreviewFm->size(), QSize(787, 503));
    EXPECT_EQ(List().width(), 220 - 6);
    // Below the list: the button and its label, trailing blank included.
    const auto* label = QX3PreviewFm->findChild<QLabel*>("CreateStonesLabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Create selected stones ");
    EXPECT_EQ(label->geometry(), QRect(76, 0, 144, 30));
    const auto* button = QX3PreviewFm->findChild<QWidget*>("CreateStonesButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->geometry(), QRect(10, 3, 45, 25));
    EXPECT_GT(button->parentWidget()->y(), List().geometry().bottom());
    ASSERT_EQ(List().count(), 3);
    // Stones adds up the four parts of a shape: 2 on the curve, 3 outline, 1 fill and 1 clip make
    // 7. Fill covers fill and clip together, hence 2 in the first row.
    struct Row {
        const char* caption;
        int stones, outline, fill;
    } rows[] = {{"1", 7, 3, 2}, {"2", 4, 0, 4}, {"3", 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QListWidgetItem& item = *List().item(i);
        EXPECT_EQ(item.text(), rows[i].caption);
        EXPECT_TRUE(item.isSelected());
        const shell::PreviewRowCounts counts = shell::TPreviewListView::CountsOf(item);
        EXPECT_EQ(counts.Stones, rows[i].stones);
        EXPECT_EQ(counts.Outline, rows[i].outline);
        EXPECT_EQ(counts.Fill, rows[i].fill);
        EXPECT_EQ(List().visualItemRect(&item).height(), shell::PreviewRowHeight);
    }
    // Shape 0: its curve path right before the stones on it, then the
    // outline, fill and clip stones; contour paths are not drawn.
    const auto& paths = Image().Shapes.Shape[0].Path;
    // One curve path and seven stones. Index 1 and 2 are the curve's stones, 3 to 5 the outline, 6
    // the fill and 7 the clip.
    ASSERT_EQ(paths.size(), 8u);
    EXPECT_EQ(paths[0].type_, controls::PreviewBezierPath);
    EXPECT_EQ(paths[0].SegmentsCount, 4);
    // The width for a selected row; an unselected one gets 1.
    EXPECT_EQ(paths[0].PenWidth, 3);
    for (std::size_t i = 1; i < paths.size(); ++i) EXPECT_EQ(paths[i].type_, controls::PreviewCircle);
    EXPECT_DOUBLE_EQ(paths[3].CircleD, 3.0);  // the catalog's size of stone 8
    EXPECT_EQ(paths[3].Color, 0x00FF00);
    EXPECT_EQ(Pixel(10, 23), QColor(Qt::green));  // every stone is shown
    EXPECT_EQ(Pixel(38, 10), QColor(Qt::green));
}

TEST_F(PreviewWindow, RefreshesFollowTheResultMode) {
    shell::ShowPreview();
    // Zoom changed by hand, so that a refresh that keeps the zoom can be told from one that fits
    // again.
    Image().PrKoeff *= 2;  // the designer zoomed
    const double zoomed = Image().PrKoeff;
    shell::TQX3PreviewFm* window = QX3PreviewFm;
    SelectOnly({1});

    // A copy of shape 1 in the same place. It adds a row but leaves the content's bounds alone, so
    // a later fit must return exactly to the first zoom.
    shapes::PreviewShapes->AddShape(shapes::PreviewShapes->GetShape(1));
    shapes::ResultMode = shapes::ResultNothing;  // created nothing: neither opens nor refreshes
    shell::ShowPreview();
    // The shape is already in the shared list, but the rows stay at 3 because this mode skips the
    // refresh.
    EXPECT_EQ(List().count(), 3);

    shapes::ResultMode = shapes::ResultUpdatePreview;  // keeps zoom and pan, selects every row
    shell::ShowPreview();
    EXPECT_EQ(QX3PreviewFm, window);
    EXPECT_EQ(List().count(), 4);
    EXPECT_EQ(List().selectedItems().size(), 4);
    EXPECT_DOUBLE_EQ(Image().PrKoeff, zoomed);

    shapes::ResultMode = shapes::ResultAddPreview;  // refits
    shell::ShowPreview();
    EXPECT_DOUBLE_EQ(Image().PrKoeff, zoomed / 2);

    // Closed, the window is only hidden; the next preview makes a new one.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the list and not to the window, as the list normally has the focus when the designer
    // presses Escape.
    QApplication::sendEvent(&List(), &esc);
    EXPECT_FALSE(PreviewOpen);
    EXPECT_FALSE(window->isVisible());
    // Closing hides the window but keeps the shapes, which is why the next preview again shows 4
    // rows.
    EXPECT_EQ(shapes::PreviewShapes->ShapeCount(), 4);
    shell::ShowPreview();
    EXPECT_TRUE(PreviewOpen);
    EXPECT_TRUE(QX3PreviewFm->isVisible());
    EXPECT_EQ(List().count(), 4);

    // The main window's button opens the list even after a command that
    // created nothing; closing from the main window only hides.
    shell::ClosePreview();
    EXPECT_FALSE(PreviewOpen);
    EXPECT_FALSE(QX3PreviewFm->isVisible());
    shapes::ResultMode = shapes::ResultNothing;
    shell::OpenPreviewWindow();
    EXPECT_TRUE(PreviewOpen);
    EXPECT_TRUE(QX3PreviewFm->isVisible());
    // On an open window the button does what a refresh by the last mode does.
    struct Case {
        // Before each case the zoom is doubled and one row selected. ResultNothing leaves both as
        // they are, ResultUpdatePreview selects all 4 rows but keeps the zoom, and the other two
        // modes also fit.
        std::uint8_t mode;
        bool refits;
        int selectedRows;
    } cases[] = {{shapes::ResultNothing, false, 1},
                 {shapes::ResultUpdatePreview, false, 4},
                 {shapes::ResultAddPreview, true, 4},
                 {shapes::ResultCreate, true, 4}};
    const double fitted = Image().PrKoeff;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Image().PrKoeff = 2 * fitted;
        SelectOnly({1});
        shapes::ResultMode = c.mode;
        shell::OpenPreviewWindow();
        EXPECT_DOUBLE_EQ(Image().PrKoeff, c.refits ? fitted : 2 * fitted);
        EXPECT_EQ(List().selectedItems().size(), c.selectedRows);
    }
}

TEST_F(PreviewWindow, CommandsDoNothingWhileTheWindowIsBusy) {
    shell::ShowPreview();
    // With Yes waiting, a "delete all" that got past the busy check would really delete, and the
    // shape count below would reveal it.
    host.messages.QueueAnswer(platform::MessageResult::Yes);
    const double zoom = Image().PrKoeff;
    // Every row is selected after opening, so the commands below would have something to work on.
    // It is the flag that stops them, not an empty selection.
    shell::PreviewBusy = true;
    QX3PreviewFm->Deleteselected1Click();
    QX3PreviewFm->Deleteall1Click();
    QX3PreviewFm->Outline1Click();
    QX3PreviewFm->CreateStonesButtonClick();
    Image().PrKoeff = 2 * zoom;
    QX3PreviewFm->PreviewImageDblClick();
    QX3PreviewFm->Clearselection1Click();  // the rows change, the drawing does not
    // Reset before the checks, because the flag is global and would also block later tests.
    shell::PreviewBusy = false;
    EXPECT_EQ(shapes::PreviewShapes->ShapeCount(), 3);
    EXPECT_EQ(shapes::PreviewShapes->GetShape(0).Outline().StoneCount(), 3);
    EXPECT_TRUE(host.Stones().empty());
    EXPECT_TRUE(host.messages.Shown().empty());
    EXPECT_DOUBLE_EQ(Image().PrKoeff, 2 * zoom);
    // Still 4, although the selection was cleared: the drawing was not updated while the flag was
    // set.
    EXPECT_EQ(EnabledCircles(1), 4);
}

TEST_F(PreviewWindow, SelectedRowsShowTheirStonesAndThickerCurves) {
    shell::ShowPreview();
    SelectOnly({1});
    EXPECT_EQ(EnabledCircles(0), 0);
    EXPECT_EQ(EnabledCircles(1), 4);
    EXPECT_EQ(Image().Shapes.Shape[0].Path[0].PenWidth, 1);
    // An unselected shape loses its stones but keeps its curve, drawn with the thin pen.
    EXPECT_TRUE(Image().Shapes.Shape[0].Path[0].Enabled);
    EXPECT_EQ(Image().Shapes.Shape[1].Path[0].PenWidth, 3);
    EXPECT_EQ(Pixel(10, 23), QColor(Qt::white));
    EXPECT_EQ(Pixel(38, 10), QColor(Qt::green));

    QX3PreviewFm->Clearselection1Click();
    EXPECT_EQ(EnabledCircles(1), 0);
    QX3PreviewFm->Selectall1Click();
    EXPECT_EQ(List().selectedItems().size(), 3);
    // The 7 stones of all four parts, including those on the curve.
    EXPECT_EQ(EnabledCircles(0), 7);
    // The popup menu offers the commands by their captions.
    QStringList captions;
    // Separators are actions with empty text, so they appear as empty strings in the expected
    // list.
    for (QAction* action : QX3PreviewFm->PopupMenu1()->actions()) captions << action->text();
    EXPECT_EQ(captions, QStringList({"Select all", "Clear selection", "", "Delete selected", "Delete all", "",
                                     "Remove effect"}));
    QStringList effects;
    // The last action holds the submenu, so a command added after it would break this lookup.
    for (QAction* action : QX3PreviewFm->PopupMenu1()->actions().last()->menu()->actions()) effects << action->text();
    EXPECT_EQ(effects, QStringList({"Outline", "Fill"}));
}

TEST_F(PreviewWindow, DeletingShapes) {
    shell::ShowPreview();
    // Two rows that are not adjacent: removing the first shifts the index of the other, and both
    // still have to go. The one left is the old shape 1 with its 4 fill stones, now captioned "1".
    SelectOnly({0, 2});
    QX3PreviewFm->Deleteselected1Click();
    ASSERT_EQ(shapes::PreviewShapes->ShapeCount(), 1);
    EXPECT_EQ(shapes::PreviewShapes->GetShape(0).Fill().StoneCount(), 4);
    ASSERT_EQ(List().count(), 1);
    EXPECT_EQ(List().item(0)->text(), "1");
    EXPECT_TRUE(List().selectedItems().isEmpty());

    // Answers are queued before the call because the question is asked while the command runs.
    host.messages.QueueAnswer(platform::MessageResult::No);
    QX3PreviewFm->Deleteall1Click();
    ASSERT_EQ(host.messages.Shown().size(), 1u);
    EXPECT_EQ(host.messages.Shown()[0].text, "Are you sure want to delete all shapes?.");
    EXPECT_EQ(host.messages.Shown()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(host.messages.Shown()[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(shapes::PreviewShapes->ShapeCount(), 1);

    host.messages.QueueAnswer(platform::MessageResult::Yes);
    QX3PreviewFm->Deleteall1Click();
    EXPECT_EQ(shapes::PreviewShapes->ShapeCount(), 0);
    EXPECT_EQ(List().count(), 0);
    // Deleting the last shapes also closes the window. The window object is still there, so the
    // command can be called once more below.
    EXPECT_FALSE(PreviewOpen);

    host.messages.Clear();
    QX3PreviewFm->Deleteall1Click();  // empty: asks nothing
    EXPECT_TRUE(host.messages.Shown().empty());
}

TEST_F(PreviewWindow, RemovingAnEffectPutsTheStonesOnTheShapesOwnCurve) {
    shell::ShowPreview();
    SelectOnly({0});
    QX3PreviewFm->Outline1Click();
    // A reference into the shared list, so the checks read the shape as the command left it.
    const shapes::TOneShapeNew& first = shapes::PreviewShapes->GetShape(0);
    EXPECT_EQ(first.Outline().StoneCount(), 2);  // the curve's own stones
    // The outline now holds the curve's four-segment square along with its 2 stones, in place of
    // the 3 stones it had.
    EXPECT_EQ(first.Outline().GetPath(0).SegmentCount(), 4);
    EXPECT_EQ(first.Fill().StoneCount(), 1);
    EXPECT_EQ(shell::TPreviewListView::CountsOf(*List().item(0)).Outline, 2);
    // As after a deletion no row stays selected, so no stone is shown.
    EXPECT_TRUE(List().selectedItems().isEmpty());
    EXPECT_EQ(EnabledCircles(0), 0);
    SelectOnly({0});
    EXPECT_EQ(Pixel(10, 23), QColor(Qt::white));  // the outline stones are gone
    EXPECT_EQ(Pixel(5, 0), QColor(Qt::red));      // the curve's own are shown

    SelectOnly({0, 1});
    QX3PreviewFm->Fill1Click();
    // Removing the fill replaces both the fill and the clip, each going from 1 stone to the
    // curve's 2.
    EXPECT_EQ(shapes::PreviewShapes->GetShape(0).Fill().StoneCount(), 2);
    EXPECT_EQ(shapes::PreviewShapes->GetShape(0).Clip().StoneCount(), 2);
    // The curve of shape 1 carries no stones, so its 4 fill stones are replaced by none.
    EXPECT_EQ(shapes::PreviewShapes->GetShape(1).Fill().StoneCount(), 0);
    EXPECT_EQ(shell::TPreviewListView::CountsOf(*List().item(1)).Stones, 0);
}

TEST_F(PreviewWindow, CreatesTheSelectedStonesAsOneUndoStep) {
    shell::ShowPreview();
    // Started before the history is counted, so that the difference below comes from the create
    // command alone.
    host.app->BeginUserCommand();
    const std::size_t steps = host.doc->HistoryCount();

    SelectOnly({});
    QX3PreviewFm->CreateStonesButtonClick();  // nothing selected: nothing happens
    EXPECT_TRUE(host.Stones().empty());
    EXPECT_EQ(shapes::PreviewShapes->ShapeCount(), 3);
    EXPECT_TRUE(PreviewOpen);

    SelectOnly({0, 1});
    QX3PreviewFm->CreateStonesButtonClick();
    // 7 stones from the first shape and 4 from the second. Both shapes then leave the preview, and
    // the third remains.
    EXPECT_EQ(host.Stones().size(), 11u);
    EXPECT_EQ(host.doc->HistoryCount(), steps + 1);
    ASSERT_EQ(shapes::PreviewShapes->ShapeCount(), 1);
    EXPECT_EQ(List().count(), 1);
    EXPECT_TRUE(PreviewOpen);
    // A single step back removes the stones of both shapes, which shows that they were written as
    // one undo step.
    host.doc->StepsBack(1);
    EXPECT_TRUE(host.Stones().empty());

    // The remaining shape has a curve but no stones. It still counts as created and leaves the
    // list, without a message.
    SelectOnly({0});
    QX3PreviewFm->CreateStonesButtonClick();  // the last shape: the window closes
    EXPECT_EQ(shapes::PreviewShapes->ShapeCount(), 0);
    EXPECT_FALSE(PreviewOpen);
    EXPECT_TRUE(host.messages.Shown().empty());
}

TEST_F(PreviewWindow, WithoutADocumentOrAfterAHostFailureTheUnwrittenShapesStay) {
    shell::ShowPreview();
    // All three rows are still selected from opening, so the missing document is what stops the
    // command.
    host.app->CloseDocument(host.doc);
    QX3PreviewFm->CreateStonesButtonClick();
    ASSERT_EQ(host.messages.Shown().size(), 1u);
    EXPECT_EQ(host.messages.Shown()[0].text, "Open a document to create the stones in.");
    EXPECT_EQ(shapes::PreviewShapes->ShapeCount(), 3);
    EXPECT_EQ(List().count(), 3);

    host.messages.Clear();
    host.doc = host.app->NewDocument();
    // Shape 0 makes its four ranges; the host fails on the next one.
    host.doc->Diagnostics().FailOperation("IVGShapeRange.AppendRange", "the layer is locked", 4);
    QX3PreviewFm->CreateStonesButtonClick();
    // The failure is lifted before the results are read, so that it cannot affect the checks.
    host.doc->Diagnostics().ClearFailures();
    EXPECT_EQ(host.messages.Shown().size(), 1u);
    // Shape 0 was written completely and removed. Shape 1, where the host failed, and shape 2
    // behind it remain, so the new first shape is the one with 4 fill stones.
    ASSERT_EQ(shapes::PreviewShapes->ShapeCount(), 2);
    EXPECT_EQ(shapes::PreviewShapes->GetShape(0).Fill().StoneCount(), 4);
    EXPECT_TRUE(PreviewOpen);
}

TEST_F(PreviewWindow, OneWheelNotchOverTheDrawingZoomsOnce) {
    shell::ShowPreview();
    const double fitted = Image().PrKoeff;
    Image().prMouseIn = true;
    // The event climbs from the drawing through its parents, and the zoom must still change by one
    // factor of 1.5 and not once per widget passed.
    test::SendWheelEvent(&Image(), {100, 100}, 120);
    EXPECT_DOUBLE_EQ(Image().PrKoeff, fitted * 1.5);
    test::SendWheelEvent(&Image(), {100, 100}, -120);
    EXPECT_DOUBLE_EQ(Image().PrKoeff, fitted);
    Image().prMouseIn = false;  // over the list: the drawing keeps its zoom
    test::SendWheelEvent(List().viewport(), {10, 10}, 120);
    EXPECT_DOUBLE_EQ(Image().PrKoeff, fitted);
    // A double click fits again.
    Image().PrKoeff = 7;
    // Returns to the fitted zoom from any other value, here 7.
    QX3PreviewFm->PreviewImageDblClick();
    EXPECT_DOUBLE_EQ(Image().PrKoeff, fitted);
}

TEST(PreviewStones, StonesTheCatalogLacksAndDotsUseTheirOwnLook) {
    const auto catalog = test::CommandCatalog();
    // A stone found in the catalog takes its look from there. One that is not found needs a size
    // of its own above zero: 4242 with size 2.0 is drawn, while with -1 it gives no circle.
    struct Case {
        const char* name;
        shapes::TOneStone stone;
        bool drawn;
        double d;
        int color;
    } cases[] = {
        {"catalog stone", {.ID = 8, .Color = -1, .Size = -1}, true, 3.0, 0x00FF00},
        {"dot", {.ID = -1, .Color = 0x123456, .Size = 1.5}, true, 1.5, 0x123456},
        {"gone with its own look", {.ID = 4242, .Color = 0x00AA00, .Size = 2.0}, true, 2.0, 0x00AA00},
        {"gone, read from the document", {.ID = 4242, .Color = -1, .Size = -1}, false, 0, 0},
        {"dot without a size", {.ID = -1, .Color = 0xFF, .Size = 0}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto circle = shell::StoneCircle(c.stone, catalog.get());
        ASSERT_EQ(circle.has_value(), c.drawn);
        if (!circle) continue;
        EXPECT_DOUBLE_EQ(circle->CircleD, c.d);
        EXPECT_EQ(circle->Color, c.color);
    }
    // Even stone 8, which the case above draws with the catalog's size, gives no circle here.
    EXPECT_FALSE(shell::StoneCircle({.ID = 8}, nullptr).has_value());  // no catalog, no own size
}

// The window as the designer sees it after a matrix fill of our drawing.
TEST(PreviewScreenshot, WindowWithAFillOfARealDrawing) {
    // Uses no fixture, so the test prepares the shared state and releases the window itself.
    test::CommandHost host;
    host.Open("shapes.svg");
    host.Select(host.DrawingShapes());
    shapes::StoneFilter = test::FilterOf({test::Stone2mm});
    shapes::StoneFilter.FixIntersections = true;
    // Sends the result of the fill to PreviewShapes, which is where the stone count is checked
    // below.
    shapes::ResultMode = shapes::ResultAddPreview;
    fills::StartFill(fills::MatrixFillMethod, 0.5, 0.5, 0.3, 20, false, 0, 0, false, 0, 1, 0, false, 1, 0, 1);
    ASSERT_GT(shapes::PreviewShapes->StoneCount(), 100);
    shell::ShowPreview();
    ASSERT_TRUE(QX3PreviewFm);
    QX3PreviewFm->PListView()->item(0)->setSelected(false);  // one row unselected: its stones hidden
    // Lets pending layout and paint events run, so that the picture shows the finished window.
    QApplication::processEvents();
    const QImage shot = QX3PreviewFm->grab().toImage();
    // Released as soon as the picture is taken, so the window is gone before the remaining checks
    // and before host is destroyed.
    shell::ReleasePreview();
    ASSERT_FALSE(shot.isNull());
    const std::filesystem::path folder = std::filesystem::path(GLIMRA_ARTIFACT_DIR) / "preview";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(shot.save(QString::fromStdString((folder / "preview-window-matrix-fill.png").string()), "PNG"));
}

}  // namespace
