// Pictures of the main window and the About window for a person to look at.
#include <QPixmap>
#include <QTest>

#include "ui_TQX3AboutFm.h"
#include "ui_TQX3MainFm.h"
#include "ShellFixture.h"
#include "platform/ui/FormSettings.h"
#include "shell/AboutForm.h"

namespace glimra::test {
namespace {

// Saves pictures of the main window, its open colour list and the About window as PNG files, and
// fails only when a window, popup or file does not come about; the look itself is not compared.
// Each main window case writes its settings first and then starts the window, which reads them.
// ArtifactPath creates the output folder on demand, so the tests can run in any order.
std::filesystem::path ArtifactPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(GLIMRA_ARTIFACT_DIR) / "shell";
    std::filesystem::create_directories(dir);
    return dir / (name + ".png");
}

// Renders the widget itself, not the screen, so other windows cannot cover it. Returns false if
// the file cannot be written.
bool Save(QWidget& window, const std::string& name) {
    return window.grab().save(QString::fromStdString(ArtifactPath(name).string()));
}

class ScreenshotTest : public ShellFixture {};

TEST_F(ScreenshotTest, MainWindowInBothArrangementsScalesAndUnits) {
    struct Case {
        const char* name;
        int scale;
        int arrangement;  // 0 stacked, 1 side by side
        int units;        // 0 mm, 1 inch
        int page;
    };
    const Case cases[] = {{"main_horizontal_100_mm", 100, 1, 0, 0},
                          {"main_vertical_100_inch", 100, 0, 1, 1},
                          {"main_horizontal_150_mm_fill", 150, 1, 0, 1},
                          {"main_vertical_150_inch", 150, 0, 1, 0},
                          {"main_edit_page", 100, 1, 0, 2},
                          {"main_search_page", 100, 1, 0, 3},
                          {"main_tools_page", 100, 1, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing a window saves its own values, so each case writes every setting it depends on
        // again.
        platform::WriteIniInteger(platform::ConfIniFileName, "Window", "FormScaleFactor", c.scale);
        platform::WriteIniInteger(platform::ConfIniFileName, "Window", "InvisibleFormVerticalHorizontalView",
                                  c.arrangement);
        platform::WriteIniInteger(platform::ConfIniFileName, "Filter", "FUnitsCB", c.units);
        // Line method 1 and Fill method 5 have option groups of their own, so the pictures show
        // more than the main groups.
        platform::WriteIniInteger(platform::ConfIniFileName, "Line", "ACF_MethodCB", 1);
        platform::WriteIniInteger(platform::ConfIniFileName, "Fill", "FLF_MethodCB", 5);
        // Must come after the factor is written and before the window is built.
        platform::LoadFormScaleFactor();
        shell::TQX3MainFm& window = Start();
        Ui().FunctionPageControl->setCurrentIndex(c.page);
        SelectRows(Ui().FStones, {0, 2});
        QApplication::processEvents();
        EXPECT_TRUE(Save(window, c.name));
        window.close();
    }
    // Puts the scale back to 100, so that the factor of the last cases does not stay loaded for
    // later tests.
    platform::WriteIniInteger(platform::ConfIniFileName, "Window", "FormScaleFactor", 100);
    platform::LoadFormScaleFactor();
}

TEST_F(ScreenshotTest, OpenColourListAndAboutWindow) {
    shell::TQX3MainFm& window = Start();
    Ui().FColors->showPopup();
    QApplication::processEvents();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->grab().save(QString::fromStdString(ArtifactPath("colour_list").string())));
    Ui().FColors->hidePopup();

    shell::TQX3AboutFm about(&window);
    about.show();
    about.activateWindow();
    // The version is written when the window becomes active.
    EXPECT_TRUE(QTest::qWaitFor([&] { return about.ui->VersionLabel->text() != "Version: "; }, 2000));
    // Checks only the start of the text; whatever follows the version number is left open.
    EXPECT_EQ(about.ui->VersionLabel->text().toStdString().rfind("Version: 4.0.0.0", 0), 0u);
    EXPECT_TRUE(Save(about, "about"));
}

}  // namespace
}  // namespace glimra::test
