/*
 * Drives the desktop window the way a user and a plug-in would, and checks the document behind it.
 * The fixture opens a sample drawing in a shown window, and the tests reach the model through that
 * window's application, so view and model share one active document. Positions are given in
 * document or SVG coordinates and converted with the view's current transform, so they have to be
 * worked out after any zoom. The host's messages go to a scripted service that is in place before
 * the window is made. The final test runs the plug-in loader without a window.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <fstream>

#include "drawhost/Application.h"
#include "drawhost/CurveObjects.h"
#include "drawhost/SvgReader.h"
#include "drawhost/app/HostWindow.h"
#include "glimra/build_config.h"
#include "hostapi/HostApi.h"
#include "hostapi/HostRegistry.h"
#include "platform/MessageService.h"
#include "support/ModalBoxCloser.h"
#include "support/TempDir.h"

namespace glimra::drawhost::app {
namespace {

using namespace hostapi;

const std::string Sample = std::string(GLIMRA_SOURCE_DIR) + "/resources/samples/welcome.svg";

class HostWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(900, 700);
        window.show();
        // A fatal failure here keeps the test body from running, so the tests may rely on an
        // active document.
        ASSERT_TRUE(window.OpenFile(Sample));
    }
    std::shared_ptr<Document> Doc() { return window.App()->ActiveDocument(); }
    // Gives the first shape with this label, or null when there is none; the deletion test uses
    // the null to see that a shape is gone.
    ShapePtr Named(const std::wstring& name) {
        for (const ShapePtr& s : Doc()->AllShapes())
            if (s->State().label == name) return s;
        return nullptr;
    }
    QPointF PixelOf(Point mm) { return window.View().ToPixels().map(QPointF(mm.x, mm.y)); }
    // The sample is drawn in SVG coordinates: Y down from the top of the page.
    QPointF PixelOfSvg(double x, double y) { return PixelOf({x, 297.0 - y}); }
    std::vector<std::wstring> SelectedNames() {
        std::vector<std::wstring> names;
        for (const ShapePtr& s : Doc()->Selection()) names.push_back(s->State().label);
        return names;
    }

    // The order of these members matters. The service is installed before the window is built, and
    // since members are destroyed in reverse, the window goes while the service is still there.
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scopedMessages{messages};
    HostWindow window{Application::Create()};
};

TEST_F(HostWindowTest, SelectsByClickShiftClickAndBand) {
    Canvas& canvas = window.View();
    // The heart is filled: a click inside it selects it.
    canvas.ClickAt(PixelOfSvg(105, 120), false);
    EXPECT_EQ(SelectedNames(), (std::vector<std::wstring>{L"Heart"}));
    // The frame's hole is not part of it; its band is.
    canvas.ClickAt(PixelOfSvg(100, 240), true);
    EXPECT_EQ(SelectedNames(), (std::vector<std::wstring>{L"Heart"}));
    canvas.ClickAt(PixelOfSvg(35, 240), true);
    EXPECT_EQ(SelectedNames(), (std::vector<std::wstring>{L"Heart", L"Frame"}));
    // A click with shift on a shape that is already selected takes it out again, so Frame alone
    // remains.
    canvas.ClickAt(PixelOfSvg(105, 120), true);
    EXPECT_EQ(SelectedNames(), (std::vector<std::wstring>{L"Frame"}));
    // Without shift a click replaces the selection, and near the page corner it hits nothing,
    // which leaves the selection empty.
    canvas.ClickAt(PixelOfSvg(5, 5), false);
    EXPECT_TRUE(SelectedNames().empty());
    // A band around the ring picks the heart and all 36 stones, not the frame.
    canvas.BandSelect(QRectF(PixelOfSvg(35, 200), PixelOfSvg(175, 60)), false);
    // The band ran from its lower left corner to its upper right one, so the rectangle came in
    // with a negative height. The total is the heart plus 36 stones.
    EXPECT_EQ(Doc()->Selection().size(), 37u);
}

TEST_F(HostWindowTest, PicksNodesTheHostReports) {
    Canvas& canvas = window.View();
    canvas.ClickAt(PixelOfSvg(105, 168), false);  // on the heart's outline at its tip
    ASSERT_EQ(SelectedNames(), (std::vector<std::wstring>{L"Heart"}));
    // The curve is selected before node mode is switched on; the same click on the tip then picks
    // a node of it instead of the shape.
    canvas.SetNodeMode(true);
    canvas.ClickAt(PixelOfSvg(105, 168), false);
    canvas.ClickAt(PixelOfSvg(105, 100), true);
    IVGShapePtr heart = Named(L"Heart");
    HostNodeListPtr nodes = heart->GeometryGet()->SubPathListGet()->ItemAt(1)->NodeListGet();
    std::vector<int> picked;
    // Host lists count from 1. The loop walks the nodes in order, so the result is {1, 3}
    // whichever node was clicked first.
    for (int i = 1; i <= nodes->CountGet(); ++i)
        if (FromHostBool(nodes->ItemAt(i)->IsPickedGet())) picked.push_back(i);
    EXPECT_EQ(picked, (std::vector<int>{1, 3}));
    // Picking takes no undo step.
    EXPECT_EQ(Doc()->HistoryCount(), 0u);
}

TEST_F(HostWindowTest, DeleteUndoRedoAndSaveRoundTrip) {
    const std::size_t shapes = Doc()->AllShapes().size();
    window.View().ClickAt(PixelOfSvg(105, 120), false);
    window.View().ClickAt(PixelOfSvg(35, 240), true);
    window.DeleteSelection();
    EXPECT_EQ(Doc()->AllShapes().size(), shapes - 2);
    // Two shapes were deleted and one Undo brings both back, so the deletion has to be a single
    // step.
    window.Undo();
    EXPECT_EQ(Doc()->AllShapes().size(), shapes);
    EXPECT_TRUE(Named(L"Heart"));
    window.Redo();
    EXPECT_EQ(Doc()->AllShapes().size(), shapes - 2);
    EXPECT_FALSE(Named(L"Heart"));
    // Undone once more so that the file saved below holds the whole drawing.
    window.Undo();
    EXPECT_TRUE(Named(L"Heart"));

    test::TempDir dir;
    const std::string saved = (dir / "saved.svg").string();
    ASSERT_TRUE(window.SaveFile(saved));
    auto reread = Application::Create();
    auto copy = reread->OpenSvg(saved);
    const ShapeList before = Doc()->AllShapes(), after = copy->AllShapes();
    ASSERT_EQ(after.size(), before.size());
    // Shapes are compared index by index, so their order has to survive saving as well as their
    // labels and bounds.
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i]->State().label, before[i]->State().label);
        const Box a = before[i]->Bounds(), b = after[i]->Bounds();
        EXPECT_NEAR(a.left, b.left, 1e-3);
        EXPECT_NEAR(a.top, b.top, 1e-3);
        EXPECT_NEAR(a.Width(), b.Width(), 1e-3);
    }
    EXPECT_FALSE(window.SaveFile((dir / "no/such/folder/x.svg").string()));
    EXPECT_FALSE(window.OpenFile((dir / "missing.svg").string()));
    // A failed save and a failed open each return false and show one message, which makes two.
    EXPECT_EQ(messages.Shown().size(), 2u);
}

TEST_F(HostWindowTest, ScreenshotShowsTheDrawingAndItsStones) {
    // Zooming changes the transform, so it has to come before the pixel positions below are worked
    // out.
    window.View().ZoomToFit();
    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    test::TempDir dir;
    EXPECT_TRUE(shot.save(QString::fromStdString((dir / "drawhost.png").string())));
    // A stone at angle 0 of the ring, drawn in its gold colour.
    const QImage canvas = window.View().Render(window.View().size());
    // The stone's centre is at SVG x = 105 + 62 = 167 and y = 128, which is 297 - 128 = 169 in the
    // document's upward Y. The centre is sampled because an edge pixel would be a blend and fail
    // the exact colour check.
    const QPointF stone = PixelOfSvg(105 + 62, 128);
    const QColor colour = canvas.pixelColor(stone.toPoint());
    EXPECT_EQ(colour, QColor(0xd4, 0xaf, 0x37));
    // The heart's fill.
    EXPECT_EQ(canvas.pixelColor(PixelOfSvg(105, 120).toPoint()), QColor(0xff, 0xd6, 0xe0));
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // Returning false passes the event on, so the widget still paints while it is being
        // counted.
        return false;
    }
};

// Lets the window work until it has painted, for at most a second.
bool PaintedSoon(const PaintCounter& counter) {
    // 100 rounds of 10 ms make up the second. qWait runs the event loop meanwhile; a plain sleep
    // would keep the paint event from being delivered.
    for (int wait = 0; wait < 100 && counter.paints == 0; ++wait) QTest::qWait(10);
    return counter.paints > 0;
}

TEST_F(HostWindowTest, ShowsWhatThePluginDoesToTheDrawingOnceRedrawsResume) {
    // The plug-in's window is open beside this one and works through the
    // host's objects, not through this window.
    auto app = window.App();
    PaintCounter counter;
    window.View().installEventFilter(&counter);
    QLabel* status = nullptr;
    for (QLabel* label : window.statusBar()->findChildren<QLabel*>())
        if (label->text().endsWith("selected")) status = label;
    ASSERT_NE(status, nullptr);
    // Paints still due from opening the window are let through first, so that they are not counted
    // as answers to the changes below.
    QTest::qWait(50);
    counter.paints = 0;
    ASSERT_FALSE(window.isWindowModified());

    app->SuspendRedrawSet(HostTrue);
    IVGShapePtr square = Doc()->CurrentLayerGet()->NewRectangle(5, 25, 25, 5, 0, 0, 0, 0);
    square->FillObjectGet()->SolidPaint(app->NewRGBColour(0, 0, 0));
    // Selects the heart alone, which is why the status later reads "1 selected" although a
    // rectangle was added too.
    Doc()->SetSelection({Named(L"Heart")});
    QTest::qWait(50);
    EXPECT_EQ(counter.paints, 0);  // nothing is drawn while redraws are suspended
    EXPECT_FALSE(window.isWindowModified());

    app->SuspendRedrawSet(HostFalse);
    EXPECT_TRUE(PaintedSoon(counter));
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_EQ(status->text(), "1 selected");
    const QImage shown = window.View().grab().toImage();
    // The rectangle spans 5 to 25 both ways, so (15, 15) is its middle. Black gives a grey value
    // near 0, white paper would give 255.
    EXPECT_LT(qGray(shown.pixel(PixelOf({15, 15}).toPoint())), 64);

    // Without a suspension a change is shown at once; a selection alone too.
    counter.paints = 0;
    Doc()->ClearSelection();
    EXPECT_TRUE(PaintedSoon(counter));
    EXPECT_EQ(status->text(), "0 selected");
    window.View().removeEventFilter(&counter);
}

TEST_F(HostWindowTest, TheDocumentKnowsWhatTheViewShows) {
    window.View().ZoomToFit();
    window.View().grab();  // paints the view
    const Box visible = Doc()->VisibleArea();
    const Point topLeft = window.View().ToDocument(QPointF(0, 0));
    // Uses the full width and height, not the last pixel's index, because the visible area reaches
    // to the outer edge of the view.
    const Point bottomRight = window.View().ToDocument(QPointF(window.View().width(), window.View().height()));
    EXPECT_NEAR(visible.left, topLeft.x, 1e-9);
    EXPECT_NEAR(visible.top, topLeft.y, 1e-9);
    EXPECT_NEAR(visible.right, bottomRight.x, 1e-9);
    EXPECT_NEAR(visible.bottom, bottomRight.y, 1e-9);
}

TEST_F(HostWindowTest, AnswersTheHostsWaitForAClick) {
    const QPointF at = PixelOf({50, 60});
    // The press is queued and not sent at once: it has to arrive while ClickWait below is running
    // the event loop. The references it captures stay valid because that call returns before they
    // go out of scope.
    QTimer::singleShot(0, &window.View(), [&] {
        QMouseEvent press(QEvent::MouseButtonPress, at, window.View().mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::ShiftModifier);
        QCoreApplication::sendEvent(&window.View(), &press);
    });
    double x = 0, y = 0;
    int shift = 0;
    EXPECT_EQ(Doc()->ClickWait(x, y, shift, 10, HostFalse, 301), ClickDone);
    EXPECT_NEAR(x, 50, 1e-6);
    EXPECT_NEAR(y, 60, 1e-6);
    EXPECT_EQ(shift, 1);
    // No second press is queued, so this wait can only run out.
    EXPECT_EQ(Doc()->ClickWait(x, y, shift, 1, HostFalse, 301), ClickTimedOut);
}

TEST_F(HostWindowTest, LoadsThePluginAndRegistersTheHost) {
    const std::filesystem::path library =
        std::filesystem::path(GLIMRA_BINARY_DIR) / "bin" / (std::string(build::PluginName) + ".so");
    ASSERT_TRUE(std::filesystem::exists(library)) << library;
    // A drive without the catalog: the plug-in answers with its own message box.
    test::TempDir drive;
    // Has to be set before the plug-in runs, so that it meets the empty drive.
    setenv("GLIMRA_DRIVE_C", drive.path().c_str(), 1);
    // The plug-in's box is modal and would hold up RunPlugin until somebody closed it. The closer
    // does that and keeps the text for the check below.
    test::ModalBoxCloser boxes;
    window.SetPluginLibrary(library);
    EXPECT_TRUE(window.RunPlugin());
    EXPECT_TRUE(window.Plugin().Loaded());
    EXPECT_EQ(window.Plugin().Calls(), 1);
    // The application object is there for the build's class identifier.
    EXPECT_EQ(CreateHostApplication(build::HostClassId), window.App());
    EXPECT_TRUE(window.RunPlugin());
    EXPECT_EQ(window.Plugin().Calls(), 2);
    // The plug-in's boxes do not pass through the host's message service, so an empty list means
    // that the host itself had nothing to report.
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(boxes.texts, std::vector<std::string>(2, "Can not find catalog!"));
    // The window says the plug-in was called.
    EXPECT_TRUE(window.statusBar()->currentMessage().contains("Glimra3")) << window.statusBar()->currentMessage().toStdString();
}

TEST(PluginLoaderTest, ReportsLibrariesThatCannotRun) {
    test::TempDir dir;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the loader tries the file. The file exists but is no library, which must give a
    // different message from a missing one.
    std::ofstream(dir / "not_a_library.so") << "text";
    PluginLoader loader(Application::Create());
    EXPECT_NE(loader.Run(dir / "missing.so").find("Cannot find"), std::string::npos);
    EXPECT_NE(loader.Run(dir / "not_a_library.so").find("Cannot load"), std::string::npos);
    EXPECT_FALSE(loader.Loaded());
    EXPECT_NE(PluginLoader::DefaultLibrary().string().find("DLL"), std::string::npos);
}

}  // namespace
}  // namespace glimra::drawhost::app
