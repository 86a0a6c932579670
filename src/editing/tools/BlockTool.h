#pragma once

// Band selection and the block move of the selected die pads or bond pads. The band starts
// with Shift or Ctrl in any mode; a selected block follows a press and drag.

#include "core/DiePad.h"
#include "editing/tools/DieTool.h"

#include <utility>
#include <vector>

namespace tess::dietools {

class ToolSteps;

class BlockTool {
public:
    explicit BlockTool(ToolSteps &t) : t_(t) {}

    // The band's or the block move's start; true when the press ends there.
    bool press(const ToolEvent &e);
    // The band's or the block's drag; true when the move ends there.
    bool move(const ToolEvent &e);
    // The release over the band corners; true when it selected.
    bool releaseBand(const ToolEvent &e);
    // The block move's line at the end of a release.
    void releaseEnd();

    void bandSelect(int shift);
    void takeSelectionAsBlock();
    void moveSelectedDiePads(float dx, float dy);
    void moveSelectedBondPads(float dx, float dy);
    // The block's pads are gone: their indexes would name other pads.
    void forget();

    // The selected pads as they stand, where a drag's commit puts them back from.
    void takeMoveStart();
    void restoreMoveStart();
    void dropMoveStart() { moveStart_.clear(); }

private:
    void moveLog();

    ToolSteps &t_;
    // The selected pads as they stood when the block move or bond pad drag began (index, record).
    std::vector<std::pair<int, DiePad>> moveStart_;
};

} // namespace tess::dietools
