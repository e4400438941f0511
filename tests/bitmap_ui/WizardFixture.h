#pragma once
// The stand-in host with a document holding a photograph, drive C: of its
// own, and the wizard started on the selected picture as the main window
// starts it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <fstream>
#include <gtest/gtest.h>

#include "commands/Artifacts.h"
#include "commands/CommandFixture.h"
#include "controls/VortaSpinEdit.h"
#include "fills/BitmapExport.h"
#include "fills/BitmapPlacement.h"
#include "fills/ui/BitmapFillWizard.h"
#include "platform/WinPath.h"
#include "support/ScopedDriveC.h"

namespace glimra::test {

// The photograph's place in the document, millimetres, Y up.
inline constexpr double PictureLeft = 10.0;
inline constexpr double PictureBottom = 20.0;
inline constexpr double PictureWidth = 51.2;
inline constexpr double PictureHeight = 60.0;

class WizardTest : public ::testing::Test {
protected:
    ScopedDriveC drive;
    CommandHost host;
    TempDir files;
    int previews = 0;
    int filterBuilds = 0;
    shapes::TFilterStones chosen = FilterOf({Stone1mm, Stone2mm, Stone3mm});

    void SetUp() override { OpenPictureDocument(); }
    void TearDown() override { fills::ReleaseBitmapFillWizard(); }

    // A drawing with the photograph and, apart from it, a small circle;
    // the photograph is selected.
    void OpenPictureDocument() {
        const std::string photo = (TestDataDir() / "bitmap" / "grace_hopper.jpg").string();
        const std::filesystem::path svg = files / "photo.svg";
        // SVG has Y down: the page is 120 mm high, the picture's top at 120 - 80.
        std::ofstream(svg) << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
                              " width=\"150mm\" height=\"120mm\" viewBox=\"0 0 150 120\">\n"
                              "<image x=\"10\" y=\"40\" width=\"51.2\" height=\"60\" xlink:href=\""
                           << photo
                           << "\"/>\n<circle cx=\"120\" cy=\"60\" r=\"10\" fill=\"#336699\"/>\n</svg>\n";
        host.app->CloseDocument(host.doc);
        host.doc = host.app->OpenSvg(svg.string());
        SelectPicture();
    }
    void SelectPicture() {
        for (const drawhost::ShapePtr& shape : host.DrawingShapes())
            if (shape->State().kind == hostapi::ShapeBitmap) host.Select({shape});
    }

    fills::BitmapWizardStart Start(int units = 0) {
        return {units, [this] {
                    ++filterBuilds;
                    shapes::StoneFilter = shapes::CopyStoneFilter(chosen);
                },
                [this] { ++previews; }};
    }
    fills::TQX3BitmapFillFm* Open(int units = 0) {
        fills::ShowBitmapFillWizard(Start(units));
        QApplication::processEvents();
        return fills::BitmapFillWizardWindow();
    }

    template <class T>
    static T* Control(QWidget* window, const char* name) {
        T* control = window->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static void Click(QWidget* window, const char* name) {
        Control<QPushButton>(window, name)->click();
        QApplication::processEvents();
    }
    static bool Enabled(QWidget* window, const char* name) { return Control<QWidget>(window, name)->isEnabled(); }

    // The exported picture of the selection, as the host wrote it.
    static QImage ExportedPicture() {
        return QImage(QString::fromStdString(platform::MapPath(fills::SelectionBitmapFileName).string()));
    }

    static std::filesystem::path SaveScreenshot(QWidget* window, const std::string& name) {
        const std::filesystem::path dir = std::filesystem::path(GLIMRA_ARTIFACT_DIR) / "bitmap_ui";
        std::filesystem::create_directories(dir);
        const std::filesystem::path file = dir / (name + ".png");
        window->grab().save(QString::fromStdString(file.string()));
        return file;
    }
};

}  // namespace glimra::test
