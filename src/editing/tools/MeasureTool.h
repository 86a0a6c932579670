#pragma once

// The measure tool: a line from the press, its length and sides read out as it is dragged and
// logged at the release.

#include "editing/tools/DieTool.h"

namespace tess::dietools {

class ToolSteps;

class MeasureTool : public DieTool {
public:
    explicit MeasureTool(ToolSteps &t) : t_(t) {}
    void press(const ToolEvent &e) override;
    void move(const ToolEvent &e) override;
    bool releasePlain(const ToolEvent &e) override;
    void navigationEnded() override;

private:
    ToolSteps &t_;
};

} // namespace tess::dietools
