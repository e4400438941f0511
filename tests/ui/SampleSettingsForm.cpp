/*
 * Creates the generated Ui object and has it fill the window with controls.
 */
#include "SampleSettingsForm.h"

#include "ui_SampleSettingsFm.h"

namespace glimra::test {

SampleSettingsForm::SampleSettingsForm() : ui(std::make_unique<Ui::SampleSettingsFm>()) { ui->setupUi(this); }

// Defined here because unique_ptr needs the complete Ui class to delete it.
SampleSettingsForm::~SampleSettingsForm() = default;

}  // namespace glimra::test
