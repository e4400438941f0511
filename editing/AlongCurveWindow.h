#pragma once
// The progress window of the along-curve command: "Wait..." while the
// stones are placed; it runs the command once and closes itself.
#include "shapes/ui/ProgressWindow.h"

namespace glimra::editing {

class TQX3AlongCurveFm : public shapes::ProgressWindow {
    Q_OBJECT
public:
    TQX3AlongCurveFm() = default;

protected:
    void RunWork() override;
};

}  // namespace glimra::editing
