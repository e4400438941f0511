// The desktop window keeps the designer's work: Save, the modified mark,
// the question before changes are lost, and its own command line.
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "drawhost/Application.h"
#include "drawhost/app/CommandLine.h"
#include "drawhost/app/HostWindow.h"
#include "glimra/build_config.h"
#include "hostapi/HostApi.h"
#include "platform/MessageService.h"
#include "support/TempDir.h"

namespace glimra::drawhost::app {
namespace {

using namespace hostapi;

// Each test edits its own copy of the sample in a temporary directory, so saving never touches the
// source tree. Changes and saves go in as key presses and closing as a close event, so the
// window's own handling is what gets tested.
class WorkProtectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(std::string(GLIMRA_SOURCE_DIR) + "/resources/samples/welcome.svg", drawing);
        window.resize(800, 600);
        window.show();
        window.activateWindow();
        // Key shortcuts work only in the active window, so the tests cannot start pressing keys
        // before this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(window.OpenFile(drawing.string()));
        // Drops whatever was recorded while opening, so each test counts its own messages only.
        messages.Clear();
    }
    std::shared_ptr<Document> Doc() { return window.App()->ActiveDocument(); }
    // Deletes the drawing's first shape with the Delete key.
    void Change() {
        // Needs a first layer with at least one shape, since front() on an empty list is
        // undefined.
        Doc()->Select(Doc()->Layers()[0]->Shapes().front());
        QTest::keyClick(&window, Qt::Key_Delete);
    }
    bool Closes() {
        QCloseEvent event;
        // sendEvent delivers the event directly and returns after the window has answered. The
        // window is asked but not really hidden or destroyed, so a test can ask several times.
        QCoreApplication::sendEvent(&window, &event);
        return event.isAccepted();
    }

    // The directory comes first because the drawing's path is built from it, and the window last
    // so that it is destroyed before the messages and the files it uses.
    glimra::test::TempDir temp;
    std::filesystem::path drawing = temp / "mine.svg";
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scopedMessages{messages};
    HostWindow window{Application::Create()};
};

TEST_F(WorkProtectionTest, CtrlSSavesUnderTheDrawingsNameAndClearsTheMark) {
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_TRUE(window.windowTitle().contains("mine.svg"));
    const auto before = std::filesystem::last_write_time(drawing);
    Change();
    EXPECT_TRUE(window.isWindowModified());
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_TRUE(messages.FileDialogs().empty());  // no name asked for
    // Not strictly later: where file times are coarse, a quick save can carry the same time as the
    // copy.
    EXPECT_GE(std::filesystem::last_write_time(drawing), before);
    auto app = Application::Create();
    // A separate application reads the file back, so equal counts show that the deletion reached
    // the disk.
    EXPECT_EQ(app->OpenSvg(drawing.string())->AllShapes().size(), Doc()->AllShapes().size());
}

TEST_F(WorkProtectionTest, TheTitleFollowsSaveAs) {
    const std::string other = (temp / "copy.svg").string();
    // The answer is queued before the key press, because the save dialog asks for it during that
    // call.
    messages.QueueFileName(other);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(window.windowTitle().contains("copy.svg")) << window.windowTitle().toStdString();
    EXPECT_TRUE(std::filesystem::exists(other));
}

TEST_F(WorkProtectionTest, ChangesAreNotLostWithoutAQuestion) {
    EXPECT_TRUE(Closes());  // nothing changed: no question
    EXPECT_TRUE(messages.Shown().empty());
    Change();
    // The order of the cases matters. Cancel and No leave the drawing modified, so the next case
    // is asked again without a new change; Yes saves and clears the mark, so it has to come last.
    struct Case {
        platform::MessageResult answer;
        bool closes;
        bool saved;
    } cases[] = {{platform::MessageResult::Cancel, false, false},
                 {platform::MessageResult::No, true, false},
                 {platform::MessageResult::Yes, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        messages.Clear();
        messages.QueueAnswer(c.answer);
        EXPECT_EQ(Closes(), c.closes);
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].caption, "drawhost");
        EXPECT_EQ(messages.Shown()[0].buttons, platform::MessageButtons::YesNoCancel);
        // After No the window may close but nothing was written, so the mark stays; only Yes
        // clears it.
        EXPECT_EQ(window.isWindowModified(), !c.saved);
    }
    // Opening another drawing asks too; cancelling keeps this one.
    Change();
    messages.Clear();
    messages.QueueAnswer(platform::MessageResult::Cancel);
    const auto kept = Doc();
    EXPECT_FALSE(window.OpenFile(drawing.string()));
    // The same path was asked for, so the name would prove nothing. Comparing the document objects
    // shows that the open drawing was not replaced.
    EXPECT_EQ(Doc(), kept);
}

TEST_F(WorkProtectionTest, TheHostsOwnMessagesCarryItsName) {
    window.OpenFile((temp / "missing.svg").string());
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].caption, "drawhost");
}

// Opened before the window is shown, as from the command line: the first
// fit waits for the window's size, and shows the page of the drawing's size
// with what lies on it.
TEST(FirstView, FitsThePageOfTheDrawingOnceTheWindowHasItsSize) {
    glimra::test::TempDir temp;
    const std::string file = (temp / "wide.svg").string();
    // The page is 80 by 20 with a red rectangle on it and a blue one far outside, which would
    // shrink the view badly if the fit took it in.
    std::ofstream(file) << "<svg width='80mm' height='20mm' viewBox='0 0 80 20'>"
                           "<rect x='10' y='5' width='60' height='10' fill='red'/>"
                           "<rect x='500' y='500' width='10' height='10' fill='blue'/></svg>";
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scopedMessages{messages};
    HostWindow window{Application::Create()};
    ASSERT_TRUE(window.OpenFile(file));
    window.resize(900, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Canvas& canvas = window.View();
    // The red rectangle (not the blue one off the page) fills the view's width.
    const QRectF red = canvas.ToPixels().mapRect(QRectF(10, 5, 60, 10));
    // Red is 60 of the page's 80 wide, so fitting the bare page width would give it 75 percent at
    // most. Fitting everything from 10 to 510 would give it about 12 percent.
    EXPECT_GT(red.width(), canvas.width() * 0.8);
    EXPECT_TRUE(canvas.rect().contains(red.toRect()));
    const QImage picture = canvas.Render(canvas.size());
    const QRectF page = canvas.ToPixels().mapRect(QRectF(0, 0, 80, 20));
    // The page centre (40, 10) lies inside the red rectangle, which spans 10 to 70 and 5 to 15,
    // whether Y runs up or down.
    EXPECT_EQ(picture.pixel(page.center().toPoint()), qRgb(255, 0, 0));
    // Beyond the page's own corner, no page is drawn.
    const QPoint beyond = (page.topRight() + QPointF(5, -5)).toPoint();
    // The view is fitted closely, so this point may fall outside the picture, where there is no
    // pixel to read.
    if (canvas.rect().contains(beyond)) {
        EXPECT_NE(picture.pixel(beyond), qRgb(255, 255, 255));
    }
    // On a screen of twice the pixels the picture is drawn at that size.
    EXPECT_EQ(canvas.Render(QSize(100, 50), 2.0).size(), QSize(200, 100));
}

TEST(HostCommandLine, TakesItsOwnOptionsAndLeavesQtsAlone) {
    // The cases cover both spellings of the library option, Qt options left in place with their
    // values, "--" making a name with a leading dash a drawing, and an option whose value is
    // missing, which has to be reported as a problem.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> drawings;
        std::optional<std::string> library;
        std::vector<std::string> left;
        bool problem;
    } cases[] = {
        {{"a.svg", "--plugin-library", "lib.so"}, {"a.svg"}, "lib.so", {}, false},
        {{"--plugin", "old.so", "-platform", "offscreen", "b.svg", "-reverse"},
         {"b.svg"}, "old.so", {"-platform", "offscreen", "-reverse"}, false},
        {{"--plugin-library=x.so", "--", "-dash.svg"}, {"-dash.svg"}, "x.so", {}, false},
        {{"--plugin-library"}, {}, std::nullopt, {}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> storage{"drawhost"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        // The pointers are taken once storage is complete, since adding to it later could move the
        // strings. They must be writable and outlive the call, as argv is edited in place.
        for (std::string& arg : storage) argv.push_back(arg.data());
        argv.push_back(nullptr);
        // Counts the program name but not the closing null pointer, as main would receive it.
        int argc = static_cast<int>(storage.size());
        const HostOptions options = TakeHostOptions(argc, argv.data());
        EXPECT_EQ(options.drawings, c.drawings);
        EXPECT_EQ(options.pluginLibrary, c.library);
        EXPECT_EQ(!options.problem.empty(), c.problem);
        // The call lowers argc to what it left behind. In the second case 7 arguments become 4:
        // the program name, "-platform", "offscreen" and "-reverse".
        std::vector<std::string> left(argv.begin() + 1, argv.begin() + argc);
        EXPECT_EQ(left, c.left);
    }
}

}  // namespace
}  // namespace glimra::drawhost::app
