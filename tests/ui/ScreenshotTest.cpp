#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <filesystem>

#include "SampleSettingsForm.h"
#include "controls/VortaSpinEdit.h"
#include "glimra/build_config.h"
#include "ui_SampleSettingsFm.h"

namespace glimra::test {
namespace {

// Renders the sample window as a person sees it, one group of inputs in
// millimetres and one switched to inches, into the build tree.
TEST(Screenshot, NumericInputsInMillimetresAndInches) {
    SampleSettingsForm form;
    form.ApplyWindowConventions(false);
    controls::SetSpinEditUnits(form.ui->InGroup, controls::ctInch, 2);
    form.show();
    QApplication::processEvents();

    EXPECT_EQ(form.ui->MmWidth->text(), "25.40");
    EXPECT_EQ(form.ui->InWidth->text(), "1.0000");
    EXPECT_EQ(form.ui->InGap->text(), "0.0197");
    EXPECT_EQ(form.ui->InCount->text(), "5");  // counts do not follow the unit
    EXPECT_EQ(form.ui->InAngle->text(), "45.0");

    const QImage shot = form.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const std::filesystem::path folder = std::filesystem::path(GLIMRA_BINARY_DIR) / "artifacts";
    std::filesystem::create_directories(folder);
    const auto file = folder / (build::SpinButtons ? "numeric-inputs-x86.png" : "numeric-inputs-x64.png");
    ASSERT_TRUE(shot.save(QString::fromStdString(file.string()), "PNG"));
}

}  // namespace
}  // namespace glimra::test
