#include "editing/tools/StepRepeatTool.h"

#include "core/ProgramState.h"
#include "editing/DieTools.h"
#include "editing/tools/ToolSteps.h"

namespace tess::dietools {

void StepRepeatTool::move(const ToolEvent &e) { t_.hoverPickStep(e); }

bool StepRepeatTool::releaseFirst(const ToolEvent &)
{
    // The dialog takes the selected pad as its source and logs the pick.
    if (t_.host.stepRepeatPick)
        t_.host.stepRepeatPick();
    t_.s.DieView.FirstPointTaken = false;
    return true;
}

} // namespace tess::dietools
