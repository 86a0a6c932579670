#include "tiers/AssignController.h"

#include "core/ProgramState.h"
#include "core/ViewHooks.h"

namespace tess {

void AssignController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    cancelTool(true);
    log(QStringLiteral("ASCANCEL>AssignCancel"));
}

} // namespace tess
