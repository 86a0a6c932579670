#include "dieattach/AttachController.h"

#include "core/ProgramState.h"
#include "core/ViewHooks.h"

namespace tess {

void AttachController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    log(QStringLiteral("DACANCEL>DieAttachCancel"));
}

} // namespace tess
