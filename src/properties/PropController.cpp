#include "properties/PropController.h"

#include "core/ProgramState.h"
#include "core/ViewHooks.h"

namespace tess {

void PropController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    log(QStringLiteral("PROPCANCEL>PropertiesCancel"));
}

} // namespace tess
