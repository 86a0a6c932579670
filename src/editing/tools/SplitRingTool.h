#pragma once

// The gaps of split rings while their editor is shown: the mouse over a gap selects it, a press
// picks the selected gaps up and they follow the mouse along their ring edge until the next. A
// drag with the button held ends at its release: the moves are logged there.

#include "editing/tools/DieTool.h"

namespace tess::dietools {

class ToolSteps;

class SplitRingTool {
public:
    explicit SplitRingTool(ToolSteps &t) : t_(t) {}
    // True when the press ends there.
    bool press(const ToolEvent &e);
    void move(const ToolEvent &e);
    void release(const ToolEvent &e);

private:
    ToolSteps &t_;
    float dragX_ = 0, dragY_ = 0;
};

} // namespace tess::dietools
