#pragma once

// The copy tool: the pad under the mouse, dragged to the place of its copy.

#include "core/DiePad.h"
#include "editing/tools/DieTool.h"

#include <QString>

namespace tess::dietools {

class ToolSteps;

class CopyTool : public DieTool {
public:
    explicit CopyTool(ToolSteps &t) : t_(t) {}
    void press(const ToolEvent &e) override;
    void move(const ToolEvent &e) override;
    ReleaseEnd commit(const ToolEvent &e) override;

    // The copy of a pad at a place; the logged line is the caller's.
    int copyPad(int source, const QString &x, const QString &y);
    int copyPadAt(int source, float x, float y, const QString &line);

private:
    int appendCopy(DiePad &&copy);

    ToolSteps &t_;
};

} // namespace tess::dietools
