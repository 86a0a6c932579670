#include "paddialogs/RenumManController.h"

#include "core/ProgramState.h"
#include "core/ViewHooks.h"

namespace tess {

void RenumManController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    if (byUser)
        log(QStringLiteral("RMCANCEL>RenumberManualCancel"));
    cancelTool();
}

} // namespace tess
