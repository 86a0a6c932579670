#pragma once

// The step-and-repeat pick: the pad under the mouse, taken by the dialog at the release.

#include "editing/tools/DieTool.h"

namespace tess::dietools {

class ToolSteps;

class StepRepeatTool : public DieTool {
public:
    explicit StepRepeatTool(ToolSteps &t) : t_(t) {}
    void move(const ToolEvent &e) override;
    bool releaseFirst(const ToolEvent &e) override;

private:
    ToolSteps &t_;
};

} // namespace tess::dietools
