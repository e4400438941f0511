#pragma once
// The progress window of the fills: "Wait..." while one fill runs; it runs
// the fill once and closes itself.
#include "shapes/ui/ProgressWindow.h"

namespace glimra::fills {

class TQX3FillFm : public shapes::ProgressWindow {
    Q_OBJECT
public:
    TQX3FillFm() = default;

protected:
    void RunWork() override;
};

}  // namespace glimra::fills
