#pragma once

// Pad creation by a band, and the pad edit tool: a die pad by its handles on the die tab, a
// bond pad by a drag on the wire-bond tab.

#include "editing/tools/DieTool.h"

#include <QString>

namespace tess::dietools {

class ToolSteps;
class BlockTool;

// The pad edits the mouse commits share with their commands.
class PadEdits {
public:
    explicit PadEdits(ToolSteps &t) : t_(t) {}
    int create(const QString &x, const QString &y, const QString &width, const QString &height);
    int edit(int pad, const QString &x, const QString &y, const QString &width, const QString &height, bool logLine);

private:
    ToolSteps &t_;
};

class CreatePadTool : public DieTool {
public:
    CreatePadTool(ToolSteps &t, PadEdits &edits, BlockTool &block) : t_(t), edits_(edits), block_(block) {}
    void press(const ToolEvent &e) override;
    void move(const ToolEvent &e) override;
    ReleaseEnd commit(const ToolEvent &e) override;

private:
    ToolSteps &t_;
    PadEdits &edits_;
    BlockTool &block_;
};

class PadEditTool : public DieTool {
public:
    PadEditTool(ToolSteps &t, PadEdits &edits, BlockTool &block) : t_(t), edits_(edits), block_(block) {}
    void press(const ToolEvent &e) override;
    void move(const ToolEvent &e) override;
    ReleaseEnd commit(const ToolEvent &e) override;

private:
    void padEditCommit();
    void bondPadMoveCommit(int pad);

    ToolSteps &t_;
    PadEdits &edits_;
    BlockTool &block_;
};

} // namespace tess::dietools
