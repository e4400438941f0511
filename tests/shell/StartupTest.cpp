// Start-up of the plug-in and the main window's life: folders, the missing
// catalog, saved values across a close and a new start, pane arrangement,
// position, keys and hints.
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <fstream>

#include "ui_TQX3MainFm.h"
#include "ShellFixture.h"
#include "shell/ImageList.h"
#include "controls/VortaSpinEdit.h"
#include "platform/IniFile.h"
#include "platform/ui/FormSettings.h"
#include "shapes/StoneFilter.h"
#include "shell/PreviewWindow.h"

namespace glimra::test {
namespace {

// Starts, closes and replaces the main window and checks what survives: folders, saved values,
// arrangement, position, focus order and status bar hints. State passes from one window to the
// next through the settings file, so tests either write keys before Start() or close a window and
// start again. A new Start() replaces the current window, which makes earlier references to it
// invalid. Failures are expected as recorded messages, with no exception leaving StartPlugin().
class StartupTest : public ShellFixture {
protected:
    // Writes to the settings file only; a window that is already open is not told, so this has to
    // run before Start().
    void WriteSetting(const char* section, const char* key, int value) {
        platform::WriteIniInteger(platform::ConfIniFileName, section, key, value);
    }
};

TEST_F(StartupTest, MissingCatalogShowsTheErrorAndLeavesTheWindowAlone) {
    shell::TQX3MainFm* first = &Start();
    std::filesystem::remove(drive / "Vorta" / "Glimra3" / "DLL" / build::ResourceLibraryName);
    messages.Clear();
    // Called directly because Start() returns whatever window exists or throws if there is none,
    // and would hide the outcome checked here.
    shell::StartPlugin();
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, "Can not find catalog!");
    EXPECT_EQ(messages.Shown()[0].style, platform::MessageStyle::StandardDialog);
    EXPECT_EQ(messages.Shown()[0].icon, platform::MessageIcon::Error);
    // The catalog check has to come before the old window is replaced; otherwise a failed start
    // would cost the user the window that still works.
    EXPECT_EQ(shell::MainWindow(), first);

    // With no earlier window to keep, the same failure must leave none at all.
    shell::FreeMainWindow();
    shell::StartPlugin();
    EXPECT_EQ(shell::MainWindow(), nullptr);
}

TEST_F(StartupTest, CreatesTheWorkingFoldersAndShowsTheWindowOnTop) {
    shell::TQX3MainFm& window = Start();
    for (const char* folder : {"Vorta/Glimra3/ini", "Vorta/Glimra3/img", "Vorta/temp"})
        EXPECT_TRUE(std::filesystem::is_directory(drive / folder)) << folder;
    EXPECT_TRUE(window.isVisible());
    // A modal window would block input to the application's other windows.
    EXPECT_FALSE(window.isModal());
    EXPECT_TRUE(platform::IsStayOnTop(&window));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(window.windowTitle(), "Glimra");
    EXPECT_TRUE(messages.Shown().empty());
    // The sample catalog: series chosen, every size and colour, row 0 current.
    EXPECT_EQ(Ui().FSeries->currentIndex(), 0);
    EXPECT_EQ(Ui().FSizes->currentIndex(), 0);
    EXPECT_EQ(Ui().FColors->currentIndex(), 0);
    EXPECT_GT(Ui().FStones->model()->rowCount(), 0);
    EXPECT_EQ(Ui().FStones->currentIndex().row(), 0);
}

TEST_F(StartupTest, ANewStartReplacesTheWindowWithTheValuesLastSaved) {
    {
        // The reference lives in its own block because the next start destroys this window.
        shell::TQX3MainFm& window = Start();
        Ui().ACF_dx->SetValue(2.5);
        Ui().FOrderCB->setCurrentIndex(3);
        Ui().ACF_OrderInside->setChecked(true);
        // Choose() runs the handler as a user's choice does, while the order box above is only set
        // from code; both values must be saved.
        Choose(Ui().ACF_MethodCB, 2);
        // Both tabs are moved away from page 0, so that finding them at 0 after the restart means
        // something.
        Ui().FilterPageControl->setCurrentIndex(1);
        Ui().FunctionPageControl->setCurrentIndex(3);
        window.close();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(shell::MainWindow(), &window);  // only hidden
    }
    // A QPointer turns null when its object is destroyed, which proves that the old window was
    // deleted and not merely hidden.
    QPointer<shell::TQX3MainFm> old = shell::MainWindow();
    shell::TQX3MainFm& window = Start();
    EXPECT_TRUE(old.isNull());
    EXPECT_DOUBLE_EQ(Ui().ACF_dx->Value(), 2.5);
    EXPECT_EQ(Ui().FOrderCB->currentIndex(), 3);
    // Restoring the check box must also run its effect: the acceleration inputs depend on
    // ACF_OrderInside, and the group below depends on the method in the same way.
    EXPECT_TRUE(Ui().ACF_AccelerationDX->isEnabled());
    EXPECT_TRUE(Ui().ACF_Metod3GB->isVisibleTo(&window));
    EXPECT_FALSE(Ui().ACF_Metod2GB->isVisibleTo(&window));
    // Always opens on the filter tab and the first command page.
    EXPECT_EQ(Ui().FilterPageControl->currentIndex(), 0);
    EXPECT_EQ(Ui().FunctionPageControl->currentIndex(), 0);

    // A window replaced while open saves nothing.
    Ui().ACF_dx->SetValue(7.0);
    // Starts again without a close, so the 7.0 never reaches the file and the 2.5 from the first
    // close returns.
    Start();
    EXPECT_DOUBLE_EQ(Ui().ACF_dx->Value(), 2.5);
}

TEST_F(StartupTest, ANewStartKeepsAnOpenPreviewWindow) {
    Start();
    shapes::ResultMode = 1;
    shell::ShowPreview();
    // Watches the preview through a QPointer, so a preview deleted by the second start shows up as
    // null instead of a dangling pointer.
    const QPointer<shell::TQX3PreviewFm> preview = shell::QX3PreviewFm;
    ASSERT_FALSE(preview.isNull());
    ASSERT_TRUE(preview->isVisible());
    Start();
    EXPECT_FALSE(preview.isNull());
    EXPECT_TRUE(preview->isVisible());
    // The fixture's TearDown has no step for the preview, so the test releases the one it opened.
    shell::ReleasePreview();
}

TEST_F(StartupTest, StoredArrangementPositionAndBadIndexes) {
    // 0 stands for stacked panes. The 0 for the minimize setting on the next line must be ignored,
    // as the index of 1 checked below shows.
    WriteSetting("Window", "InvisibleFormVerticalHorizontalView", 0);
    WriteSetting("Window", "InvisibleFormMinimizeMaximize", 0);
    // A left edge of 0 is valid as long as the top is not 0 as well; only the pair (0, 0) counts
    // as no stored position, as the next test shows.
    WriteSetting("Form", "Left", 0);
    WriteSetting("Form", "Top", 120);
    // Index 9 lies beyond the five entries of the order box and 99 beyond the series; both must
    // fall back to 0, not leave the box without a choice.
    WriteSetting("Filter", "FOrderCB", 9);
    WriteSetting("Filter", "FSeries", 99);
    shell::TQX3MainFm& window = Start();
    // Stacked panes with the width of one, both shown.
    EXPECT_EQ(window.width(), Ui().FilterCarier->width());
    EXPECT_EQ(Ui().FunctionCarier->x(), 0);
    // QRect::bottom() is the last row inside the pane, so the next pane starts one below it,
    // without a gap.
    EXPECT_EQ(Ui().FunctionCarier->y(), Ui().FilterCarier->geometry().bottom() + 1);
    EXPECT_EQ(window.height(), Ui().MainMenu->height() + Ui().FilterCarier->height() +
                                   Ui().FunctionCarier->height() + Ui().StatusBar->height());
    EXPECT_EQ(Ui().InvisibleFormMinimizeMaximize->currentIndex(), 1);
    // The menu item names the arrangement it would switch to, not the present one, so stacked
    // panes read "Horizontal view".
    EXPECT_EQ(Ui().Menu_VerticalHorizontalView->text(), "Horizontal view");
    const QImage sideBySide = Ui().Menu_VerticalHorizontalView->icon().pixmap(16, 16).toImage();
    EXPECT_FALSE(sideBySide.isNull());
    EXPECT_EQ(window.pos(), QPoint(0, 120));
    EXPECT_EQ(Ui().FOrderCB->currentIndex(), 0);
    EXPECT_EQ(Ui().FSeries->currentIndex(), 0);

    // The menu switches to panes side by side and back; "___" leaves only the menu.
    Ui().Menu_VerticalHorizontalView->trigger();
    // Side by side, the widths add up, while the height checked at the end counts only one pane.
    EXPECT_EQ(window.width(), Ui().FilterCarier->width() + Ui().FunctionCarier->width());
    EXPECT_EQ(Ui().Menu_VerticalHorizontalView->text(), "Vertical view");
    const QImage stacked = Ui().Menu_VerticalHorizontalView->icon().pixmap(16, 16).toImage();
    EXPECT_FALSE(stacked.isNull());
    // The icon has to change together with the text.
    EXPECT_NE(stacked, sideBySide);
    Ui().Menu_MinimizeMaximize->trigger();
    // Minimized, the window is exactly as high as its menu; the second trigger must bring back the
    // full height.
    EXPECT_EQ(window.height(), Ui().MainMenu->height());
    Ui().Menu_MinimizeMaximize->trigger();
    EXPECT_EQ(window.height(), Ui().MainMenu->height() + Ui().FilterCarier->height() + Ui().StatusBar->height());
}

TEST_F(StartupTest, NoStoredPositionLeavesItToTheSystem) {
    WriteSetting("Form", "Left", 0);
    WriteSetting("Form", "Top", 0);
    shell::TQX3MainFm& window = Start();
    // Where the system puts a window cannot be known in advance, so the position for a stored (0,
    // 0) is kept and compared with the one for an empty value.
    const QPoint placed = window.pos();
    shell::FreeMainWindow();
    platform::IniFile file;
    // The file is loaded first so that saving it changes only this key. The text interface is
    // needed because an empty value cannot be written as an integer.
    file.Load(platform::ConfIniFileName);
    file.WriteString("Form", "Left", "");
    file.Save(platform::ConfIniFileName);
    EXPECT_EQ(Start().pos(), placed);
}

TEST_F(StartupTest, EscClosesAndSavesShiftTabMovesBack) {
    shell::TQX3MainFm& window = Start();
    // Focus changes take effect only in the active window, so it is activated and the events are
    // processed before the focus is read.
    window.activateWindow();
    Ui().ACF_gap->SetValue(1.25);
    Ui().ACF_dx->setFocus();
    QApplication::processEvents();
    QWidget* start = QApplication::focusWidget();
    ASSERT_EQ(start, Ui().ACF_dx);
    QTest::keyClick(start, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    EXPECT_NE(next, start);
    // Shift is sent as a key press of its own before Backtab, in the order a keyboard delivers
    // them.
    QTest::keyPress(next, Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), start);

    // Sent to the focused input, not to the window, so Esc must work from inside a control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    platform::IniFile file;
    ASSERT_TRUE(file.Load(platform::ConfIniFileName));
    // Read from the file, not from the window: Esc has to save as a close does, not just hide.
    EXPECT_EQ(file.ReadString("Line", "ACF_gap", ""), "1.25");
    EXPECT_EQ(file.ReadString("Filter", "FList", ""), "0");
    EXPECT_NE(file.ReadString("Form", "Top", ""), "");
}

TEST_F(StartupTest, HintsOfButtonsAndBoxesShowInTheStatusBar) {
    Start();
    // Enter and leave events are sent directly, so the test does not depend on where the mouse
    // pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(Ui().ACF_StonesCreate, &enter);
    EXPECT_EQ(Ui().StatusBar->currentMessage(), "Create stones in document");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Ui().ACF_StonesCreate, &leave);
    EXPECT_EQ(Ui().StatusBar->currentMessage(), "");
    QApplication::sendEvent(Ui().FOrderCB, &enter);
    EXPECT_EQ(Ui().StatusBar->currentMessage(), "Select order for selected stones");
    // No leave event is sent for the order box first, so the new hint has to replace the old one
    // by itself.
    QApplication::sendEvent(Ui().ToolButton1, &enter);
    EXPECT_EQ(Ui().StatusBar->currentMessage(), "Show preview window");
}

// The controls' names are the settings file's keys: a close writes every one.
TEST_F(StartupTest, CloseWritesEveryKeyInItsSection) {
    // Renaming a control changes its key, and values saved under the old name would no longer be
    // found. This table has to be kept in step with the form.
    const std::pair<const char*, std::vector<const char*>> sections[] = {
        {"Filter", {"FSeries", "FSizes", "FColors", "FDrawStonesCB", "FOrderCB", "FRotateCB", "FFixIntersectionsCB",
                    "FDetectSharpNodesCB", "FUnitsCB"}},
        {"Line", {"ACF_MethodCB", "ACF_dx", "ACF_OrderInside", "ACF_ContourDirection", "ACF_ContourSteps",
                  "ACF_ContourCorner", "ACF_dy", "ACF_gap", "ACF_AccelerationDX", "ACF_AccelerationDY",
                  "ACF_OffsetSteps", "ACF_OffsetDy", "ACF_OffsetReverse"}},
        {"Fill", {"FLF_MethodCB", "FLF_dy", "FLF_gap", "FLF_dx", "FL1F_AutoMatch", "FL1F_Angle", "FL2F_Angle",
                  "FL3F_ContourCorners", "FL4F_WithFill", "FL5F_ContourSteps", "FL5F_StyleCB", "FL6F_MethodCB",
                  "FL6F_CenterOnRotation", "FL6F_MethodParameter", "FL7F_RandomStonesCount", "FL7F_MetodCB"}},
        {"Edit", {"EDF_IntersectionsDistance", "TLS_ModelCB", "TLS_TextureCB", "TLS_TextureTilingCB"}},
        {"Window", {"InvisibleFormVerticalHorizontalView"}},
        {"Form", {"Left", "Top"}},
    };
    // One start and close on default values must be enough; no control is touched beforehand. The
    // fallback "missing" used below tells an absent key from one stored empty.
    Start().close();
    platform::IniFile file;
    ASSERT_TRUE(file.Load(platform::ConfIniFileName));
    for (const auto& [section, keys] : sections)
        for (const char* key : keys)
            EXPECT_NE(file.ReadString(section, key, "missing"), "missing") << section << ' ' << key;
    // Never saved: the start always shows both panes.
    EXPECT_EQ(file.ReadString("Window", "InvisibleFormMinimizeMaximize", "missing"), "missing");
}

// A settings file that cannot be written loses neither the favourites nor
// the close, and says so once.
TEST_F(StartupTest, UnwritableSettingsStillSaveFavouritesAndHide) {
    UseCatalog(FilterCatalog());
    shell::TQX3MainFm& window = Start();
    SelectRows(Ui().FStones, {1});
    // The favourite is added before the file is blocked, so it is already waiting to be saved when
    // the close fails to write the settings.
    window.FStonesPU_AddToFavoritesClick();
    std::filesystem::create_directories(IniPath());  // a folder where the file should be
    window.close();
    EXPECT_FALSE(window.isVisible());
    std::size_t warnings = 0;
    // Each matching message adds one, so the count catches a warning repeated for every key or
    // section as well as one that never came.
    for (const auto& shown : messages.Shown()) warnings += shown.text == "The settings could not be saved.";
    EXPECT_EQ(warnings, 1u);
    // One favourite takes four bytes, so this size means exactly the selected stone was written.
    EXPECT_EQ(std::filesystem::file_size(drive / "Vorta" / "Glimra3" / "ini" / "Favorite.cat"), 4u);
}

// Pictures that cannot be read leave blank thumbnails in their places, and
// a failure inside the start is shown, never thrown into the host.
TEST_F(StartupTest, UnreadablePicturesKeepTheListsAlignedAndFailuresAreShown) {
    auto lib = FilterCatalog();
    const auto img = drive / "Vorta" / "Glimra3" / "img";
    std::filesystem::create_directories(img);
    // The file exists but holds plain text, so opening it succeeds and decoding fails; the texture
    // below covers a picture that does not exist at all.
    std::ofstream(img / "broken.jpg") << "not a picture";
    // The colour is changed in a local object and has to be set back into the library. All edits
    // must precede UseCatalog, which takes over ownership.
    catalog::TOneColor red = lib->GetColor(0);
    red.JPGName = "broken.jpg";
    lib->SetColor(0, red);
    catalog::TOneTexture texture;
    texture.ID = 1;
    texture.Name = "Missing";
    texture.PNGName = "NoSuchResource";
    lib->AddTexture(texture);
    UseCatalog(std::move(lib));
    shell::TQX3MainFm& window = Start();
    // The catalog has three colours, so there must still be three thumbnails. Dropping the
    // unreadable one would shift every later picture to the wrong entry.
    EXPECT_EQ(window.FindImageList("FStonesImageList")->Count(), 3);
    EXPECT_EQ(window.FindImageList("TLS_TextureCBImageList")->Count(), 1);
    EXPECT_EQ(Ui().TLS_TextureCB->count(), 1);
    EXPECT_GE(window.FindImageList("FColorsImageList")->Count(), 1);  // the broken file's entry stays
    EXPECT_TRUE(messages.Shown().empty());

    // Deletes the catalog and leaves the global pointer null, which makes the next start fail from
    // within.
    UseCatalog(nullptr);
    // Removes the open window so that the null check at the end shows what the failed start left
    // behind.
    shell::FreeMainWindow();
    EXPECT_NO_THROW(shell::StartPlugin());
    // No clear is needed here, because the list was just found empty; the single message comes
    // from the failed start.
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].caption, "Glimra");
    EXPECT_EQ(shell::MainWindow(), nullptr);
}

TEST_F(StartupTest, LeavingTheWindowClearsTheStatusBar) {
    shell::TQX3MainFm& window = Start();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(Ui().ACF_StonesCreate, &enter);
    ASSERT_EQ(Ui().StatusBar->currentMessage(), "Create stones in document");
    QEvent leave(QEvent::Leave);
    // The leave event goes to the window, not to the button, as when the pointer moves out so fast
    // that the button gets none of its own.
    QApplication::sendEvent(&window, &leave);
    EXPECT_EQ(Ui().StatusBar->currentMessage(), "");
}

TEST_F(StartupTest, ShiftTabWithAMouseButtonHeldMovesForward) {
    shell::TQX3MainFm& window = Start();
    window.activateWindow();
    Ui().ACF_dx->setFocus();
    QApplication::processEvents();
    QWidget* start = QApplication::focusWidget();
    ASSERT_EQ(start, Ui().ACF_dx);
    // Moves one step on first, so that back, staying and forward lead to three different widgets.
    QTest::keyClick(start, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, start);
    QTest::mousePress(Ui().StatusBar, Qt::LeftButton);
    // Makes sure the simulated press has reached the application's button state; without it the
    // test would only repeat the ordinary Shift+Tab case.
    ASSERT_EQ(QApplication::mouseButtons(), Qt::LeftButton);
    QTest::keyPress(next, Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    // Released before the checks, so that a failure cannot leave the button held for later tests.
    QTest::mouseRelease(Ui().StatusBar, Qt::LeftButton);
    // Neither the starting input nor the one after it has the focus, so the focus went on to
    // another control instead of back.
    EXPECT_NE(QApplication::focusWidget(), start);
    EXPECT_NE(QApplication::focusWidget(), next);
}

TEST_F(StartupTest, StoneThumbnailPictureCoversTheFrame) {
    auto lib = FilterCatalog();
    const auto img = drive / "Vorta" / "Glimra3" / "img";
    std::filesystem::create_directories(img);
    // A plain colour makes every pixel of the thumbnail predictable, whatever scaling is applied.
    QImage green(24, 24, QImage::Format_RGB32);
    green.fill(QColor(0, 160, 0));
    ASSERT_TRUE(green.save(QString::fromStdString((img / "green.jpg").string()), "JPG", 100));
    // Colour 0 gets a readable picture and colour 1 a broken one, so thumbnails 0 and 1 show both
    // outcomes side by side.
    catalog::TOneColor red = lib->GetColor(0);
    red.JPGName = "green.jpg";
    lib->SetColor(0, red);
    catalog::TOneColor blue = lib->GetColor(1);
    blue.JPGName = "broken.jpg";
    lib->SetColor(1, blue);
    std::ofstream(img / "broken.jpg") << "not a picture";
    UseCatalog(std::move(lib));
    shell::TQX3MainFm& window = Start();
    const shell::ImageList* list = window.FindImageList("FStonesImageList");
    ASSERT_GE(list->Count(), 2);
    // Draws onto a red ground, so any pixel that the thumbnail leaves uncovered keeps a high red
    // value and fails the checks below.
    auto thumbnail = [&](int index) {
        QImage image(list->Width(), list->Height(), QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter painter(&image);
        list->Draw(painter, 0, 0, index);
        return image;
    };
    const QImage picture = thumbnail(0);
    const QImage blank = thumbnail(1);
    // The last column is also used as the last row, which relies on square thumbnails.
    const int last = list->Width() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
        // JPEG is lossy, so the green of 160 is tested with limits instead of an exact value. The
        // corners are where a frame would show if it were drawn over the picture.
        EXPECT_GT(qGreen(picture.pixel(corner)), 120) << corner.x() << "," << corner.y();
        EXPECT_LT(qRed(picture.pixel(corner)), 60) << corner.x() << "," << corner.y();
        // Without a picture, the black frame reaches the corners and the middle stays white.
        EXPECT_EQ(blank.pixel(corner), qRgb(0, 0, 0)) << corner.x() << "," << corner.y();
    }
    EXPECT_EQ(blank.pixel(last / 2, last / 2), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace glimra::test
