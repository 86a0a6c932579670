#pragma once

// The stacked device editor's picks on the die view: pick and place of a stacked-die bond pad,
// the stitches between the two dies, and the stacked-die pad the Properties window follows.
// Each is on by a flag of its own beside the edit mode.

namespace tess::dietools {

class ToolSteps;

class PickPlaceTool {
public:
    explicit PickPlaceTool(ToolSteps &t) : t_(t) {}
    void press(float px, float py);
    void hover(float px, float py);

private:
    ToolSteps &t_;
};

class StitchTool {
public:
    explicit StitchTool(ToolSteps &t) : t_(t) {}
    void press(float px, float py);
    void hover(float px, float py);
    // The stitch pop-up.
    void deleteStitch();
    void moveEnd();
    void abort();
    void cancel();

private:
    void restart();

    ToolSteps &t_;
};

// The Properties window follows the stacked-die pad under the mouse.
void stackedPropertiesHover(ToolSteps &t, float px, float py);

} // namespace tess::dietools
