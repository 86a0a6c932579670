#include "paddialogs/StepRepController.h"

#include "core/ProgramState.h"
#include "core/ViewHooks.h"

namespace tess {

void StepRepController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    ProgramState &s = services_.state;
    if (byUser)
        log(QStringLiteral("SREND>StepRepeatEnd"));
    s.PickArmed.clear();
    s.EditMode.clear();
    clearPadSelection();
    log(QStringLiteral("SRCANCEL>StepRepCancel"));
    cancelTool();
}

} // namespace tess
