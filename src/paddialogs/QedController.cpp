#include "paddialogs/QedController.h"

#include "core/ProgramState.h"
#include "core/ViewHooks.h"

namespace tess {

void QedController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    log(QStringLiteral("QECANCEL>QuickEditCancel"));
}

} // namespace tess
