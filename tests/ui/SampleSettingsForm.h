#pragma once
// A window with every kind of control the settings walk knows, laid out in
// forms/SampleSettingsFm.ui.
#include <memory>

#include "platform/ui/Form.h"

namespace Ui {
class SampleSettingsFm;
}

namespace glimra::test {

class SampleSettingsForm : public platform::Form {
    Q_OBJECT
public:
    SampleSettingsForm();
    ~SampleSettingsForm() override;

    std::unique_ptr<Ui::SampleSettingsFm> ui;
};

}  // namespace glimra::test
