#pragma once

// Renumbering by the mouse: the automatic one counts round the die from the pad picked as pin
// 1; the manual one gives each clicked pad the next number.

#include "editing/tools/DieTool.h"

namespace tess::dietools {

class ToolSteps;

class AutoRenumberTool : public DieTool {
public:
    explicit AutoRenumberTool(ToolSteps &t) : t_(t) {}
    void press(const ToolEvent &e) override;
    void move(const ToolEvent &e) override;

    // AutoRenumber with PickedPads[0] as pin 1.
    void renumber();

private:
    ToolSteps &t_;
};

class ManualRenumberTool : public DieTool {
public:
    explicit ManualRenumberTool(ToolSteps &t) : t_(t) {}
    void press(const ToolEvent &e) override;
    void move(const ToolEvent &e) override;

    // The click on PickedPads[0]; false when it has a number already or is no pad.
    bool pick();

private:
    ToolSteps &t_;
};

} // namespace tess::dietools
