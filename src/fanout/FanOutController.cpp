#include "fanout/FanOutController.h"

#include "core/ProgramState.h"
#include "core/ViewHooks.h"

namespace tess {

void FanOutController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    log(QStringLiteral("FOCANCEL>FanOutCancel"));
}

} // namespace tess
