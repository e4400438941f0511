#pragma once
// The About window: the product picture, the version, "Check for updates".
#include <memory>

#include "platform/ui/Form.h"

namespace Ui {
class TQX3AboutFm;
}

namespace glimra::shell {

class TQX3AboutFm : public platform::Form {
    Q_OBJECT
public:
    explicit TQX3AboutFm(QWidget* owner);
    ~TQX3AboutFm() override;

    std::unique_ptr<Ui::TQX3AboutFm> ui;

protected:
    void FormActivate() override;
};

// Shows the About window modally over owner; owner drops always-on-top meanwhile.
void ShowAbout(QWidget* owner);

}  // namespace glimra::shell
